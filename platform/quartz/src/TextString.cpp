/*
 * Chooses a decoder by the mark at the start of the bytes and passes it the index just past the
 * mark, so the mark itself stays out of the text. The decoders share no state and report no
 * errors: malformed input shows up only as U+FFFD or a dropped byte. Without a mark, each byte
 * becomes exactly one UTF-16 unit.
 */
#include "TextString.h"

#include "PdfDocEncoding.h"

namespace quartz {

namespace {

bool startsWith(const std::string &bytes, const char *mark, std::size_t length) {
  return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

// Needs from <= bytes.size(), or the unsigned subtraction wraps; the matched mark ensures it.
// Surrogates are copied unpaired or not.
std::u16string fromUtf16(const std::string &bytes, std::size_t from, bool bigEndian) {
  std::u16string text;
  text.reserve((bytes.size() - from) / 2);
  for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  return text;
}

void appendCodePoint(std::u16string &text, char32_t c) {
  if (c < 0x10000) {
    text.push_back(static_cast<char16_t>(c));
  } else {
    // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give DE00.
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

std::u16string fromUtf8(const std::string &bytes, std::size_t from) {
  std::u16string text;
  std::size_t i = from;
  while (i < bytes.size()) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    char32_t c;
    char32_t least;  // shorter forms of the same character are malformed
    if (lead < 0x80) {
      length = 1, c = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      text.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    // Stops before a byte that continues nothing, so that byte is read again as a lead: E2 41
    // gives U+FFFD, then "A".
    while (taken < length && i + taken < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + taken]) & 0xC0) == 0x80) {
      c = c << 6 | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
      ++taken;
    }
    // C0 80 decodes to 0, below the least 0x80 for two bytes, and so is refused.
    bool wellFormed = taken == length && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    appendCodePoint(text, wellFormed ? c : 0xFFFD);
    i += taken;
  }
  return text;
}

}  // namespace

std::u16string textOfPdfString(const std::string &bytes) {
  if (startsWith(bytes, "\xFE\xFF", 2)) return fromUtf16(bytes, 2, true);
  // Not in the standard, but written by some producers and read so by qpdf
  // and poppler: the mark in little-endian order.
  if (startsWith(bytes, "\xFF\xFE", 2)) return fromUtf16(bytes, 2, false);
  if (startsWith(bytes, "\xEF\xBB\xBF", 3)) return fromUtf8(bytes, 3);
  std::u16string text;
  text.reserve(bytes.size());
  for (char byte : bytes) text.push_back(pdfDocEncodingCharacter(static_cast<unsigned char>(byte)));
  return text;
}

}  // namespace quartz
