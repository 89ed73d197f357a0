// The page functions of the Quartz C interface.
#include "CoreGraphics.h"
#include "Document.h"
#include "ExportGuard.h"
#include "Node.h"
#include "Page.h"

using namespace quartz;
using xqv::guarded;

extern "C" {

// Answers page, retained for the caller to release; the retain keeps its
// document alive.
CGPDFPageRef CGPDFPageRetain(CGPDFPageRef page) {
  return guarded<CGPDFPageRef>(nullptr, [&]() -> CGPDFPageRef {
    Page *p = find<Page>(page);
    if (!p) return nullptr;
    p->retain();
    return p->handle();
  });
}

void CGPDFPageRelease(CGPDFPageRef page) {
  guarded([&] {
    if (Page *p = find<Page>(page)) p->release();
  });
}

// Borrowed: the page's document, alive while the page is.
CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page) {
  return guarded<CGPDFDocumentRef>(nullptr, [&]() -> CGPDFDocumentRef {
    Page *p = find<Page>(page);
    return p ? p->document().handle() : nullptr;
  });
}

size_t CGPDFPageGetPageNumber(CGPDFPageRef page) {
  return guarded<size_t>(0, [&]() -> size_t {
    Page *p = find<Page>(page);
    return p ? p->number() : 0;
  });
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box) {
  constexpr CGRect kZeroRect = {{0, 0}, {0, 0}};
  return guarded(kZeroRect, [&] {
    Page *p = find<Page>(page);
    return p ? p->rect(box) : kZeroRect;
  });
}

int CGPDFPageGetRotationAngle(CGPDFPageRef page) {
  return guarded(0, [&] {
    Page *p = find<Page>(page);
    return p ? p->boxes().rotation : 0;
  });
}

// Borrowed from the page's document.
CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page) {
  return guarded<CGPDFDictionaryRef>(nullptr, [&]() -> CGPDFDictionaryRef {
    Page *p = find<Page>(page);
    Node *dictionary = p ? p->dictionary() : nullptr;
    return dictionary ? dictionary->dictionaryHandle() : nullptr;
  });
}

}  // extern "C"
