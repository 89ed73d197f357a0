// A reading of a document, kept to draw its pages into cairo.
#ifndef XQV_QUARTZ_PAGE_RENDERER_H
#define XQV_QUARTZ_PAGE_RENDERER_H

#include <memory>
#include <string>
#include <utility>

#include <qpdf/QPDFObjectHandle.hh>

#include "FileBytes.h"

// cairo's and poppler's own names for these; declared here so that a reader
// of documents builds without either.
typedef struct _cairo cairo_t;
class QPDF;

namespace quartz {

// A reading of a document by the drawing engine, kept to draw its pages.
class PageRenderer {
 public:
  // Poppler's reading of bytes with that password; null when poppler cannot
  // read them, or no engine is there. The bytes are borrowed: they must
  // outlive the renderer.
  static std::unique_ptr<PageRenderer> open(const Bytes &bytes, const std::string &password);
  // The same of a file, which poppler reads as it needs, never whole.
  static std::unique_ptr<PageRenderer> open(const OpenFile &file, const std::string &password);
  // The same of unencrypted bytes that the renderer keeps.
  static std::unique_ptr<PageRenderer> open(Bytes own);

  // Some pages poppler must not draw from the file as it is (see
  // PageRenderer.cpp): whether this page, as qpdf reads it, is such.
  static bool laysOutOddText(QPDFObjectHandle page);
  // What poppler reads of such a document instead: qpdf's writing of a reading
  // of the document that is given over to this, and changed by it. Throws what
  // qpdf throws.
  static Bytes writtenCopy(QPDF &reading);

  virtual ~PageRenderer() = default;
  PageRenderer(const PageRenderer &) = delete;
  PageRenderer &operator=(const PageRenderer &) = delete;

  // Draws page index (0-based) through cr's current matrix, taken to map the
  // page's default user space. rotation is the page's, as this stand-in reads
  // it. Nothing for an index without a page.
  virtual void render(cairo_t *cr, int index, int rotation) = 0;

 protected:
  PageRenderer() = default;
};

// The members above as the drawing engine has them, inside its module.
namespace poppler {
std::unique_ptr<PageRenderer> open(const Bytes &bytes, const std::string &password);
std::unique_ptr<PageRenderer> open(const OpenFile &file, const std::string &password);
std::unique_ptr<PageRenderer> open(Bytes own);
bool laysOutOddText(QPDFObjectHandle page);
Bytes writtenCopy(QPDF &reading);
}  // namespace poppler

}  // namespace quartz

#endif
