// Every live Core Foundation object of the process, by the address handed out
// for it. A handle is only dereferenced after it is found here, so a stale or
// foreign pointer gets the null result instead of a crash.
#ifndef XQV_CF_REGISTRY_H
#define XQV_CF_REGISTRY_H

#include <memory>
#include <mutex>

#include "AddressTable.h"
#include "Object.h"

namespace cf {

class Registry {
 public:
  static Registry &instance();

  // Takes the object over; the answer carries the one reference the caller
  // now holds (release it through release()).
  template <class T>
  T *adopt(std::unique_ptr<T> object) {
    T *raw = object.get();
    add(std::move(object));
    return raw;
  }

  // Borrowed: valid while the caller holds a reference. Null when the handle
  // is no live object or (for the typed form) not of that type.
  Object *find(const void *handle) const;
  template <class T>
  T *find(const void *handle) const {
    Object *object = find(handle);
    return object && object->kind() == T::kKind ? static_cast<T *>(object) : nullptr;
  }

  bool retain(const void *handle);
  void release(const void *handle);
  CFIndex retainCount(const void *handle) const;
  CFIndex liveCount() const;

 private:
  Registry() = default;
  void add(std::unique_ptr<Object> object);

  // Borrowed from the lock's holder: the live object at handle, or null.
  Object *member(const void *handle) const;

  mutable std::mutex mutex_;
  xqv::AddressSet live_;  // a handle is its object's address
};

// A handle for an object: the object's own address, seen as the C type.
template <class Handle>
Handle handleOf(Object *object) {
  return reinterpret_cast<Handle>(object);
}

}  // namespace cf

#endif
