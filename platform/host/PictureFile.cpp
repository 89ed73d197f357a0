// Writing a Picture as PNG (i686 builds only).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "NativeClasses.h"
#include "PngEncoding.h"

namespace host {

void writePNG(const Surface &s, const std::string &path) {
  // Encoding comes before the file is opened, so a picture that cannot be encoded throws without
  // truncating a file already at path.
  const std::string bytes = encodePNG(s.pixels.data(), s.width, s.height, static_cast<std::size_t>(s.width), true);
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) throw Error("cannot write " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Kept before fclose, which may change errno; fclose runs even after a short write.
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written)
    throw Error("cannot write " + path + ": " + std::strerror(written ? errno : writeError));
}

}  // namespace host
