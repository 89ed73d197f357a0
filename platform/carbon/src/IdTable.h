// Small integer ids for canonical paths, handed out once and kept for the life
// of the process, so a record holding an id stays meaningful.
#ifndef XQV_CARBON_ID_TABLE_H
#define XQV_CARBON_ID_TABLE_H

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace carbon {

class IdTable {
 public:
  struct Entry {
    std::string path;
    bool isDirectory;
  };

  // Ids begin at firstId; ids below are reserved for paths given to assign().
  explicit IdTable(uint32_t firstId) : firstId_(firstId) {}

  // The id of path, made on first sight. isDirectory is what the object was
  // when last looked at.
  uint32_t idFor(const std::string &path, bool isDirectory);
  void assign(uint32_t reservedId, const std::string &path, bool isDirectory);
  std::optional<Entry> entry(uint32_t id) const;

 private:
  mutable std::mutex mutex_;
  const uint32_t firstId_;
  std::unordered_map<std::string, uint32_t> ids_;
  std::unordered_map<uint32_t, Entry> entries_;
  uint32_t nextId_ = 0;
};

}  // namespace carbon

#endif
