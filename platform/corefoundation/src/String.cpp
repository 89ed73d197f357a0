/*
 * Tests mutability and limit before the old text is touched.
 */
#include "String.h"

namespace cf {

bool String::replace(std::u16string units) {
  if (!mutable_ || !fits(units.size())) return false;
  units_ = std::move(units);
  return true;
}

}  // namespace cf
