// Running one input as an xqv run program, as the interpreter's targets do:
// under a budget of steps and time so that loops end, its output kept, and
// its report checked.
#pragma once

#include <string>
#include <vector>

#include "Host.h"

namespace fuzzing {

// Runs the program with those Args after Args(0), and answers its exit code.
// A report on standard error that is not in the interpreter's own form (lines
// "p.rbs:..."), or that quotes the C++ library when the program does not, is
// a finding, and so is a report with exit code 0; unless the program names
// StdErr, which writes what it likes there.
int runProgram(host::Host &host, const std::string &program, const std::vector<std::string> &args);

// The text with ASCII letters in lower case, as the language folds names.
std::string asciiLowered(std::string text);

}  // namespace fuzzing
