// A table keyed by address: the stand-ins and the host ask, on every call,
// whether an address is one they handed out, so a lookup is a probe or two
// into one flat array, and adding or removing a member allocates nothing (the
// array is only replaced when the table grows, shrinks or sweeps out its
// removed slots).
//
// AddressTable<Value> maps addresses to values; AddressSet, the table with no
// value, stores nothing but the addresses, one word a slot.
//
// Slots are probed linearly from the address's home slot. A removed member
// leaves a marker behind, so that the members placed past it are still
// found; markers are reclaimed by the next rebuild of the array, and right
// away when nothing is placed past them.
#ifndef XQV_COMMON_ADDRESS_TABLE_H
#define XQV_COMMON_ADDRESS_TABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace xqv {

namespace address_table_detail {

// A slot: the key word and, unless Value is empty, the value beside it. An
// empty Value is a base, so it takes no room and still has an address.
template <class Value, bool Empty = std::is_empty<Value>::value && !std::is_final<Value>::value>
struct Slot {
  std::uintptr_t key;
  Value value;
  Value *get() { return &value; }
  const Value *get() const { return &value; }
};

template <class Value>
struct Slot<Value, true> : private Value {
  std::uintptr_t key;
  Value *get() { return this; }
  const Value *get() const { return this; }
};

}  // namespace address_table_detail

template <class Value>
class AddressTable {
 public:
  AddressTable() = default;
  AddressTable(AddressTable &&other) noexcept { swap(other); }
  AddressTable &operator=(AddressTable &&other) noexcept {
    AddressTable(std::move(other)).swap(*this);
    return *this;
  }
  AddressTable(const AddressTable &) = delete;
  AddressTable &operator=(const AddressTable &) = delete;

  // False, with the table unchanged, when p is already a member or cannot be
  // one (null, or the marker words 0 and 1 that no object lives at). Throws
  // std::bad_alloc, with the table unchanged, when the array cannot grow.
  bool insert(const void *p, Value value = Value()) {
    if (!storable(p)) return false;
    if (used_ + 1 > room(capacity_)) rebuild(size_ + 1 > room(capacity_) / 2 ? grown() : capacity_);
    const std::uintptr_t key = keyOf(p);
    std::size_t reuse = capacity_;
    for (std::size_t i = home(key);; i = next(i)) {
      const std::uintptr_t k = slots_[i].key;
      if (k == key) return false;
      if (k == kRemoved && reuse == capacity_) reuse = i;
      if (k == kEmpty) {
        if (reuse == capacity_) {
          reuse = i;
          ++used_;
        }
        slots_[reuse].key = key;
        *slots_[reuse].get() = std::move(value);
        ++size_;
        return true;
      }
    }
  }

  // False when p was no member. The member's value goes to removed when it
  // is not null. Never throws: objects leave their tables from destructors.
  bool erase(const void *p, Value *removed = nullptr) noexcept {
    // Here rather than at the class, where a Value nested in a class still
    // being defined would not be complete yet.
    static_assert(std::is_nothrow_default_constructible<Value>::value && std::is_nothrow_move_assignable<Value>::value,
                  "removing a member and rebuilding the array move and reset values, and must not fail halfway");
    const std::size_t i = slotOf(p);
    if (i == capacity_) return false;
    if (removed) *removed = std::move(*slots_[i].get());
    *slots_[i].get() = Value();
    slots_[i].key = kRemoved;
    --size_;
    // Markers that end a run of occupied slots guard nothing.
    for (std::size_t j = i; slots_[j].key == kRemoved && slots_[next(j)].key == kEmpty; j = previous(j)) {
      slots_[j].key = kEmpty;
      --used_;
    }
    shrinkIfSparse();
    return true;
  }

  // Borrowed: valid until the next insert or erase. Null when p is no member.
  Value *find(const void *p) {
    const std::size_t i = slotOf(p);
    return i == capacity_ ? nullptr : slots_[i].get();
  }
  const Value *find(const void *p) const {
    const std::size_t i = slotOf(p);
    return i == capacity_ ? nullptr : slots_[i].get();
  }
  bool contains(const void *p) const { return slotOf(p) != capacity_; }
  std::size_t count(const void *p) const { return contains(p) ? 1 : 0; }

  std::size_t size() const { return size_; }
  // Slots in the array: the table's memory is capacity() slots.
  std::size_t capacity() const { return capacity_; }

  // Room for members without rebuilding the array, kept however far the
  // table empties. Throws std::bad_alloc or std::length_error, with the
  // table unchanged, when there is no such room.
  void reserve(std::size_t members) {
    if (members > kMostSlots / 2) throw std::length_error("AddressTable::reserve");
    std::size_t capacity = kFirstCapacity;
    while (room(capacity) < members) capacity *= 2;
    if (capacity > capacity_) rebuild(capacity);
    if (capacity > floor_) floor_ = capacity;
  }

