// The Graphics method that draws one page of a document into the Graphics'
// QuickDraw port, fitted by Quartz into a rectangle.
#include "convert/Siblings.h"
#include "pdf/Classes.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

void DrawCGPDFDocumentXQV(REALobject graphics, REALobject pdf, REALobject r, int32_t page) {
  if (!graphics) return;
  CGRect rect;
  RectFromRectObject(r, &rect);
  if (!pdf) return;
  CGPDFDocumentRef document = dataOf<DocumentData>(pdf, DocumentClass)->handle;
  rb::SelectGraphics(graphics);
  GrafPtr port = nullptr;
  GetPort(&port);
  CGContextRef context = nullptr;
  QDBeginCGContext(port, &context);
  CGContextDrawPDFDocument(context, rect, document, page);
  QDEndCGContext(port, &context);
}

MethodDefinition graphicsMethods[] = {
    {fn(DrawCGPDFDocumentXQV), nullptr,
     "DrawCGPDFDocumentXQV(pdf as CGPDFDocumentXQV, r as CGRectXQV, page as integer)", 0},
};

}  // namespace

ClassDefinition GraphicsExtension = extensionRecord("graphics", graphicsMethods, countOf(graphicsMethods));

}  // namespace xqv
