#include "CorpusOracle.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace real {

std::vector<OracleRow> readOracle(const std::string &path) {
  std::vector<OracleRow> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 4) continue;
    OracleRow row{cells[0], cells[1]};
    if (!cells[3].empty() && std::isdigit(static_cast<unsigned char>(cells[3][0]))) row.qpdfPages = std::stoi(cells[3]);
    if (cells.size() > 4 && !cells[4].empty() && std::isdigit(static_cast<unsigned char>(cells[4][0])))
      row.pdfinfoPages = std::stoi(cells[4]);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace real
