// Writing a Picture as PNG (i686 builds only).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "NativeClasses.h"
#include "PngEncoding.h"

namespace host {

// Only into a regular file, as the file streams write (openRegularFile).
void writePNG(const Surface &s, const std::string &path) {
  const std::string bytes = encodePNG(s.pixels.data(), s.width, s.height, static_cast<std::size_t>(s.width), true);
  const int fd = openRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC);
  std::FILE *file = ::fdopen(fd, "wb");
  if (!file) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    throw Error("IOException: cannot write " + path + ": " + why);
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written)
    throw Error("IOException: cannot write " + path + ": " + std::strerror(written ? errno : writeError));
}

}  // namespace host
