// A program that does not parse, or names what cannot exist when it runs:
// where, and what the parser expected there or what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace basic {

struct ParseError : std::runtime_error {
  ParseError(int line, int column, const std::string &expected, const std::string &found)
      : std::runtime_error("expected " + expected + ", found " + found), line(line), column(column) {}
  // A program that parses but names what does not exist: the message as it is.
  ParseError(int line, int column, const std::string &message)
      : std::runtime_error(message), line(line), column(column) {}
  int line, column;
};

}  // namespace basic
