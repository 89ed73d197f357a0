/*
 * Maps a spacing accent to its combining mark and asks utf8proc to compose that mark with a
 * letter, keeping the two apart where no single character exists.
 */
#include "Diacritics.h"

#include <utf8proc.h>

namespace xqv_tool {

char32_t combiningMark(char32_t accent) {
  switch (accent) {
    case 0x00A8: return 0x0308;  // dieresis
    case 0x00B4: return 0x0301;  // acute
    case 0x0060: return 0x0300;  // grave
    case 0x005E:
    case 0x02C6: return 0x0302;  // circumflex
    case 0x007E:
    case 0x02DC: return 0x0303;  // tilde
    case 0x00AF:
    case 0x02C9: return 0x0304;  // macron
    case 0x02D8: return 0x0306;  // breve
    case 0x02D9: return 0x0307;  // dot above
    case 0x02DA: return 0x030A;  // ring
    case 0x00B8: return 0x0327;  // cedilla
    case 0x02DD: return 0x030B;  // double acute
    case 0x02DB: return 0x0328;  // ogonek
    case 0x02C7: return 0x030C;  // caron
    default: return 0;
  }
}

std::u32string withAccent(char32_t letter, char32_t accent) {
  const char32_t mark = combiningMark(accent);
  utf8proc_int32_t pair[2] = {static_cast<utf8proc_int32_t>(letter), static_cast<utf8proc_int32_t>(mark)};
  // Works in place and returns the new length: a with U+0308 becomes U+00E4, length 1. Length 2,
  // or a negative error code, takes the last line, which uses letter and mark rather than the
  // overwritten pair.
  const utf8proc_ssize_t n = utf8proc_normalize_utf32(pair, 2, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  if (n == 1) return std::u32string(1, static_cast<char32_t>(pair[0]));
  return std::u32string{letter, mark};
}

}  // namespace xqv_tool
