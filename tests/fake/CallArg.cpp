/*
 * Turns captured raw arguments into the text a logged call shows, choosing the notation by form.
 * Text, doubles and rectangles go through the helpers here, while the Registry names references.
 * Formatting leaves the argument unchanged.
 */
#include "CallArg.h"

#include <cstdio>
#include <cstring>

#include "Registry.h"

namespace fake {
namespace {

// Escapes quotes, backslashes and control bytes: the letter a followed by a newline comes out as
// "a\x0A", enclosing quotes included.
std::string quoted(const char* bytes, size_t length) {
  std::string out = "\"";
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);  // UTF-8 stays readable as it is
    }
  }
  return out + "\"";
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string rectangleText(double x, double y, double w, double h) {
  return "(" + number(x) + ", " + number(y) + ", " + number(w) + ", " + number(h) + ")";
}

}  // namespace

std::string CallArg::format(const Registry& registry) const {
  switch (form) {
    case Form::Reference:
      return registry.label(pointer);
    case Form::Signed:
      return std::to_string(number);
    case Form::Unsigned:
      // Undoes the cast in num(): the largest 64-bit value is held as -1 and prints as
      // 18446744073709551615.
      return std::to_string(static_cast<unsigned long long>(number));
    case Form::Text: {
      if (!pointer) return "null";
      const char* bytes = static_cast<const char*>(pointer);
      // A given length is an upper bound, so a buffer without a NUL is read no further.
      size_t length = number < 0 ? std::strlen(bytes) : strnlen(bytes, static_cast<size_t>(number));
      return quoted(bytes, length);
    }
    case Form::Flag:
      return number ? "true" : "false";
    case Form::Address:
      return pointer ? "&" : "null";
    case Form::Rectangle:
      return rectangleText(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    case Form::Range:
      return "(" + std::to_string(number) + ", " + std::to_string(length) + ")";
    case Form::PortRectangle: {
      // Shown as x, y, width, height like every other rectangle in the log.
      if (!pointer) return "null";
      const Rect& r = *static_cast<const Rect*>(pointer);
      // Rect stores edges: left 10 and right 110 give width 100.
      return rectangleText(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  return "?";
}

}  // namespace fake
