// What a font dictionary is, as pdffonts describes it: its name, its kind
// (from /Subtype, the descendant font's /Subtype and the font file: the
// file's own first bytes decide over what the dictionaries say), its
// encoding, whether its program is embedded, whether its name is a
// subset's, and whether it maps its codes to Unicode.
#pragma once

#include <string>

#include "Document.h"

namespace xqv_tool {

struct FontDescription {
  // False for a font no reader can use: a composite font without a usable
  // /Encoding or without the descendant's /CIDSystemInfo /Registry and /Ordering.
  bool usable = true;
  std::string name;  // /BaseFont's bytes
  bool hasName = false;
  // "Type 1", "Type 1C", "Type 1C (OT)", "Type 3", "TrueType", "TrueType (OT)",
  // "CID Type 0", "CID Type 0C", "CID Type 0C (OT)", "CID TrueType",
  // "CID TrueType (OT)", or "unknown".
  std::string type;
  // A simple font's: "Custom" (with /Differences), "WinAnsi", "MacRoman",
  // "MacExpert" (a base encoding named), "Builtin" (the embedded Type 1 or
  // CFF program's own), "Symbol" or "ZapfDingbats" (a standard font's own),
  // else "Standard". A composite font's: its CMap's name, or "Custom" for
  // an embedded CMap.
  std::string encoding;
  bool embedded = false;  // /FontFile, /FontFile2 or /FontFile3 (a Type 3 font always)
  bool subset = false;    // its name begins with capital letters and '+' ("ABCDEF+Times")
  bool toUnicode = false;  // /ToUnicode is a stream
};

// `font` is a CGPDFDictionaryXQV.
FontDescription describeFont(const Document &document, const host::Value &font);

}  // namespace xqv_tool
