// Running out of memory on purpose: one calloc of a chosen size answers null.
//
// Only a program linked with xqv_allocation_faults counts: that library wraps
// every call of calloc that the program's own objects make (the plugin's, the
// host's, the fake's; not the shared libraries'), and lets the rest through.
#ifndef XQV_FAKE_ALLOCATION_FAULTS_H
#define XQV_FAKE_ALLOCATION_FAULTS_H

#include <cstddef>

namespace fake {

// While it lives, the nth calloc of exactly `bytes` bytes (counting from its
// making, 1 the first) answers null, once; the others are served as usual.
class CallocFault {
 public:
  CallocFault(size_t bytes, int nth);
  ~CallocFault();
  CallocFault(const CallocFault &) = delete;
  CallocFault &operator=(const CallocFault &) = delete;

  // Whether the failing call has come.
  bool happened() const;
};

}  // namespace fake

#endif
