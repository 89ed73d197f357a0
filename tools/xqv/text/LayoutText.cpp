/*
 * Lays a page's words out on a grid of characters. A first pass over the lines gathers the left
 * edge, the median word size and the median character width; a second pass turns each word's left
 * edge into a column and pads with spaces up to it.
 */
#include "LayoutText.h"

#include <algorithm>
#include <cmath>

#include "GlyphNames.h"

namespace xqv_tool {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes, so columns go by characters and not
// bytes.
size_t characters(const std::string &utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Columns past this are no page's layout: a word far off is put this far.
constexpr long kWidestLine = 1000;

}  // namespace

std::string layoutText(TextPage &page) {
  const std::vector<TextLine> lines = page.physicalLines();
  std::vector<double> widths, sizes;
  double leftmost = 0;
  bool any = false;
  for (const TextLine &line : lines) {
    for (const TextWord *w : line.words) {
      const size_t n = characters(w->text);
      if (n && w->right > w->left) widths.push_back((w->right - w->left) / static_cast<double>(n));
      sizes.push_back(w->size);
      leftmost = any ? std::min(leftmost, w->left) : w->left;
      any = true;
    }
  }
  if (!any) return "";
  std::sort(widths.begin(), widths.end());
  std::sort(sizes.begin(), sizes.end());
  const double size = sizes[sizes.size() / 2];
  // The floor keeps the division by pitch below from blowing up.
  const double pitch = widths.empty() ? size / 2 : std::max(widths[widths.size() / 2], 0.01);
  std::string out;
  double previousBase = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine &line = lines[i];
    const double base = line.words.front()->base;
    // At a median size of 10, baselines more than 22 apart get a blank line between them. Lines of
    // different rotation are not compared.
    if (i > 0 && base - previousBase > 2.2 * size && line.words.front()->rotation == lines[i - 1].words.front()->rotation)
      out += '\n';
    previousBase = base;
    std::string text;
    long column = 0;
    const TextWord *previous = nullptr;
    for (const TextWord *w : line.words) {
      // With the left edge at 72 and a pitch of 5, a word at 172 goes to column 20.
      const long at = std::min(kWidestLine, std::lround((w->left - leftmost) / pitch));
      const bool joined = previous && !w->spaceBefore && w->left - previous->right <= 0.1 * w->size &&
                          w->left >= previous->left;
      if (!joined) {
        // Never below the current column, so the count of spaces cannot go negative and wrap to a
        // huge size_t.
        const long from = previous ? std::max(at, column + 1) : std::max(at, 0L);
        text.append(static_cast<size_t>(from - column), ' ');
        column = from;
      }
      text += w->text;
      column += static_cast<long>(characters(w->text));
      previous = w;
    }
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace xqv_tool
