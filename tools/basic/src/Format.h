// Numbers as text: Str's form and Format's patterns.
#pragma once

#include <cstdint>
#include <string>

namespace basic {

// Str of a Double: at most 7 significant digits, no trailing zeros (612, 0.1,
// 3.141593, 1e+20).
std::string formatDouble(double v);

// Format(v, pattern): "#" an optional digit, "0" a required one, "." the
// decimal point, "," grouping by thousands, "%" a percentage, "\c" the
// character c, "+" or "-" in front the sign's place; any other character is
// kept. Up to three sections "positive;negative;zero".
std::string formatPattern(double v, const std::string &pattern);

// Upper-case hexadecimal of the 32 bits, without leading zeros.
std::string hex(uint32_t v);

}  // namespace basic
