// One page of a document: its number, boxes, rotation and dictionary. Owned
// by the document; a retain of the page is a retain of its document, so a
// retained page keeps everything it needs alive.
#ifndef XQV_QUARTZ_PAGE_H
#define XQV_QUARTZ_PAGE_H

#include <optional>

#include <qpdf/QPDFObjectHandle.hh>

#include "CoreGraphics.h"
#include "PageBoxes.h"
#include "Registry.h"

namespace quartz {

class Document;
class Node;

class Page {
 public:
  static constexpr Kind kKind = Kind::Page;

  Page(Document &document, std::size_t number, QPDFObjectHandle object);
  ~Page();
  Page(const Page &) = delete;
  Page &operator=(const Page &) = delete;

  Document &document() { return document_; }
  const QPDFObjectHandle &object() const { return object_; }
  std::size_t number() const { return number_; }
  const PageBoxes &boxes();
  // The box as a rectangle with positive size; the zero rectangle for a code
  // that names no box.
  CGRect rect(CGPDFBox box);
  // Borrowed from the document.
  Node *dictionary();

  void retain();
  // Gives back one retain, if the page has one; may free the document and
  // with it this page.
  void release();

  CGPDFPageRef handle() { return reinterpret_cast<CGPDFPageRef>(this); }

 private:
  Document &document_;
  std::size_t number_;
  QPDFObjectHandle object_;
  std::optional<PageBoxes> boxes_;
  std::size_t retains_ = 0;
};

}  // namespace quartz

#endif
