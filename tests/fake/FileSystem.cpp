/*
 * Stores absolute paths in an ordered map under a normalized key and answers from it whether a
 * path exists, counting folders that are only implied by longer paths. FSRefs and folder ids are
 * positions in two vectors that only grow, so a number once handed out keeps its meaning as long
 * as the object lives. fill writes such a position into an FSRef with a tag and the generation,
 * and pathOf checks all three before it answers.
 */
#include "FileSystem.h"

#include <cstring>

#include "Normalization.h"
#include "TextCodec.h"

namespace fake {
namespace {

const char kRefMagic[4] = {'x', 'q', 'v', 'R'};

}  // namespace

std::string FileSystem::trimmed(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string FileSystem::parentOf(std::string_view trimmedPath) {
  size_t slash = trimmedPath.rfind('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(trimmedPath.substr(0, slash));
}

std::string FileSystem::nameOf(std::string_view trimmedPath) {
  size_t slash = trimmedPath.rfind('/');
  return std::string(slash == std::string_view::npos ? trimmedPath : trimmedPath.substr(slash + 1));
}

// Bytes that do not convert to Unicode and back serve as their own key, so such paths match only
// byte for byte.
std::string FileSystem::key(std::string_view path) {
  std::string plain = trimmed(path);
  auto text = codec::fromUtf8(plain);
  if (!text) return plain;
  auto normal = codec::toUtf8(composed(*text));
  return normal ? *normal : plain;
}

// Adding a path whose key is already present replaces the entry, so the last spelling and kind
// win.
void FileSystem::add(const std::string& path, bool isDirectory) { paths_[key(path)] = {trimmed(path), isDirectory}; }

bool FileSystem::exists(std::string_view path, bool* isDirectory) const {
  if (path.empty() || path[0] != '/') return false;
  std::string k = key(path);
  bool directory = true;
  if (k != "/") {
    auto found = paths_.find(k);
    if (found != paths_.end()) {
      directory = found->second.isDirectory;
    } else {
      // With only "/a/b/c" added, "/a/b" is still a folder: the first key at or after "/a/b/"
      // starts with it. The slash keeps "/a/bc" from counting as inside "/a/b".
      auto inside = paths_.lower_bound(k + "/");
      if (inside == paths_.end() || inside->first.compare(0, k.size() + 1, k + "/") != 0) return false;
    }
  }
  if (isDirectory) *isDirectory = directory;
  return true;
}

void FileSystem::fill(FSRef& ref, std::string_view path) {
  std::string k = key(path);
  auto found = paths_.find(k);
  // Each call appends, so two FSRefs for one path hold different indexes. An implied folder has no
  // entry and keeps the caller's spelling.
  refs_.push_back(found != paths_.end() ? found->second.spelling : trimmed(path));
  uint32_t index = static_cast<uint32_t>(refs_.size() - 1);
  std::memset(ref.hidden, 0, sizeof ref.hidden);
  std::memcpy(ref.hidden, kRefMagic, 4);
  std::memcpy(ref.hidden + 4, &generation_, sizeof generation_);
  std::memcpy(ref.hidden + 8, &index, sizeof index);
}

std::optional<std::string> FileSystem::pathOf(const FSRef& ref) const {
  unsigned generation;
  uint32_t index;
  std::memcpy(&generation, ref.hidden + 4, sizeof generation);
  std::memcpy(&index, ref.hidden + 8, sizeof index);
  if (std::memcmp(ref.hidden, kRefMagic, 4) != 0 || generation != generation_ || index >= refs_.size())
    return std::nullopt;
  return refs_[index];
}

int32_t FileSystem::folderId(std::string_view folder) {
  std::string k = key(folder);
  if (k == "/") return kRootFolder;
  // Ids start just above the root's: the first folder gets 3, the second 4. Comparing keys gives
  // another spelling of a folder the same id.
  for (size_t i = 0; i < folders_.size(); ++i)
    if (key(folders_[i]) == k) return static_cast<int32_t>(i) + kRootFolder + 1;
  folders_.push_back(trimmed(folder));
  return static_cast<int32_t>(folders_.size()) + kRootFolder;
}

std::optional<std::string> FileSystem::folderPath(int32_t id) const {
  if (id == kRootFolder) return std::string("/");
  // The subtraction is done in 64 bits so that the lowest ids cannot overflow. Id 3 gives index 0;
  // id 1 gives -2 and no path.
  int64_t index = static_cast<int64_t>(id) - kRootFolder - 1;
  if (index < 0 || index >= static_cast<int64_t>(folders_.size())) return std::nullopt;
  return folders_[static_cast<size_t>(index)];
}

}  // namespace fake
