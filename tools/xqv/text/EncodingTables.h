// The encodings fonts have built in or name, each code's glyph name
// (nullptr: none), generated into EncodingTables.cpp by
// scripts/generate-text-tables.
#pragma once

namespace xqv_tool {

extern const char *const kStandardEncoding[256];
extern const char *const kWinAnsiEncoding[256];
extern const char *const kMacRomanEncoding[256];
extern const char *const kSymbolEncoding[256];
extern const char *const kDingbatsEncoding[256];
extern const char *const kPDFDocEncoding[256];

}  // namespace xqv_tool
