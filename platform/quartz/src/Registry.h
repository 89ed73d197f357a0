// Every reference this stand-in has handed out and that is still alive, by its
// address and kind. A reference is only dereferenced after it is found here
// with the kind the caller's type promises, so a stale, foreign or mistyped
// value answers the null result instead of crashing.
#ifndef XQV_QUARTZ_REGISTRY_H
#define XQV_QUARTZ_REGISTRY_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AddressTable.h"

namespace quartz {

// A node of the object tree has one entry, of kind Object; its typed
// references (dictionary, array, stream, string) are found through that
// entry (see Node.h) and are no entries of their own.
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
  // Marks the entries of one owner (a document's nodes), so that they can
  // leave all at once. kNoOwner marks none.
  using Owner = std::uint16_t;
  static constexpr Owner kNoOwner = 0;

  static Registry &instance();

  // handle is what the caller sees; target is the object behind it.
  void add(const void *handle, Kind kind, void *target) { add(handle, kind, target, kNoOwner); }
  void add(const void *handle, Kind kind, void *target, Owner owner);
  void remove(const void *handle);
  // Room for more entries of owner, kept until the owner is released: a
  // document opened makes a node for each of its objects as they are read,
  // and the table would otherwise double and rehash on the way. Without the
  // memory, the table grows as the entries come.
  void makeRoomFor(Owner owner, std::size_t more) noexcept;

  // A mark no live owner has, or kNoOwner when every mark is taken: such an
  // owner's entries leave one by one.
  Owner newOwner();
  // Every entry marked owner leaves, in one pass over the table: for an
  // owner with a good share of the entries, far cheaper than removing each.
  // How many left.
  std::size_t removeOwnedBy(Owner owner);
  // The mark may be handed out again: none of its entries may be left.
  void releaseOwner(Owner owner) noexcept;

  // Live entries of every kind.
  std::size_t size() const;

  // Borrowed: valid while the object lives. Null when handle is not alive
  // with that kind.
  void *find(const void *handle, Kind kind) const;

  // Documents, providers and contexts: the objects a caller owns and must release.
  std::size_t ownedObjectCount() const;

 private:
  Registry();

  // The mark sits beside the kind in what would be padding: an entry is no
  // larger for it.
  struct Entry {
    Kind kind = Kind::Object;
    Owner owner = kNoOwner;
    void *target = nullptr;
  };
  static_assert(sizeof(Entry) == 2 * sizeof(void *), "a mark costs a registry entry no memory");

  // Nodes are added, looked up and removed on every call of the stand-in by
  // one thread, while unrelated documents may live on others: an uncontended
  // acquisition is one atomic exchange, where a mutex cost a library call
  // each way.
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
  // Entries of each owner the table keeps room for, and their sum.
  std::vector<std::size_t> roomOf_;
  std::size_t room_ = 0;
  // Marks given back, then the first never handed out (kNoOwner once all have been).
  std::vector<Owner> freeOwners_;
  Owner nextOwner_ = 1;
};

// The live object of type T behind handle, or null. T names its kind as T::kKind.
template <class T>
T *find(const void *handle) {
  return static_cast<T *>(Registry::instance().find(handle, T::kKind));
}

}  // namespace quartz

#endif
