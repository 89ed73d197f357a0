#include "NativeStack.h"

#include <pthread.h>

namespace basic {
namespace {

struct Job {
  const std::function<void(size_t)> *fn;
  size_t bytes;
};

void *start(void *job) {
  const Job &j = *static_cast<Job *>(job);
  (*j.fn)(j.bytes);
  return nullptr;
}

// The frame of the caller, on the real stack also when a sanitizer keeps locals elsewhere.
__attribute__((noinline)) const char *frameAddress() {
  return static_cast<const char *>(__builtin_frame_address(0));
}

}  // namespace

void runOnStack(size_t bytes, size_t fallback, const std::function<void(size_t)> &fn) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    fn(fallback);
    return;
  }
  Job job{&fn, bytes};
  pthread_t thread;
  const bool made = pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_create(&thread, &attr, start, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!made) {
    fn(fallback);
    return;
  }
  pthread_join(thread, nullptr);
}

StackDepth::StackDepth(size_t budget) : base_(frameAddress()), budget_(budget) {}

bool StackDepth::exhausted() const {
  const char *here = frameAddress();
  // Both targets' stacks grow down; measured either way all the same.
  const size_t used = static_cast<size_t>(here < base_ ? base_ - here : here - base_);
  return used > budget_;
}

}  // namespace basic
