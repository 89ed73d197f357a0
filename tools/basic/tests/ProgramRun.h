// Runs a program's text through the interpreter and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Basic.h"

struct Outcome {
  int code;
  std::string out, err;
};

inline Outcome runProgram(host::Host &host, const std::string &text, const std::vector<std::string> &args = {},
                          const basic::Limits &limits = basic::Limits()) {
  std::ostringstream out, err;
  const int code = basic::runText(host, "t.rbs", text, args, out, err, limits);
  return {code, out.str(), err.str()};
}

// A program of a table: its text, and how it must end.
struct ProgramCase {
  const char *name;  // the test's name
  const char *text;
  const char *out;   // everything it prints
  int code;          // its exit code
  const char *err;   // everything it reports
  std::vector<std::string> args = {};
};

inline std::string caseName(const ProgramCase &c) { return c.name; }

// GoogleTest names a failing case by its name, not its bytes.
inline void PrintTo(const ProgramCase &c, std::ostream *os) { *os << c.name; }
