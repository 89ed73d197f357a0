// The header every Core Foundation object starts with: what type it is and how
// many references to it are held. The Registry owns the count; objects never
// touch it themselves.
#ifndef XQV_CF_OBJECT_H
#define XQV_CF_OBJECT_H

#include "CoreFoundation.h"

namespace cf {

enum class Kind { String, Data, Url };

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

  Kind kind() const { return kind_; }

 private:
  friend class Registry;
  const Kind kind_;
  CFIndex retainCount_ = 1;
};

}  // namespace cf

#endif
