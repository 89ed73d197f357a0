// The encoding a Type 1 font program has built in, as its clear-text part
// (before eexec) gives it: StandardEncoding, or an array filled by
// "dup CODE /name put". The encoding of a simple font that names none.
#pragma once

#include <string_view>

#include "FontEncoding.h"

namespace xqv_tool {

// False when the program gives no encoding it can be read from.
bool type1Encoding(std::string_view program, GlyphNames &names);

}  // namespace xqv_tool
