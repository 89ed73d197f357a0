// An 8-bit character set whose lower half is ASCII: what each of the upper 128
// bytes stands for. Mac Roman, ISO Latin-1 and Windows Latin-1 are such sets.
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
const SingleByteCharset &isoLatin1();
const SingleByteCharset &windowsLatin1();

}  // namespace cf

#endif
