// The addresses of the host's live instances or strings. Every lock, unlock,
// call and result asks whether an address is one the host handed out, so
// membership is one probe into a flat table, and adding or removing a member
// allocates nothing (the table grows only by doubling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class PointerSet {
 public:
  bool insert(const void *p);  // false when p was already a member
  bool erase(const void *p);   // false when p was no member
  bool contains(const void *p) const {
    if (!storable(p) || slots_.empty()) return false;
    const uintptr_t key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return true;
      if (slots_[i] == kEmpty) return false;
    }
  }
  size_t count(const void *p) const { return contains(p) ? 1 : 0; }
  size_t size() const { return size_; }

 private:
  // Slot values: 0 empty, 1 a removed member. Neither is an address the host
  // allocates, and asking for either answers false.
  static constexpr uintptr_t kEmpty = 0, kRemoved = 1;
  static bool storable(const void *p) { return reinterpret_cast<uintptr_t>(p) > kRemoved; }
  // Fibonacci hashing: the high bits of the address times the golden ratio,
  // which mix in every bit of it, aligned allocations' zero low bits included.
  size_t home(uintptr_t p) const {
    constexpr uintptr_t kGolden = sizeof(uintptr_t) == 8 ? static_cast<uintptr_t>(0x9E3779B97F4A7C15ull) : 0x9E3779B1u;
    return static_cast<size_t>((p * kGolden) >> shift_);
  }
  void rehash(size_t capacity);

  std::vector<uintptr_t> slots_;
  unsigned shift_ = 0;  // bits of a word minus the bits of an index into slots_
  size_t size_ = 0;  // members
  size_t used_ = 0;  // members and removed slots
};

}  // namespace host
