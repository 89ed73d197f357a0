// The framework's modules that programs name without making them: StdOut and
// StdErr (Write, WriteLine) and Encodings (UTF8, ASCII, MacRoman, ...), whose
// members are the Integer codes the host marks strings with.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Value.h"

namespace basic {

bool isModule(const std::string &name);

struct Streams {
  std::ostream &out, &err;
};

// Module.member(args); throws RuntimeError for a member the module lacks.
Value callModule(const std::string &module, const std::string &member, const std::vector<Value> &args, Streams streams);

}  // namespace basic
