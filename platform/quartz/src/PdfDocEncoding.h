// PDFDocEncoding, the single-byte encoding of PDF text strings that carry no
// byte order mark.
#ifndef XQV_QUARTZ_PDF_DOC_ENCODING_H
#define XQV_QUARTZ_PDF_DOC_ENCODING_H

namespace quartz {

// The Unicode character (all in the Basic Multilingual Plane) of one byte;
// U+FFFD for the three bytes the encoding leaves undefined.
char16_t pdfDocEncodingCharacter(unsigned char byte);

}  // namespace quartz

#endif
