// Bytes that look like an image's samples: the same on every run, every
// value of a byte about as often as another.
#pragma once

#include <cstddef>
#include <string>

namespace xqv_test {

inline std::string sampleBytes(std::size_t n, unsigned seed) {
  std::string out(n, '\0');
  for (char &c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return out;
}

}  // namespace xqv_test
