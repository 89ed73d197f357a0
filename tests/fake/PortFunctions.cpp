// The QuickDraw port bridge: offscreen ports over the caller's pixels, the
// current port, and Quartz contexts opened on a port.
#include "Boundary.h"
#include "ContextObjects.h"

using namespace fake;

// *offscreenGWorld: a new port the caller disposes of with DisposeGWorld, or null.
QDErr NewGWorldFromPtr(GWorldPtr* offscreenGWorld, uint32_t pixelFormat, const Rect* boundsRect, void* cTable,
                       void* aGDevice, uint32_t flags, void* buffer, int32_t rowBytes) {
  // Cleared before boundary is entered, so that each paramErr below leaves null behind and not
  // whatever the caller's variable held.
  if (offscreenGWorld) *offscreenGWorld = nullptr;
  return boundary("NewGWorldFromPtr", QDErr{paramErr},
                  {address(offscreenGWorld), num(pixelFormat), rectangle(boundsRect), address(cTable),
                   address(aGDevice), num(flags), address(buffer), num(rowBytes)},
                  [&](Model& m) -> QDErr {
                    // Only 32-bit ARGB pixels are modelled; the null checks must come before
                    // boundsRect is read.
                    if (!offscreenGWorld || !boundsRect || !buffer || pixelFormat != k32ARGBPixelFormat)
                      return paramErr;
                    int width = boundsRect->right - boundsRect->left, height = boundsRect->bottom - boundsRect->top;
                    // Empty or inverted bounds stop here, before the casts to size_t would turn a
                    // negative size into a huge one. A row may be padded but not short: 20 pixels
                    // need at least 80 bytes, so 79 is refused.
                    if (width <= 0 || height <= 0 || rowBytes < width * 4) return paramErr;
                    auto& port = m.registry.make<PortObject>(buffer, size_t(width), size_t(height), size_t(rowBytes));
                    *offscreenGWorld = port.ref();
                    return noErr;
                  });
}

void DisposeGWorld(GWorldPtr offscreenWorld) {
  boundary("DisposeGWorld", {ref(offscreenWorld)}, [&](Model& m) {
    auto* port = m.registry.find<PortObject>(offscreenWorld, Kind::Port);
    // Null and unknown references end here silently; for a freed port or another kind, find has
    // noted a misuse.
    if (!port) return;
    // Without this, GetPort would go on handing out a reference to the disposed port.
    if (m.currentPort == offscreenWorld) m.currentPort = nullptr;
    m.registry.release(*port);
  });
}

// *port: borrowed, valid until that port is disposed of.
void GetPort(GrafPtr* port) {
  boundary("GetPort", {address(port)}, [&](Model& m) {
    if (port) *port = static_cast<GrafPtr>(const_cast<void*>(m.currentPort));
  });
}

// Only a live port (or null) becomes current.
void SetPort(GrafPtr port) {
  boundary("SetPort", {ref(port)}, [&](Model& m) {
    // A refused reference leaves the previous current port in place.
    if (!port || m.registry.find<PortObject>(port, Kind::Port)) m.currentPort = port;
  });
}

// *outContext: a new context on the port, which QDEndCGContext releases.
OSStatus QDBeginCGContext(CGrafPtr inPort, CGContextRef* outContext) {
  if (outContext) *outContext = nullptr;
  return boundary("QDBeginCGContext", OSStatus{paramErr}, {ref(inPort), address(outContext)}, [&](Model& m) -> OSStatus {
    auto* port = m.registry.find<PortObject>(inPort, Kind::Port);
    if (!port || !outContext) return paramErr;
    // The context gets the port's own pixel pointer and row layout, and the port itself, which
    // QDEndCGContext compares later.
    auto& context = m.registry.make<ContextObject>(port->pixels, port->width, port->height, port->bytesPerRow, port);
    *outContext = context.ref();
    return noErr;
  });
}

OSStatus QDEndCGContext(CGrafPtr inPort, CGContextRef* inoutContext) {
  return boundary("QDEndCGContext", OSStatus{paramErr}, {ref(inPort), address(inoutContext)}, [&](Model& m) -> OSStatus {
    auto* port = m.registry.find<PortObject>(inPort, Kind::Port);
    if (!port || !inoutContext) return paramErr;
    auto* context = m.registry.find<ContextObject>(*inoutContext, Kind::Context);
    if (!context) return paramErr;
    // Ending on the wrong port changes nothing: the context stays alive and the caller keeps the
    // reference, so it can still be ended on the right one.
    if (context->port != port) {
      m.registry.misuse(context->label() + " ended on " + port->label() + ", not the port it was begun on");
      return paramErr;
    }
    // Drops one reference only. A context retained elsewhere lives on, though the caller's
    // variable is nulled.
    m.registry.release(*context);
    *inoutContext = nullptr;
    return noErr;
  });
}
