/*
 * Maps bytes to characters by table index, and characters to bytes by searching that table.
 */
#include "SingleByteCharset.h"

namespace cf {

std::optional<char16_t> SingleByteCharset::decode(uint8_t byte) const {
  if (byte < 0x80) return char16_t(byte);
  char16_t unit = upper_[byte - 0x80];
  if (unit == 0) return std::nullopt;
  return unit;
}

std::optional<uint8_t> SingleByteCharset::encode(char16_t unit) const {
  if (unit < 0x80) return uint8_t(unit);
  // The first match wins; byte 0x80 is index 0.
  for (size_t i = 0; i < upper_.size(); ++i)
    if (upper_[i] == unit) return uint8_t(0x80 + i);
  return std::nullopt;
}

}  // namespace cf
