// Where draw and stream write: a file, or standard output for "-".
#pragma once

#include <string>

namespace xqv_tool {

// Throws Failure(Failed) naming the folder when the folder the file would go
// into does not exist or is no folder: checked before any work is done.
void checkOutputFolder(const std::string &path);

// Writes the bytes to the file (created or replaced) or, for "-", to standard
// output. A file that could not be written completely is removed. Throws
// Failure(Failed) with the reason.
void writeOutput(const std::string &path, const std::string &bytes);

}  // namespace xqv_tool
