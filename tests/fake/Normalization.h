// Canonical decomposition and composition for the letters this platform meets
// in file names: the Latin-1 letters with one accent, and Y with diaeresis.
#ifndef XQV_FAKE_NORMALIZATION_H
#define XQV_FAKE_NORMALIZATION_H

#include <string>
#include <string_view>

namespace fake {

std::u16string decomposed(std::u16string_view text);  // form D (and KD: no compatibility forms are known)
std::u16string composed(std::u16string_view text);    // form C (and KC)

}  // namespace fake

#endif
