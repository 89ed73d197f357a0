// The file system the Carbon functions see: the absolute paths a test added
// and the folders above them. An FSRef names an existing path by its index
// here; an FSSpec names its folder by a directory id handed out here.
#ifndef XQV_FAKE_FILE_SYSTEM_H
#define XQV_FAKE_FILE_SYSTEM_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Carbon.h"

namespace fake {

class FileSystem {
 public:
  static constexpr int16_t kVolume = -1;
  static constexpr int32_t kRootFolder = 2;  // the id HFS gives a volume's root

  // generation tells FSRefs made before a reset from those made after.
  explicit FileSystem(unsigned generation) : generation_(generation) {}

  void add(const std::string& path, bool isDirectory);
  // Whether the path exists; *isDirectory is set when it does.
  bool exists(std::string_view path, bool* isDirectory) const;

  // Fills ref for a path that exists.
  void fill(FSRef& ref, std::string_view path);
  std::optional<std::string> pathOf(const FSRef& ref) const;

  // The id of an existing folder, the same for each call.
  int32_t folderId(std::string_view folder);
  std::optional<std::string> folderPath(int32_t id) const;

  // "/a/b" for "/a/b/"; "/" stays "/".
  static std::string trimmed(std::string_view path);
  static std::string parentOf(std::string_view trimmedPath);
  static std::string nameOf(std::string_view trimmedPath);

 private:
  // Paths are told apart as Unicode text: composed and decomposed accents are one name.
  static std::string key(std::string_view path);

  struct Entry {
    std::string spelling;  // as added
    bool isDirectory;
  };

  unsigned generation_;
  std::map<std::string, Entry> paths_;
  std::vector<std::string> refs_;
  std::vector<std::string> folders_;  // by id - kRootFolder - 1
};

}  // namespace fake

#endif
