/*
 * Reads a font dictionary once, then turns shown bytes into glyphs with text, an advance in ems
 * and a word-space flag. The constructor reads the name and /ToUnicode first, since both readers
 * build on them, then goes to readComposite for Type0 and to readSimple for the rest. A simple
 * font is worked out in advance into tables of 256 codes, so glyphs() only indexes them. A
 * composite font keeps its CMap, its widths and a pointer to its collection's table, and glyphs()
 * consults them for each code.
 */
#include "TextFont.h"

#include <cmath>

#include "GlyphNames.h"
#include "PredefinedCMaps.h"
#include "Type1Encoding.h"

namespace xqv_tool {

namespace {

// Items read of a font's arrays (/Widths, /W, /Differences) in all: a CID
// font's /W for tens of thousands of glyphs stays well below.
constexpr int kMostFontItems = 1 << 18;

// The count of items is passed by address as the budget for this one array; each call starts with
// a full one.
Operand bigArray(const Document &d, const host::Value &dictionary, const char *key) {
  const host::Value array = d.arrayEntry(dictionary, key);
  if (array.isNil()) return Operand();
  int items = kMostFontItems;
  return d.operand(d.entry(dictionary, key), false, 0, &items);
}

double numberEntry(const Document &d, const host::Value &dictionary, const char *key, double otherwise) {
  const host::Value v = d.entry(dictionary, key);
  if (v.isNil()) return otherwise;
  const Operand o = d.operand(v);
  // A value that is no finite number counts as absent, so it cannot spread into widths or
  // positions.
  return o.isNumber() && std::isfinite(o.number) ? o.number : otherwise;
}

std::string stringEntry(const Document &d, const host::Value &dictionary, const char *key) {
  const host::Value v = d.entry(dictionary, key);
  if (v.isNil()) return "";
  const Operand o = d.operand(v);
  // A name is taken as well as a string, for files that write one where the other belongs.
  return o.kind == Operand::Kind::String || o.kind == Operand::Kind::Name ? o.text : "";
}

// A glyph name's ligature as its letters (fi for U+FB01, as text is
// searched); a /ToUnicode CMap's characters are kept as it gives them.
std::u32string expanded(const std::u32string &text) {
  std::u32string out;
  for (const char32_t c : text) {
    switch (c) {
      case 0xFB00: out += U"ff"; break;
      case 0xFB01: out += U"fi"; break;
      case 0xFB02: out += U"fl"; break;
      case 0xFB03: out += U"ffi"; break;
      case 0xFB04: out += U"ffl"; break;
      case 0xFB05:
      case 0xFB06: out += U"st"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

const CMap::Loader &predefinedLoader() {
  // Static, so every font shares one loader and the reference returned stays good for the whole
  // process.
  static const CMap::Loader load = [](const std::string &name) { return predefinedCMap(name); };
  return load;
}

}  // namespace

TextFont::TextFont(const Document &d, const host::Value &font) {
  std::string subtype, baseFont;
  d.nameEntry(font, "Subtype", subtype);
  d.nameEntry(font, "BaseFont", baseFont);
  name_ = withoutSubsetTag(baseFont);
  const host::Value toUnicode = d.streamEntry(font, "ToUnicode");
  if (!toUnicode.isNil()) {
    toUnicode_.read(d.data(toUnicode), predefinedLoader());
    // A CMap that maps nothing to characters is treated as none, so the text can still come from
    // the encoding or the collection.
    hasToUnicode_ = toUnicode_.mapsUnicode();
  } else {
    // Some name a predefined CMap (Identity-H as /ToUnicode, or a Unicode one).
    std::string named;
    // The Identity names carry no characters, so they are left to the font's other sources.
    if (d.nameEntry(font, "ToUnicode", named) && named != "Identity" && named != "Identity-H") {
      toUnicode_.read(predefinedCMap(named), predefinedLoader());
      hasToUnicode_ = toUnicode_.mapsUnicode();
    }
  }
  if (subtype == "Type0")
    readComposite(d, font);
  else
    readSimple(d, font, subtype);
}

void TextFont::readDescriptor(const Document &d, const host::Value &descriptor) {
  if (descriptor.isNil()) return;
  // Kept for later: the flags decide the symbolic case in readSimple and the choice of a standard
  // font in simpleWidths.
  flags_ = d.integerEntry(descriptor, "Flags", 0);
  const double ascent = numberEntry(d, descriptor, "Ascent", 0), descent = numberEntry(d, descriptor, "Descent", 0);
  // Fonts give 0, or nonsense, often enough: the defaults then.
  if (ascent > 0 && ascent <= 3000) ascent_ = ascent / 1000;
  if (descent < 0 && descent >= -3000) descent_ = descent / 1000;
}

void TextFont::readSimple(const Document &d, const host::Value &font, const std::string &subtype) {
  const host::Value descriptor = d.dictionaryEntry(font, "FontDescriptor");
  readDescriptor(d, descriptor);
  constexpr int kSymbolic = 4;
  const bool symbolic = (flags_ & kSymbolic) != 0;
  // Starts from the font's own encoding; an /Encoding below may replace it.
  BaseEncoding base = builtInEncoding(name_, symbolic && subtype == "TrueType");
  Operand differences;
  std::string encodingName;
  bool encodingGiven = false;  // a base encoding named
  if (d.nameEntry(font, "Encoding", encodingName)) {
    encodingGiven = baseEncodingNamed(encodingName, base);
  } else {
    const host::Value encoding = d.dictionaryEntry(font, "Encoding");
    if (!encoding.isNil()) {
      std::string baseName;
      if (d.nameEntry(encoding, "BaseEncoding", baseName)) encodingGiven = baseEncodingNamed(baseName, base);
      else if (subtype == "Type3" || (symbolic && subtype == "TrueType")) base = BaseEncoding::None;
      differences = bigArray(d, encoding, "Differences");
    }
  }
  GlyphNames names = encodingNames(base, differences);
  // Without an encoding of its own an embedded Type 1 program's is the font's.
  const host::Value program = d.streamEntry(descriptor, "FontFile");
  if (!program.isNil() && !encodingGiven) {
    GlyphNames builtIn;
    // The differences are applied again over the program's encoding, since they take precedence
    // over it. If the program's encoding cannot be read, the names found above stand.
    if (type1Encoding(d.data(program), builtIn)) names = encodingNames(BaseEncoding::None, differences, &builtIn);
  }
  for (size_t code = 0; code < 256; ++code) {
    std::u32string &text = simpleText_[code];
    // /ToUnicode comes first, then the glyph name, then the code's own number.
    if (hasToUnicode_ && toUnicode_.unicode(static_cast<uint32_t>(code), text)) continue;
    if (!names[code].empty()) text = expanded(glyphNameUnicode(names[code], base == BaseEncoding::Dingbats));
    // A code of no known name is the character of its number, as pdftotext
    // reads it (a TeX font's angle brackets, a symbolic font's codes); a
    // control character is none.
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (text.empty() && !control) text.push_back(static_cast<char32_t>(code));
  }
  if (subtype == "Type3") {
    double m[6];
    // Type 3 widths are in the font's own glyph space, which the matrix scales: a width of 50 with
    // 0.01 here advances 0.5 em. A zero or infinite scale is ignored.
    if (d.numbersEntry(font, "FontMatrix", m, 6) && std::isfinite(m[0]) && m[0] != 0) widthScale_ = m[0];
  }
  const Operand widths = bigArray(d, font, "Widths");
  // Needs the final names, since a font without /Widths is measured by glyph name.
  simpleWidths_ = simpleWidths(widths, d.integerEntry(font, "FirstChar", 0),
                               numberEntry(d, descriptor, "MissingWidth", 0), name_, flags_, names);
  // A Type 3 font draws its own glyphs, so a standard font's widths would say nothing about it.
  if (subtype == "Type3" && widths.kind != Operand::Kind::Array) simpleWidths_.fill(0);
}

void TextFont::readComposite(const Document &d, const host::Value &font) {
  composite_ = true;
  std::string encodingName;
  if (d.nameEntry(font, "Encoding", encodingName)) {
    identity_ = encodingName == "Identity-H" || encodingName == "Identity-V";
    vertical_ = encodingName == "Identity-V";
    if (!identity_) {
      encoding_.read(predefinedCMap(encodingName), predefinedLoader());
      vertical_ = encoding_.vertical();
      // With no codespace, as when the named CMap is not installed, codes cannot be split by the
      // CMap; they are read as two bytes and taken as CIDs.
      identity_ = !encoding_.hasCodespace();
    }
  } else {
    const host::Value stream = d.streamEntry(font, "Encoding");
    if (!stream.isNil()) {
      encoding_.read(d.data(stream), predefinedLoader());
      std::string used;
      if (d.nameEntry(d.calls.stream.dictionary.call(stream), "UseCMap", used))
        encoding_.read(predefinedCMap(used), predefinedLoader());
      vertical_ = encoding_.vertical();
      identity_ = !encoding_.hasCodespace();
    }
  }
  const host::Value descendants = d.arrayEntry(font, "DescendantFonts");
  const host::Value cidFont = d.dictionaryItem(descendants, 0);
  readDescriptor(d, d.dictionaryEntry(cidFont, "FontDescriptor"));
  // Made for every composite font, even one without /W, because glyphs() uses it without a check.
  cidWidths_ = std::make_unique<CidWidths>(bigArray(d, cidFont, "W"), numberEntry(d, cidFont, "DW", 1000));
  const host::Value system = d.dictionaryEntry(cidFont, "CIDSystemInfo");
  const std::string registry = stringEntry(d, system, "Registry"), ordering = stringEntry(d, system, "Ordering");
  if (!registry.empty() && !ordering.empty()) {
    // The parts join into a file name such as Adobe-Japan1. The table is kept for the whole
    // process, so a plain pointer to it is enough.
    const std::vector<char32_t> &table = collectionUnicode(registry + "-" + ordering);
    if (!table.empty()) collection_ = &table;
  }
}

void TextFont::glyphs(std::string_view bytes, std::vector<Glyph> &out) const {
  // The caller may pass the same vector again and again; what it held is lost.
  out.clear();
  if (!composite_) {
    for (const char byte : bytes) {
      const unsigned char code = static_cast<unsigned char>(byte);
      out.push_back(Glyph{simpleText_[code], simpleWidths_[code] * widthScale_, code == 32});
    }
    return;
  }
  for (size_t at = 0; at < bytes.size();) {
    uint32_t code = 0, cid = 0;
    // An identity font takes two bytes a code, or one if a lone byte is left at the end. The loop
    // moves on by n, so nextCode must return at least 1.
    const size_t n = identity_ ? std::min<size_t>(2, bytes.size() - at) : encoding_.nextCode(bytes, at, code, 2);
    if (identity_) {
      code = static_cast<unsigned char>(bytes[at]);
      // High byte first: 01 41 is code 0x0141.
      if (n == 2) code = (code << 8) | static_cast<unsigned char>(bytes[at + 1]);
      cid = code;
    } else if (!encoding_.cid(code, cid)) {
      // A code the CMap does not map still gives a glyph, with the width of CID 0.
      cid = 0;
    }
    Glyph g;
    // Word spacing goes by the one-byte code 32 alone; a two-byte code 0x0020 gets none.
    g.wordSpace = n == 1 && code == 32;
    // /ToUnicode is asked by code, the collection by CID. If neither knows a character the text
    // stays empty, and PageText shows U+FFFD for it.
    if (!(hasToUnicode_ && toUnicode_.unicode(code, g.text)) && collection_ && cid != 0 && cid < collection_->size() &&
        (*collection_)[cid] != 0)
      g.text.push_back((*collection_)[cid]);
    // Vertical glyphs each advance one full em, whatever /W says; /W gives horizontal widths.
    g.advance = (vertical_ ? 1000 : cidWidths_->of(cid)) / 1000;
    out.push_back(std::move(g));
    at += n;
  }
}

}  // namespace xqv_tool
