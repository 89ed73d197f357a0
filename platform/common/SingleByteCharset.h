// An 8-bit character set whose lower half is ASCII: what each of the upper 128
// bytes stands for. The three sets every build must read without iconv are
// kept as such tables: a static build's iconv (the PowerPC one) has no
// character set modules to load, and glibc's MACINTOSH differs from Mac Roman
// at 0xC6 (U+0394 for U+2206) and 0xF0 (U+E01E for the Apple logo at U+F8FF).
#ifndef XQV_UNICODE_SINGLE_BYTE_CHARSET_H
#define XQV_UNICODE_SINGLE_BYTE_CHARSET_H

#include <array>
#include <cstdint>
#include <optional>

namespace unicode {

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
const SingleByteCharset &windowsLatin1();  // code page 1252
const SingleByteCharset &isoLatin1();      // every byte the code point of its number

}  // namespace unicode

#endif
