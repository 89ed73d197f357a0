// Conversion between UTF-16 units and the bytes of an encoding iconv knows.
#ifndef XQV_CF_ICONV_H
#define XQV_CF_ICONV_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace cf {

// nullopt: iconv cannot convert from charset, or the bytes are not valid
// (or not whole) text in it.
std::optional<std::u16string> decodeWithIconv(const char *charset, const uint8_t *bytes, size_t length);

// nullopt: iconv cannot convert to charset, or a unit has no form in it (a
// lone surrogate included).
std::optional<std::string> encodeWithIconv(const char *charset, const std::u16string &units);

}  // namespace cf

#endif
