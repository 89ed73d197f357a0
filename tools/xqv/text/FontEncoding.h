// A simple font's encoding: each of the 256 codes' glyph name, from a base
// encoding (one /Encoding names, or the font's own) with /Differences over it.
#pragma once

#include <array>
#include <string>

#include "ContentOperand.h"

namespace xqv_tool {

enum class BaseEncoding { Standard, WinAnsi, MacRoman, Symbol, Dingbats, PDFDoc, None };

// The encoding an /Encoding or /BaseEncoding name stands for; false for another name.
bool baseEncodingNamed(const std::string &name, BaseEncoding &out);

// The encoding a font without one of its own names has built in: Symbol's
// and ZapfDingbats' their own, the rest the standard one. `baseFont`
// without its subset tag.
BaseEncoding builtInEncoding(const std::string &baseFont, bool symbolic);

using GlyphNames = std::array<std::string, 256>;

// The base's names (or those of `own`, a font program's own encoding) with
// `differences` ([code /name /name code /name ...]) over them.
GlyphNames encodingNames(BaseEncoding base, const Operand &differences, const GlyphNames *own = nullptr);

// The font's name without a subset's tag (six capitals and a plus sign).
std::string withoutSubsetTag(const std::string &baseFont);

}  // namespace xqv_tool
