// Poppler's reading of a document, kept to draw its pages into cairo.
#ifndef XQV_QUARTZ_PAGE_RENDERER_H
#define XQV_QUARTZ_PAGE_RENDERER_H

#include <memory>
#include <string>
#include <utility>

#include <cairo.h>

#include "FileBytes.h"

typedef struct _PopplerDocument PopplerDocument;
class QPDF;

namespace quartz {

class PageRenderer {
 public:
  // Poppler's reading of the document that qpdf read from bytes with that
  // password: of the bytes themselves, or of qpdf's own writing of the
  // document where poppler cannot be given the file as it is (see
  // PageRenderer.cpp). Null when poppler cannot read them. bytes and qpdf are
  // borrowed: bytes must outlive the renderer, qpdf is used during the call only.
  static std::unique_ptr<PageRenderer> open(const Bytes &bytes, const std::string &password, QPDF &qpdf);
  ~PageRenderer();
  PageRenderer(const PageRenderer &) = delete;
  PageRenderer &operator=(const PageRenderer &) = delete;

  // Draws page index (0-based) through cr's current matrix, taken to map the
  // page's default user space. rotation is the page's, as this stand-in reads
  // it. Nothing for an index without a page.
  void render(cairo_t *cr, int index, int rotation);

 private:
  PageRenderer(PopplerDocument *document, Bytes own) : own_(std::move(own)), document_(document) {}
  // qpdf's writing that poppler reads instead of the file, or empty. Declared
  // first, freed last: poppler reads it until the document goes.
  Bytes own_;
  PopplerDocument *document_;
};

}  // namespace quartz

#endif
