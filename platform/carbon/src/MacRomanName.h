// File names as an FSSpec holds them: a Str63, a length byte and up to 63
// Mac Roman bytes. Core Foundation does the character conversion.
#ifndef XQV_CARBON_MAC_ROMAN_NAME_H
#define XQV_CARBON_MAC_ROMAN_NAME_H

#include <array>
#include <optional>
#include <string>

namespace carbon {

using Str63 = std::array<unsigned char, 64>;

// nullopt: not UTF-8, a character with no Mac Roman form, or over 63 bytes.
std::optional<Str63> toStr63(const std::string &utf8Name);
// nullopt: a length byte over 63, or a NUL among the bytes.
std::optional<std::string> fromStr63(const unsigned char *str63);

}  // namespace carbon

#endif
