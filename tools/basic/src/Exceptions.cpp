/*
 * Keeps the table of exception class names and reads a class out of a runtime error's message,
 * where it stands before the first ": ".
 */
#include "Exceptions.h"

#include "Text.h"

namespace basic {
namespace {

const char *const kClasses[] = {
    "RuntimeException",       "NilObjectException",  "OutOfBoundsException",  "TypeMismatchException",
    "IOException",            "UnsupportedFormatException", "StackOverflowException", "IllegalCastException",
    "KeyNotFoundException",
};

}  // namespace

// Returns the table's own literal, so the pointer stays valid for the whole program.
const char *exceptionClass(const std::string &name) {
  for (const char *c : kClasses)
    if (text::equalFolded(name, c)) return c;
  return nullptr;
}

bool exceptionIsA(const std::string &cls, const std::string &ancestor) {
  return text::equalFolded(ancestor, "RuntimeException") || text::equalFolded(cls, ancestor);
}

const char *exceptionClassOf(const std::string &message) {
  const size_t colon = message.find(": ");
  // "KeyNotFoundException: no key" gives that class; "a: IOException: b" gives RuntimeException,
  // since only the text before the first ": " is looked up.
  if (colon != std::string::npos)
    if (const char *c = exceptionClass(message.substr(0, colon))) return c;
  return "RuntimeException";
}

std::string messageWithoutClass(const std::string &message) {
  const size_t colon = message.find(": ");
  if (colon != std::string::npos && exceptionClass(message.substr(0, colon))) return message.substr(colon + 2);
  return message;
}

}  // namespace basic
