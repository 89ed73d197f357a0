// The filters an inline image's data may have, decoded by xqv itself (the
// plugin decodes streams only): ASCIIHex, ASCII85, RunLength, Flate and LZW
// (each with its /Predictor), in any order and by their full names or the
// abbreviations inline images use (AHx A85 RL Fl LZW), with the decode
// parameters of /DecodeParms (/DP); and last, CCITT fax (CCF), whose samples
// are decoded, or DCT, whose data is the JPEG file.
#pragma once

#include <string>

#include "ContentOperand.h"

namespace xqv_tool {

struct InlineData {
  std::string bytes;
  bool jpeg = false;  // the bytes are a JPEG file
};

// Decodes `data` by the /Filter (/F) of the inline image's dictionary. ""
// when done, otherwise why it cannot be: a filter xqv does not decode (or an
// image filter before another), unsound parameters, CCITT data damaged from
// its first row, or data that decodes past the bound on decoded bytes.
// Damaged Flate or LZW data gives what decodes before the damage, as a
// stream cut short does: the rows missing are the image's to fill.
std::string decodeInlineData(const Operand &dictionary, const std::string &data, InlineData &out);

}  // namespace xqv_tool
