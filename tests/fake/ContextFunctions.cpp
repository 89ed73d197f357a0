// Quartz colour spaces and bitmap contexts. Drawing a PDF page is only logged:
// the model has no pages to render, and the log is what tests read.
#include "Boundary.h"
#include "ContextObjects.h"

using namespace fake;

// New: the caller releases it.
CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) {
  return boundary("CGColorSpaceCreateDeviceRGB", CGColorSpaceRef{}, {},
                  [&](Model& m) { return m.registry.make<ColorSpaceObject>().ref(); });
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  boundary("CGColorSpaceRelease", {ref(space)}, [&](Model& m) {
    if (auto* s = m.registry.find<ColorSpaceObject>(space, Kind::ColorSpace)) m.registry.release(*s);
  });
}

// New: the caller releases it. Only the platform's one pixel layout is made;
// the colour space is not kept, so the caller may release it at once.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
  return boundary("CGBitmapContextCreate", CGContextRef{},
                  {address(data), num(width), num(height), num(bitsPerComponent), num(bytesPerRow), ref(space),
                   num(bitmapInfo)},
                  [&](Model& m) -> CGContextRef {
                    const uint32_t alpha = bitmapInfo & 0x1F, order = bitmapInfo & 0x7000;
                    const uint32_t host = kCGBitmapByteOrder32Host, big = kCGBitmapByteOrder32Big;
                    // No order given means big-endian, which is the processor's own only on PowerPC.
                    bool hostOrder = order == host || (order == 0 && host == big);
                    if (!m.registry.find<ColorSpaceObject>(space, Kind::ColorSpace)) return nullptr;
                    if (width == 0 || height == 0 || bitsPerComponent != 8 || bytesPerRow < width * 4) return nullptr;
                    if (alpha != kCGImageAlphaPremultipliedFirst || !hostOrder) return nullptr;
                    return m.registry.make<ContextObject>(data, width, height, bytesPerRow, nullptr).ref();
                  });
}

// New reference: the caller releases it.
CGContextRef CGContextRetain(CGContextRef c) {
  return boundary("CGContextRetain", CGContextRef{}, {ref(c)}, [&](Model& m) -> CGContextRef {
    auto* context = m.registry.find<ContextObject>(c, Kind::Context);
    if (!context) return nullptr;
    m.registry.retain(*context);
    return context->ref();
  });
}

void CGContextRelease(CGContextRef c) {
  boundary("CGContextRelease", {ref(c)}, [&](Model& m) {
    if (auto* context = m.registry.find<ContextObject>(c, Kind::Context)) m.registry.release(*context);
  });
}

void CGContextFlush(CGContextRef c) {
  boundary("CGContextFlush", {ref(c)}, [&](Model& m) { m.registry.find<ContextObject>(c, Kind::Context); });
}

void CGContextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page) {
  boundary("CGContextDrawPDFDocument", {ref(c), rectangle(rect), ref(document), num(page)}, [&](Model& m) {
    // Looked up only so that a freed or mistyped reference is noted.
    m.registry.find<ContextObject>(c, Kind::Context);
    m.registry.findEntity(document, Kind::Document);
  });
}

size_t XQVQuartzLiveObjectCount(void) {
  return boundary("XQVQuartzLiveObjectCount", size_t{0}, {},
                  [&](Model& m) { return m.registry.heldCount(false); });
}
