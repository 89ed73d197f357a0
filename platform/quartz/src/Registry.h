// Every reference this stand-in has handed out and that is still alive, by its
// address and kind. A reference is only dereferenced after it is found here
// with the kind the caller's type promises, so a stale, foreign or mistyped
// value answers the null result instead of crashing.
#ifndef XQV_QUARTZ_REGISTRY_H
#define XQV_QUARTZ_REGISTRY_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "AddressTable.h"

namespace quartz {

// The nodes of the object tree have one entry of kind Object per block of
// them (see NodeStore.h): a node's references, its object reference and its
// typed one (dictionary, array, stream, string), are found through its
// block's entry and are no entries of their own.
enum class Kind : std::uint8_t {
  Document,
  Page,
  Object,
  Provider,
  Context,
  ColorSpace,
};

class Registry {
 public:
  static Registry &instance();

  // handle is what the caller sees; target is the object behind it.
  void add(const void *handle, Kind kind, void *target);
  void remove(const void *handle);

  // Live entries of every kind.
  std::size_t size() const;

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

  // Entries are looked up on every call of the stand-in by one thread, while
  // unrelated documents may live on others: an uncontended acquisition is
  // one atomic exchange, where a mutex cost a library call each way.
  class SpinLock {
   public:
    void lock() noexcept;
    void unlock() noexcept { held_.clear(std::memory_order_release); }

   private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
  };

  mutable SpinLock mutex_;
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
