// How many arguments a callee takes, and the words for a call with another
// number: one text for the checks before running and the interpreter.
#pragma once

#include <cstddef>
#include <string>

#include "Text.h"

namespace basic {

// "" when given is from min to max; else "NAME takes 2 arguments, not 3"
// (or "1 to 2 arguments"), callee as the message names it.
inline std::string arityError(const std::string &callee, int min, int max, size_t given) {
  if (given >= static_cast<size_t>(min) && given <= static_cast<size_t>(max)) return "";
  auto plural = [](int n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); };
  const std::string wanted = min == max ? plural(min) : std::to_string(min) + " to " + plural(max);
  return callee + " takes " + wanted + ", not " + std::to_string(given);
}

// The methods of every array (a.Append(x)) and the arguments each takes; -1
// for a name that is no array method.
inline int arrayMethodArguments(const std::string &name) {
  static const struct {
    const char *name;
    int arguments;
  } kMethods[] = {{"ubound", 0}, {"append", 1}, {"insert", 2}, {"remove", 1}, {"pop", 0}, {"indexof", 1}, {"sort", 0}};
  for (const auto &m : kMethods)
    if (text::equalFolded(name, m.name)) return m.arguments;
  return -1;
}

}  // namespace basic
