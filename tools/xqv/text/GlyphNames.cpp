/*
 * Converts between glyph names, code points and UTF-8. A name loses its suffix, is split at
 * underscores, and each part is looked up in the sorted tables before being tried as a hexadecimal
 * form. Table entries are stored as UTF-8, so a match is decoded by utf8CodePoints; appendUtf8
 * goes the other way, one character at a time.
 */
#include "GlyphNames.h"

#include <algorithm>
#include <cstring>

#include "GlyphTable.h"

namespace xqv_tool {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Nothing here guards against overflow: the callers pass four to six digits, which fit.
bool hexValue(std::string_view digits, char32_t &out) {
  out = 0;
  for (const char c : digits) {
    const int d = hexDigit(c);
    if (d < 0) return false;
    out = out * 16 + static_cast<char32_t>(d);
  }
  return true;
}

// Surrogates, D800 to DFFF, are no characters by themselves.
bool isScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

const GlyphRow *listed(const GlyphRow *rows, size_t count, std::string_view name) {
  const GlyphRow *end = rows + count;
  const GlyphRow *found = std::lower_bound(rows, end, name, [](const GlyphRow &row, std::string_view n) {
    return std::string_view(row.name) < n;
  });
  return found != end && name == found->name ? found : nullptr;
}

// One part of a name: a listed name, uniXXXX..., or uXXXX[XX].
std::u32string component(std::string_view name, bool dingbats) {
  const GlyphRow *found = dingbats ? listed(kDingbatRows, kDingbatRowCount, name) : nullptr;
  if (!found) found = listed(kGlyphRows, kGlyphRowCount, name);
  if (found) return utf8CodePoints(found->utf8);
  std::u32string out;
  char32_t c = 0;
  // The length must be three plus a multiple of four: uni20AC0308 gives U+20AC and U+0308. One bad
  // group voids the whole part.
  if (name.size() >= 7 && name.substr(0, 3) == "uni" && (name.size() - 3) % 4 == 0) {
    for (size_t at = 3; at < name.size(); at += 4) {
      if (!hexValue(name.substr(at, 4), c) || !isScalar(c)) return {};
      out.push_back(c);
    }
    return out;
  }
  if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u' && hexValue(name.substr(1), c) && isScalar(c))
    out.push_back(c);
  return out;
}

}  // namespace

std::u32string glyphNameUnicode(std::string_view name, bool dingbats) {
  // Cutting at the first period leaves .notdef empty, so it has no text, while a.sc reads as a.
  const size_t period = name.find('.');
  if (period != std::string_view::npos) name = name.substr(0, period);
  if (name.empty()) return {};
  std::u32string out;
  while (true) {
    const size_t underscore = name.find('_');
    // For f_f_i this adds f, f and i in turn. A part that is not recognized adds nothing and the
    // rest still count.
    out += component(name.substr(0, underscore), dingbats);
    if (underscore == std::string_view::npos) return out;
    name = name.substr(underscore + 1);
  }
}

std::u32string utf8CodePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = length > 0 && i + static_cast<size_t>(length) <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      // Each further byte adds six bits: E2 82 AC goes 2, 82, 20AC in hexadecimal.
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(length);
  }
  return out;
}

void appendUtf8(std::string &out, char32_t c) {
  // Replaced first, so that no surrogate or number past 10FFFF is ever encoded.
  if (!isScalar(c)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace xqv_tool
