#include "FailingNew.h"

#include <cstdlib>
#include <new>

namespace {
bool g_armed = false;
uint64_t g_allocations = 0;
}  // namespace

namespace failing_new {
uint64_t allocations() { return g_allocations; }
Armed::Armed() { g_armed = true; }
Armed::~Armed() { g_armed = false; }
}  // namespace failing_new

// The arrays' and the non-throwing forms go through this one. Deletion is
// replaced too, so that a sanitizer sees malloc and free paired.
void *operator new(std::size_t size) {
  ++g_allocations;
  if (g_armed) throw std::bad_alloc();
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
