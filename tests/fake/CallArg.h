// One argument of a logged call, captured as raw values so that capturing it
// cannot fail; it is turned into text inside the C boundary, where failure is caught.
#ifndef XQV_FAKE_CALL_ARG_H
#define XQV_FAKE_CALL_ARG_H

#include <string>
#include <type_traits>

#include "QuickDraw.h"

namespace fake {

class Registry;

struct CallArg {
  enum class Form { Reference, Signed, Unsigned, Text, Flag, Address, Rectangle, PortRectangle, Range };
  Form form;
  const void* pointer = nullptr;
  long long number = 0;  // the integer; for Text with a length, that length (-1: up to the NUL)
  long long length = 0;  // a range's length, its location being number
  CGRect rect = {};

  std::string format(const Registry& registry) const;
};

inline CallArg ref(const void* reference) noexcept { return {CallArg::Form::Reference, reference}; }

template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer> || std::is_enum_v<Integer>>>
CallArg num(Integer value) noexcept {
  if constexpr (std::is_enum_v<Integer>) {
    return {CallArg::Form::Signed, nullptr, static_cast<long long>(value)};
  } else if constexpr (std::is_signed_v<Integer>) {
    return {CallArg::Form::Signed, nullptr, static_cast<long long>(value)};
  } else {
    return {CallArg::Form::Unsigned, nullptr, static_cast<long long>(value)};
  }
}

inline CallArg cText(const void* text, long long length = -1) noexcept {
  return {CallArg::Form::Text, text, length};
}
inline CallArg flag(bool value) noexcept { return {CallArg::Form::Flag, nullptr, value ? 1 : 0}; }
// Any address of the caller's: an out-parameter, a buffer, a callback, an info pointer.
inline CallArg address(const void* pointer) noexcept { return {CallArg::Form::Address, pointer}; }
// A callback, which shows as "&" when there is one, like any caller address.
inline CallArg callback(bool present) noexcept {
  static const char marker = 0;
  return {CallArg::Form::Address, present ? &marker : nullptr};
}
inline CallArg rectangle(CGRect value) noexcept { return {CallArg::Form::Rectangle, nullptr, 0, 0, value}; }
inline CallArg rectangle(const Rect* bounds) noexcept { return {CallArg::Form::PortRectangle, bounds}; }
inline CallArg range(CFRange value) noexcept {
  return {CallArg::Form::Range, nullptr, value.location, value.length};
}

}  // namespace fake

#endif
