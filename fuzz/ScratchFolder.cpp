/*
 * Keeps one private parent folder and, inside it, an "input" folder that is removed and made again
 * for each input. The constructor makes only the parent, so fresh() must run before the input's
 * folder is used. Clearing and destruction share one walk, which deletes as it goes and remembers
 * the first odd entry; only clear() reports it.
 */
#include "ScratchFolder.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzHost.h"

namespace fuzzing {

namespace {

bool plainPath(const std::string &path) {
  if (path.empty() || path[0] != '/') return false;
  for (const char c : path)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_'))
      return false;
  return true;
}

// TMPDIR when its path is plain, /tmp otherwise.
std::string temporaryFolder() {
  const char *tmp = std::getenv("TMPDIR");
  // An unset TMPDIR becomes "", which plainPath refuses, so /tmp is used.
  std::string folder = tmp ? tmp : "";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return plainPath(folder) ? folder : "/tmp";
}

// nftw's callback has no context argument: what removing found goes here.
std::string *strangeEntry = nullptr;

int removeEntry(const char *path, const struct stat *st, int type, struct FTW *) {
  // nftw gives FTW_F to FIFOs and devices too, so the mode must tell them from regular files.
  if (type != FTW_F && type != FTW_DP && strangeEntry && strangeEntry->empty())
    *strangeEntry = std::string(path) + (type == FTW_SL || type == FTW_SLN ? " is a link" : " cannot be read");
  else if (type == FTW_F && !S_ISREG(st->st_mode) && strangeEntry && strangeEntry->empty())
    *strangeEntry = std::string(path) + " is no regular file";
  if (::remove(path) != 0 && errno != ENOENT) fail(std::string("cannot remove ") + path + ": " + std::strerror(errno));
  return 0;
}

// Removes `path` and, for a folder, everything in it, never crossing a link
// or into another file system.
std::string removeTree(const std::string &path) {
  struct stat st;
  // Nothing there is normal, as on the first fresh(); lstat still sees a dangling link.
  if (::lstat(path.c_str(), &st) != 0) return "";
  std::string strange;
  strangeEntry = &strange;
  // FTW_DEPTH visits contents before their folder, since remove() takes only empty folders.
  const int walked = ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
  strangeEntry = nullptr;
  if (walked != 0) fail("cannot remove " + path + ": " + std::strerror(errno));
  return strange;
}

}  // namespace

ScratchFolder::ScratchFolder(const char *label) {
  std::string pattern = temporaryFolder() + "/xqv-fuzz-" + label + "-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(&pattern[0])) fail("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  parent_ = pattern;
  folder_ = parent_ + "/input";
}

ScratchFolder::~ScratchFolder() { (void)removeTree(parent_); }

const std::string &ScratchFolder::fresh() {
  clear();
  if (::mkdir(folder_.c_str(), 0700) != 0) fail("cannot make " + folder_ + ": " + std::strerror(errno));
  return folder_;
}

void ScratchFolder::clear() {
  const std::string strange = removeTree(folder_);
  if (!strange.empty()) fail("after the input, " + strange);
}

}  // namespace fuzzing
