/*
 * Two maps, path to id and id to entry, are written together under one mutex, so an id that
 * idFor() or assign() has returned from can be looked up with entry(), which gives back a copy.
 */
#include "IdTable.h"

#include <stdexcept>

namespace carbon {

uint32_t IdTable::idFor(const std::string &path, bool isDirectory) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = ids_.find(path);
  if (found != ids_.end()) {
    entries_[found->second].isDirectory = isDirectory;
    return found->second;
  }
  if (nextId_ == 0) nextId_ = firstId_;
  // Checked before the increment and the insertions: nextId_ can't wrap to 0, which means "not
  // started" and would restart at firstId_.
  if (nextId_ == UINT32_MAX) throw std::length_error("no ids left");
  uint32_t id = nextId_++;
  ids_.emplace(path, id);
  entries_.emplace(id, Entry{path, isDirectory});
  return id;
}

void IdTable::assign(uint32_t reservedId, const std::string &path, bool isDirectory) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (reservedId >= firstId_) throw std::invalid_argument("id is not reserved");
  ids_[path] = reservedId;
  entries_[reservedId] = Entry{path, isDirectory};
}

std::optional<IdTable::Entry> IdTable::entry(uint32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(id);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

}  // namespace carbon
