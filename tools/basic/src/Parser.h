// Tokens to the program's syntax tree.
#pragma once

#include <string>

#include "Syntax.h"

namespace basic {

// Throws ParseError at the first place the text leaves the language.
Program parse(const std::string &text);

}  // namespace basic
