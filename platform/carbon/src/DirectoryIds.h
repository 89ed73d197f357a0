// Directory ids as an FSSpec's parID carries them: one volume, its root
// directory id 2, other directories numbered as they are first named.
#ifndef XQV_CARBON_DIRECTORY_IDS_H
#define XQV_CARBON_DIRECTORY_IDS_H

#include <cstdint>
#include <optional>
#include <string>

namespace carbon {

constexpr int16_t kVolumeRefNum = -100;
constexpr int32_t kRootDirectoryId = 2;

// canonical: the canonical path of an existing directory.
int32_t directoryId(const std::string &canonical);
// nullopt for an id never handed out.
std::optional<std::string> directoryPath(int32_t id);

}  // namespace carbon

#endif
