/*
 * Folds what a tree walk reports into running counts and one 64-bit hash, then prints both as a
 * single line. Each reporting method raises a count or total and hands its value to mix under a
 * tag letter. The hash depends on the order of the calls; the counts do not.
 */
#include "WalkSummary.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace bench {

void WalkSummary::mix(char tag, const void *bytes, size_t length) {
  // The length goes in too, so "ab"+"c" and "a"+"bc" differ.
  const uint64_t prime = 1099511628211ull;
  // The tag goes in first, so a key and a name with the same bytes feed the hash differently.
  hash_ = (hash_ ^ static_cast<unsigned char>(tag)) * prime;
  // Low byte first: a length of 258 goes in as 2, 1 and then zeros.
  for (size_t i = 0; i < sizeof length; ++i) hash_ = (hash_ ^ ((length >> (8 * i)) & 0xFF)) * prime;
  const auto *p = static_cast<const unsigned char *>(bytes);
  for (size_t i = 0; i < length; ++i) hash_ = (hash_ ^ p[i]) * prime;
}

void WalkSummary::dictionary() {
  ++dictionaries_;
  mix('D', nullptr, 0);
}
void WalkSummary::array() {
  ++arrays_;
  mix('A', nullptr, 0);
}
void WalkSummary::stream() {
  ++streams_;
  mix('S', nullptr, 0);
}
void WalkSummary::again() {
  ++again_;
  mix('R', nullptr, 0);
}
void WalkSummary::key(const std::string &bytes) {
  ++keys_;
  mix('k', bytes.data(), bytes.size());
}
void WalkSummary::null() {
  ++scalars_;
  mix('0', nullptr, 0);
}
void WalkSummary::boolean(bool v) {
  ++scalars_;
  const unsigned char b = v ? 1 : 0;
  mix('b', &b, 1);
}
void WalkSummary::integer(int64_t v) {
  ++scalars_;
  mix('i', &v, sizeof v);
}
void WalkSummary::real(double v) {
  ++scalars_;
  // Hashed by bit pattern, so 0.0 and -0.0 differ.
  mix('r', &v, sizeof v);
}
void WalkSummary::name(const std::string &bytes) {
  ++names_;
  mix('n', bytes.data(), bytes.size());
}
void WalkSummary::string(const std::string &bytes, const std::string &utf8) {
  ++strings_;
  mix('s', bytes.data(), bytes.size());
  mix('t', utf8.data(), utf8.size());
}
void WalkSummary::data(const std::string &bytes, int32_t format) {
  dataBytes_ += static_cast<int64_t>(bytes.size());
  mix('d', bytes.data(), bytes.size());
  mix('f', &format, sizeof format);
}

std::string WalkSummary::line() const {
  // Labels take 80 characters, nine counts up to 20 each and the hash 16: 276 at most, plus the
  // terminator.
  char text[320];
  std::snprintf(text, sizeof text,
                "dictionaries=%" PRId64 " arrays=%" PRId64 " streams=%" PRId64 " again=%" PRId64 " keys=%" PRId64
                " scalars=%" PRId64 " names=%" PRId64 " strings=%" PRId64 " data=%" PRId64 " hash=%016" PRIx64,
                dictionaries_, arrays_, streams_, again_, keys_, scalars_, names_, strings_, dataBytes_, hash_);
  return text;
}

}  // namespace bench
