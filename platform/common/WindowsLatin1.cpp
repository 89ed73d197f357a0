// Windows code page 1252: ISO Latin-1 with printable characters in place of
// most C1 controls. Five bytes stand for nothing and are rejected.
#include "SingleByteCharset.h"

namespace unicode {

const SingleByteCharset &windowsLatin1() {
  static const SingleByteCharset charset([] {
    std::array<char16_t, 128> upper = {
        // 0x80
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        // 0x90
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    for (size_t i = 0x20; i < upper.size(); ++i) upper[i] = char16_t(0x80 + i);
    return upper;
  }());
  return charset;
}

}  // namespace unicode
