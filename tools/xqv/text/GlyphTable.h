// The glyph names with a Unicode meaning: the Adobe Glyph List and the ITC
// Zapf Dingbats list, sorted by name (bytewise), generated into
// GlyphTable.cpp by scripts/generate-text-tables.
#pragma once

#include <cstddef>

namespace xqv_tool {

struct GlyphRow {
  const char *name;
  const char *utf8;  // one or more characters
};

extern const GlyphRow kGlyphRows[];
extern const size_t kGlyphRowCount;

}  // namespace xqv_tool
