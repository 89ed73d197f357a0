/*
 * Turns each message into one line of text and writes it to a descriptor looked up once per
 * process.
 */
#include "Console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quartz {

namespace {

int consoleDescriptor() {
  const char *setting = std::getenv("XQV_QUARTZ_LOG_FD");
  if (!setting || !*setting) return -1;
  char *end = nullptr;
  // Trailing text or a value outside 0 to 65535 turns logging off: "2" gives 2, "2x" gives -1.
  const long fd = std::strtol(setting, &end, 10);
  return *end == '\0' && fd >= 0 && fd <= 65535 ? static_cast<int>(fd) : -1;
}

}  // namespace

void logToConsole(const std::string &line) {
  static const int fd = consoleDescriptor();
  if (fd < 0) return;
  std::string text = line;
  for (char &c : text)
    if (c == '\n' || c == '\r') c = ' ';
  text += '\n';
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n > 0) {
      // A write may take only part of the text; the next starts after it.
      at += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace quartz
