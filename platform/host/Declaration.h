// Declarations in the host language, as plugins hand them to the host:
//   Name[(  [ByRef|ByVal|Assigns] param As Type, ... )] [As Type]
// and constants "name=value". Keywords and names are case-insensitive.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Host.h"

namespace host {

struct Param : ParameterDeclaration {
  // The class an object parameter names, once an argument of it was seen:
  // classes are then told apart by identity instead of by name.
  mutable const void *knownClass = nullptr;
};

struct Declaration {
  std::string text;
  std::string name;
  std::vector<Param> params;
  Type result;  // Kind::Nil for none
};

// Throw Error naming the text, the column and what was expected.
Declaration parseDeclaration(const std::string &text);
Constant parseConstant(const std::string &text);
Type typeNamed(std::string_view name);
// The same, one for each spelling, kept for the process: host variables are
// made on every byref call and share their type.
const Type &internedType(std::string_view name);

// Case-insensitive. Every call by name compares names with every candidate's:
// names of another length are told apart inline, and nothing is allocated.
// Of names of one length. Host code mostly spells a name as it was declared,
// so the bytes are compared a word at a time first.
inline bool sameLetters(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t x, y;
    std::memcpy(&x, a.data() + i, 4);
    std::memcpy(&y, b.data() + i, 4);
    if (x != y) break;
  }
  for (; i < n; ++i) {
    const unsigned x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Names are ASCII: folding needs no locale.
    if ((x | 0x20u) != (y | 0x20u) || ((x | 0x20u) - 'a') >= 26) return false;
  }
  return true;
}
inline bool sameName(std::string_view a, std::string_view b) { return a.size() == b.size() && sameLetters(a, b); }
std::string lower(std::string s);

}  // namespace host
