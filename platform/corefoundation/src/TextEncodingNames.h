// The iconv name of each text encoding number that iconv can convert.
#ifndef XQV_CF_TEXT_ENCODING_NAMES_H
#define XQV_CF_TEXT_ENCODING_NAMES_H

#include "CoreFoundation.h"

namespace cf {

// The name iconv knows the encoding by, or null for a number that names no
// encoding iconv has. UTF-16 and UTF-32 without a stated byte order are in
// the processor's order, or for an external representation big-endian unless
// a byte order mark says otherwise (iconv reads and drops the mark).
// Borrowed: a process-wide constant.
const char *iconvName(CFStringEncoding encoding, bool external);

// Whether the encoding's text can hold NUL bytes inside a character (the
// UTF-16 and UTF-32 forms), so it has no C string form.
bool isWideUnicode(CFStringEncoding encoding);

}  // namespace cf

#endif
