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

  // One read of the size the file has now; a file that grows meanwhile is
  // read on to its end all the same, one that shrinks is cut where it ends.
  Bytes bytes;
  if (static_cast<unsigned long long>(info.st_size) > bytes.max_size()) return std::nullopt;
  std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  bytes.resize(expected);
  std::size_t got = expected ? std::fread(bytes.data(), 1, expected, file.get()) : 0;
  if (got == expected) {
    unsigned char chunk[65536];
    std::size_t more;
    while ((more = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + more);
  } else {
    bytes.resize(got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

std::optional<std::string> pathOfFileURL(CFURLRef url) {
  if (!url) return std::nullopt;
  // Nearly every path fits the first buffer, which needs no allocation.
  uint8_t first[1024];
  if (CFURLGetFileSystemRepresentation(url, true, first, sizeof first))
    return std::string(reinterpret_cast<const char *>(first));
  // The representation has no length query: grow the buffer until it fits,
  // up to a bound no real path reaches.
  for (CFIndex size = 4096; size <= (1 << 20); size *= 4) {
    std::vector<uint8_t> buffer(size);
    if (CFURLGetFileSystemRepresentation(url, true, buffer.data(), size))
      return std::string(reinterpret_cast<const char *>(buffer.data()));
  }
  return std::nullopt;
}

}  // namespace quartz
