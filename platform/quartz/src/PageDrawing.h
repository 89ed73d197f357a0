// Drawing one page of a document into a bitmap context.
#ifndef XQV_QUARTZ_PAGE_DRAWING_H
#define XQV_QUARTZ_PAGE_DRAWING_H

#include "CoreGraphics.h"

namespace quartz {

class BitmapContext;
class Document;

// The page's media box, turned by its rotation, fills rect (each axis scaled
// on its own); only what lies in the crop box is drawn. Nothing for a locked
// document or a number without a page.
void drawPage(BitmapContext &context, const CGRect &rect, Document &document, int number);

}  // namespace quartz

#endif
