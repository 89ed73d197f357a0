// The exit codes of xqv, and the one way a command gives up: a Failure that
// carries the code and the line to print.
#pragma once

#include <stdexcept>
#include <string>

namespace xqv_tool {

enum class ExitCode : int {
  Ok = 0,
  Failed = 1,          // anything not listed below
  BadArguments = 2,    // usage errors, values out of their range
  NoSuchFile = 3,
  NotAPdf = 4,         // also a PDF damaged beyond repair
  Password = 5,        // encrypted: no password given, or a wrong one
  PageOutOfRange = 6,
  NoSuchObject = 7,    // a path or resource that names nothing (or not what the command reads)
};

// Thrown by commands; main prints "xqv: " + what() and exits with code.
struct Failure : std::runtime_error {
  Failure(ExitCode c, const std::string &message) : std::runtime_error(message), code(c) {}
  ExitCode code;
};

}  // namespace xqv_tool
