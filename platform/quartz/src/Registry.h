// Every reference this stand-in has handed out and that is still alive, by its
// address and kind. A reference is only dereferenced after it is found here
// with the kind the caller's type promises, so a stale, foreign or mistyped
// value answers the null result instead of crashing.
#ifndef XQV_QUARTZ_REGISTRY_H
#define XQV_QUARTZ_REGISTRY_H

#include <cstddef>
#include <mutex>

#include "AddressTable.h"

namespace quartz {

enum class Kind {
  Document,
  Page,
  Dictionary,
  Array,
  Object,
  Stream,
  String,
  Provider,
  Context,
  ColorSpace,
};

class Registry {
 public:
  static Registry &instance();

  // handle is what the caller sees; target is the object behind it (for the
  // nodes of the object tree several handles lead to one node).
  void add(const void *handle, Kind kind, void *target);
  void remove(const void *handle);

  // Borrowed: valid while the object lives. Null when handle is not alive
  // with that kind.
  void *find(const void *handle, Kind kind) const;

  // Documents, providers and contexts: the objects a caller owns and must release.
  std::size_t ownedObjectCount() const;

 private:
  Registry();

  struct Entry {
    Kind kind = Kind::Object;
    void *target = nullptr;
  };

  mutable std::mutex mutex_;
  xqv::AddressTable<Entry> live_;
  std::size_t owned_ = 0;
};

// The live object of type T behind handle, or null. T names its kind as T::kKind.
template <class T>
T *find(const void *handle) {
  return static_cast<T *>(Registry::instance().find(handle, T::kKind));
}

}  // namespace quartz

#endif
