// Writing a Picture as PNG or JPEG (i686 builds only).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "JpegEncoding.h"
#include "NativeClasses.h"
#include "PngEncoding.h"

namespace host {

namespace {

// Only into a regular file, as the file streams write (openRegularFile).
void writeFile(const std::string &bytes, const std::string &path) {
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

}  // namespace

void writePNG(const Surface &s, const std::string &path) {
  writeFile(encodePNG(s.pixels.data(), s.width, s.height, static_cast<std::size_t>(s.width), true), path);
}

void writeJPEG(const Surface &s, const std::string &path, int quality) {
  // JPEG has no transparency: the picture as it shows over white.
  std::vector<uint32_t> opaque(s.pixels);
  for (uint32_t &p : opaque) p = 0xFF000000u | overWhite(p);
  writeFile(encodeJPEG(opaque.data(), s.width, s.height, static_cast<std::size_t>(s.width), quality), path);
}

}  // namespace host
