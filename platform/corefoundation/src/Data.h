// Core Foundation data: an immutable copy of bytes.
#ifndef XQV_CF_DATA_H
#define XQV_CF_DATA_H

#include <cstdint>
#include <vector>

#include "Object.h"

namespace cf {

class Data final : public Object {
 public:
  static constexpr Kind kKind = Kind::Data;

  Data(const uint8_t *bytes, size_t length) : Object(kKind), bytes_(bytes, bytes + length) {}

  // Borrowed: valid while the data lives. Never null, even for no bytes, so a
  // caller may always read zero bytes from it.
  const uint8_t *bytes() const { return bytes_.empty() ? &none_ : bytes_.data(); }
  size_t length() const { return bytes_.size(); }

 private:
  const std::vector<uint8_t> bytes_;
  const uint8_t none_ = 0;
};

}  // namespace cf

#endif
