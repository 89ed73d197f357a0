/*
 * Keeps a page findable in the registry by its address for as long as it exists, reads its boxes
 * once on first need, and backs each retain it counts with one on the owning document.
 */
#include "Page.h"

#include "Document.h"
#include "Node.h"

namespace quartz {

Page::Page(Document &document, std::size_t number, QPDFObjectHandle object)
    : document_(document), number_(number), object_(object) {
  Registry::instance().add(this, kKind, this);
}

Page::~Page() { Registry::instance().remove(this); }

const PageBoxes &Page::boxes() {
  if (!boxes_) boxes_ = readPageBoxes(object_);
  return *boxes_;
}

CGRect Page::rect(CGPDFBox code) {
  const PageBoxes &all = boxes();
  const Box *box = nullptr;
  switch (code) {
    case kCGPDFMediaBox: box = &all.media; break;
    case kCGPDFCropBox: box = &all.crop; break;
    case kCGPDFBleedBox: box = &all.bleed; break;
    case kCGPDFTrimBox: box = &all.trim; break;
    case kCGPDFArtBox: box = &all.art; break;
  }
  if (!box) return CGRect{{0, 0}, {0, 0}};
  return CGRect{{static_cast<CGFloat>(box->x0), static_cast<CGFloat>(box->y0)},
                {static_cast<CGFloat>(box->width()), static_cast<CGFloat>(box->height())}};
}

Node *Page::dictionary() {
  Node *node = document_.nodeOf(object_);
  return node->type() == kCGPDFObjectTypeDictionary ? node : nullptr;
}

void Page::retain() {
  document_.retain();
  ++retains_;
}

void Page::release() {
  // A release without a matching retain stops here, so it can't give back a document retain that
  // another holder relies on.
  if (retains_ == 0) return;
  --retains_;
  // Comes last because it may destroy this page: no member may be touched afterwards.
  document_.release();
}

}  // namespace quartz
