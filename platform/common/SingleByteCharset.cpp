/*
 * Converts between single bytes and UTF-16 units through one 128-entry table, which decode indexes
 * directly and encode searches in order; values below 0x80 bypass it both ways.
 */
#include "SingleByteCharset.h"

namespace unicode {

std::optional<char16_t> SingleByteCharset::decode(uint8_t byte) const {
  if (byte < 0x80) return char16_t(byte);
  char16_t unit = upper_[byte - 0x80];
  if (unit == 0) return std::nullopt;
  return unit;
}

std::optional<uint8_t> SingleByteCharset::encode(char16_t unit) const {
  if (unit < 0x80) return uint8_t(unit);
  // A zero entry cannot match, because unit 0 has already returned as ASCII.
  for (size_t i = 0; i < upper_.size(); ++i)
    if (upper_[i] == unit) return uint8_t(0x80 + i);
  return std::nullopt;
}

const SingleByteCharset &isoLatin1() {
  static const SingleByteCharset charset([] {
    std::array<char16_t, 128> upper{};
    for (size_t i = 0; i < upper.size(); ++i) upper[i] = char16_t(0x80 + i);
    return upper;
  }());
  return charset;
}

}  // namespace unicode
