/* Calls made the way a C program makes them, with values C++ could not form. */
#ifndef XQV_CF_C_CALLER_H
#define XQV_CF_C_CALLER_H

#include "CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

void normalizeWithFormNumber(CFMutableStringRef string, int form);

#ifdef __cplusplus
}
#endif
#endif
