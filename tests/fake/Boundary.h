// The C boundary every platform function goes through: the call is logged, a
// failing function answers its null result, and no C++ exception gets out.
#ifndef XQV_FAKE_BOUNDARY_H
#define XQV_FAKE_BOUNDARY_H

#include <initializer_list>

#include "Model.h"

namespace fake {

template <class Result, class Body>
Result boundary(const char* name, Result nullResult, std::initializer_list<CallArg> args, Body&& body) noexcept {
  try {
    Model& m = model();
    m.record(name, args);
    if (m.fails(name)) return nullResult;
    return body(m);
  } catch (...) {
    return nullResult;
  }
}

template <class Body>
void boundary(const char* name, std::initializer_list<CallArg> args, Body&& body) noexcept {
  try {
    Model& m = model();
    m.record(name, args);
    if (m.fails(name)) return;
    body(m);
  } catch (...) {
  }
}

}  // namespace fake

#endif
