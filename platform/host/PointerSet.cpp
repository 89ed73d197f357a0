/*
 * Keeps addresses in an open-addressed table with linear probing. Erasing leaves a removed mark,
 * and used_ counts those marks along with the size_ live keys. Insert keeps used_ to at most half
 * the slots, so a probe always meets an empty slot and ends.
 */
#include "PointerSet.h"

namespace host {

namespace {
constexpr size_t kFirstCapacity = 64;  // a power of two, as every capacity
}  // namespace

bool PointerSet::insert(const void *p) {
  if (!storable(p)) return false;
  // With 64 slots and 32 used, the next insert rehashes: 16 or more live keys double the table,
  // while 15 or fewer keep 64 slots and only shed the removed marks.
  if (slots_.empty() || (used_ + 1) * 2 > slots_.size())
    rehash(slots_.empty() ? kFirstCapacity : (size_ + 1) * 4 > slots_.size() ? slots_.size() * 2 : slots_.size());
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  size_t reuse = slots_.size();
  for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i] == key) return false;
    // The first removed slot is only remembered, since the key may still lie further along;
    // reusing it leaves used_ unchanged.
    if (slots_[i] == kRemoved && reuse == slots_.size()) reuse = i;
    if (slots_[i] == kEmpty) {
      if (reuse == slots_.size()) {
        reuse = i;
        ++used_;
      }
      slots_[reuse] = key;
      ++size_;
      return true;
    }
  }
}

bool PointerSet::erase(const void *p) {
  if (!storable(p) || slots_.empty()) return false;
  const uintptr_t key = reinterpret_cast<uintptr_t>(p);
  for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i] == key) {
      // An empty mark here would cut off keys that had probed past this slot.
      slots_[i] = kRemoved;
      --size_;
      return true;
    }
    if (slots_[i] == kEmpty) return false;
  }
}

// Into a table of capacity slots, without the removed ones.
void PointerSet::rehash(size_t capacity) {
  std::vector<uintptr_t> old(capacity, kEmpty);
  old.swap(slots_);
  unsigned bits = 0;
  while ((size_t{1} << bits) < capacity) ++bits;
  shift_ = static_cast<unsigned>(sizeof(uintptr_t) * 8) - bits;
  used_ = size_;
  for (uintptr_t key : old) {
    if (key == kEmpty || key == kRemoved) continue;
    size_t i = home(key);
    while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = key;
  }
}

}  // namespace host
