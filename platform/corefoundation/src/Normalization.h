// Unicode normalisation of UTF-16 text (utf8proc does the work on UTF-8).
#ifndef XQV_CF_NORMALIZATION_H
#define XQV_CF_NORMALIZATION_H

#include <optional>
#include <string>

#include "CoreFoundation.h"

namespace cf {

// The text in the form; nullopt for an unknown form. A lone surrogate has no
// UTF-8, so it stays where it is and the runs between such units are
// normalised each on its own.
// form: a CFStringNormalizationForm number.
std::optional<std::u16string> normalize(const std::u16string &units, int form);

}  // namespace cf

#endif
