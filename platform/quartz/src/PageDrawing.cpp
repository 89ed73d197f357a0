/*
 * Draws a page by mapping its media box onto the caller's rectangle, clipping to the crop box and
 * handing the cairo context to the document's renderer; a check that fails returns before any
 * cairo state changes.
 */
#include "PageDrawing.h"

#include "BitmapContext.h"
#include "Document.h"
#include "Page.h"
#include "PagePlacement.h"
#include "PageRenderer.h"

namespace quartz {

namespace {

// Whatever happens while drawing, the context's state comes back as it was.
class SavedState {
 public:
  explicit SavedState(cairo_t *cr) : cr_(cr) { cairo_save(cr_); }
  ~SavedState() { cairo_restore(cr_); }
  SavedState(const SavedState &) = delete;
  SavedState &operator=(const SavedState &) = delete;

 private:
  cairo_t *cr_;
};

}  // namespace

void drawPage(BitmapContext &context, const CGRect &rect, Document &document, int number) {
  if (!document.isUnlocked() || number < 1) return;
  Page *page = document.page(static_cast<std::size_t>(number));
  if (!page) return;
  const PageBoxes &boxes = page->boxes();
  cairo_matrix_t pageToRect;
  if (!pageToRectMatrix(boxes.media, boxes.rotation, rect, pageToRect)) return;
  PageRenderer *renderer = document.renderer(static_cast<std::size_t>(number));
  if (!renderer) return;

  cairo_t *cr = context.cairo();
  {
    SavedState saved(cr);
    context.resetMatrix();
    cairo_transform(cr, &pageToRect);
    // Set after the transform, so the crop box is given in page space and the clip turns and
    // scales with the page.
    cairo_rectangle(cr, boxes.crop.x0, boxes.crop.y0, boxes.crop.width(), boxes.crop.height());
    cairo_clip(cr);
    // The renderer counts pages from 0: page 1 is index 0.
    renderer->render(cr, number - 1, boxes.rotation);
  }
  context.flush();
}

}  // namespace quartz
