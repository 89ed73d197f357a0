// The filters an inline image's data may have that xqv decodes itself
// (the plugin decodes streams only): ASCIIHex, ASCII85 and RunLength, in
// any order, and a last DCT, whose data is the JPEG file.
#pragma once

#include <string>

#include "ContentOperand.h"

namespace xqv_tool {

struct InlineData {
  std::string bytes;
  bool jpeg = false;  // the bytes are a JPEG file
};

// Decodes `data` by the /Filter (/F) of the inline image's dictionary. ""
// when done, otherwise why it cannot be: a filter xqv does not decode, or
// data that decodes past the bound on decoded bytes.
std::string decodeInlineData(const Operand &dictionary, const std::string &data, InlineData &out);

}  // namespace xqv_tool
