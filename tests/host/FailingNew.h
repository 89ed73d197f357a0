// The test program's operator new, which throws std::bad_alloc while armed:
// how a test makes every allocation of the host's own C++ fail. It counts
// the allocations too, so that a test can show a path allocates nothing.
#pragma once

#include <cstdint>

namespace failing_new {

uint64_t allocations();  // operator new calls so far

class Armed {
 public:
  Armed();
  ~Armed();
  Armed(const Armed &) = delete;
  Armed &operator=(const Armed &) = delete;
};

}  // namespace failing_new
