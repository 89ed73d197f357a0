// Running a benchmark program, or a tool a user would run instead, as a whole
// process, and timing it from the outside.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct RunResult {
  double wall = 0;     // seconds from fork to exit
  double cpu = 0;      // the child's user and system time
  int64_t peakKiB = 0;  // the child's largest resident set
  std::string out;     // its standard output, when kept
};

// Runs argv[0] (found on PATH) with its standard output kept or sent to
// /dev/null; its standard error goes where ours goes. Throws std::runtime_error
// when it cannot be started or does not exit with status 0.
RunResult runProcess(const std::vector<std::string> &argv, bool keepOutput);

// The first line of a command's output (standard output and error), or "".
std::string firstLineOf(const std::vector<std::string> &argv);

}  // namespace bench
