// Drawing targets: colour spaces, bitmap contexts and the QuickDraw ports
// whose pixels a context opened on them draws into.
#ifndef XQV_FAKE_CONTEXT_OBJECTS_H
#define XQV_FAKE_CONTEXT_OBJECTS_H

#include <cstddef>

#include "Entity.h"
#include "QuickDraw.h"

namespace fake {

class ColorSpaceObject : public Entity {
 public:
  ColorSpaceObject() : Entity(Kind::ColorSpace) {}
  CGColorSpaceRef ref() { return reinterpret_cast<CGColorSpaceRef>(&self); }
};

class PortObject : public Entity {
 public:
  PortObject(void* pixels, size_t width, size_t height, size_t bytesPerRow)
      : Entity(Kind::Port), pixels(pixels), width(width), height(height), bytesPerRow(bytesPerRow) {}
  GWorldPtr ref() { return reinterpret_cast<GWorldPtr>(&self); }

  void* pixels;  // the caller's, alive until DisposeGWorld
  size_t width, height, bytesPerRow;
};

class ContextObject : public Entity {
 public:
  ContextObject(void* pixels, size_t width, size_t height, size_t bytesPerRow, PortObject* port)
      : Entity(Kind::Context), pixels(pixels), width(width), height(height), bytesPerRow(bytesPerRow), port(port) {}
  CGContextRef ref() { return reinterpret_cast<CGContextRef>(&self); }

  void* pixels;
  size_t width, height, bytesPerRow;
  PortObject* port;  // the port it was opened on, or null for a bitmap context
};

}  // namespace fake

#endif
