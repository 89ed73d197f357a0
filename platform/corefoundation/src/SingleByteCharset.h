// An 8-bit character set whose lower half is ASCII: what each of the upper 128
// bytes stands for. Mac Roman is kept as such a table because glibc's
// MACINTOSH differs from it at 0xC6 (U+0394 for U+2206) and 0xF0 (U+E01E
// for the Apple logo at U+F8FF); every other 8-bit set goes through iconv.
#ifndef XQV_CF_SINGLE_BYTE_CHARSET_H
#define XQV_CF_SINGLE_BYTE_CHARSET_H

#include <array>
#include <cstdint>
#include <optional>

namespace cf {

class SingleByteCharset {
 public:
  // upper[i] is the character of byte 0x80 + i; 0 marks a byte with no character.
  explicit constexpr SingleByteCharset(const std::array<char16_t, 128> &upper) : upper_(upper) {}

  std::optional<char16_t> decode(uint8_t byte) const;
  std::optional<uint8_t> encode(char16_t unit) const;

 private:
  std::array<char16_t, 128> upper_;
};

// Borrowed: process-wide constants.
const SingleByteCharset &macRoman();

}  // namespace cf

#endif
