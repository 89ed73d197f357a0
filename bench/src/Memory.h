// The resident set of this process, as the kernel reports it.
#pragma once

#include <cstdint>

namespace bench {

struct Resident {
  int64_t currentKiB = 0;  // VmRSS
  int64_t peakKiB = 0;     // VmHWM: the most ever resident
  int64_t anonKiB = 0;     // RssAnon: of it, the heap's and stacks' pages
  int64_t fileKiB = 0;     // RssFile: of it, pages of mapped files (the libraries' code and data)
};

Resident resident();

}  // namespace bench
