// The language's built-in functions: text, numbers, arrays, and the host's
// FolderItem, Picture and MemoryBlock makers.
#pragma once

#include <string>
#include <vector>

#include "Host.h"
#include "Value.h"

namespace basic {

using BuiltinFunction = Value (*)(host::Host &host, const std::vector<Value> &args);

struct Builtin {
  const char *name;
  int minArgs, maxArgs;
  BuiltinFunction function;
  bool stringMethod;  // also callable as s.Name(rest), the string first
};

// The built-in of that name (case-insensitive), or null. Borrowed: static.
const Builtin *findBuiltin(const std::string &name);
// Every built-in's name, in the table's order.
std::vector<std::string> builtinNames();

// Print's and Str's text of a scalar or a string; throws RuntimeError for others.
std::string textOf(const Value &v, const std::string &user);

}  // namespace basic
