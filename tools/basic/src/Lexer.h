// Program text to tokens. Comments ('  //  Rem) end at the end of the line;
// a '_' at the end of a line joins the next one to it.
#pragma once

#include <string>
#include <vector>

#include "Token.h"

namespace basic {

// Throws ParseError at the first character that starts no token. The last
// token is always End, after a Newline.
std::vector<Token> tokenize(const std::string &text);

}  // namespace basic
