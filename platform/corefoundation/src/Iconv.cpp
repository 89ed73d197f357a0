#include "Iconv.h"

#include <iconv.h>

#include <cerrno>

namespace cf {
namespace {

// Big-endian on both sides of the bridge, whatever the processor's order:
// units are split into and joined from bytes by hand.
constexpr const char *kUnits = "UTF-16BE";

class Converter {
 public:
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // All of input, then the shift back to the initial state that stateful
  // encodings (ISO-2022) end with; nullopt at the first byte that does not convert.
  std::optional<std::string> convert(const char *input, size_t length) {
    std::string out(length * 2 + 16, '\0');
    size_t done = 0;
    char *in = const_cast<char *>(input);
    size_t inLeft = length;
    bool flushing = false;
    for (;;) {
      char *next = &out[done];
      size_t outLeft = out.size() - done;
      const size_t result = flushing ? iconv(cd_, nullptr, nullptr, &next, &outLeft)
                                     : iconv(cd_, &in, &inLeft, &next, &outLeft);
      done = out.size() - outLeft;
      if (result != static_cast<size_t>(-1)) {
        if (flushing) break;
        flushing = true;
        continue;
      }
      if (errno != E2BIG) return std::nullopt;  // EILSEQ, or EINVAL for a cut-off sequence
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::u16string> decodeWithIconv(const char *charset, const uint8_t *bytes, size_t length) {
  Converter converter(kUnits, charset);
  if (!converter.valid()) return std::nullopt;
  std::optional<std::string> big = converter.convert(reinterpret_cast<const char *>(bytes), length);
  if (!big || big->size() % 2 != 0) return std::nullopt;
  std::u16string units(big->size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(uint8_t((*big)[2 * i]) << 8 | uint8_t((*big)[2 * i + 1]));
  return units;
}

std::optional<std::string> encodeWithIconv(const char *charset, const std::u16string &units) {
  Converter converter(charset, kUnits);
  if (!converter.valid()) return std::nullopt;
  std::string big;
  big.reserve(units.size() * 2);
  for (char16_t u : units) {
    big.push_back(char(u >> 8));
    big.push_back(char(u & 0xFF));
  }
  return converter.convert(big.data(), big.size());
}

}  // namespace cf
