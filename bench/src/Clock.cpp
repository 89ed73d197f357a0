/*
 * Reads the monotonic clock as seconds, so setting the system's time cannot distort an interval.
 */
#include "Clock.h"

#include <time.h>

namespace bench {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
