// Poppler's reading of a document, kept to draw its pages into cairo.
#ifndef XQV_QUARTZ_PAGE_RENDERER_H
#define XQV_QUARTZ_PAGE_RENDERER_H

#include <memory>
#include <string>

#include <cairo.h>

#include "FileBytes.h"

typedef struct _PopplerDocument PopplerDocument;

namespace quartz {

class PageRenderer {
 public:
  // Null when poppler cannot read the bytes with that password. The bytes
  // are borrowed: they must outlive the renderer.
  static std::unique_ptr<PageRenderer> open(const Bytes &bytes, const std::string &password);
  ~PageRenderer();
  PageRenderer(const PageRenderer &) = delete;
  PageRenderer &operator=(const PageRenderer &) = delete;

  // Draws page index (0-based) through cr's current matrix, taken to map the
  // page's default user space. rotation is the page's, as this stand-in reads
  // it. Nothing for an index without a page.
  void render(cairo_t *cr, int index, int rotation);

 private:
  explicit PageRenderer(PopplerDocument *document) : document_(document) {}
  PopplerDocument *document_;
};

}  // namespace quartz

#endif
