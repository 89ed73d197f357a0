// Integers that host code may write into a wrapper's Handle although they name
// no live reference of the wrapper's class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robust {

// The values every class is tried with (the ends of the 32-bit range, small
// numbers, word-aligned and odd ones), then `randomCount` more from a
// generator seeded with `seed`: uniform, small and near the top of the range.
// The same seed gives the same values, so a failure names a value that
// reproduces.
std::vector<int32_t> bogusValues(uint32_t seed, std::size_t randomCount);

// Values a few bytes either side of `own`, the live reference of the class
// being tried: inside the object or just outside it, never a reference of
// that class. `own` itself is not among them.
std::vector<int32_t> nearValues(int32_t own);

// "0x0000abcd", for failure messages.
std::string hex(int32_t value);

}  // namespace robust
