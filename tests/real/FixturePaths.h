// Where the generated fixture PDFs and the shared corpus are, and their bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace real {

inline std::string fixturePath(std::string_view name) { return std::string(XQV_FIXTURE_DIR "/") + std::string(name); }

inline std::string corpusDir() { return XQV_SHARED_DIR "/corpus"; }

inline bool isDirectory(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The whole file; "" when it cannot be read.
inline std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path below the fixture folder that names nothing.
inline std::string missingPath() { return fixturePath("no-such-file.pdf"); }

}  // namespace real
