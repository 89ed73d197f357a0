/*
 * Scans /proc/self/status once, matching each line against four labels; a figure whose line does
 * not appear stays 0, as do all four when the file cannot be opened.
 */
#include "Memory.h"

#include <cstdio>
#include <cstring>

namespace bench {

Resident resident() {
  Resident r;
  std::FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return r;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    long long kib = 0;
    if (std::sscanf(line, "VmRSS: %lld", &kib) == 1) r.currentKiB = kib;
    if (std::sscanf(line, "VmHWM: %lld", &kib) == 1) r.peakKiB = kib;
    if (std::sscanf(line, "RssAnon: %lld", &kib) == 1) r.anonKiB = kib;
    if (std::sscanf(line, "RssFile: %lld", &kib) == 1) r.fileKiB = kib;
  }
  std::fclose(f);
  return r;
}

}  // namespace bench
