/*
 * Exits with 2, apart from the 1 programs return for run-time failures.
 */
#include "Usage.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

void usage(const char *text) {
  std::fprintf(stderr, "usage: %s\n", text);
  std::exit(2);
}

}  // namespace bench
