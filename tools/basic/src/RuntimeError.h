// A program that stops: what went wrong, and the exception class a Try or an
// Exception block catches it as. The interpreter adds the line.
#pragma once

#include <stdexcept>
#include <string>

#include "Exceptions.h"

namespace basic {

struct RuntimeError : std::runtime_error {
  // Of the class the message names ("OutOfBoundsException: ..."), RuntimeException when it names none.
  explicit RuntimeError(const std::string &message)
      : std::runtime_error(message), exceptionClass(exceptionClassOf(message)) {}
  RuntimeError(const char *cls, const std::string &message) : std::runtime_error(message), exceptionClass(cls) {}
  // A limit the runner set (steps, time): it ends the program, no handler catches it.
  static RuntimeError limit(const std::string &message) { return RuntimeError(nullptr, message); }

  const char *exceptionClass;  // null: not catchable
  ExceptionRef raised;         // the program's own object, when it raised one
};

}  // namespace basic
