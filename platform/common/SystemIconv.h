// Whether this process's iconv has character sets to convert. A static build
// (the PowerPC one) has none to load, so every encoding that Core Foundation
// converts through iconv gives no text there; tests of such encodings skip.
#ifndef XQV_SYSTEM_ICONV_H
#define XQV_SYSTEM_ICONV_H

#include <iconv.h>

#include <cstdint>

namespace unicode {

inline bool systemIconvHasCharsets() {
  static const bool has = [] {
    const iconv_t cd = iconv_open("UTF-16BE", "ISO-8859-2");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
  }();
  return has;
}

// The text encodings converted without iconv: Mac Roman, UTF-16 in the
// processor's order, ISO and Windows Latin-1, ASCII and UTF-8.
inline bool convertedWithoutIconv(uint32_t encoding) {
  switch (encoding) {
    case 0x0000: case 0x0100: case 0x0201: case 0x0500: case 0x0600: case 0x08000100: return true;
    default: return false;
  }
}

// Whether a test of this encoding means anything in this build.
inline bool encodingTestable(uint32_t encoding) {
  return convertedWithoutIconv(encoding) || systemIconvHasCharsets();
}

}  // namespace unicode

#endif
