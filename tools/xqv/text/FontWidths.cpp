/*
 * Turns a font's width entries into glyph advances in thousandths of the font size. For a simple
 * font, simpleWidths fills a table of 256 codes, from the given array or else from a standard font
 * picked by name and flags and searched by glyph name. For a CID font, CidWidths sorts the array
 * into runs once, on construction, and of() then searches those runs for each CID.
 */
#include "FontWidths.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "StandardWidths.h"

namespace xqv_tool {

namespace {

bool contains(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

// The standard font a font without widths is measured as.
const StandardFont *standardFont(const std::string &baseFont, int flags) {
  // An exact name wins; otherwise a family and a style are guessed and joined into a standard
  // name, so "TimesNewRoman,Bold" becomes "Times-Bold".
  for (const StandardFont &f : kStandardFonts)
    if (baseFont == f.name) return &f;
  constexpr int kFixedPitch = 1, kSerif = 2, kItalic = 64, kForceBold = 1 << 18;
  std::string family = "Helvetica";
  if ((flags & kFixedPitch) || contains(baseFont, "Courier") || contains(baseFont, "Mono")) family = "Courier";
  else if ((flags & kSerif) || contains(baseFont, "Times") || contains(baseFont, "Roman") || contains(baseFont, "Serif"))
    family = "Times";
  // These tests come after the family guess so that they override it, even for a font flagged as
  // serif or fixed pitch.
  if (contains(baseFont, "Symbol")) family = "Symbol";
  if (contains(baseFont, "Dingbats")) family = "ZapfDingbats";
  const bool bold = (flags & kForceBold) || contains(baseFont, "Bold") || contains(baseFont, "Black");
  const bool italic = (flags & kItalic) || contains(baseFont, "Italic") || contains(baseFont, "Oblique");
  std::string name = family;
  if (family == "Times") name += bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "-Roman";
  else if (family != "Symbol" && family != "ZapfDingbats" && (bold || italic))
    name += bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique";
  for (const StandardFont &f : kStandardFonts)
    if (name == f.name) return &f;
  // The index relies on the table being sorted by name, which puts the four Courier faces first.
  return &kStandardFonts[4];  // Helvetica
}

int standardWidth(const StandardFont &font, const std::string &glyph) {
  const GlyphWidth *end = font.widths + font.count;
  // The binary search needs the table in the order strcmp gives, which is bytewise.
  const GlyphWidth *found = std::lower_bound(font.widths, end, glyph, [](const GlyphWidth &w, const std::string &n) {
    return std::strcmp(w.name, n.c_str()) < 0;
  });
  return found != end && glyph == found->name ? found->width : -1;
}

}  // namespace

std::array<double, 256> simpleWidths(const Operand &widths, int firstChar, double missingWidth,
                                     const std::string &baseFont, int flags, const GlyphNames &names) {
  std::array<double, 256> out;
  // An array, even an empty one, rules out the standard widths: codes it does not cover get
  // missingWidth.
  if (widths.kind == Operand::Kind::Array) {
    out.fill(missingWidth);
    for (size_t i = 0; i < widths.items.size(); ++i) {
      // With firstChar 32, item 3 is the width of code 35. Items that land outside 0 to 255 are
      // dropped.
      const long code = firstChar + static_cast<long>(i);
      if (code >= 0 && code < 256 && widths.items[i].isNumber()) out[static_cast<size_t>(code)] = widths.items[i].number;
    }
    return out;
  }
  const StandardFont *font = standardFont(baseFont, flags);
  const int space = standardWidth(*font, "space");
  for (size_t code = 0; code < 256; ++code) {
    const int w = names[code].empty() ? -1 : standardWidth(*font, names[code]);
    out[code] = w >= 0 ? w : missingWidth > 0 ? missingWidth : space > 0 ? space : 500;
  }
  return out;
}

// Two forms are read: a first CID with an array of widths, or first, last and one width. So 10
// [500 600] 20 29 700 gives the runs 10 to 11 and 20 to 29.
CidWidths::CidWidths(const Operand &w, double defaultWidth) : default_(defaultWidth) {
  const std::vector<Operand> &items = w.items;
  for (size_t i = 0; i + 1 < items.size();) {
    if (!items[i].isNumber() || items[i].number < 0) {
      ++i;
      continue;
    }
    const uint32_t first = static_cast<uint32_t>(items[i].number);
    if (items[i + 1].kind == Operand::Kind::Array) {
      Run run{first, first, {}, 0};
      // An item that is no number still takes a place, or the widths after it would shift to the
      // wrong CIDs.
      for (const Operand &each : items[i + 1].items) run.each.push_back(each.isNumber() ? each.number : defaultWidth);
      if (!run.each.empty()) {
        run.last = first + static_cast<uint32_t>(run.each.size()) - 1;
        runs_.push_back(std::move(run));
      }
      i += 2;
    } else if (i + 2 < items.size() && items[i + 1].isNumber() && items[i + 2].isNumber()) {
      const double last = items[i + 1].number;
      if (last >= first) runs_.push_back(Run{first, static_cast<uint32_t>(last), {}, items[i + 2].number});
      i += 3;
    } else {
      ++i;
    }
  }
  // Stable, so that of two runs with the same first CID the one given later stays later, and of()
  // meets it first.
  std::stable_sort(runs_.begin(), runs_.end(), [](const Run &a, const Run &b) { return a.first < b.first; });
}

double CidWidths::of(uint32_t cid) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), cid, [](uint32_t c, const Run &r) { return c < r.first; });
  // The nearest run before may end short of the CID while an earlier, longer one covers it: with 0
  // to 100 and 10 to 12, CID 50 is found on the second step. Sixteen steps bound the cost.
  for (int step = 0; it != runs_.begin() && step < 16; ++step) {
    --it;
    if (cid <= it->last) return it->each.empty() ? it->width : it->each[cid - it->first];
  }
  return default_;
}

}  // namespace xqv_tool
