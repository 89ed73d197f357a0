// Accents drawn as glyphs of their own over or under a letter (as TeX's
// fonts draw ä: the letter and a dieresis at one place): the spacing
// accent's combining mark, and the letter with it, composed where Unicode
// has one character for the pair — as pdftotext joins them.
#pragma once

#include <string>

namespace xqv_tool {

// The combining mark of a spacing accent (¨ ´ ` ^ ˆ ~ ˜ ¯ ˘ ˙ ˚ ¸ ˝ ˛ ˇ), 0 for any other character.
char32_t combiningMark(char32_t accent);

// The letter with the accent: one character where Unicode composes them,
// else the letter followed by the combining mark.
std::u32string withAccent(char32_t letter, char32_t accent);

}  // namespace xqv_tool
