// File-system paths as the File Manager needs them: absolute, canonical, and
// split into parent and name.
#ifndef XQV_CARBON_PATHS_H
#define XQV_CARBON_PATHS_H

#include <optional>
#include <string>

namespace carbon {

// A relative path taken from the working directory.
std::string absolutePath(const std::string &path);

// Links, "." and ".." resolved; nullopt when the object does not exist.
std::optional<std::string> canonicalPath(const std::string &path);

// nullopt when nothing exists there.
std::optional<bool> isDirectory(const std::string &path);

struct ParentAndName {
  std::string parent;
  std::string name;
};
// An absolute path without trailing '/' split at its last '/'; the root has
// no name.
std::optional<ParentAndName> splitLast(std::string absolute);

// The path of name inside directory.
std::string join(const std::string &directory, const std::string &name);

}  // namespace carbon

#endif
