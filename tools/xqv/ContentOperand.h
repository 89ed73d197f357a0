// A value as a content stream writes it, or as xqv reads one out of the
// document for the same use: numbers, names, strings, arrays, dictionaries,
// and a stream's dictionary (with its data when it was asked for).
#pragma once

#include <string>
#include <vector>

namespace xqv_tool {

struct Operand {
  enum class Kind { Null, Number, Boolean, Name, String, Array, Dictionary, Stream };
  Kind kind = Kind::Null;
  double number = 0;
  bool boolean = false;
  std::string text;            // Name: decoded, without the slash; String and Stream: the bytes (a stream's data)
  std::vector<Operand> items;  // Array: the items; Dictionary and Stream: key (a Name), value, key, value, ...

  bool isName(const char *name) const { return kind == Kind::Name && text == name; }
  bool isNumber() const { return kind == Kind::Number; }
  // A dictionary's or stream's entry (null when absent), by key or its abbreviation ("" for none).
  const Operand &entry(const char *key, const char *abbreviation = "") const;
  // The number, truncated, when it is one an int holds; otherwise `otherwise`.
  int integer(int otherwise) const;
};

}  // namespace xqv_tool
