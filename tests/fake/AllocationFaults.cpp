#include "AllocationFaults.h"

#include <cstdlib>

// The linker hands every call of calloc in the program's objects to
// __wrap_calloc (-Wl,--wrap=calloc), and __real_calloc to the C library's.
extern "C" void *__real_calloc(size_t count, size_t size);

namespace {

// Plain values, zero before any constructor runs: calloc is called from the
// start of the program on.
struct Armed {
  bool on;
  size_t bytes;
  int left;  // matching calls until the failing one
  bool happened;
} g_fault;

}  // namespace

extern "C" void *__wrap_calloc(size_t count, size_t size) {
  if (g_fault.on && count * size == g_fault.bytes && --g_fault.left == 0) {
    g_fault.on = false;
    g_fault.happened = true;
    return nullptr;
  }
  return __real_calloc(count, size);
}

namespace fake {

CallocFault::CallocFault(size_t bytes, int nth) { g_fault = Armed{nth > 0, bytes, nth, false}; }
CallocFault::~CallocFault() { g_fault = Armed{}; }
bool CallocFault::happened() const { return g_fault.happened; }

}  // namespace fake
