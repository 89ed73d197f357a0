/*
 * Turns numbers into text, either plainly or by a pattern. formatPattern splits the pattern at its
 * semicolons and picks one section by comparing the value with zero; parseSection sorts that
 * section into a literal prefix, digit rules and a literal suffix, and formatSection fills in the
 * digits. Rounding happens in that last step, after the section has been chosen.
 */
#include "Format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace basic {

std::string formatDouble(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Catches -0 too, which %g would print as "-0".
  if (v == 0) return "0";
  char b[40];
  std::snprintf(b, sizeof b, "%.7g", v);
  return b;
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(v));
  return b;
}

namespace {

bool isPlaceholder(char c) { return c == '#' || c == '0'; }

// One section of a pattern, its literal characters resolved.
struct Section {
  std::string prefix, suffix;
  int integerZeros = 0;  // '0's before the point: the least count of integer digits
  int decimals = 0;      // placeholders after the point
  int decimalZeros = 0;  // the least count of decimal digits: up to the last '0' after the point
  bool grouping = false, point = false, percent = false, placeholders = false;
};

// Moves from prefix to digits to suffix and never back, so a placeholder after the digit run has
// ended is a literal: the second 0 of "0-0" belongs to the suffix.
Section parseSection(const std::string &p) {
  Section s;
  bool inDigits = false, afterDigits = false, afterPoint = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      (afterDigits || inDigits ? s.suffix : s.prefix) += p[++i];
      if (inDigits) afterDigits = true, inDigits = false;
      continue;
    }
    const bool digitChar = isPlaceholder(c) || (c == '.' && !afterDigits) || (c == ',' && inDigits && !afterPoint);
    if (digitChar && !afterDigits) {
      inDigits = true;
      s.placeholders = s.placeholders || isPlaceholder(c);
      if (c == '.') {
        s.point = afterPoint = true;
      } else if (c == ',') {
        s.grouping = true;
      } else if (afterPoint) {
        ++s.decimals;
        // "0.0##" gives decimals 3 and decimalZeros 1: round to three places, then drop trailing
        // zeros down to one digit.
        if (c == '0') s.decimalZeros = s.decimals;
      } else if (c == '0') {
        ++s.integerZeros;
      }
      continue;
    }
    // The percent character is also kept as a literal further down. An escaped one is taken above,
    // so it does not scale the value.
    if (c == '%') s.percent = true;
    if (inDigits) {
      afterDigits = true;
      inDigits = false;
    }
    (afterDigits ? s.suffix : s.prefix) += c;
  }
  return s;
}

std::string grouped(const std::string &digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // Counts from the right: 1234567 gets its commas before the 2 and the 5, where 6 and 3 digits
    // remain.
    if (i && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string formatSection(double v, const Section &s, bool autoSign) {
  const bool negative = v < 0;
  double x = std::fabs(v);
  if (s.percent) x *= 100;
  std::string body;
  if (s.placeholders) {
    std::vector<char> b(400);
    std::snprintf(b.data(), b.size(), "%.*f", s.decimals, x);
    std::string fixed = b.data();
    const size_t dot = fixed.find('.');
    std::string whole = dot == std::string::npos ? fixed : fixed.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : fixed.substr(dot + 1);
    while (static_cast<int>(fraction.size()) > s.decimalZeros && !fraction.empty() && fraction.back() == '0')
      fraction.pop_back();
    // "#.##" asks for no integer digit, so 0.5 becomes ".5".
    if (whole == "0" && s.integerZeros == 0) whole.clear();
    while (static_cast<int>(whole.size()) < s.integerZeros) whole = "0" + whole;
    if (s.grouping) whole = grouped(whole);
    body = whole + (fraction.empty() ? "" : "." + fraction);
  }
  std::string prefix = s.prefix;
  // Looks at the rounded digits and not at v, so -0.001 under "0.00" is "0.00" without a minus.
  const bool wholeZero = body.find_first_not_of("0.,") == std::string::npos;
  const bool showMinus = negative && !wholeZero;
  const size_t plus = prefix.find('+'), minus = prefix.find('-');
  if (plus != std::string::npos) {
    prefix[plus] = showMinus ? '-' : '+';
  } else if (minus != std::string::npos) {
    if (!showMinus) prefix.erase(minus, 1);
  } else if (showMinus && autoSign) {
    prefix = "-" + prefix;
  }
  return prefix + body + s.suffix;
}

std::vector<std::string> sections(const std::string &pattern) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) {
      // The backslash stays in, as parseSection has yet to resolve it; here it only keeps "\;"
      // from splitting the pattern.
      out.back() += pattern.substr(i, 2);
      ++i;
    } else if (pattern[i] == ';') {
      out.emplace_back();
    } else {
      out.back() += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::string formatPattern(double v, const std::string &pattern) {
  const std::vector<std::string> parts = sections(pattern);
  // With "0;(0);none", 0 gives "none" and -5 gives "(5)", but 0.001 is not zero at this point and
  // gives "0".
  if (v == 0 && parts.size() >= 3) return formatSection(0, parseSection(parts[2]), false);
  if (v < 0 && parts.size() >= 2) return formatSection(-v, parseSection(parts[1]), false);
  return formatSection(v, parseSection(parts[0]), true);
}

}  // namespace basic
