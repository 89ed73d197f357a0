#include "FileBytes.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace quartz {

std::optional<Bytes> readFile(const std::string &path) {
  struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  // fopen succeeds on a folder; only a regular file has bytes to give.
  struct stat info;
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  Bytes bytes;
  unsigned char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

std::optional<std::string> pathOfFileURL(CFURLRef url) {
  if (!url) return std::nullopt;
  // The representation has no length query: grow the buffer until it fits,
  // up to a bound no real path reaches.
  for (CFIndex size = 1024; size <= (1 << 20); size *= 4) {
    std::vector<uint8_t> buffer(size);
    if (CFURLGetFileSystemRepresentation(url, true, buffer.data(), size))
      return std::string(reinterpret_cast<const char *>(buffer.data()));
  }
  return std::nullopt;
}

}  // namespace quartz
