// The C interface of ports and their Quartz contexts.
#include <cstdint>
#include <memory>

#include "ExportGuard.h"
#include "PortTable.h"
#include "QuickDraw.h"

using quickdraw::Port;
using quickdraw::PortTable;

QDErr NewGWorldFromPtr(GWorldPtr *offscreenGWorld, uint32_t pixelFormat, const Rect *boundsRect, void *cTable,
                       void *aGDevice, uint32_t flags, void *buffer, int32_t rowBytes) {
  return xqv::guarded<QDErr>(paramErr, [&]() -> QDErr {
    // Checked by itself first, because the result is cleared before the other arguments are looked
    // at; a later refusal then leaves a null port.
    if (!offscreenGWorld) return paramErr;
    *offscreenGWorld = nullptr;
    if (pixelFormat != k32ARGBPixelFormat || !boundsRect || !buffer) return paramErr;
    // Widened before subtracting: sides from -32768 to 32767 are 65535 apart, more than an int16_t
    // holds.
    int32_t width = int32_t(boundsRect->right) - boundsRect->left;
    int32_t height = int32_t(boundsRect->bottom) - boundsRect->top;
    // Four bytes a pixel: a width of 8 needs rows of at least 32 bytes, so 31 is refused, and so
    // is a negative row size.
    if (width <= 0 || height <= 0 || int64_t(rowBytes) < int64_t(width) * 4) return paramErr;
    // The port owns the GWorld it is; borrowed by the caller until DisposeGWorld.
    *offscreenGWorld = PortTable::instance().add(std::make_unique<Port>(buffer, width, height, rowBytes));
    return noErr;
  });
}

void DisposeGWorld(GWorldPtr offscreenWorld) {
  xqv::guarded([&] { PortTable::instance().dispose(offscreenWorld); });
}

void GetPort(GrafPtr *port) {
  xqv::guarded([&] {
    if (port) *port = PortTable::instance().current();
  });
}

void SetPort(GrafPtr port) {
  xqv::guarded([&] { PortTable::instance().setCurrent(port); });
}

// The context is borrowed: the port owns it until QDEndCGContext.
OSStatus QDBeginCGContext(CGrafPtr inPort, CGContextRef *outContext) {
  return xqv::guarded<OSStatus>(paramErr, [&]() -> OSStatus {
    if (!outContext) return paramErr;
    *outContext = nullptr;
    // The table's mutex is held while the body runs, so the body must not call back into
    // PortTable, which would lock it again.
    return PortTable::instance().withPort(inPort, [&](Port *port) -> OSStatus {
      if (!port) return paramErr;
      *outContext = port->openContext();
      return *outContext ? noErr : paramErr;
    });
  });
}

OSStatus QDEndCGContext(CGrafPtr inPort, CGContextRef *inoutContext) {
  return xqv::guarded<OSStatus>(paramErr, [&]() -> OSStatus {
    if (!inoutContext || !*inoutContext) return paramErr;
    return PortTable::instance().withPort(inPort, [&](Port *port) -> OSStatus {
      // The caller's variable is cleared only once the context is closed; after a refusal it still
      // holds what it held.
      if (!port || !port->closeContext(*inoutContext)) return paramErr;
      *inoutContext = nullptr;
      return noErr;
    });
  });
}
