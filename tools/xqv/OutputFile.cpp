/*
 * Refuses a missing output folder and writes finished bytes to a file or standard output; the
 * write repeats the folder check, so that a folder gone since an earlier check is still the one
 * named.
 */
#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "ExitCode.h"

namespace xqv_tool {

void checkOutputFolder(const std::string &path) {
  if (path == "-") return;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;  // the current folder
  // The slash of "/out.png" is at 0 with nothing before it, so the root has to be named outright.
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0)
    throw Failure(ExitCode::Failed, "cannot write " + path + ": no such folder " + folder);
  if (!S_ISDIR(st.st_mode)) throw Failure(ExitCode::Failed, "cannot write " + path + ": " + folder + " is no folder");
}

void writeOutput(const std::string &path, const std::string &bytes) {
  if (path == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) throw Failure(ExitCode::Failed, "cannot write the output");
    return;
  }
  checkOutputFolder(path);
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) throw Failure(ExitCode::Failed, "cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Kept now, because fclose may overwrite errno.
  const int error = errno;
  // Buffered bytes may reach the file only here, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    ::unlink(path.c_str());
    throw Failure(ExitCode::Failed, "cannot write " + path + ": " + std::strerror(written ? errno : error));
  }
}

}  // namespace xqv_tool
