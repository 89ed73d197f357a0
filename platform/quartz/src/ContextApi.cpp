// The colour space and bitmap context functions of the Quartz C interface.
#include "BitmapContext.h"
#include "CoreGraphics.h"
#include "Document.h"
#include "ExportGuard.h"
#include "PageDrawing.h"

using namespace quartz;
using xqv::guarded;

extern "C" {

// The process's one device RGB space; releasing it is harmless.
CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) {
  return guarded<CGColorSpaceRef>(nullptr, [] { return deviceRGB(); });
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  guarded([&] { (void)space; });
}

// New: the caller releases it. data is borrowed and must outlive the context.
// Only one layout exists: 8 bits a component, premultiplied ARGB in the
// processor's byte order, rows of at least 4 * width bytes.
CGContextRef CGBitmapContextCreate(void *data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    if (bitsPerComponent != 8 || (space && !isDeviceRGB(space))) return nullptr;
    if (bitmapInfo != (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host)) return nullptr;
    BitmapContext *context = BitmapContext::create(data, width, height, bytesPerRow);
    return context ? context->handle() : nullptr;
  });
}

// Answers c with one more reference, for the caller to release.
CGContextRef CGContextRetain(CGContextRef c) {
  return guarded<CGContextRef>(nullptr, [&]() -> CGContextRef {
    BitmapContext *context = find<BitmapContext>(c);
    if (!context) return nullptr;
    context->retain();
    return context->handle();
  });
}

void CGContextRelease(CGContextRef c) {
  guarded([&] {
    if (BitmapContext *context = find<BitmapContext>(c)) context->release();
  });
}

void CGContextFlush(CGContextRef c) {
  guarded([&] {
    if (BitmapContext *context = find<BitmapContext>(c)) context->flush();
  });
}

void CGContextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page) {
  guarded([&] {
    BitmapContext *context = find<BitmapContext>(c);
    Document *d = find<Document>(document);
    if (context && d) drawPage(*context, rect, *d, page);
  });
}

}  // extern "C"
