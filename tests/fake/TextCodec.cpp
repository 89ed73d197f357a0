/*
 * Converts text between UTF-16 and the supported byte encodings, all or nothing: one bad byte or
 * character makes the whole result null. The two public functions send UTF-8 to its own pair of
 * converters and treat the rest one byte per character. Both single-byte directions rest on the
 * same byte-to-character mapping, encoding being a search through it, so a change to a table takes
 * effect both ways. No state is kept between calls.
 */
#include "TextCodec.h"

#include <cstdint>

namespace fake::codec {
namespace {

// Indexed by the byte minus 0x80, so the order of entries is the mapping itself; the row comments
// give the byte of each row's first entry.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// Windows Latin-1 differs from ISO Latin-1 only here; its five unassigned
// bytes pass through as the C1 controls of the same value.
const char16_t kWindowsLatin1C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

bool isSingleByte(CFStringEncoding encoding) {
  return encoding == kCFStringEncodingMacRoman || encoding == kCFStringEncodingISOLatin1 ||
         encoding == kCFStringEncodingWindowsLatin1 || encoding == kCFStringEncodingASCII;
}

// The character a byte stands for, or -1 when it stands for none.
long singleByteToChar(unsigned char byte, CFStringEncoding encoding) {
  // The encodings handled here share the ASCII half, so the tables need only the upper one.
  if (byte < 0x80) return byte;
  switch (encoding) {
    case kCFStringEncodingMacRoman: return kMacRomanHigh[byte - 0x80];
    case kCFStringEncodingISOLatin1: return byte;
    case kCFStringEncodingWindowsLatin1: return byte < 0xA0 ? kWindowsLatin1C1[byte - 0x80] : byte;
    // ASCII ends up here: it has no characters from 0x80 on.
    default: return -1;
  }
}

// Inverts singleByteToChar by trying each upper byte in turn. For 0x20AC in Windows Latin-1 the
// first try, 0x80, already matches. In ASCII each try gives -1, which no char16_t equals, so the
// result is -1.
long charToSingleByte(char16_t c, CFStringEncoding encoding) {
  if (c < 0x80) return c;
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    if (singleByteToChar(static_cast<unsigned char>(byte), encoding) == c) return byte;
  return -1;
}

// Expects a code point up to 0x10FFFF; decodeUtf8 checks that before calling.
void appendCodePoint(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // Splits the 20 bits left after the subtraction into two halves of 10. For 0x1F600 that leaves
    // 0xF600, whose upper half 0x3D gives 0xD83D and lower half 0x200 gives 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
  std::u16string out;
  size_t i = 0;
  while (i < bytes.size()) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    int extra;
    // least is the smallest value that needs a sequence of this length; anything below it is an
    // overlong form. The bytes C0 80 give 0, which is under 0x80, and are refused.
    uint32_t cp, least;
    if (lead < 0x80) {
      extra = 0, cp = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the input is refused before its missing bytes are read.
    if (i + extra >= bytes.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits. E2 82 AC starts as 2, becomes 0x82 and then 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    appendCodePoint(out, cp);
    i += extra + 1;
  }
  return out;
}

std::optional<std::string> encodeUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate counts only with a low one right after it; the length test comes first so
      // that the next unit exists when it is read.
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      // The reverse of appendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // increment consumes the low surrogate, which would otherwise be refused as unpaired on the
      // next round.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return std::nullopt;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // The bits above the lowest six go into the lead byte: 0xE9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::optional<std::u16string> decode(std::string_view bytes, CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF8) return decodeUtf8(bytes);
  // Tested before the loop, so an unsupported encoding gives null even for empty input, while
  // empty input in a supported one gives an empty string.
  if (!isSingleByte(encoding)) return std::nullopt;
  std::u16string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    // The cast matters where char is signed: byte 0x80 would otherwise arrive as a negative
    // number.
    long c = singleByteToChar(static_cast<unsigned char>(byte), encoding);
    if (c < 0) return std::nullopt;
    out += static_cast<char16_t>(c);
  }
  return out;
}

std::optional<std::string> encode(std::u16string_view text, CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF8) return encodeUtf8(text);
  if (!isSingleByte(encoding)) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    long byte = charToSingleByte(c, encoding);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace fake::codec
