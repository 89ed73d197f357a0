// The figures of repeated runs: a median, and a spread that says how far the
// runs lay apart.
#pragma once

#include <string>
#include <vector>

namespace bench {

class Series {
 public:
  void add(double v) { values_.push_back(v); }
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }
  double median() const;
  double min() const;
  double max() const;
  // Half the range as a share of the median: "±4%" means every run lay
  // within 4% of the median's size on either side.
  double spread() const;

 private:
  std::vector<double> values_;
};

// "1.23 s ±4%" and the like; unit is one of "s", "ms", "us", "ns", "x", "KiB".
std::string describe(const Series &s, const char *unit);
std::string number(double v, int digits);

}  // namespace bench
