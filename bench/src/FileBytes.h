// A whole file's bytes, read as the plugin's platform reads a document:
// into memory, once.
#pragma once

#include <string>

namespace bench {

// Throws std::runtime_error when the file cannot be read.
std::string readFile(const std::string &path);

}  // namespace bench
