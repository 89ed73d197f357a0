// Elapsed time inside a benchmark program, from the monotonic clock.
#pragma once

namespace bench {

double now();  // seconds since an arbitrary start

}  // namespace bench
