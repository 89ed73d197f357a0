// The files target: programs that make, write, read, append to and delete
// files, run as the basic target runs its programs, but only ever on files in
// a scratch folder the fuzzer makes for each input.
//
// Why nothing outside that folder can be touched: a program names a file
// only through a FolderItem, and makes one only by GetFolderItem(path) (also
// behind New FolderItem(path)), by FolderItem.Child(name), which takes one
// name and refuses "", ".", "..", a '/' or a NUL, and by FolderItem.Parent;
// the plugins make none. A program whose text holds "getfolderitem" or
// "parent" in any case, or "folderitem" and a word "new", is not run. Every
// "scratch" in its text, in any case, then becomes GetFolderItem("FOLDER"),
// whose path is plain (ScratchFolder.h), so the one GetFolderItem a program
// can call is that one. Inside the folder a program can make only regular
// files and folders: no link, device or FIFO for a name to lead through, and
// the folder's parent is the fuzzer's own, private. Each file is bounded too:
// past 64 MiB, a write fails (EFBIG) as on a full disk.
//
// Besides what the sanitizers and the report checks catch (ProgramRun.h), a
// finding is anything left alive in the host or the platform after an input,
// a file of the folder still open after the program ended, anything in the
// folder but files and folders, and a program that ends with exit code 0
// although a write of its failed at the bound, so that its data was lost.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "Host.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

namespace {

// True when the text holds `word` followed by no letter or digit.
bool holdsWord(const std::string &text, const char *word) {
  const std::string w = word;
  for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
    const size_t end = at + w.size();
    if (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

// Might the program make a FolderItem of a path of its own? See the top.
bool mayNameOtherPaths(const std::string &program) {
  const std::string text = fuzzing::asciiLowered(program);
  if (text.find("getfolderitem") != std::string::npos || text.find("parent") != std::string::npos) return true;
  return text.find("folderitem") != std::string::npos && holdsWord(text, "new");
}

std::string withScratch(const std::string &program, const std::string &folder) {
  const std::string text = fuzzing::asciiLowered(program);
  const std::string folderItem = "GetFolderItem(\"" + folder + "\")";
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("scratch"); at != std::string::npos; at = text.find("scratch", from)) {
    out.append(program, from, at - from);
    out += folderItem;
    from = at + 7;
  }
  return out.append(program, from, std::string::npos);
}

// Past this size, a write to a file fails (EFBIG) as on a full disk, so that
// no input fills the disk. Far over the fuzzer's own logs, which the bound
// holds for too while the program runs: a report written then is never cut.
constexpr long long kFileBound = 64ll << 20;

// Set by the signal of a write that would pass the bound (the write then
// fails with EFBIG, as when the signal is ignored).
volatile sig_atomic_t writePassedBound = 0;

void noteWritePastBound(int) { writePassedBound = 1; }

// The bound on file sizes, for the time the program runs.
class FileSizeBound {
 public:
  FileSizeBound() {
    static const bool handled = [] {
      struct sigaction action = {};
      action.sa_handler = noteWritePastBound;
      sigemptyset(&action.sa_mask);
      return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    if (!handled) fuzzing::fail("cannot catch SIGXFSZ");
    writePassedBound = 0;
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) fuzzing::fail("cannot read the bound on file sizes");
    struct rlimit bound = saved_;
    if (bound.rlim_cur == RLIM_INFINITY || bound.rlim_cur > static_cast<rlim_t>(kFileBound))
      bound.rlim_cur = static_cast<rlim_t>(kFileBound);
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) fuzzing::fail("cannot bound file sizes");
  }
  ~FileSizeBound() { (void)::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeBound(const FileSizeBound &) = delete;
  FileSizeBound &operator=(const FileSizeBound &) = delete;

  // Whether a write failed at the bound while it held.
  bool passed() const { return writePassedBound != 0; }

 private:
  struct rlimit saved_;
};

// The open descriptors that lead into the folder.
std::string openFileIn(const std::string &folder) {
  DIR *fds = ::opendir("/proc/self/fd");
  if (!fds) return "";
  std::string found;
  while (const dirent *e = ::readdir(fds)) {
    char target[PATH_MAX];
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string path(target, static_cast<size_t>(n));
    if (path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/'))
      found = path;
  }
  ::closedir(fds);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string program(reinterpret_cast<const char *>(data), size);
  if (mayNameOtherPaths(program)) return -1;  // not kept in the corpus
  static fuzzing::ScratchFolder scratch("files");
  host::Host &host = fuzzing::fuzzHost();
  const std::string &folder = scratch.fresh();
  int code = 0;
  bool lost = false;
  {
    const FileSizeBound bounded;
    code = fuzzing::runProgram(host, withScratch(program, folder), {});
    lost = bounded.passed();
  }
  const std::string open = openFileIn(folder);
  if (!open.empty()) fuzzing::fail("a file left open after the program: " + open);
  if (code == 0 && lost)
    fuzzing::fail("exit 0, though a write failed at the bound of " + std::to_string(kFileBound) + " bytes");
  scratch.clear();
  fuzzing::expectNothingLeft(host);
  return 0;
}
