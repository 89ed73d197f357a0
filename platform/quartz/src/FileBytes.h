// Whole files read into memory, and the local path behind a file: URL.
#ifndef XQV_QUARTZ_FILE_BYTES_H
#define XQV_QUARTZ_FILE_BYTES_H

#include <optional>
#include <string>
#include <vector>

#include "CoreFoundation.h"

namespace quartz {

using Bytes = std::vector<unsigned char>;

// Nothing when the file cannot be opened or read to its end (a folder, a
// missing file, a read error).
std::optional<Bytes> readFile(const std::string &path);

// The percent-decoded path of a file: URL; nothing for other schemes.
std::optional<std::string> pathOfFileURL(CFURLRef url);

}  // namespace quartz

#endif
