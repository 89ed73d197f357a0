// Names to the numbers 0, 1, 2, ... in the order they were added, compared
// as the host compares names (ASCII letters folded): one hash of the name and
// mostly one comparison a look-up, and nothing allocated by it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Declaration.h"

namespace host {

class NameTable {
 public:
  static constexpr int32_t kNone = -1;

  // The number of the name, or kNone. Inline: it runs on every call by name.
  int32_t find(std::string_view name) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(name) & mask;; i = (i + 1) & mask) {
      const int32_t n = slots_[i];
      if (n == kNone || sameName(names_[static_cast<size_t>(n)], name)) return n;
    }
  }
  // The number of the name, added when new.
  int32_t add(std::string_view name);
  size_t size() const { return names_.size(); }
  void clear();

 private:
  // The length and three folded letters tell a class's members apart well
  // enough in a few instructions. Names sameName equates hash alike.
  static uint32_t hash(std::string_view name) {
    const size_t n = name.size();
    uint32_t h = static_cast<uint32_t>(n);
    if (n > 0) h = ((h * 31 + folded(name[0])) * 31 + folded(name[n / 2])) * 31 + folded(name[n - 1]);
    return (h * 0x9E3779B1u) >> 8;
  }
  static uint32_t folded(char c) {
    const uint32_t u = static_cast<uint8_t>(c);
    return u - 'A' < 26 ? u + ('a' - 'A') : u;
  }
  void grow();

  std::vector<std::string> names_;  // as first spelled
  std::vector<int32_t> slots_;      // numbers, kNone free; a power of two long
};

}  // namespace host
