// The language's own framework as a reference lists it: the built-in
// functions, Dictionary, the exception classes, the arrays' methods and the
// modules, each member
// with its call and one sentence on what it gives and what it gives or
// raises when it cannot. (The host's classes are in the host's registry.)
#pragma once

#include <string>
#include <vector>

namespace basic {

struct FrameworkMember {
  std::string name;         // as a program spells it
  std::string declaration;  // how it is called
  std::string note;         // "" for a built-in the reference does not describe
  std::string kind = "Method";  // or Class, Property
};

struct FrameworkSection {
  std::string title;  // "Built-in functions", "Language class Dictionary", "Module StdOut"
  std::string name;   // the name it answers to: "Dictionary", "StdOut"; "" for the built-ins
  std::vector<FrameworkMember> members;
};

// Every built-in the interpreter has, in its order, then the rest.
std::vector<FrameworkSection> frameworkReference();

}  // namespace basic
