// The drawing half of the Quartz C interface where no drawing engine (cairo
// and poppler) is built: no bitmap context can be made, as for a layout the
// stand-in does not know, so no page is ever drawn and no renderer opened.
// Documents, pages and the object tree read as with the engine.
#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "PageRenderer.h"

using xqv::guarded;

namespace quartz {

std::unique_ptr<PageRenderer> PageRenderer::open(const Bytes &, const std::string &) { return nullptr; }
std::unique_ptr<PageRenderer> PageRenderer::open(const OpenFile &, const std::string &) { return nullptr; }
std::unique_ptr<PageRenderer> PageRenderer::open(Bytes) { return nullptr; }
bool PageRenderer::laysOutOddText(QPDFObjectHandle) { return false; }
Bytes PageRenderer::writtenCopy(QPDF &) { return Bytes(); }

}  // namespace quartz

namespace {

// The device RGB space is one token, as with the engine; releasing it is harmless.
char deviceRgbToken;

}  // namespace

extern "C" {

CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) {
  return guarded<CGColorSpaceRef>(nullptr, [] { return reinterpret_cast<CGColorSpaceRef>(&deviceRgbToken); });
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  guarded([&] { (void)space; });
}

CGContextRef CGBitmapContextCreate(void *data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
  return nullptr;
}

// There is no context, so each of these is given none that it could use.
CGContextRef CGContextRetain(CGContextRef c) { return nullptr; }
void CGContextRelease(CGContextRef c) {}
void CGContextFlush(CGContextRef c) {}
void CGContextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page) {}

}  // extern "C"
