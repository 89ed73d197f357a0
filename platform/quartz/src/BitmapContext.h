// A drawing context over a caller's pixels: a cairo image surface on those
// bytes, with user space turned to Quartz's (origin at the bottom-left, y up,
// one unit a pixel).
#ifndef XQV_QUARTZ_BITMAP_CONTEXT_H
#define XQV_QUARTZ_BITMAP_CONTEXT_H

#include <cstddef>

#include <cairo.h>

#include "CoreGraphics.h"
#include "Registry.h"

namespace quartz {

class BitmapContext {
 public:
  static constexpr Kind kKind = Kind::Context;

  // A registered context holding one reference, or null when cairo cannot
  // take the pixels (a row length it cannot use, sizes beyond its range).
  // The pixels are borrowed: they must outlive the context.
  static BitmapContext *create(void *pixels, std::size_t width, std::size_t height, std::size_t bytesPerRow);

  // Flushes the drawing into the pixels and leaves the registry.
  ~BitmapContext();
  BitmapContext(const BitmapContext &) = delete;
  BitmapContext &operator=(const BitmapContext &) = delete;

  void retain() { ++references_; }
  void release();
  void flush() { cairo_surface_flush(surface_); }

  // Borrowed: valid while the context lives. Its matrix is Quartz's user space.
  cairo_t *cairo() { return cairo_; }
  // Resets cairo's matrix to Quartz's user space.
  void resetMatrix();

  CGContextRef handle() { return reinterpret_cast<CGContextRef>(this); }

 private:
  BitmapContext(cairo_surface_t *surface, cairo_t *cairo, int height);

  cairo_surface_t *surface_;
  cairo_t *cairo_;
  int height_;
  std::size_t references_ = 1;
};

// The one colour space a bitmap context takes: device RGB. A single object
// for the process; creating and releasing it changes nothing.
CGColorSpaceRef deviceRGB();
bool isDeviceRGB(CGColorSpaceRef space);

}  // namespace quartz

#endif
