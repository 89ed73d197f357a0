// The glyph widths of the standard 14 fonts, which a PDF may use without
// giving /Widths: by font name (sorted) and glyph name (sorted, bytewise),
// in thousandths of the font size. Generated into StandardWidths.cpp by
// scripts/generate-text-tables.
#pragma once

#include <cstddef>

namespace xqv_tool {

struct GlyphWidth {
  const char *name;
  int width;
};

struct StandardFont {
  const char *name;
  const GlyphWidth *widths;
  size_t count;
};

extern const StandardFont kStandardFonts[14];

}  // namespace xqv_tool
