// How far each glyph advances, in thousandths of the font size: a simple
// font's /Widths from /FirstChar (/MissingWidth for the codes it leaves
// out), or the standard 14 fonts' own widths where a font gives none (a font
// not of the 14 measured as the one of them its name and flags are nearest);
// a CID font's /W over its /DW.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ContentOperand.h"
#include "FontEncoding.h"

namespace xqv_tool {

// `widths`: the /Widths array (Null: none given).
std::array<double, 256> simpleWidths(const Operand &widths, int firstChar, double missingWidth,
                                     const std::string &baseFont, int flags, const GlyphNames &names);

class CidWidths {
 public:
  CidWidths(const Operand &w, double defaultWidth);
  double of(uint32_t cid) const;

 private:
  struct Run {
    uint32_t first, last;
    std::vector<double> each;  // empty: all `width`
    double width;
  };
  std::vector<Run> runs_;  // sorted by first
  double default_;
};

}  // namespace xqv_tool
