// The exit codes of xqv, and the one way a command gives up: a Failure that
// carries the code and the line to print.
#pragma once

#include <stdexcept>
#include <string>

#include "TextForms.h"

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
// A failure about a file, and about an object in it, names them here, the
// one place that makes them one line: "FILE: OBJECT: message", the names
// with their control characters escaped and bytes that are not UTF-8 as
// their Latin-1 characters, whatever they hold.
struct Failure : std::runtime_error {
  Failure(ExitCode c, const std::string &message) : std::runtime_error(message), code(c) {}
  Failure(ExitCode c, const std::string &file, const std::string &message)
      : std::runtime_error(shown(file) + ": " + message), code(c), file(file) {}
  Failure(ExitCode c, const std::string &file, const std::string &object, const std::string &message)
      : std::runtime_error(shown(file) + ": " + shown(object) + ": " + message), code(c), file(file), object(object) {}
  ExitCode code;
  std::string file;    // the document or file it is about, if any
  std::string object;  // the object's path in it, if any
};

}  // namespace xqv_tool
