// The drawing half of the Quartz C interface in the stand-in itself: each
// function forwards to the drawing engine, whose module is loaded on the
// first call that needs it. Without the module, every function does what a
// build without an engine does: no bitmap context can be made, so no page is
// ever drawn and no renderer opened.
#include "CoreGraphics.h"
#include "DrawingEngine.h"
#include "ExportGuard.h"
#include "PageRenderer.h"
#include "SiblingModule.h"

using xqv::guarded;

namespace quartz {

namespace {

const DrawingEngine *loadEngine() {
  auto entry = reinterpret_cast<decltype(&xqvQuartzDrawingEngine)>(xqv::siblingModuleEntry(
      reinterpret_cast<const void *>(&loadEngine), "libxqv_quartz_drawing.so", XQV_QUARTZ_DRAWING_ENTRY));
  return entry ? entry() : nullptr;
}

// Stands for device RGB where no engine is there; releasing it is harmless.
char deviceRgbToken;

}  // namespace

const DrawingEngine *drawingEngine() {
  static const DrawingEngine *const engine = loadEngine();
  return engine;
}

std::unique_ptr<PageRenderer> PageRenderer::open(const Bytes &bytes, const std::string &password) {
  const DrawingEngine *engine = drawingEngine();
  return engine ? engine->openBytes(bytes, password) : nullptr;
}

std::unique_ptr<PageRenderer> PageRenderer::open(const OpenFile &file, const std::string &password) {
  const DrawingEngine *engine = drawingEngine();
  return engine ? engine->openFile(file, password) : nullptr;
}

std::unique_ptr<PageRenderer> PageRenderer::open(Bytes own) {
  const DrawingEngine *engine = drawingEngine();
  return engine ? engine->openOwn(std::move(own)) : nullptr;
}

bool PageRenderer::laysOutOddText(QPDFObjectHandle page) {
  const DrawingEngine *engine = drawingEngine();
  return engine && engine->laysOutOddText(page);
}

Bytes PageRenderer::writtenCopy(QPDF &reading) {
  const DrawingEngine *engine = drawingEngine();
  return engine ? engine->writtenCopy(reading) : Bytes();
}

}  // namespace quartz

using quartz::drawingEngine;
using quartz::DrawingEngine;

extern "C" {

CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) {
  return guarded<CGColorSpaceRef>(nullptr, []() -> CGColorSpaceRef {
    if (const DrawingEngine *engine = drawingEngine()) return engine->colorSpaceCreateDeviceRGB();
    return reinterpret_cast<CGColorSpaceRef>(&quartz::deviceRgbToken);
  });
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  guarded([&] { (void)space; });
}

CGContextRef CGBitmapContextCreate(void *data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    const DrawingEngine *engine = drawingEngine();
    return engine ? engine->bitmapContextCreate(data, width, height, bitsPerComponent, bytesPerRow, space, bitmapInfo)
                  : nullptr;
  });
}

// A context exists only where the engine made one: without an engine, each
// of these is given none that it could use, and none loads the engine.
CGContextRef CGContextRetain(CGContextRef c) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    const DrawingEngine *engine = c ? drawingEngine() : nullptr;
    return engine ? engine->contextRetain(c) : nullptr;
  });
}

void CGContextRelease(CGContextRef c) {
  guarded([&] {
    if (const DrawingEngine *engine = c ? drawingEngine() : nullptr) engine->contextRelease(c);
  });
}

void CGContextFlush(CGContextRef c) {
  guarded([&] {
    if (const DrawingEngine *engine = c ? drawingEngine() : nullptr) engine->contextFlush(c);
  });
}

void CGContextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page) {
  guarded([&] {
    if (const DrawingEngine *engine = c ? drawingEngine() : nullptr)
      engine->contextDrawPDFDocument(c, rect, document, page);
  });
}

}  // extern "C"