  void swap(AddressTable &other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(capacity_, other.capacity_);
    std::swap(floor_, other.floor_);
    std::swap(shift_, other.shift_);
    std::swap(size_, other.size_);
    std::swap(used_, other.used_);
  }

 private:
  using Slot = address_table_detail::Slot<Value>;

  // Key words of a free slot and of a removed member's slot.
  static constexpr std::uintptr_t kEmpty = 0, kRemoved = 1;
  // Every capacity is a power of two.
  static constexpr std::size_t kFirstCapacity = 64;
  static constexpr std::size_t kMostSlots = (std::numeric_limits<std::size_t>::max() / 2 + 1) / sizeof(Slot);
  // The array is rebuilt before members and removed slots fill more than
  // three quarters of it: linear probing's runs are still short there. A
  // growing table holds between 4/3 and 16/3 slots a member.
  static std::size_t room(std::size_t capacity) { return capacity / 4 * 3; }

  static std::uintptr_t keyOf(const void *p) { return reinterpret_cast<std::uintptr_t>(p); }
  static bool storable(const void *p) { return keyOf(p) > kRemoved; }
  // Room for twice the members, so that they can double before the array
  // has to grow again.
  static std::size_t fitting(std::size_t members) {
    std::size_t capacity = kFirstCapacity;
    while (room(capacity) < 2 * members) capacity *= 2;
    return capacity;
  }
  std::size_t grown() const {
    if (capacity_ == 0) return kFirstCapacity;
    if (capacity_ > kMostSlots / 2) throw std::bad_alloc();
    return capacity_ * 2;
  }

  // Fibonacci hashing: the high bits of the address times the golden ratio,
  // which mix in every bit of it, aligned allocations' zero low bits
  // included. A doubled array's home of a key is twice its old one or the
  // slot after, so a rebuild writes the new array nearly in order.
  std::size_t home(std::uintptr_t key) const {
    constexpr std::uintptr_t kGolden =
        sizeof(std::uintptr_t) == 8 ? static_cast<std::uintptr_t>(0x9E3779B97F4A7C15ull) : 0x9E3779B1u;
    return static_cast<std::size_t>((key * kGolden) >> shift_);
  }
  std::size_t next(std::size_t i) const { return (i + 1) & (capacity_ - 1); }
  std::size_t previous(std::size_t i) const { return (i - 1) & (capacity_ - 1); }

  // The slot holding p, or capacity_.
  std::size_t slotOf(const void *p) const {
    if (!storable(p) || capacity_ == 0) return capacity_;
    const std::uintptr_t key = keyOf(p);
    for (std::size_t i = home(key);; i = next(i)) {
      if (slots_[i].key == key) return i;
      if (slots_[i].key == kEmpty) return capacity_;
    }
  }

  // A table emptied after a peak gives its memory back; when memory is short
  // it keeps the larger array. Whether the array was rebuilt.
  bool shrinkIfSparse() noexcept {
    if (capacity_ <= floor_ || size_ * 16 >= capacity_) return false;
    try {
      rebuild(std::max(floor_, fitting(size_)));
      return true;
    } catch (const std::bad_alloc &) {
      return false;
    }
  }

  // Into a new array of capacity slots (a power of two with room for the
  // members), leaving the removed slots behind.
  void rebuild(std::size_t capacity) {
    std::unique_ptr<Slot[]> old(new Slot[capacity]());
    // Nothing fails from here on.
    old.swap(slots_);
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < capacity) ++bits;
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    shift_ = static_cast<unsigned>(sizeof(std::uintptr_t) * 8) - bits;
    used_ = size_;
    for (std::size_t o = 0; o < oldCapacity; ++o) {
      Slot &from = old[o];
      if (from.key == kEmpty || from.key == kRemoved) continue;
      std::size_t i = home(from.key);
      while (slots_[i].key != kEmpty) i = next(i);
      slots_[i].key = from.key;
      *slots_[i].get() = std::move(*from.get());
    }
  }

  std::unique_ptr<Slot[]> slots_;
  std::size_t capacity_ = 0;  // slots in slots_
  std::size_t floor_ = kFirstCapacity;  // the least capacity a shrinking table keeps
  unsigned shift_ = 0;  // bits of a word minus the bits of an index into slots_
  std::size_t size_ = 0;  // members
  std::size_t used_ = 0;  // members and removed slots
};

// No value: what a set of addresses stores.
struct Nothing {};

// The addresses alone, one word a slot: insert(p), erase(p), contains(p).
using AddressSet = AddressTable<Nothing>;

static_assert(sizeof(address_table_detail::Slot<Nothing>) == sizeof(std::uintptr_t),
              "a set's slot is its address alone");

}  // namespace xqv

#endif
