// One counted reference to a live object, given back when the Ref goes away;
// how one Core Foundation object holds another (a URL its text and its base).
#ifndef XQV_CF_REF_H
#define XQV_CF_REF_H

#include <utility>

#include "Registry.h"

namespace cf {

template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller already holds.
  static Ref adopt(T *object) { return Ref(object); }
  // Adds a reference of its own.
  static Ref retain(T *object) {
    if (object) Registry::instance().retain(object);
    return Ref(object);
  }

  Ref(Ref &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref &operator=(Ref &&other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  ~Ref() { reset(); }

  // Borrowed: valid while this Ref lives.
  T *get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Hands the reference to the caller, who releases it.
  T *release() { return std::exchange(object_, nullptr); }

 private:
  explicit Ref(T *object) : object_(object) {}
  void reset() {
    if (object_) Registry::instance().release(std::exchange(object_, nullptr));
  }

  T *object_ = nullptr;
};

}  // namespace cf

#endif
