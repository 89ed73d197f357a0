#include "PlatformConsole.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace xqv_tool {

namespace {

int g_console = -1;
off_t g_read = 0;

// The lines logged since the last read.
std::vector<std::string> newLines() {
  std::vector<std::string> lines;
  if (g_console < 0) return lines;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::pread(g_console, buffer, sizeof buffer, g_read)) > 0; g_read += n) text.append(buffer, n);
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The text after `prefix` of the last new line that begins with it.
std::string lastReason(const std::string &prefix) {
  std::string reason;
  for (const std::string &line : newLines())
    if (line.compare(0, prefix.size(), prefix) == 0) reason = line.substr(prefix.size());
  return reason;
}

}  // namespace

void openPlatformConsole() {
  if (g_console >= 0) return;
  // A file in memory: what is logged never blocks and never reaches a disk.
  g_console = ::memfd_create("xqv-platform-console", 0);
  if (g_console < 0) return;
  if (::setenv("XQV_QUARTZ_LOG_FD", std::to_string(g_console).c_str(), 1) != 0) {
    ::close(g_console);
    g_console = -1;
  }
}

std::string documentRefusal() { return lastReason("document not opened: "); }

std::string pageRefusal(int page) { return lastReason("page " + std::to_string(page) + " not drawn: "); }

}  // namespace xqv_tool
