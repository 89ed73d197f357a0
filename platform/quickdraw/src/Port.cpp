#include "Port.h"

namespace quickdraw {

Port::~Port() {
  // A port disposed of with its context still open takes the context with it.
  if (context_) CGContextRelease(context_);
}

CGContextRef Port::openContext() {
  if (context_) return nullptr;
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  // Quartz bitmap contexts already put the origin at the bottom-left, y up,
  // one unit a pixel: exactly the port's coordinates for Quartz drawing.
  context_ = CGBitmapContextCreate(pixels_, size_t(width_), size_t(height_), 8, size_t(rowBytes_), space,
                                   kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
  CGColorSpaceRelease(space);
  return context_;
}

bool Port::closeContext(CGContextRef context) {
  if (!context || context != context_) return false;
  CGContextFlush(context_);
  CGContextRelease(context_);
  context_ = nullptr;
  return true;
}

}  // namespace quickdraw
