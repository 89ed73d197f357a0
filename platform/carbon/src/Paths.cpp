/*
 * Thin wrappers over POSIX path calls, with string helpers that split and join at '/'. Absence is
 * reported as nullopt, and only a failing getcwd or a lack of memory throws.
 */
#include "Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace carbon {

std::string absolutePath(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string buffer(256, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) throw std::system_error(errno, std::generic_category(), "getcwd");
    buffer.resize(buffer.size() * 2);
  }
  // c_str() stops at getcwd's NUL, leaving out the buffer's unused tail.
  return join(buffer.c_str(), path);
}

std::optional<std::string> canonicalPath(const std::string &path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) {
    if (errno == ENOMEM) throw std::bad_alloc();
    return std::nullopt;
  }
  return std::string(resolved.get());
}

std::optional<bool> isDirectory(const std::string &path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return S_ISDIR(info.st_mode);
}

// "/a/b/" gives "/a" and "b", and "/a" gives "/" and "a". For "/" the slash is also the last
// character, so there is no name to return.
std::optional<ParentAndName> splitLast(std::string absolute) {
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  size_t slash = absolute.rfind('/');
  if (slash == std::string::npos || slash + 1 == absolute.size()) return std::nullopt;
  return ParentAndName{slash == 0 ? "/" : absolute.substr(0, slash), absolute.substr(slash + 1)};
}

std::string join(const std::string &directory, const std::string &name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace carbon
