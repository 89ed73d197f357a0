/*
 * Works out a font's kind first, because the rest depends on it. kindOf() forms an expectation
 * from the dictionaries and lets the embedded program's bytes override it. describeFont() then
 * splits on isComposite(): a simple font gets its encoding from simpleEncoding(), while a
 * composite one has its character collection and CMap checked, which may clear `usable`. The name
 * and the embedded flag must be filled in before simpleEncoding() runs, since it reads both from
 * the half-built description.
 */
#include "FontDescription.h"

#include <cstring>

#include "FontProgram.h"
#include "text/PredefinedCMaps.h"

namespace xqv_tool {

namespace {

// The order matters: isComposite() takes everything from Cid0 on as composite, so a new simple
// kind belongs before Cid0.
enum class Kind { Unknown, Type1, Type1C, Type1COT, Type3, TrueType, TrueTypeOT, Cid0, Cid0C, Cid0COT, Cid2, Cid2OT };

const char *kindName(Kind kind) {
  switch (kind) {
    case Kind::Type1: return "Type 1";
    case Kind::Type1C: return "Type 1C";
    case Kind::Type1COT: return "Type 1C (OT)";
    case Kind::Type3: return "Type 3";
    case Kind::TrueType: return "TrueType";
    case Kind::TrueTypeOT: return "TrueType (OT)";
    case Kind::Cid0: return "CID Type 0";
    case Kind::Cid0C: return "CID Type 0C";
    case Kind::Cid0COT: return "CID Type 0C (OT)";
    case Kind::Cid2: return "CID TrueType";
    case Kind::Cid2OT: return "CID TrueType (OT)";
    case Kind::Unknown: break;
  }
  return "unknown";
}

bool isComposite(Kind kind) { return kind >= Kind::Cid0; }

// The names readers take for one of the 14 standard fonts, spaces left out
// ("Times New Roman" is TimesNewRoman), and the encoding that font has of
// its own where it is no Standard one.
const struct {
  const char *name;
  const char *ownEncoding;  // nullptr: Standard
} kStandardFonts[] = {
    {"Arial", nullptr}, {"Arial,Bold", nullptr}, {"Arial,BoldItalic", nullptr}, {"Arial,Italic", nullptr},
    {"Arial-Bold", nullptr}, {"Arial-BoldItalic", nullptr}, {"Arial-BoldItalicMT", nullptr},
    {"Arial-BoldMT", nullptr}, {"Arial-Italic", nullptr}, {"Arial-ItalicMT", nullptr}, {"ArialMT", nullptr},
    {"Courier", nullptr}, {"Courier,Bold", nullptr}, {"Courier,BoldItalic", nullptr}, {"Courier,Italic", nullptr},
    {"Courier-Bold", nullptr}, {"Courier-BoldOblique", nullptr}, {"Courier-Oblique", nullptr},
    {"CourierNew", nullptr}, {"CourierNew,Bold", nullptr}, {"CourierNew,BoldItalic", nullptr},
    {"CourierNew,Italic", nullptr}, {"CourierNew-Bold", nullptr}, {"CourierNew-BoldItalic", nullptr},
    {"CourierNew-Italic", nullptr}, {"CourierNewPS-BoldItalicMT", nullptr}, {"CourierNewPS-BoldMT", nullptr},
    {"CourierNewPS-ItalicMT", nullptr}, {"CourierNewPSMT", nullptr}, {"Helvetica", nullptr},
    {"Helvetica,Bold", nullptr}, {"Helvetica,BoldItalic", nullptr}, {"Helvetica,Italic", nullptr},
    {"Helvetica-Bold", nullptr}, {"Helvetica-BoldItalic", nullptr}, {"Helvetica-BoldOblique", nullptr},
    {"Helvetica-Italic", nullptr}, {"Helvetica-Oblique", nullptr}, {"Symbol", "Symbol"},
    {"Symbol,Bold", "Symbol"}, {"Symbol,BoldItalic", "Symbol"}, {"Symbol,Italic", "Symbol"},
    {"SymbolMT", "Symbol"}, {"SymbolMT,Bold", "Symbol"}, {"SymbolMT,BoldItalic", "Symbol"},
    {"SymbolMT,Italic", "Symbol"}, {"Times-Bold", nullptr}, {"Times-BoldItalic", nullptr},
    {"Times-Italic", nullptr}, {"Times-Roman", nullptr}, {"TimesNewRoman", nullptr},
    {"TimesNewRoman,Bold", nullptr}, {"TimesNewRoman,BoldItalic", nullptr}, {"TimesNewRoman,Italic", nullptr},
    {"TimesNewRoman-Bold", nullptr}, {"TimesNewRoman-BoldItalic", nullptr}, {"TimesNewRoman-Italic", nullptr},
    {"TimesNewRomanPS", nullptr}, {"TimesNewRomanPS-Bold", nullptr}, {"TimesNewRomanPS-BoldItalic", nullptr},
    {"TimesNewRomanPS-BoldItalicMT", nullptr}, {"TimesNewRomanPS-BoldMT", nullptr},
    {"TimesNewRomanPS-Italic", nullptr}, {"TimesNewRomanPS-ItalicMT", nullptr}, {"TimesNewRomanPSMT", nullptr},
    {"TimesNewRomanPSMT,Bold", nullptr}, {"TimesNewRomanPSMT,BoldItalic", nullptr},
    {"TimesNewRomanPSMT,Italic", nullptr}, {"ZapfDingbats", "ZapfDingbats"},
};

// The standard font a name stands for: its entry, or nullptr.
const char *const *standardFont(const std::string &name, bool &found) {
  std::string plain;
  // Apart from the spaces the match is exact, case included, so a subset's name such as
  // "ABCDEF+Arial" finds nothing.
  for (const char c : name)
    if (c != ' ') plain += c;
  for (const auto &font : kStandardFonts)
    if (plain == font.name) {
      found = true;
      // The address of the field, not its value: a null value inside a found entry means Standard,
      // which a plain nullptr could not tell from a name not found.
      return &font.ownEncoding;
    }
  found = false;
  return nullptr;
}

// The base encoding a name of /Encoding (or /BaseEncoding) gives, or nullptr.
const char *namedEncoding(const std::string &name) {
  if (name == "WinAnsiEncoding") return "WinAnsi";
  if (name == "MacRomanEncoding") return "MacRoman";
  if (name == "MacExpertEncoding") return "MacExpert";
  // Any other name, /StandardEncoding included, counts as no base, and simpleEncoding() goes on to
  // its fallbacks.
  return nullptr;
}

// The kind the dictionaries say, then the one the program's own bytes say.
Kind kindOf(const Document &document, const host::Value &font, host::Value &descendant, bool &embedded,
            bool &readableCff) {
  std::string subtype;
  document.nameEntry(font, "Subtype", subtype);
  Kind expected = Kind::Unknown;
  const bool type0 = subtype == "Type0";
  if (subtype == "Type1" || subtype == "MMType1") expected = Kind::Type1;
  else if (subtype == "Type1C") expected = Kind::Type1C;
  else if (subtype == "Type3") expected = Kind::Type3;
  else if (subtype == "TrueType") expected = Kind::TrueType;

  // A simple font holds its own descriptor; a descendant, when there is one, takes over as the
  // holder below.
  host::Value holder = font;  // the dictionary with the descriptor: the descendant's for a composite font
  descendant = document.dictionaryItem(document.arrayEntry(font, "DescendantFonts"), 0);
  if (!descendant.isNil()) {
    holder = descendant;
    std::string cidSubtype;
    document.nameEntry(descendant, "Subtype", cidSubtype);
    if (type0 && cidSubtype == "CIDFontType0") expected = Kind::Cid0;
    if (type0 && cidSubtype == "CIDFontType2") expected = Kind::Cid2;
  }
  const host::Value descriptor = document.dictionaryEntry(holder, "FontDescriptor");
  // The three keys are tried in turn and the first that is a stream is the program; a later key is
  // not looked at once one is found.
  host::Value program = document.streamEntry(descriptor, "FontFile");
  if (program.isNil()) {
    program = document.streamEntry(descriptor, "FontFile2");
    // A /FontFile2 in a Type0 font settles the kind as Cid2, even where the descendant's /Subtype
    // said otherwise or was missing.
    if (!program.isNil() && type0) expected = Kind::Cid2;
  }
  if (program.isNil()) {
    program = document.streamEntry(descriptor, "FontFile3");
    std::string kind;
    // For /FontFile3 the stream's own /Subtype refines the expectation. A Type0 font with a
    // CIDFontType0 descendant arrives here as Cid0, and "Type1C" turns it into Cid0C; a simple
    // Type1 font becomes Type1C.
    if (!program.isNil() && document.nameEntry(document.calls.stream.dictionary.call(program), "Subtype", kind)) {
      if (kind == "Type1") {
        if (expected != Kind::Type1) expected = type0 ? Kind::Cid0 : Kind::Type1;
      } else if (kind == "Type1C") {
        if (expected == Kind::Type1) expected = Kind::Type1C;
        else if (expected != Kind::Type1C) expected = type0 ? Kind::Cid0C : Kind::Type1C;
      } else if (kind == "TrueType") {
        if (expected != Kind::TrueType) expected = type0 ? Kind::Cid2 : Kind::TrueType;
      } else if (kind == "CIDFontType0C") {
        expected = expected == Kind::Cid0 || type0 ? Kind::Cid0C : Kind::Type1C;
      } else if (kind == "OpenType") {
        // "OpenType" names a wrapper and not the outlines, so it picks the OT form of the kind
        // already expected; an expectation outside these four, such as Unknown, stays as it is.
        if (expected == Kind::TrueType) expected = Kind::TrueTypeOT;
        else if (expected == Kind::Type1) expected = Kind::Type1COT;
        else if (expected == Kind::Cid0) expected = Kind::Cid0COT;
        else if (expected == Kind::Cid2) expected = Kind::Cid2OT;
      }
    }
  }
  embedded = !program.isNil();
  // Without a program there are no bytes to ask, so the dictionaries' word stands and
  // `readableCff` keeps the caller's value.
  if (!embedded) return expected;
  const FontProgram read = fontProgramOf(document.data(program));
  readableCff = read.readableCff;
  // The bytes win over the dictionaries: a font marked /TrueType whose program is plain CFF comes
  // out as Type1C. Some results also ignore `type0`. A CID-keyed CFF makes even a simple font
  // composite, and a Type 1 program makes a Type0 font simple, which decides the path
  // describeFont() takes.
  switch (read.kind) {
    case FontProgramKind::Type1: return Kind::Type1;
    case FontProgramKind::Cff: return type0 ? Kind::Cid0C : Kind::Type1C;
    case FontProgramKind::CffCid: return Kind::Cid0C;
    case FontProgramKind::TrueType: return type0 ? Kind::Cid2 : Kind::TrueType;
    case FontProgramKind::OpenTypeCff: return type0 ? Kind::Cid0COT : Kind::Type1COT;
    case FontProgramKind::OpenTypeCffCid: return Kind::Cid0COT;
    case FontProgramKind::Unknown: break;
  }
  // Bytes that were not recognised leave the expectation from the dictionaries.
  return expected;
}

std::string simpleEncoding(const Document &document, const host::Value &font, Kind kind, const FontDescription &d,
                           bool readableCff) {
  const host::Value dictionary = document.dictionaryEntry(font, "Encoding");
  std::string name;
  const char *base = nullptr;
  if (!dictionary.isNil()) {
    if (document.nameEntry(dictionary, "BaseEncoding", name)) base = namedEncoding(name);
    // Differences over any base make an encoding of the font's own.
    if (!document.arrayEntry(dictionary, "Differences").isNil()) return "Custom";
  } else if (document.nameEntry(font, "Encoding", name)) {
    base = namedEncoding(name);
  }
  // A named base comes before the program's own encoding, so an embedded Type 1 font with
  // /WinAnsiEncoding is "WinAnsi", not "Builtin".
  if (base) return base;
  if (d.embedded && (kind == Kind::Type1 || (kind == Kind::Type1C && readableCff))) return "Builtin";
  bool standard = false;
  // `own` may be dereferenced only when `standard` is true; otherwise it is null.
  const char *const *own = d.hasName ? standardFont(d.name, standard) : nullptr;
  // This must come before the TrueType default: an Arial that is not embedded is "Standard" even
  // when its kind is TrueType, and Symbol gives "Symbol". An embedded font of the same name goes
  // on to the default below.
  if (standard && !d.embedded) return *own ? *own : "Standard";
  return kind == Kind::TrueType ? "WinAnsi" : "Standard";
}

// Whether the CMap of that name is one a reader has for the collection
// ("Adobe-Japan1"): the identity ones, or those Debian's poppler-data ships.
bool isPredefinedCMap(const std::string &collection, const std::string &name) {
  // The identity CMaps fit any collection, so they are accepted without asking what is installed.
  return name == "Identity-H" || name == "Identity-V" || predefinedCMapInstalled(collection, name);
}

}  // namespace

FontDescription describeFont(const Document &document, const host::Value &font) {
  FontDescription d;
  d.hasName = document.nameEntry(font, "BaseFont", d.name);
  host::Value descendant;
  bool readableCff = false;
  const Kind kind = kindOf(document, font, descendant, d.embedded, readableCff);
  d.type = kindName(kind);
  // A Type 3 font draws its glyphs with content streams in its own dictionary, so it counts as
  // embedded without a font file. Set before simpleEncoding(), where it keeps a Type 3 font with a
  // standard name from being taken for that standard font.
  if (kind == Kind::Type3) d.embedded = true;
  if (d.hasName) {
    size_t capitals = 0;
    while (capitals < d.name.size() && d.name[capitals] >= 'A' && d.name[capitals] <= 'Z') ++capitals;
    // Exactly six capitals, a plus and at least one character after it: "ABCDEF+Times" is a
    // subset, "ABCDEF+" and "ABCDEFG+Times" are not. The size test also keeps index 6 in range.
    d.subset = capitals == 6 && d.name.size() > 7 && d.name[6] == '+';
  }
  d.toUnicode = !document.streamEntry(font, "ToUnicode").isNil();
  // Simple fonts, those of unknown kind included, end here with `usable` still true.
  if (!isComposite(kind)) {
    d.encoding = simpleEncoding(document, font, kind, d, readableCff);
    return d;
  }
  // A composite font needs its character collection and its CMap: one
  // embedded, or a predefined one of the collection.
  const host::Value system = document.dictionaryEntry(descendant, "CIDSystemInfo");
  host::Value container;
  const NodeValue registry = readObject(document.calls, document.entry(system, "Registry"), container);
  const NodeValue ordering = readObject(document.calls, document.entry(system, "Ordering"), container);
  // `usable` only ever goes from true to false from here on, and the encoding is still filled in
  // for a font that fails.
  if (registry.type != NodeType::String || ordering.type != NodeType::String) d.usable = false;
  if (document.nameEntry(font, "Encoding", d.encoding)) {
    // Registry "Adobe" and ordering "Japan1" make the collection "Adobe-Japan1", in which the
    // CMap's name is looked up. Skipped when either string is missing, as there is then no
    // collection to ask about.
    if (d.usable) d.usable = isPredefinedCMap(registry.bytes + "-" + ordering.bytes, d.encoding);
  } else {
    // With no name, /Encoding has to be a stream, an embedded CMap; if it is absent or of another
    // type the font is unusable, though its encoding still reads "Custom".
    if (document.streamEntry(font, "Encoding").isNil()) d.usable = false;
    d.encoding = "Custom";
  }
  return d;
}

}  // namespace xqv_tool
