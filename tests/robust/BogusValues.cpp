#include "BogusValues.h"

#include <cstdio>
#include <random>

namespace robust {

std::vector<int32_t> bogusValues(uint32_t seed, std::size_t randomCount) {
  static const uint32_t kFixed[] = {
      0x1,        0x2,        0x3,        0x4,        0x7,        0x8,        0x10,       0xFF,
      0x100,      0x1000,     0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFF000,
      0xFFFFFFF0, 0xFFFFFFFC, 0xFFFFFFFE, 0xFFFFFFFF,
  };
  std::vector<int32_t> values;
  for (uint32_t v : kFixed) values.push_back(static_cast<int32_t>(v));
  std::mt19937 generator(seed);
  std::uniform_int_distribution<uint32_t> any;
  std::uniform_int_distribution<uint32_t> small(1, 0xFFFF);
  std::uniform_int_distribution<uint32_t> top(0xF0000000u, 0xFFFFFFFFu);
  for (std::size_t i = 0; i < randomCount; ++i) {
    uint32_t v = 0;
    switch (i % 3) {
      case 0: v = any(generator); break;
      case 1: v = small(generator); break;
      default: v = top(generator); break;
    }
    // 0 is the wrapper's own "no reference", tried on its own elsewhere.
    values.push_back(static_cast<int32_t>(v ? v : 1));
  }
  return values;
}

std::vector<int32_t> nearValues(int32_t own) {
  // A reference is an address inside its object, and any two objects of one
  // class are larger than these offsets, so none of them reaches another
  // reference of the class; the one byte either side of a tree node's
  // reference is its reference of another class.
  static const int32_t kOffsets[] = {-64, -16, -8, -4, -3, -2, -1, 1, 2, 3, 4, 8, 16, 64};
  std::vector<int32_t> values;
  for (int32_t d : kOffsets)
    values.push_back(static_cast<int32_t>(static_cast<uint32_t>(own) + static_cast<uint32_t>(d)));
  return values;
}

std::string hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

}  // namespace robust
