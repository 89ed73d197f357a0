// The glyph names with a Unicode meaning: the Adobe Glyph List, and the ITC
// Zapf Dingbats list of that font's own names (a1, a2, ...), each sorted by
// name (bytewise), generated into GlyphTable.cpp by
// scripts/generate-text-tables.
#pragma once

#include <cstddef>

namespace xqv_tool {

struct GlyphRow {
  const char *name;
  const char *utf8;  // one or more characters
};

extern const GlyphRow kGlyphRows[];
extern const size_t kGlyphRowCount;
extern const GlyphRow kDingbatRows[];
extern const size_t kDingbatRowCount;

}  // namespace xqv_tool
