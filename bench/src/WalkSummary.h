// What a tree walk read, in a form two walks can be compared by: counts of
// every kind of value and one hash over everything read, in the order read.
// The walk through the plugin and the direct walk on qpdf print it; the driver
// accepts their times only when the two lines agree.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

class WalkSummary {
 public:
  // A container seen for the first time; its content follows.
  void dictionary();
  void array();
  void stream();
  // A container reached again: not walked, only counted.
  void again();

  void key(const std::string &bytes);
  void null();
  void boolean(bool v);
  void integer(int64_t v);
  void real(double v);
  void name(const std::string &bytes);
  void string(const std::string &bytes, const std::string &utf8);
  void data(const std::string &bytes, int32_t format);

  std::string line() const;

 private:
  void mix(char tag, const void *bytes, size_t length);

  int64_t dictionaries_ = 0, arrays_ = 0, streams_ = 0, again_ = 0;
  int64_t keys_ = 0, scalars_ = 0, names_ = 0, strings_ = 0, dataBytes_ = 0;
  uint64_t hash_ = 1469598103934665603ull;  // FNV-1a, 64 bits
};

}  // namespace bench
