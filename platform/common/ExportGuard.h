// The one barrier between the platform's C interface and the C++ behind it.
// A C caller cannot handle a C++ exception, so every exported function runs its
// body through guarded(): anything thrown turns into the function's null result.
#ifndef XQV_EXPORT_GUARD_H
#define XQV_EXPORT_GUARD_H

#include <utility>

namespace xqv {

template <class Result, class Body>
Result guarded(Result nullResult, Body &&body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return nullResult;
  }
}

template <class Body>
void guarded(Body &&body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

}  // namespace xqv

#endif
