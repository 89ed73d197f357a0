/*
 * Splits a table into rows of cells, then picks cells by position into typed rows. Rows too short
 * for the required columns are skipped, and missing optional last columns get a default.
 */
#include "CorpusTables.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace real {

namespace {

// A header row, then tab-separated cells with no quoting.
std::vector<std::vector<std::string>> rowsOf(const std::string &path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    // The cells "a" and "b", each followed by a tab, make three cells, not two, so the size checks
    // in the readers count columns rightly.
    if (!line.empty() && line.back() == '\t') cells.push_back("");  // getline drops an empty last cell
    rows.push_back(std::move(cells));
  }
  return rows;
}

int pagesIn(const std::string &cell) {
  // Leading digits are enough: "12 x" gives 12, while an empty cell or "-3" gives -1.
  return !cell.empty() && std::isdigit(static_cast<unsigned char>(cell[0])) ? std::stoi(cell) : -1;
}

}  // namespace

std::vector<ManifestRow> readManifest(const std::string &path) {
  std::vector<ManifestRow> rows;
  for (const auto &cells : rowsOf(path)) {
    // A blank line has no cells, so it is dropped here too.
    if (cells.size() < 6) continue;
    rows.push_back({cells[0], cells[3], cells[4], cells[5], cells.size() > 6 ? cells[6] : ""});
  }
  return rows;
}

std::vector<OracleRow> readOracle(const std::string &path) {
  std::vector<OracleRow> rows;
  for (const auto &cells : rowsOf(path)) {
    if (cells.size() < 4) continue;
    OracleRow row{cells[0], cells[1]};
    row.qpdfPages = pagesIn(cells[3]);
    if (cells.size() > 4) row.pdfinfoPages = pagesIn(cells[4]);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace real
