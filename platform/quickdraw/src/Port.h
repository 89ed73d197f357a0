// An offscreen port over pixels its creator owns, and the one Quartz context
// that may be open on it at a time (the port owns that context).
#ifndef XQV_QUICKDRAW_PORT_H
#define XQV_QUICKDRAW_PORT_H

#include <cstdint>

#include "QuickDraw.h"

namespace quickdraw {

class Port {
 public:
  Port(void *pixels, int32_t width, int32_t height, int32_t rowBytes)
      : pixels_(pixels), width_(width), height_(height), rowBytes_(rowBytes) {}
  ~Port();
  Port(const Port &) = delete;
  Port &operator=(const Port &) = delete;

  // A bitmap context over the pixels, held by the port until closeContext();
  // borrowed by the caller. Null when one is open already or Quartz refuses.
  CGContextRef openContext();
  // False when context is not the one open on this port.
  bool closeContext(CGContextRef context);

 private:
  void *const pixels_;
  const int32_t width_, height_, rowBytes_;
  CGContextRef context_ = nullptr;
};

}  // namespace quickdraw

#endif
