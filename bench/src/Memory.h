// The resident set of this process, as the kernel reports it.
#pragma once

#include <cstdint>

namespace bench {

struct Resident {
  int64_t currentKiB = 0;  // VmRSS
  int64_t peakKiB = 0;     // VmHWM: the most ever resident
};

Resident resident();

}  // namespace bench
