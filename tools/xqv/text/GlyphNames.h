// What a glyph name means as text: the Adobe Glyph List's names (for the
// ZapfDingbats font, its own list's a1, a2, ... first), uniXXXX (one or more four-digit
// groups) and uXXXX to uXXXXXX, a suffix after a period dropped and the
// parts of a ligature's name joined by underscores read one by one.
#pragma once

#include <string>
#include <string_view>

namespace xqv_tool {

// The characters `name` stands for; empty when it is no name of those kinds.
std::u32string glyphNameUnicode(std::string_view name, bool dingbats = false);

// UTF-8 as code points (a byte of no valid sequence: U+FFFD).
std::u32string utf8CodePoints(std::string_view utf8);
void appendUtf8(std::string &out, char32_t c);

}  // namespace xqv_tool
