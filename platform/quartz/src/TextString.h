// The text of a PDF text string: UTF-16BE after the mark FE FF, UTF-16LE
// after FF FE, UTF-8 after the mark EF BB BF, PDFDocEncoding otherwise.
#ifndef XQV_QUARTZ_TEXT_STRING_H
#define XQV_QUARTZ_TEXT_STRING_H

#include <string>

namespace quartz {

// UTF-16 in the processor's byte order. A lone last byte of UTF-16 is
// dropped; a malformed UTF-8 sequence becomes U+FFFD. U+0000 is kept.
std::u16string textOfPdfString(const std::string &bytes);

}  // namespace quartz

#endif
