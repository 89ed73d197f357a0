#include "DirectoryIds.h"

#include <limits>
#include <stdexcept>

#include "IdTable.h"

namespace carbon {

namespace {

IdTable &directories() {
  // Ids up to 15 are the ones HFS reserves (1 the root's parent, 2 the root);
  // other directories get numbers after them. Never destroyed, like the refs.
  static IdTable *table = [] {
    auto *made = new IdTable(16);
    made->assign(uint32_t(kRootDirectoryId), "/", true);
    return made;
  }();
  return *table;
}

}  // namespace

int32_t directoryId(const std::string &canonical) {
  uint32_t id = directories().idFor(canonical, true);
  if (id > uint32_t(std::numeric_limits<int32_t>::max())) throw std::length_error("no directory ids left");
  return int32_t(id);
}

std::optional<std::string> directoryPath(int32_t id) {
  if (id <= 0) return std::nullopt;
  std::optional<IdTable::Entry> entry = directories().entry(uint32_t(id));
  if (!entry) return std::nullopt;
  return entry->path;
}

}  // namespace carbon
