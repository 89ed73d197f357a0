// The language's exception classes, as REALbasic names them: RuntimeException
// and the classes under it that the runtime raises. An exception is an object
// of one of them, with a Message and an ErrorNumber the program may read and
// set; Try ... Catch and a method's Exception blocks catch it by class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace basic {

// The class of that name (case-insensitive) in its own spelling, or null.
const char *exceptionClass(const std::string &name);

// True when an exception of class cls is caught by a handler for ancestor:
// the same class, or RuntimeException, which every other is a kind of.
bool exceptionIsA(const std::string &cls, const std::string &ancestor);

struct ExceptionData {
  std::string className;  // as exceptionClass spells it
  std::string message;
  int32_t errorNumber = 0;
};
using ExceptionRef = std::shared_ptr<ExceptionData>;

// What a runtime error's message says of its class: the "NameException: "
// it starts with, when that is one of the classes; RuntimeException otherwise.
const char *exceptionClassOf(const std::string &message);

// The message without that class prefix, as the exception's Message holds it.
std::string messageWithoutClass(const std::string &message);

}  // namespace basic
