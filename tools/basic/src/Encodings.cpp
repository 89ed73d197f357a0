#include "Encodings.h"

#include <iconv.h>

#include <cerrno>

#include "Host.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace encodings {
namespace {

struct Named {
  const char *name;  // as Encodings.NAME spells it
  uint32_t code;     // as the host marks strings
  const char *iconvName;
  const char *display;
};

// UTF-16 text is big-endian, as the host's strings keep it.
const Named kEncodings[] = {
    {"UTF8", host::kEncodingUTF8, "UTF-8", "UTF-8"},
    {"ASCII", host::kEncodingASCII, "ASCII", "ASCII"},
    {"MacRoman", host::kEncodingMacRoman, "MACINTOSH", "MacRoman"},
    {"WindowsLatin1", 0x0500, "CP1252", "WindowsLatin1"},
    {"ISOLatin1", 0x0201, "ISO-8859-1", "ISOLatin1"},
    {"UTF16", host::kEncodingUTF16, "UTF-16BE", "UTF-16"},
};

const Named *byCode(uint32_t code) {
  for (const Named &n : kEncodings)
    if (n.code == code) return &n;
  return nullptr;
}

class Converter {
 public:
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // As much of in as converts; false at a character it cannot take (in then points at it).
  bool run(char *&in, size_t &inLeft, std::string &out) {
    char buffer[4096];
    while (inLeft > 0) {
      char *o = buffer;
      size_t oLeft = sizeof buffer;
      const size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
      out.append(buffer, sizeof buffer - oLeft);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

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
  const Named *f = byCode(from), *t = byCode(to);
  if (!t) throw RuntimeError("ConvertEncoding to an encoding of code " + std::to_string(to) + ", which is none of Encodings");
  // Raw bytes of no known encoding are taken as they are.
  if (!f) return bytes;
  // Through UTF-8, so that what one side lacks can be replaced on its own side.
  Converter decode("UTF-8", f->iconvName), encode(t->iconvName, "UTF-8");
  if (!decode.ok() || !encode.ok())
    throw RuntimeError(std::string("this system cannot convert ") + f->display + " to " + t->display);
  std::string utf8;
  std::string input = bytes;
  char *in = &input[0];
  size_t left = input.size();
  while (!decode.run(in, left, utf8)) {
    utf8 += "\xEF\xBF\xBD";
    ++in;
    --left;
  }
  std::string out;
  in = &utf8[0];
  left = utf8.size();
  while (!encode.run(in, left, out)) {
    out += t->code == host::kEncodingUTF16 ? std::string("\0?", 2) : std::string("?");
    // Past the whole character that did not fit.
    do {
      ++in;
      --left;
    } while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
  }
  return out;
}

}  // namespace encodings
}  // namespace basic
