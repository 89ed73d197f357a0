/*
 * Escapes path bytes for use in a URL and undoes such escapes, one byte at a time and without
 * regard to the text encoding.
 */
#include "PercentEncoding.h"

#include <cstring>

namespace cf {

namespace {

bool isPathCharacter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminator of its set, so NUL has to be excluded first.
  return c != 0 && std::strchr("-._~!$&'()*+,;=:@", c) != nullptr;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string percentEncodePath(std::string_view bytes, bool keepSlash) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and index outside hex; unsigned,
    // it gives %E9.
    unsigned char c = static_cast<unsigned char>(ch);
    if (isPathCharacter(c) || (keepSlash && c == '/')) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(char(high << 4 | low));
    // Decoded output is not scanned again: "%2541" becomes "%41", not "A".
    i += 2;
  }
  return out;
}

}  // namespace cf
