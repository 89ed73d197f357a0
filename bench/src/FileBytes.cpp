/*
 * Reads a file in 64 KiB chunks into one string through stdio.
 */
#include "FileBytes.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

std::string readFile(const std::string &path) {
  struct Closer {
    void operator()(std::FILE *f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) throw std::runtime_error(path + ": cannot open");
  std::string bytes;
  char chunk[1 << 16];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.append(chunk, got);
  // fread returns 0 both at the end and on an error, so ferror must tell a complete read from one
  // cut short.
  if (std::ferror(f.get())) throw std::runtime_error(path + ": cannot read");
  return bytes;
}

}  // namespace bench
