#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>

#include "ExitCode.h"

namespace xqv_tool {

namespace {

[[noreturn]] void refuse(const std::string &path, const std::string &why) {
  throw Failure(ExitCode::Failed, "cannot write " + shown(path) + ": " + why);
}

std::string folderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

const char *kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "something";
}

// What a path to write names, as found just before writing.
struct Target {
  bool standardOutput = false;
  bool exists = false;  // a regular file, replaced
  mode_t mode = 0;      // its permissions, which the new file keeps
};

// Whether the file at path (reached through any links) is the one standard
// output writes to: /dev/stdout, /dev/fd/1, the terminal it shows on.
bool isStandardOutput(const std::string &path) {
  struct stat named, out;
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
         named.st_ino == out.st_ino;
}

Target targetOf(const std::string &path) {
  if (path == "-") return {true};
  checkOutputFolder(path);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) refuse(path, std::strerror(errno));
    return {};
  }
  if (S_ISREG(st.st_mode)) {
    // Refused when opening it to write would be (a read-only file), although
    // rename needs only the folder's permission.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) refuse(path, std::strerror(errno));
    return {false, true, st.st_mode};
  }
  // Writing through a link could land anywhere; replacing it would remove
  // what xqv did not make (/dev/stderr is a link). Neither is done.
  if (isStandardOutput(path)) return {true};
  refuse(path, std::string(kindOf(st.st_mode)) + ", not a regular file");
}

// A file made new (O_EXCL) beside the target, so that it is surely xqv's:
// removed when it goes, unless it has replaced the target.
class NewFile {
 public:
  NewFile(const std::string &target, const Target &t) : target_(target) {
    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.rfind('/') + 1);
    // The target's name in it says whose it is, should xqv be killed before it goes.
    const std::string stem = folder + "/." + (name.size() <= 200 ? name + "." : std::string()) + "xqv-";
    // A new file gets what the umask leaves of 0666, as fopen's would; a
    // replaced one keeps its permissions (never more than it had).
    const mode_t mode = t.exists ? (t.mode & 0777) : 0666;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
      path_ = stem + suffix;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) fail(errno);
    }
    if (fd_ < 0) fail(EEXIST);
    if (t.exists) ::fchmod(fd_, mode);  // what the umask took; the file is no more open without it
  }

  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  NewFile(const NewFile &) = delete;
  NewFile &operator=(const NewFile &) = delete;

  void write(const std::string &bytes) {
    const char *at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, at, std::min<size_t>(left, size_t{1} << 30));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n < 0 ? errno : EIO);
      at += n;
      left -= static_cast<size_t>(n);
    }
  }

  // Closes the file and gives it the target's name, which nothing may have.
  void takeFreeName() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (::link(path_.c_str(), target_.c_str()) != 0) {
      if (errno == EEXIST) refuse(target_, "the file exists");
      fail(errno);
    }
    // The new file's own name goes in the destructor; the target keeps the data.
  }

  // Closes the file and puts it in the target's place.
  void replaceTarget() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) fail(errno);
    path_.clear();
  }

 private:
  [[noreturn]] void fail(int error) { refuse(target_, std::strerror(error)); }

  std::string target_;
  std::string path_;  // "" once it is not xqv's to remove
  int fd_ = -1;
};

// "cannot write the output", with the reason the failed write left in errno.
std::string outputFailure(int error) {
  return std::string("cannot write the output") + (error ? std::string(": ") + std::strerror(error) : "");
}

}  // namespace

void checkOutputFolder(const std::string &path) {
  if (path == "-") return;
  const std::string folder = folderOf(path);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) refuse(path, "no such folder " + folder);
  if (!S_ISDIR(st.st_mode)) refuse(path, folder + " is no folder");
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    refuse(path, "cannot make files in " + folder + ": " + std::strerror(errno));
}

void checkOutput(const std::string &path) { targetOf(path); }

void writeOutput(const std::string &path, const std::string &bytes) {
  const Target target = targetOf(path);
  if (target.standardOutput) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    checkStandardOutput();
    return;
  }
  NewFile file(path, target);
  file.write(bytes);
  file.replaceTarget();
}

void writeNewOutput(const std::string &path, const std::string &bytes) {
  checkOutputFolder(path);
  NewFile file(path, Target{});
  file.write(bytes);
  file.takeFreeName();
}

void checkStandardOutput() {
  if (!std::cout) throw Failure(ExitCode::Failed, outputFailure(errno));
}

std::string standardOutputFailure() {
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  const int streamError = errno;
  // The C stream under it gives the reason when the C++ one failed earlier
  // and so wrote nothing now.
  errno = 0;
  if (std::fflush(stdout) != 0) return outputFailure(errno ? errno : streamError);
  return streamFailed ? outputFailure(streamError) : "";
}

}  // namespace xqv_tool
