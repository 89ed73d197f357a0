// The plugin's objects met again in a walk, by their Handle: a 32-bit word
// that tells the objects of an open document apart (0 is none). A walk of a
// large document asks for hundreds of thousands of them, so a lookup is a
// probe or two into one flat array; nothing is ever removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xqv_tool {

class HandleTable {
 public:
  // The value kept for handle, or null; valid until the next insert.
  const int32_t *find(int32_t handle) const {
    if (handle == 0 || slots_.empty()) return nullptr;
    const uint32_t key = static_cast<uint32_t>(handle);
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == 0) return nullptr;
    }
  }

  // A handle already kept keeps its first value; 0 is never kept.
  void insert(int32_t handle, int32_t value) {
    if (handle == 0) return;
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    if (place(static_cast<uint32_t>(handle), value)) ++size_;
  }

 private:
  struct Slot {
    uint32_t key = 0;
    int32_t value = 0;
  };

  // Fibonacci hashing: the high bits of the key times the golden ratio mix
  // in every bit of it, the zero low bits of aligned addresses included.
  size_t home(uint32_t key) const { return static_cast<size_t>((key * 0x9E3779B1u) >> shift_); }

  bool place(uint32_t key, int32_t value) {
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return false;
      if (slots_[i].key == 0) {
        slots_[i] = Slot{key, value};
        return true;
      }
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    unsigned bits = 0;
    while ((size_t{1} << bits) < slots_.size()) ++bits;
    shift_ = 32 - bits;
    for (const Slot &s : old)
      if (s.key) place(s.key, s.value);
  }

  std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
  size_t size_ = 0;
  unsigned shift_ = 32;
};

}  // namespace xqv_tool
