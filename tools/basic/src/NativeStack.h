// The native stack a program runs on: a thread of its own with a stack of a
// known size, and a measure of how much of it the running code has used, so
// that deep recursion in a program ends in an error instead of a crash.
#pragma once

#include <cstddef>
#include <functional>

namespace basic {

// Runs fn on a new thread whose stack holds `bytes`, and waits for it; fn gets
// the bytes of stack it has. When no such thread can be made, fn runs on the
// caller's thread and gets `fallback`. fn must not throw.
void runOnStack(size_t bytes, size_t fallback, const std::function<void(size_t)> &fn);

// How deep the current thread's stack is below the point where it was made.
class StackDepth {
 public:
  // budget: the bytes the code below this point may use.
  explicit StackDepth(size_t budget);
  bool exhausted() const;

 private:
  const char *base_;
  size_t budget_;
};

}  // namespace basic
