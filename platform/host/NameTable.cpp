/*
 * Open-addressing hash table with linear probing, in which slots_ holds indices into names_.
 */
#include "NameTable.h"


namespace host {

int32_t NameTable::add(std::string_view name) {
  const int32_t known = find(name);
  if (known != kNone) return known;
  // Keeps at least half the slots free, so every probe ends at a free one: the ninth name grows 16
  // slots to 32.
  if (2 * (names_.size() + 1) > slots_.size()) grow();
  names_.emplace_back(name);
  const int32_t n = static_cast<int32_t>(names_.size() - 1);
  const size_t mask = slots_.size() - 1;
  size_t i = hash(name) & mask;
  while (slots_[i] != kNone) i = (i + 1) & mask;
  slots_[i] = n;
  return n;
}

void NameTable::grow() {
  std::vector<int32_t> slots(slots_.empty() ? 16 : 2 * slots_.size(), kNone);
  const size_t mask = slots.size() - 1;
  // Names are already distinct, so rehashing needs no comparisons, and their numbers stay the
  // same.
  for (size_t n = 0; n < names_.size(); ++n) {
    size_t i = hash(names_[n]) & mask;
    while (slots[i] != kNone) i = (i + 1) & mask;
    slots[i] = static_cast<int32_t>(n);
  }
  slots_.swap(slots);
}

void NameTable::clear() {
  names_.clear();
  slots_.clear();
}

}  // namespace host
