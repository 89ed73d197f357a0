// A program that does not parse: where, and what the parser expected there.
#pragma once

#include <stdexcept>
#include <string>

namespace basic {

struct ParseError : std::runtime_error {
  ParseError(int line, int column, const std::string &expected, const std::string &found)
      : std::runtime_error("expected " + expected + ", found " + found), line(line), column(column) {}
  int line, column;
};

}  // namespace basic
