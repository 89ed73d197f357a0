/*
 * Converts text between a fixed set of encodings by decoding the bytes to code points and encoding
 * those again, so each encoding needs one reader and one writer rather than a routine for every
 * pair. The kEncodings table drives this: codeNamed, nameOf and convert look rows up by name or
 * code, and a row's form selects the branch in decode and encode. Malformed input does not stop a
 * conversion; it becomes U+FFFD while decoding, and a character the target cannot hold becomes '?'
 * while encoding.
 */
#include "Encodings.h"

#include <optional>
#include <string>

#include "Host.h"
#include "RuntimeError.h"
#include "SingleByteCharset.h"
#include "Text.h"
#include "Utf8.h"

namespace basic {
namespace encodings {
namespace {

enum class Form { Utf8, Utf16, Ascii, SingleByte };

struct Named {
  const char *name;  // as Encodings.NAME spells it
  uint32_t code;     // as the host marks strings
  Form form;
  // Called only in the SingleByte branches; it is null in the rows of other forms, so a new
  // single-byte row must supply it.
  const unicode::SingleByteCharset &(*charset)();  // SingleByte only
  const char *display;
};

// UTF-16 text is big-endian, as the host's strings keep it. Every one of
// them converts here without iconv, so a static build converts them too.
const Named kEncodings[] = {
    {"UTF8", host::kEncodingUTF8, Form::Utf8, nullptr, "UTF-8"},
    {"ASCII", host::kEncodingASCII, Form::Ascii, nullptr, "ASCII"},
    {"MacRoman", host::kEncodingMacRoman, Form::SingleByte, &unicode::macRoman, "MacRoman"},
    {"WindowsLatin1", 0x0500, Form::SingleByte, &unicode::windowsLatin1, "WindowsLatin1"},
    {"ISOLatin1", 0x0201, Form::SingleByte, &unicode::isoLatin1, "ISOLatin1"},
    {"UTF16", host::kEncodingUTF16, Form::Utf16, nullptr, "UTF-16"},
};

const Named *byCode(uint32_t code) {
  for (const Named &n : kEncodings)
    if (n.code == code) return &n;
  return nullptr;
}

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The length of the UTF-8 sequence that `lead` starts, or 0 for a byte that
// starts none.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so none of
  // them counts as a lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The characters of the text; each byte that is no text in `from` is U+FFFD.
std::u32string decode(const std::string &bytes, const Named &from) {
  std::u32string out;
  out.reserve(bytes.size());
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  switch (from.form) {
    case Form::Utf8:
      for (size_t i = 0; i < bytes.size();) {
        const size_t n = sequenceLength(byte(i));
        std::optional<std::u16string> units;
        // The length check keeps a sequence cut off by the end of the text from being read: a
        // final E2 82 gives two U+FFFD, one for each byte.
        if (n > 0 && i + n <= bytes.size()) units = unicode::utf8ToUtf16(std::string_view(bytes).substr(i, n));
        if (!units) {
          out.push_back(kReplacement);
          ++i;
          continue;
        }
        // Two units are a surrogate pair to be joined: D83D DE00 gives 10000 + F400 + 200 = 1F600,
        // all in hexadecimal.
        out.push_back(units->size() == 2 ? 0x10000 + ((char32_t((*units)[0]) - 0xD800) << 10) + ((*units)[1] - 0xDC00)
                                         : char32_t((*units)[0]));
        i += n;
      }
      break;
    case Form::Utf16:
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = char32_t(byte(i)) << 8 | byte(i + 1);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
          const char32_t low = char32_t(byte(i + 2)) << 8 | byte(i + 3);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // Together with the loop's own step this passes all four bytes of the pair.
            i += 2;
            continue;
          }
        }
        out.push_back(isSurrogate(unit) ? kReplacement : unit);
      }
      // A last odd byte is half a unit, which the loop above leaves unread.
      if (bytes.size() % 2 != 0) out.push_back(kReplacement);
      break;
    case Form::Ascii:
      for (size_t i = 0; i < bytes.size(); ++i) out.push_back(byte(i) < 0x80 ? byte(i) : kReplacement);
      break;
    case Form::SingleByte:
      for (size_t i = 0; i < bytes.size(); ++i) {
        const std::optional<char16_t> c = from.charset().decode(byte(i));
        out.push_back(c ? *c : kReplacement);
      }
      break;
  }
  return out;
}

// The characters in `to`; one it cannot hold is '?'.
std::string encode(const std::u32string &text, const Named &to) {
  std::string out;
  out.reserve(text.size());
  const auto unit16 = [&](char32_t u) {
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u & 0xFF));
  };
  for (const char32_t c : text) {
    switch (to.form) {
      case Form::Utf8: unicode::appendUtf8(out, c); break;
      case Form::Utf16:
        if (c >= 0x10000) {
          // The reverse of decode's sum: 1F600 less 10000 is F600, whose top bits 3D give D83D and
          // whose low ten bits 200 give DE00.
          unit16(0xD800 + ((c - 0x10000) >> 10));
          unit16(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          unit16(c);
        }
        break;
      case Form::Ascii: out.push_back(c < 0x80 ? static_cast<char>(c) : '?'); break;
      case Form::SingleByte: {
        // The range is checked before the narrowing to char16_t, which would turn U+10041 into
        // U+0041, an A.
        const std::optional<uint8_t> b = c <= 0xFFFF ? to.charset().encode(char16_t(c)) : std::nullopt;
        out.push_back(b ? static_cast<char>(*b) : '?');
        break;
      }
    }
  }
  return out;
}

}  // namespace

bool codeNamed(const std::string &name, uint32_t &code) {
  for (const Named &n : kEncodings)
    if (text::equalFolded(name, n.name)) {
      code = n.code;
      return true;
    }
  return false;
}

std::string nameOf(uint32_t code) {
  const Named *n = byCode(code);
  return n ? n->display : "";
}

std::string convert(const std::string &bytes, uint32_t from, uint32_t to) {
  // Equal codes return the bytes untouched, malformed ones included, since nothing is decoded.
  if (from == to || bytes.empty()) return bytes;
  const Named *f = byCode(from), *t = byCode(to);
  // The target is checked before the source, so an unknown target is an error even for raw bytes.
  if (!t) throw RuntimeError("UnsupportedFormatException", "ConvertEncoding to an encoding of code " + std::to_string(to) + ", which is none of Encodings");
  // Raw bytes of no known encoding are taken as they are.
  if (!f) return bytes;
  return encode(decode(bytes, *f), *t);
}

}  // namespace encodings
}  // namespace basic
