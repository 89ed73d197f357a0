#include "ProgramRun.h"

#include <sstream>

#include "Basic.h"
#include "FuzzHost.h"

namespace fuzzing {

namespace {

// A program that stops says why, on lines that name the program, in its own
// terms: no library's message reaches the user bare.
void expectReport(const std::string &program, int code, const std::string &err) {
  // A program may write to standard error itself (StdErr.Write).
  if (err.empty() || asciiLowered(program).find("stderr") != std::string::npos) return;
  if (code != basic::kExitParseError && code != basic::kExitRuntimeError)
    fail("exit " + std::to_string(code) + " with a report: " + err);
  if (err.rfind("p.rbs:", 0) != 0 || err.back() != '\n') fail("a report not in the interpreter's form: " + err);
  if (!libraryWordIn(err, program).empty()) fail("a library's message as the report: " + err);
}

}  // namespace

int runProgram(host::Host &host, const std::string &program, const std::vector<std::string> &args) {
  basic::Limits limits;
  limits.steps = 20000;
  limits.milliseconds = 2000;
  std::ostringstream out, err;
  const int code = basic::runText(host, "p.rbs", program, args, out, err, limits);
  expectReport(program, code, err.str());
  return code;
}

std::string asciiLowered(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace fuzzing
