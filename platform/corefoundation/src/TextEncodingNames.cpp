#include "TextEncodingNames.h"

namespace cf {
namespace {

struct NamedEncoding {
  CFStringEncoding number;
  const char *iconvName;
};

// Mac Roman, ISO and Windows Latin-1, ASCII, UTF-8 and UTF-16 in the
// processor's order are converted without iconv (a static build's iconv has
// no character sets to load). The Mac scripts glibc lacks (Japanese, Greek,
// Turkish, ...) and the bare character sets (JIS X 0208, GB 2312 rows) are
// left out.
constexpr NamedEncoding kEncodings[] = {
    {0x0007, "MAC-CYRILLIC"},
    {0x001D, "MAC-CENTRALEUROPE"},
    {0x0025, "MAC-IS"},
    {0x0098, "MAC-UK"},
    {0x0202, "ISO-8859-2"},
    {0x0203, "ISO-8859-3"},
    {0x0204, "ISO-8859-4"},
    {0x0205, "ISO-8859-5"},
    {0x0206, "ISO-8859-6"},
    {0x0207, "ISO-8859-7"},
    {0x0208, "ISO-8859-8"},
    {0x0209, "ISO-8859-9"},
    {0x020A, "ISO-8859-10"},
    {0x020B, "ISO-8859-11"},
    {0x020D, "ISO-8859-13"},
    {0x020E, "ISO-8859-14"},
    {0x020F, "ISO-8859-15"},
    {0x0210, "ISO-8859-16"},
    {0x0400, "CP437"},
    {0x0405, "CP737"},
    {0x0406, "CP775"},
    {0x0410, "CP850"},
    {0x0411, "CP851"},
    {0x0412, "CP852"},
    {0x0413, "CP855"},
    {0x0414, "CP857"},
    {0x0415, "CP860"},
    {0x0416, "CP861"},
    {0x0417, "CP862"},
    {0x0418, "CP863"},
    {0x0419, "CP864"},
    {0x041A, "CP865"},
    {0x041B, "CP866"},
    {0x041C, "CP869"},
    {0x041D, "CP874"},
    {0x0420, "CP932"},
    {0x0421, "CP936"},
    {0x0422, "CP949"},
    {0x0423, "CP950"},
    {0x0501, "CP1250"},
    {0x0502, "CP1251"},
    {0x0503, "CP1253"},
    {0x0504, "CP1254"},
    {0x0505, "CP1255"},
    {0x0506, "CP1256"},
    {0x0507, "CP1257"},
    {0x0508, "CP1258"},
    {0x0510, "JOHAB"},
    {0x0628, "SHIFT_JISX0213"},
    {0x0631, "GBK"},
    {0x0632, "GB18030"},
    {0x0800, "ISO-2022-JP"},
    {0x0801, "ISO-2022-JP-2"},
    {0x0804, "ISO-2022-JP-3"},
    {0x0820, "ISO-2022-CN"},
    {0x0821, "ISO-2022-CN-EXT"},
    {0x0830, "ISO-2022-KR"},
    {0x0900, "EUC-JP"},
    {0x0930, "EUC-CN"},
    {0x0931, "EUC-TW"},
    {0x0940, "EUC-KR"},
    {0x0A01, "SHIFT_JIS"},
    {0x0A02, "KOI8-R"},
    {0x0A03, "BIG5"},
    {0x0A06, "BIG5-HKSCS"},
    {0x0A07, "VISCII"},
    {0x0A08, "KOI8-U"},
    {0x0C01, "EBCDIC-US"},
    {0x0C02, "IBM037"},
    {0x04000100, "UTF-7"},
    {0x10000100, "UTF-16BE"},
    {0x14000100, "UTF-16LE"},
    {0x18000100, "UTF-32BE"},
    {0x1C000100, "UTF-32LE"},
};

constexpr CFStringEncoding kUTF32 = 0x0C000100;  // in the processor's order

}  // namespace

const char *iconvName(CFStringEncoding encoding, bool external) {
  if (encoding == kUTF32) {
    if (external) return "UTF-32";
    return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? "UTF-32BE" : "UTF-32LE";
  }
  for (const NamedEncoding &e : kEncodings)
    if (e.number == encoding) return e.iconvName;
  return nullptr;
}

bool isWideUnicode(CFStringEncoding encoding) {
  return encoding == kCFStringEncodingUnicode || encoding == kUTF32 || encoding == 0x10000100 ||
         encoding == 0x14000100 || encoding == 0x18000100 || encoding == 0x1C000100;
}

}  // namespace cf
