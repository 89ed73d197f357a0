/*
 * Renders the table in two passes: the first finds each column's width over the header and all
 * rows, the second pads every cell to it. The header fixes the number of columns; surplus cells in
 * a row are dropped and absent ones left blank.
 */
#include "Table.h"

#include <algorithm>

namespace bench {

namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no column.
size_t columns(const std::string &s) {
  // "µ" is two bytes, the second of the form 10xxxxxx, and so counts once.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string Table::markdown() const {
  std::vector<size_t> width(header_.size(), 3);
  auto measure = [&](const std::vector<std::string> &cells) {
    for (size_t i = 0; i < cells.size() && i < width.size(); ++i) width[i] = std::max(width[i], columns(cells[i]));
  };
  measure(header_);
  for (const auto &r : rows_) measure(r);
  auto line = [&](const std::vector<std::string> &cells) {
    std::string s = "|";
    for (size_t i = 0; i < width.size(); ++i) {
      const std::string cell = i < cells.size() ? cells[i] : "";
      // The subtraction cannot wrap below zero, because measure has already seen every cell
      // printed here.
      s += " " + cell + std::string(width[i] - columns(cell), ' ') + " |";
    }
    return s + "\n";
  };
  std::string out = line(header_);
  std::string rule = "|";
  // The 2 covers the spaces around a cell.
  for (size_t w : width) rule += std::string(w + 2, '-') + "|";
  out += rule + "\n";
  for (const auto &r : rows_) out += line(r);
  return out;
}

}  // namespace bench
