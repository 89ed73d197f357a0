// The test program's operator new, which keeps the largest size asked of it:
// how a test shows that a path never asks for a large block, whether or not
// the block could have been had. qpdf allocates through it too.
#ifndef XQV_QUARTZ_TESTS_LARGEST_ALLOCATION_H
#define XQV_QUARTZ_TESTS_LARGEST_ALLOCATION_H

#include <cstddef>

namespace largest_allocation {

// The largest size operator new was asked for since the last reset().
std::size_t largest();
void reset();

}  // namespace largest_allocation

#endif
