// Where a program's time goes, measured by callgrind: the instructions each
// library executes itself, the functions that execute the most, and the
// functions that hold the most, callees included. For the paths where a goal
// is missed.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs argv under valgrind --tool=callgrind (its profile written to
// outFile) and answers three Markdown tables; or a line saying why there is none.
std::string profile(const std::vector<std::string> &argv, const std::string &outFile);

}  // namespace bench
