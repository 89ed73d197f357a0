// A Double made an Integer, as the PowerPC's conversion gives it: toward
// zero; past either end of the range, that end; NaN the lowest. The host and
// the interpreter both convert so, and must agree.
#pragma once

#include <cstdint>
#include <limits>

namespace xqv {

inline int32_t integerTowardZero(double d) {
  if (!(d > -2147483648.0)) return std::numeric_limits<int32_t>::min();  // NaN too
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(d);
}

}  // namespace xqv
