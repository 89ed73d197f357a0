// The document functions of the Quartz C interface.
#include "CoreGraphics.h"
#include "DataProvider.h"
#include "Document.h"
#include "ExportGuard.h"
#include "Node.h"
#include "Page.h"

using namespace quartz;
using xqv::guarded;

namespace {

// The answer of the box functions when there is no such document or page.
constexpr CGRect kZeroRect = {{0, 0}, {0, 0}};

Page *pageOf(CGPDFDocumentRef document, int number) {
  Document *d = find<Document>(document);
  // The sign is tested before the cast, which would turn -1 into the largest size_t.
  // Document::page checks the upper end: with 3 pages, numbers 1 to 3 give a page and 4 gives
  // null.
  return d && number > 0 ? d->page(static_cast<std::size_t>(number)) : nullptr;
}

CGRect documentBox(CGPDFDocumentRef document, int number, CGPDFBox box) {
  return guarded(kZeroRect, [&] {
    Page *page = pageOf(document, number);
    return page ? page->rect(box) : kZeroRect;
  });
}

// Document::open answers null for bytes that do not open. A document that needs a password is not
// null: it gets a handle, so that the caller can unlock it.
CGPDFDocumentRef handleOf(Document *document) { return document ? document->handle() : nullptr; }

}  // namespace

extern "C" {

// New: the caller releases it.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url) {
  return guarded<CGPDFDocumentRef>(nullptr, [&]() -> CGPDFDocumentRef {
    auto path = pathOfFileURL(url);
    if (!path) return nullptr;
    // The document keeps the open file instead of a copy of its bytes. A null file is turned away
    // by Document::open and needs no test here.
    return handleOf(Document::open(OpenFile::open(*path)));
  });
}

// New: the caller releases it. The bytes are copied; the provider may go.
CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider) {
  return guarded<CGPDFDocumentRef>(nullptr, [&]() -> CGPDFDocumentRef {
    DataProvider *p = find<DataProvider>(provider);
    if (!p) return nullptr;
    // An empty provider makes empty Bytes, which Document::open refuses because they hold no
    // trailer word.
    return handleOf(Document::open(Bytes(p->data(), p->data() + p->size())));
  });
}

// Answers document with one more reference, for the caller to release.
CGPDFDocumentRef CGPDFDocumentRetain(CGPDFDocumentRef document) {
  return guarded<CGPDFDocumentRef>(nullptr, [&]() -> CGPDFDocumentRef {
    Document *d = find<Document>(document);
    if (!d) return nullptr;
    d->retain();
    return d->handle();
  });
}

void CGPDFDocumentRelease(CGPDFDocumentRef document) {
  guarded([&] {
    // With the last reference go the pages, dictionaries and arrays borrowed from the document, so
    // their handles must not be used after this.
    if (Document *d = find<Document>(document)) d->release();
  });
}

void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int *majorVersion, int *minorVersion) {
  guarded([&] {
    Document *d = find<Document>(document);
    // Neither number is written for an unknown handle, so the caller should set both beforehand.
    if (!d) return;
    // A header of %PDF-1.7 gives 1 and 7. A locked document without a readable header gives 0 and
    // 0, as there is no qpdf session to ask.
    auto version = d->version();
    if (majorVersion) *majorVersion = version.first;
    if (minorVersion) *minorVersion = version.second;
  });
}

bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document) {
  return guarded(false, [&] {
    Document *d = find<Document>(document);
    // Stays true after the document is unlocked; whether its content can be reached is what
    // isUnlocked() tells.
    return d && d->isEncrypted();
  });
}

bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char *password) {
  return guarded(false, [&] {
    Document *d = find<Document>(document);
    // Null is tested first because a std::string cannot be made from it. On a document already
    // unlocked, null answers false, while a wrong password still answers true.
    return d && password && d->unlock(password);
  });
}

bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document) {
  return guarded(false, [&] {
    Document *d = find<Document>(document);
    return d && d->isUnlocked();
  });
}

bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document) {
  return guarded(false, [&] {
    Document *d = find<Document>(document);
    // False while locked. Without the owner password an encrypted document goes by its permission
    // bits: a value of 4 allows printing but not copying, which needs the bit worth 16.
    return d && d->allowsPrinting();
  });
}

bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document) {
  return guarded(false, [&] {
    Document *d = find<Document>(document);
    return d && d->allowsCopying();
  });
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) {
  return guarded<size_t>(0, [&]() -> size_t {
    Document *d = find<Document>(document);
    // Also 0 for a locked document, whose pages are listed only once a password opens it.
    return d ? d->pageCount() : 0;
  });
}

// Borrowed from the document.
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber) {
  return guarded<CGPDFPageRef>(nullptr, [&]() -> CGPDFPageRef {
    Document *d = find<Document>(document);
    // Document::page refuses 0 and numbers past the last page, and keeps each Page it makes, so
    // asking again for a number finds the same one.
    Page *page = d ? d->page(pageNumber) : nullptr;
    return page ? page->handle() : nullptr;
  });
}

// Borrowed from the document.
CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document) {
  return guarded<CGPDFDictionaryRef>(nullptr, [&]() -> CGPDFDictionaryRef {
    Document *d = find<Document>(document);
    // Null while the document is locked, as are the info dictionary and the identifier.
    Node *catalog = d ? d->catalog() : nullptr;
    return catalog ? catalog->dictionaryHandle() : nullptr;
  });
}

// Borrowed from the document.
CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document) {
  return guarded<CGPDFDictionaryRef>(nullptr, [&]() -> CGPDFDictionaryRef {
    Document *d = find<Document>(document);
    Node *info = d ? d->info() : nullptr;
    return info ? info->dictionaryHandle() : nullptr;
  });
}

// Borrowed from the document.
CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document) {
  return guarded<CGPDFArrayRef>(nullptr, [&]() -> CGPDFArrayRef {
    Document *d = find<Document>(document);
    // identifier() answers only an /ID that is an array, so the array handle fits without a
    // further test.
    Node *id = d ? d->identifier() : nullptr;
    return id ? id->arrayHandle() : nullptr;
  });
}

CGRect CGPDFDocumentGetMediaBox(CGPDFDocumentRef document, int page) {
  return documentBox(document, page, kCGPDFMediaBox);
}

CGRect CGPDFDocumentGetCropBox(CGPDFDocumentRef document, int page) {
  return documentBox(document, page, kCGPDFCropBox);
}

CGRect CGPDFDocumentGetBleedBox(CGPDFDocumentRef document, int page) {
  return documentBox(document, page, kCGPDFBleedBox);
}

CGRect CGPDFDocumentGetTrimBox(CGPDFDocumentRef document, int page) {
  return documentBox(document, page, kCGPDFTrimBox);
}

CGRect CGPDFDocumentGetArtBox(CGPDFDocumentRef document, int page) {
  return documentBox(document, page, kCGPDFArtBox);
}

int CGPDFDocumentGetRotationAngle(CGPDFDocumentRef document, int page) {
  return guarded(0, [&] {
    Page *p = pageOf(document, page);
    // An answer of 0 does not tell an unrotated page from one that was not found.
    return p ? p->boxes().rotation : 0;
  });
}

}  // extern "C"
