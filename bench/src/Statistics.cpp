/*
 * Reduces repeated measurements to a median with a relative spread and formats them for people.
 * Times are stored in seconds whatever unit is asked for: describe scales them for "ms" and "us",
 * and picks those itself when "s" would give too small a number.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace bench {

double Series::median() const {
  if (values_.empty()) return NAN;
  // Sorts a copy, so the series keeps its runs in the order they were added.
  std::vector<double> v = values_;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Series::min() const { return values_.empty() ? NAN : *std::min_element(values_.begin(), values_.end()); }
double Series::max() const { return values_.empty() ? NAN : *std::max_element(values_.begin(), values_.end()); }

double Series::spread() const {
  const double m = median();
  // Runs of 9, 10 and 11 give (11 - 9) / 2 / 10 = 0.1. A zero median or an empty series gives 0
  // instead of a division without meaning.
  return m == 0 || std::isnan(m) ? 0 : (max() - min()) / 2 / std::fabs(m);
}

std::string number(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

namespace {

// Three significant digits are all a noisy machine can tell apart.
std::string significant(double v) {
  const double a = std::fabs(v);
  // 123.4 becomes "123", 12.34 "12.3", 1.234 "1.23" and 0.5 "0.500".
  return number(v, a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3);
}

}  // namespace

std::string describe(const Series &s, const char *unit) {
  if (s.empty()) return "-";
  // Seconds too small to read as such are shown in ms or µs.
  if (std::strcmp(unit, "s") == 0 && std::fabs(s.median()) < 0.001) return describe(s, "us");
  // A median of 0.0123 is shown as "12.3 ms". The new unit is not "s", so the call goes one level
  // deep.
  if (std::strcmp(unit, "s") == 0 && std::fabs(s.median()) < 1) return describe(s, "ms");
  double scale = 1;
  if (std::strcmp(unit, "ms") == 0) scale = 1e3;
  if (std::strcmp(unit, "us") == 0) scale = 1e6;
  std::string text = significant(s.median() * scale);
  if (std::strcmp(unit, "x") != 0) text += std::string(" ") + (std::strcmp(unit, "us") == 0 ? "µs" : unit);
  if (std::strcmp(unit, "x") == 0) text = text + " ×";
  return text + " ±" + number(s.spread() * 100, 0) + "%";
}

}  // namespace bench
