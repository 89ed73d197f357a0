// Strings as the host keeps them: bytes and an encoding mark. Characters are
// code points in UTF-8 text, two-byte units in UTF-16 text, and bytes in any
// other; comparisons fold ASCII letters, as the host language's do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace basic {
namespace text {

constexpr size_t kNotFound = static_cast<size_t>(-1);

bool isASCII(const std::string &bytes);

// Character counts and byte offsets, by the encoding's notion of a character.
size_t length(const std::string &bytes, uint32_t encoding);
// The byte offset of the character at index (0-based); bytes.size() past the end.
size_t offsetOf(const std::string &bytes, uint32_t encoding, size_t index);
// The byte offset of the character after the one at offset; bytes.size() after the last.
size_t nextOffset(const std::string &bytes, uint32_t encoding, size_t offset);
// The character index of a byte offset (the character it falls in).
size_t indexOf(const std::string &bytes, uint32_t encoding, size_t offset);
// count characters from index (0-based), clipped to the text.
std::string slice(const std::string &bytes, uint32_t encoding, size_t index, size_t count);

// -1, 0 or 1, ASCII letters folded.
int compareFolded(const std::string &a, const std::string &b);
bool equalFolded(const std::string &a, const std::string &b);
// The byte offset of needle in haystack from a byte offset, or kNotFound.
size_t find(const std::string &haystack, const std::string &needle, size_t from, bool folded);

// Each byte offset of needle in haystack, letters folded, one after the
// other without overlapping, to visit(offset) until it answers false. A
// needle of one byte that is no letter is sought by a plain loop: text of
// nothing but separators has as many hits as bytes.
template <class Visit>
void eachFound(const std::string &haystack, const std::string &needle, Visit &&visit) {
  if (needle.empty()) return;
  const unsigned char first = static_cast<unsigned char>(needle[0]);
  if (needle.size() == 1 && !((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) {
    for (size_t i = 0; i < haystack.size(); ++i)
      if (haystack[i] == needle[0] && !visit(i)) return;
    return;
  }
  for (size_t at = 0;;) {
    const size_t hit = find(haystack, needle, at, true);
    if (hit == kNotFound || !visit(hit)) return;
    at = hit + needle.size();
  }
}

std::string lowerASCII(std::string s);
std::string upperASCII(std::string s);

// Case mapping by Unicode's rules, each character on its own, in the text's
// own encoding (TextCase.cpp). Title case: a letter after one is lower case,
// every other letter title case.
enum class Case { Upper, Lower, Title };
std::string mapCase(const std::string &bytes, uint32_t encoding, Case to);

// A code point as UTF-8 (U+FFFD for one that is none).
std::string utf8(uint32_t codePoint);
// The first character's code point (UTF-8), unit (UTF-16) or byte; 0 for "".
uint32_t firstCode(const std::string &bytes, uint32_t encoding);

// The mark of a + b: a shared mark; else the other's when one side is empty
// or pure ASCII in an encoding that keeps ASCII as it is; else UTF-8.
uint32_t joinedEncoding(const std::string &a, uint32_t aEncoding, const std::string &b, uint32_t bEncoding);

}  // namespace text
}  // namespace basic
