#include "PdfDocEncoding.h"

namespace quartz {

namespace {

// 0x18-0x1F: the spacing accents that PDFDocEncoding puts among the controls.
constexpr char16_t kAccents[8] = {
    0x02D8,  // breve
    0x02C7,  // caron
    0x02C6,  // circumflex
    0x02D9,  // dot above
    0x02DD,  // double acute
    0x02DB,  // ogonek
    0x02DA,  // ring
    0x02DC,  // small tilde
};

// 0x7F-0xA0: where PDFDocEncoding departs from Latin-1 most.
constexpr char16_t kHighPunctuation[34] = {
    0xFFFD,  // 0x7F undefined
    0x2022,  // 0x80 bullet
    0x2020,  // 0x81 dagger
    0x2021,  // 0x82 double dagger
    0x2026,  // 0x83 ellipsis
    0x2014,  // 0x84 em dash
    0x2013,  // 0x85 en dash
    0x0192,  // 0x86 florin
    0x2044,  // 0x87 fraction slash
    0x2039,  // 0x88 single left angle quote
    0x203A,  // 0x89 single right angle quote
    0x2212,  // 0x8A minus
    0x2030,  // 0x8B per mille
    0x201E,  // 0x8C double low quote
    0x201C,  // 0x8D left double quote
    0x201D,  // 0x8E right double quote
    0x2018,  // 0x8F left single quote
    0x2019,  // 0x90 right single quote
    0x201A,  // 0x91 single low quote
    0x2122,  // 0x92 trade mark
    0xFB01,  // 0x93 fi ligature
    0xFB02,  // 0x94 fl ligature
    0x0141,  // 0x95 L with stroke
    0x0152,  // 0x96 OE
    0x0160,  // 0x97 S with caron
    0x0178,  // 0x98 Y with diaeresis
    0x017D,  // 0x99 Z with caron
    0x0131,  // 0x9A dotless i
    0x0142,  // 0x9B l with stroke
    0x0153,  // 0x9C oe
    0x0161,  // 0x9D s with caron
    0x017E,  // 0x9E z with caron
    0xFFFD,  // 0x9F undefined
    0x20AC,  // 0xA0 euro
};

}  // namespace

char16_t pdfDocEncodingCharacter(unsigned char byte) {
  if (byte >= 0x18 && byte <= 0x1F) return kAccents[byte - 0x18];
  if (byte >= 0x7F && byte <= 0xA0) return kHighPunctuation[byte - 0x7F];
  if (byte == 0xAD) return 0xFFFD;  // undefined: Latin-1's soft hyphen has no place here
  return byte;  // the controls, ASCII and the rest of Latin-1 are themselves
}

}  // namespace quartz
