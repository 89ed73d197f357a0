// The test program's operator new, which throws std::bad_alloc while armed:
// how a test makes every allocation of the host's own C++ fail.
#pragma once

namespace failing_new {

class Armed {
 public:
  Armed();
  ~Armed();
  Armed(const Armed &) = delete;
  Armed &operator=(const Armed &) = delete;
};

}  // namespace failing_new
