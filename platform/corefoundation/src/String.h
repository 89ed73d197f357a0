// A Core Foundation string: UTF-16 code units, kept exactly as given (lone
// surrogates included). Only strings made mutable may change, and never beyond
// their length limit.
#ifndef XQV_CF_STRING_H
#define XQV_CF_STRING_H

#include <string>

#include "Object.h"

namespace cf {

class String final : public Object {
 public:
  static constexpr Kind kKind = Kind::String;

  // maxLength 0: no limit. Only meaningful for a mutable string.
  String(std::u16string units, bool isMutable, CFIndex maxLength)
      : Object(kKind), units_(std::move(units)), mutable_(isMutable), maxLength_(maxLength) {}

  const std::u16string &units() const { return units_; }
  bool isMutable() const { return mutable_; }
  bool fits(size_t length) const { return maxLength_ == 0 || length <= static_cast<size_t>(maxLength_); }

  // False (and the text unchanged) for an immutable string or text beyond the limit.
  bool replace(std::u16string units);

 private:
  std::u16string units_;
  const bool mutable_;
  const CFIndex maxLength_;
};

}  // namespace cf

#endif
