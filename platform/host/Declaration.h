// Declarations in the host language, as plugins hand them to the host:
//   Name[(  [ByRef|ByVal|Assigns] param As Type, ... )] [As Type]
// and constants "name=value". Keywords and names are case-insensitive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Host.h"

namespace host {

struct Param {
  std::string name;
  Type type;
  bool byRef = false;
  bool assigns = false;  // the value of `x.Name(args) = value`
};

struct Declaration {
  std::string text;
  std::string name;
  std::vector<Param> params;
  Type result;  // Kind::Nil for none
};

struct Constant {
  std::string name;
  int32_t value = 0;
};

// Throw Error naming the text, the column and what was expected.
Declaration parseDeclaration(const std::string &text);
Constant parseConstant(const std::string &text);
Type typeNamed(const std::string &name);

// Case-insensitive. Every call by name compares names with every candidate's:
// names of another length are told apart inline, and nothing is allocated.
bool sameLetters(std::string_view a, std::string_view b);  // of names of one length
inline bool sameName(std::string_view a, std::string_view b) { return a.size() == b.size() && sameLetters(a, b); }
std::string lower(std::string s);

}  // namespace host
