// The colour space and bitmap context functions of the Quartz C interface as
// the drawing engine has them, and the module's table of its functions, which
// the exported C functions of the stand-in forward to.
#include "BitmapContext.h"
#include "CoreGraphics.h"
#include "Document.h"
#include "DrawingEngine.h"
#include "ExportGuard.h"
#include "PageDrawing.h"

using namespace quartz;
using xqv::guarded;

namespace {

// The process's one device RGB space; releasing it is harmless.
CGColorSpaceRef colorSpaceCreateDeviceRGB() {
  return guarded<CGColorSpaceRef>(nullptr, [] { return deviceRGB(); });
}

// New: the caller releases it. data is borrowed and must outlive the context.
// Only one layout exists: 8 bits a component, premultiplied ARGB in the
// processor's byte order, rows of at least 4 * width bytes.
CGContextRef bitmapContextCreate(void *data, size_t width, size_t height, size_t bitsPerComponent, size_t bytesPerRow,
                                 CGColorSpaceRef space, uint32_t bitmapInfo) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    if (bitsPerComponent != 8 || (space && !isDeviceRGB(space))) return nullptr;
    if (bitmapInfo != (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host)) return nullptr;
    BitmapContext *context = BitmapContext::create(data, width, height, bytesPerRow);
    return context ? context->handle() : nullptr;
  });
}

// Answers c with one more reference, for the caller to release.
CGContextRef contextRetain(CGContextRef c) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    BitmapContext *context = find<BitmapContext>(c);
    if (!context) return nullptr;
    context->retain();
    return context->handle();
  });
}

void contextRelease(CGContextRef c) {
  guarded([&] {
    if (BitmapContext *context = find<BitmapContext>(c)) context->release();
  });
}

void contextFlush(CGContextRef c) {
  guarded([&] {
    if (BitmapContext *context = find<BitmapContext>(c)) context->flush();
  });
}

void contextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page) {
  guarded([&] {
    BitmapContext *context = find<BitmapContext>(c);
    Document *d = find<Document>(document);
    if (context && d) drawPage(*context, rect, *d, page);
  });
}

std::unique_ptr<PageRenderer> openBytes(const Bytes &bytes, const std::string &password) {
  return poppler::open(bytes, password);
}
std::unique_ptr<PageRenderer> openFile(const OpenFile &file, const std::string &password) {
  return poppler::open(file, password);
}
std::unique_ptr<PageRenderer> openOwn(Bytes own) { return poppler::open(std::move(own)); }

const DrawingEngine theEngine = {
    colorSpaceCreateDeviceRGB, bitmapContextCreate, contextRetain, contextRelease, contextFlush,
    contextDrawPDFDocument,    openBytes,           openFile,      openOwn,        poppler::laysOutOddText,
    poppler::writtenCopy,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const DrawingEngine *xqvQuartzDrawingEngine(void) {
  return &theEngine;
}
