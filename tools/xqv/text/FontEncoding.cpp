/*
 * Builds a font's 256 glyph names in layers, each written over the one before: the font program's
 * own names, the base encoding's table, then the differences. The other functions pick that base
 * from an encoding name or from the font's name, which has to lose its subset tag first.
 */
#include "FontEncoding.h"

#include "EncodingTables.h"

namespace xqv_tool {

namespace {

const char *const *table(BaseEncoding e) {
  switch (e) {
    case BaseEncoding::Standard: return kStandardEncoding;
    case BaseEncoding::WinAnsi: return kWinAnsiEncoding;
    case BaseEncoding::MacRoman: return kMacRomanEncoding;
    case BaseEncoding::Symbol: return kSymbolEncoding;
    case BaseEncoding::Dingbats: return kDingbatsEncoding;
    case BaseEncoding::PDFDoc: return kPDFDocEncoding;
    case BaseEncoding::None: break;
  }
  return nullptr;
}

}  // namespace

bool baseEncodingNamed(const std::string &name, BaseEncoding &out) {
  if (name == "WinAnsiEncoding") out = BaseEncoding::WinAnsi;
  else if (name == "MacRomanEncoding") out = BaseEncoding::MacRoman;
  else if (name == "StandardEncoding") out = BaseEncoding::Standard;
  else if (name == "PDFDocEncoding") out = BaseEncoding::PDFDoc;
  else return false;
  return true;
}

std::string withoutSubsetTag(const std::string &baseFont) {
  // At least one character must follow the tag: "ABCDEF+Foo" gives "Foo", while "ABCDEF+" stays as
  // it is.
  if (baseFont.size() < 8 || baseFont[6] != '+') return baseFont;
  for (size_t i = 0; i < 6; ++i)
    if (baseFont[i] < 'A' || baseFont[i] > 'Z') return baseFont;
  return baseFont.substr(7);
}

BaseEncoding builtInEncoding(const std::string &baseFont, bool symbolic) {
  if (baseFont == "Symbol" || baseFont.compare(0, 7, "Symbol,") == 0 || baseFont.compare(0, 7, "Symbol-") == 0)
    return BaseEncoding::Symbol;
  if (baseFont.find("ZapfDingbats") != std::string::npos || baseFont.find("Dingbats") != std::string::npos)
    return BaseEncoding::Dingbats;
  // None has no table, so a symbolic font's names come only from own and the differences.
  return symbolic ? BaseEncoding::None : BaseEncoding::Standard;
}

GlyphNames encodingNames(BaseEncoding base, const Operand &differences, const GlyphNames *own) {
  GlyphNames names;
  if (own) names = *own;
  // A nullptr in the table leaves the name from own in place.
  if (const char *const *t = table(base))
    for (size_t i = 0; i < 256; ++i)
      if (t[i]) names[i] = t[i];
  if (differences.kind != Operand::Kind::Array) return names;
  // [65 /A /B 200 /x] sets 65, 66 and 200. Names before the first number are skipped, and codes
  // past 255 are counted but not stored.
  long code = -1;
  for (const Operand &item : differences.items) {
    if (item.isNumber()) {
      code = static_cast<long>(item.number);
    } else if (item.kind == Operand::Kind::Name && code >= 0) {
      if (code < 256) names[static_cast<size_t>(code)] = item.text;
      ++code;
    }
  }
  return names;
}

}  // namespace xqv_tool
