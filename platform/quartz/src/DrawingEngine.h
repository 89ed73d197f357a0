// The drawing half of the Quartz stand-in as the reading half sees it: a
// table of the engine's functions, which live in a module of their own
// (libxqv_quartz_drawing.so beside libxqv_quartz.so), so that cairo, poppler
// and what they load are mapped only into a process that draws.
#ifndef XQV_QUARTZ_DRAWING_ENGINE_H
#define XQV_QUARTZ_DRAWING_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

#include "CoreGraphics.h"
#include "FileBytes.h"
#include "PageRenderer.h"

class QPDF;

namespace quartz {

// Each entry does what the C function or PageRenderer member of the same
// name does with the engine; the C ones catch everything, the others throw
// what PageRenderer's do.
struct DrawingEngine {
  CGColorSpaceRef (*colorSpaceCreateDeviceRGB)();
  CGContextRef (*bitmapContextCreate)(void *data, std::size_t width, std::size_t height,
                                      std::size_t bitsPerComponent, std::size_t bytesPerRow,
                                      CGColorSpaceRef space, std::uint32_t bitmapInfo);
  CGContextRef (*contextRetain)(CGContextRef c);
  void (*contextRelease)(CGContextRef c);
  void (*contextFlush)(CGContextRef c);
  void (*contextDrawPDFDocument)(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page);
  std::unique_ptr<PageRenderer> (*openBytes)(const Bytes &bytes, const std::string &password);
  std::unique_ptr<PageRenderer> (*openFile)(const OpenFile &file, const std::string &password);
  std::unique_ptr<PageRenderer> (*openOwn)(Bytes own);
  bool (*laysOutOddText)(QPDFObjectHandle page);
  Bytes (*writtenCopy)(QPDF &reading);
};

// The engine, loaded on the first call; null for the process when its
// module cannot be loaded, which then draws nothing, as a build without one.
const DrawingEngine *drawingEngine();

}  // namespace quartz

// The module's one export: its table, valid while the process lives.
#define XQV_QUARTZ_DRAWING_ENTRY "xqvQuartzDrawingEngine"
extern "C" const quartz::DrawingEngine *xqvQuartzDrawingEngine(void);

#endif
