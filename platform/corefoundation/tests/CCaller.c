/*
 * Casts any int to the form type and normalizes with it.
 */
#include "CCaller.h"

void normalizeWithFormNumber(CFMutableStringRef string, int form) {
  CFStringNormalize(string, (CFStringNormalizationForm)form);
}
