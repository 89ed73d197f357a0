/*
 * Turns bytes into UTF-16 units and back, choosing a converter by encoding number. Both directions
 * try the encodings handled here first, then the single-byte tables, and ask iconv last.
 * Conversion is all or nothing: one byte or unit that cannot be converted makes the whole result
 * nullopt. No state is kept between calls.
 */
#include "Encoding.h"

#include <string_view>

#include "Iconv.h"
#include "SingleByteCharset.h"
#include "TextEncodingNames.h"
#include "Utf8.h"

namespace cf {

namespace {

// A big-endian processor stores the high byte 0x01 of the probe first.
bool hostIsBigEndian() {
  const uint16_t probe = 0x0102;
  return *reinterpret_cast<const uint8_t *>(&probe) == 0x01;
}

// Joins byte pairs into units without checking surrogates, so a lone one comes through unchanged.
std::optional<std::u16string> decodeUtf16(const uint8_t *bytes, size_t length, bool external) {
  if (length % 2 != 0) return std::nullopt;
  bool bigEndian = external ? true : hostIsBigEndian();
  if (length >= 2) {
    // A mark overrides the default order and is not part of the text: FE FF 00 41 gives the single
    // unit U+0041.
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      bigEndian = true, bytes += 2, length -= 2;
    } else if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      bigEndian = false, bytes += 2, length -= 2;
    }
  }
  std::u16string out(length / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    uint8_t a = bytes[2 * i], b = bytes[2 * i + 1];
    // The first byte is the high one in big-endian order: 20 AC gives U+20AC, while little-endian
    // text holds the same unit as AC 20.
    out[i] = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
  }
  return out;
}

using unicode::SingleByteCharset;

// The 8-bit sets read without iconv; null for any other encoding.
const SingleByteCharset *nativeCharset(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman: return &unicode::macRoman();
    case kCFStringEncodingISOLatin1: return &unicode::isoLatin1();
    case kCFStringEncodingWindowsLatin1: return &unicode::windowsLatin1();
    default: return nullptr;
  }
}

std::optional<std::u16string> decodeSingleByte(const SingleByteCharset &charset, const uint8_t *bytes,
                                               size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    auto unit = charset.decode(bytes[i]);
    // A byte with no character in the set fails the whole text; nothing is substituted for it.
    if (!unit) return std::nullopt;
    out.push_back(*unit);
  }
  return out;
}

}  // namespace

std::optional<std::u16string> decode(const uint8_t *bytes, size_t length, CFStringEncoding encoding,
                                     bool external) {
  if (encoding == kCFStringEncodingUnicode) return decodeUtf16(bytes, length, external);
  if (encoding == kCFStringEncodingUTF8) {
    // The mark is dropped only from external bytes; elsewhere EF BB BF is ordinary text and
    // decodes to U+FEFF.
    if (external && length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
      bytes += 3, length -= 3;
    return unicode::utf8ToUtf16(std::string_view(reinterpret_cast<const char *>(bytes), length));
  }
  if (encoding == kCFStringEncodingASCII) {
    for (size_t i = 0; i < length; ++i)
      if (bytes[i] > 0x7F) return std::nullopt;
    // Each byte widens to one unit of the same value, which is right only because the loop above
    // has refused bytes over 0x7F.
    return std::u16string(bytes, bytes + length);
  }
  if (const SingleByteCharset *charset = nativeCharset(encoding)) return decodeSingleByte(*charset, bytes, length);
  if (const char *charset = iconvName(encoding, external)) return decodeWithIconv(charset, bytes, length);
  return std::nullopt;
}

// The result is a counted string: U+0000 is encoded like any other ASCII character and does not
// end it.
std::optional<std::string> encode(const std::u16string &units, CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF8) return unicode::utf16ToUtf8(units);
  std::string out;
  out.reserve(units.size());
  if (encoding == kCFStringEncodingASCII) {
    for (char16_t u : units) {
      if (u > 0x7F) return std::nullopt;
      out.push_back(char(u));
    }
    return out;
  }
  if (const SingleByteCharset *charset = nativeCharset(encoding)) {
    for (char16_t u : units) {
      auto byte = charset->encode(u);
      if (!byte) return std::nullopt;
      out.push_back(char(*byte));
    }
    return out;
  }
  // Must come before the iconv lookup, which does have names for UTF-32 and for UTF-16 with a
  // stated byte order and would let them through.
  if (isWideUnicode(encoding)) return std::nullopt;
  if (const char *charset = iconvName(encoding, false)) return encodeWithIconv(charset, units);
  return std::nullopt;
}

}  // namespace cf
