#include "Encodings.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "Host.h"
#include "RuntimeError.h"
#include "Text.h"
#include "Utf8.h"

namespace basic {
namespace encodings {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr uint32_t kWindowsLatin1 = 0x0500, kISOLatin1 = 0x0201;

struct Named {
  const char *name;  // as Encodings.NAME spells it
  uint32_t code;     // as the host marks strings
  const char *display;
};

// UTF-16 text is big-endian, as the host's strings keep it.
const Named kEncodings[] = {
    {"UTF8", host::kEncodingUTF8, "UTF-8"},
    {"ASCII", host::kEncodingASCII, "ASCII"},
    {"MacRoman", host::kEncodingMacRoman, "MacRoman"},
    {"WindowsLatin1", kWindowsLatin1, "WindowsLatin1"},
    {"ISOLatin1", kISOLatin1, "ISOLatin1"},
    {"UTF16", host::kEncodingUTF16, "UTF-16"},
};

const Named *byCode(uint32_t code) {
  for (const Named &n : kEncodings)
    if (n.code == code) return &n;
  return nullptr;
}

// Windows Latin 1 from 0x80 to 0x9F (0: no character); the rest is ISO Latin 1.
const char16_t kWindows80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Mac Roman through glibc's converter, whose tables builds of this system carry.
class Converter {
 public:
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw RuntimeError("this system cannot convert MacRoman text");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;
  // One character's bytes converted, or false when `to` has no such character.
  bool one(const std::string &in, std::string &out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string input = in;
    char *i = &input[0];
    size_t left = input.size();
    char buffer[16];
    char *o = buffer;
    size_t room = sizeof buffer;
    if (iconv(cd_, &i, &left, &o, &room) == static_cast<size_t>(-1)) return false;
    out.append(buffer, sizeof buffer - room);
    return true;
  }

 private:
  iconv_t cd_;
};

std::vector<char32_t> decodeUTF8(const std::string &bytes) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    const std::string one = extra < 0 ? std::string() : bytes.substr(i, static_cast<size_t>(extra) + 1);
    const auto units = extra < 0 ? std::nullopt : unicode::utf8ToUtf16(one);
    if (!units || units->empty()) {
      out.push_back(kReplacement);  // a byte that begins no character
      ++i;
      continue;
    }
    const char16_t hi = (*units)[0];
    out.push_back(units->size() == 2 ? 0x10000 + ((hi - 0xD800) << 10) + ((*units)[1] - 0xDC00) : hi);
    i += one.size();
  }
  return out;
}

std::vector<char32_t> decodeUTF16(const std::string &bytes) {
  std::vector<char32_t> out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t u = static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = static_cast<unsigned char>(bytes[i + 2]) << 8 | static_cast<unsigned char>(bytes[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out.push_back(u >= 0xD800 && u < 0xE000 ? kReplacement : u);
  }
  if (bytes.size() % 2) out.push_back(kReplacement);
  return out;
}

std::vector<char32_t> decode(const std::string &bytes, uint32_t from) {
  if (from == host::kEncodingUTF8) return decodeUTF8(bytes);
  if (from == host::kEncodingUTF16) return decodeUTF16(bytes);
  std::vector<char32_t> out;
  std::unique_ptr<Converter> mac;
  if (from == host::kEncodingMacRoman && !text::isASCII(bytes)) mac = std::make_unique<Converter>("UTF-8", "MACINTOSH");
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80 || from == kISOLatin1) {
      out.push_back(b < 0x80 || from != host::kEncodingASCII ? b : kReplacement);
    } else if (from == host::kEncodingASCII) {
      out.push_back(kReplacement);
    } else if (from == kWindowsLatin1) {
      out.push_back(b >= 0xA0 ? b : kWindows80[b - 0x80] ? kWindows80[b - 0x80] : kReplacement);
    } else {
      std::string utf8;
      const std::vector<char32_t> cp = mac->one(std::string(1, ch), utf8) ? decodeUTF8(utf8) : std::vector<char32_t>();
      out.push_back(cp.size() == 1 ? cp[0] : kReplacement);
    }
  }
  return out;
}

// A single-byte encoding's byte for a code point, or false for none.
bool singleByte(char32_t cp, uint32_t to, Converter *mac, std::string &out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return true;
  }
  if (to == kISOLatin1 || (to == kWindowsLatin1 && cp >= 0xA0)) {
    if (cp > 0xFF) {
      if (to == kISOLatin1) return false;
    } else {
      out += static_cast<char>(cp);
      return true;
    }
  }
  if (to == kWindowsLatin1) {
    for (int i = 0; i < 32; ++i)
      if (kWindows80[i] && kWindows80[i] == cp) {
        out += static_cast<char>(0x80 + i);
        return true;
      }
    return false;
  }
  if (!mac) return false;
  std::string utf8;
  unicode::appendUtf8(utf8, cp);
  return mac->one(utf8, out);
}

std::string encode(const std::vector<char32_t> &text, uint32_t to) {
  std::string out;
  std::unique_ptr<Converter> mac;
  for (char32_t cp : text) {
    if (to == host::kEncodingUTF8) {
      unicode::appendUtf8(out, cp);
    } else if (to == host::kEncodingUTF16) {
      std::u16string units;
      std::string one;
      unicode::appendUtf8(one, cp);
      units = unicode::utf8ToUtf16(one).value_or(u"\uFFFD");
      for (char16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
      }
    } else {
      if (to == host::kEncodingMacRoman && cp >= 0x80 && !mac) mac = std::make_unique<Converter>("MACINTOSH", "UTF-8");
      if (to == host::kEncodingASCII ? cp < 0x80 && singleByte(cp, to, nullptr, out) : singleByte(cp, to, mac.get(), out))
        continue;
      out += '?';  // no such character in the encoding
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
  if (from == to || bytes.empty()) return bytes;
  if (!byCode(to))
    throw RuntimeError("ConvertEncoding to an encoding of code " + std::to_string(to) + ", which is none of Encodings");
  // Raw bytes of no known encoding are taken as they are.
  if (!byCode(from)) return bytes;
  return encode(decode(bytes, from), to);
}

}  // namespace encodings
}  // namespace basic
