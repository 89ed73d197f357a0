/*
 * Measures, slices, compares and searches strings held as raw bytes plus an encoding mark. unitOf
 * turns the mark into a character size, and the functions that count or step by characters branch
 * on it. Code point text has no index, so length, offsetOf and indexOf walk its bytes on each
 * call, while nextOffset steps from a known offset. Comparison and search work on bytes alone and
 * take no mark. The functions share no state.
 */
#include "Text.h"

#include <algorithm>
#include <cctype>

#include "Host.h"
#include "Utf8.h"

namespace basic {
namespace text {
namespace {

enum class Unit { Byte, CodePoint, Pair };

// An encoding other than these two counts by bytes, an unknown mark included.
Unit unitOf(uint32_t encoding) {
  if (encoding == host::kEncodingUTF8) return Unit::CodePoint;
  if (encoding == host::kEncodingUTF16) return Unit::Pair;
  return Unit::Byte;
}

// UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts characters.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The cast matters: std::tolower is undefined for a negative char, which bytes from 0x80 up can
// be.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool isASCII(const std::string &bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

size_t length(const std::string &bytes, uint32_t encoding) {
  switch (unitOf(encoding)) {
    case Unit::Byte: return bytes.size();
    // Rounds up, so an odd last byte counts as a character: 3 bytes give 2.
    case Unit::Pair: return (bytes.size() + 1) / 2;
    case Unit::CodePoint: {
      size_t n = 0;
      for (char c : bytes)
        if (!continuation(c)) ++n;
      return n;
    }
  }
  return bytes.size();
}

size_t offsetOf(const std::string &bytes, uint32_t encoding, size_t index) {
  switch (unitOf(encoding)) {
    case Unit::Byte: return index < bytes.size() ? index : bytes.size();
    // Comparing with half the size first keeps index * 2 from overflowing.
    case Unit::Pair: return index < bytes.size() / 2 ? index * 2 : bytes.size();
    // In "aéb" (61 C3 A9 62) index 2 gives offset 3, as A9 is skipped.
    case Unit::CodePoint: {
      size_t seen = 0;
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (continuation(bytes[i])) continue;
        if (seen == index) return i;
        ++seen;
      }
      return bytes.size();
    }
  }
  return bytes.size();
}

size_t nextOffset(const std::string &bytes, uint32_t encoding, size_t offset) {
  size_t next = offset + (unitOf(encoding) == Unit::Pair ? 2 : 1);
  if (unitOf(encoding) == Unit::CodePoint)
    while (next < bytes.size() && continuation(bytes[next])) ++next;
  return next < bytes.size() ? next : bytes.size();
}

size_t indexOf(const std::string &bytes, uint32_t encoding, size_t offset) {
  switch (unitOf(encoding)) {
    case Unit::Byte: return offset;
    case Unit::Pair: return offset / 2;
    case Unit::CodePoint: {
      size_t index = 0;
      // Starts at 1 because the byte at 0 belongs to character 0. In "aéb" offsets 1 and 2 both
      // give 1, and offset 3 gives 2.
      for (size_t i = 1; i <= offset && i < bytes.size(); ++i)
        if (!continuation(bytes[i])) ++index;
      return index;
    }
  }
  return offset;
}

std::string slice(const std::string &bytes, uint32_t encoding, size_t index, size_t count) {
  const size_t begin = offsetOf(bytes, encoding, index);
  // A character takes at least one byte, so a count this large reaches the end; the shortcut also
  // keeps a huge count from wrapping index + count.
  const size_t end = count >= bytes.size() ? bytes.size() : offsetOf(bytes, encoding, index + count);
  return end > begin ? bytes.substr(begin, end - begin) : std::string();
}

int compareFolded(const std::string &a, const std::string &b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared unsigned, so bytes from 0x80 up sort after ASCII.
    const unsigned char x = static_cast<unsigned char>(fold(a[i])), y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With a shared prefix the shorter string comes first: "ab" against "ABC" gives -1.
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool equalFolded(const std::string &a, const std::string &b) { return compareFolded(a, b) == 0; }

size_t find(const std::string &haystack, const std::string &needle, size_t from, bool folded) {
  // Folding changes letters only: a needle without one is found as it is, at the library's speed.
  if (folded && std::none_of(needle.begin(), needle.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
    folded = false;
  // An empty needle comes here too and is found at from, if from is not past the end.
  if (!folded) {
    const size_t at = haystack.find(needle, from);
    return at == std::string::npos ? kNotFound : at;
  }
  if (needle.size() > haystack.size()) return kNotFound;
  for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && fold(haystack[i + k]) == fold(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return kNotFound;
}

std::string lowerASCII(std::string s) {
  for (char &c : s) c = fold(c);
  return s;
}

std::string upperASCII(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string utf8(uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  std::string out;
  unicode::appendUtf8(out, cp);
  return out;
}

uint32_t firstCode(const std::string &bytes, uint32_t encoding) {
  if (bytes.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(bytes[0]);
  switch (unitOf(encoding)) {
    case Unit::Byte: return c;
    case Unit::Pair:
      return bytes.size() < 2 ? c : (static_cast<uint32_t>(c) << 8) | static_cast<unsigned char>(bytes[1]);
    case Unit::CodePoint: {
      // How many bytes follow the lead byte; -1 when it cannot start a character. Such a byte, or
      // a sequence cut short, is returned as its plain value.
      const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
      if (extra < 0 || bytes.size() < static_cast<size_t>(extra) + 1) return c;
      // The mask keeps the lead byte's payload. E2 82 AC: extra is 2, E2 & 0x0F is 2, then 0x82,
      // then 0x20AC.
      uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
      return cp;
    }
  }
  return c;
}

uint32_t joinedEncoding(const std::string &a, uint32_t aEncoding, const std::string &b, uint32_t bEncoding) {
  if (aEncoding == bEncoding) return aEncoding;
  if (a.empty()) return bEncoding;
  if (b.empty()) return aEncoding;
  // UTF-16 is left out because its bytes can all be below 0x80 and still be halves of two-byte
  // units.
  const auto keepsASCII = [](uint32_t e) { return e != host::kEncodingUTF16; };
  // When both sides are ASCII this test wins, so the result takes b's mark.
  if (isASCII(a) && keepsASCII(aEncoding) && keepsASCII(bEncoding)) return bEncoding;
  if (isASCII(b) && keepsASCII(aEncoding) && keepsASCII(bEncoding)) return aEncoding;
  return host::kEncodingUTF8;
}

}  // namespace text
}  // namespace basic
