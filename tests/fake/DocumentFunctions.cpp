// Quartz documents and pages over the test's Document answers, and the test's
// side of them: serving, opening and reading retain counts.
#include <stdexcept>

#include "Boundary.h"
#include "CFObjects.h"
#include "DataProviderObject.h"
#include "DocumentObjects.h"

using namespace fake;

namespace {

// Bytes are tried before the URL, so a file whose content was served answers that document even if
// its URL was served with another. A provider for a served URL with no readable file holds empty
// bytes and is normally matched by sourceURL.
const Document* servedForProvider(Model& m, const DataProviderObject& provider) {
  if (const Document* served = m.documentForBytes(provider.bytes())) return served;
  return provider.sourceURL.empty() ? nullptr : m.documentForURL(provider.sourceURL);
}

// A page whose document is gone can still be retained and released, nothing else.
PageObject* usablePage(Model& m, CGPDFPageRef page) {
  // find comes first so that freed or mistyped references are handled there; the null document
  // checked next is what DocumentObject::onFree leaves behind in a page that outlives its
  // document.
  auto* p = m.registry.find<PageObject>(page, Kind::Page);
  if (p && !p->document) {
    m.registry.misuse(p->label() + " used after its document was freed");
    return nullptr;
  }
  return p;
}

// The five document box getters share this body. Each passes its own C name, which is what the log
// shows; the box is not among the logged arguments because that name already tells it.
CGRect documentBox(const char* function, CGPDFDocumentRef document, int page, CGPDFBox box) {
  return boundary(function, CGRect{}, {ref(document), num(page)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // The page is looked up only as a condition, since these boxes belong to the document: with
    // three pages, numbers 1 and 3 give the same box, while 0, 4 or a locked document give an
    // empty rectangle.
    return d && d->page(page) ? d->answers.documentBoxes[box] : CGRect{};
  });
}

}  // namespace

namespace fake {

void serveURL(const std::string& urlText, const Document& document) {
  // Appends without looking for an earlier entry, so serving the same URL twice leaves both in the
  // list.
  model().servedURLs.emplace_back(urlText, document);
}

void serveBytes(const std::string& bytes, const Document& document) {
  model().servedBytes.emplace_back(bytes, document);
}

// Calls the model directly instead of going through boundary, which keeps this test-side step out
// of the log.
CGPDFDocumentRef openDocument(const Document& document) { return newDocument(model().registry, document).ref(); }

int retainCount(CGPDFDocumentRef document) {
  // Looks at the handle, not at a live object: a freed document stays in memory until reset(), so
  // its count can still be read. The kind check rejects references of other types.
  const Handle* handle = model().registry.handle(document);
  if (!handle || handle->kind != Kind::Document)
    throw std::invalid_argument("fake::retainCount: " + label(document) + " is no document reference");
  return handle->entity->refs;
}

int retainCount(CGPDFPageRef page) {
  const Handle* handle = model().registry.handle(page);
  if (!handle || handle->kind != Kind::Page)
    throw std::invalid_argument("fake::retainCount: " + label(page) + " is no page reference");
  // Includes the document's own share: a page of a newly opened document answers 1, and 2 after
  // one CGPDFPageRetain.
  return handle->entity->refs;
}

}  // namespace fake

// New: the caller releases the document.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url) {
  return boundary("CGPDFDocumentCreateWithURL", CGPDFDocumentRef{}, {ref(url)}, [&](Model& m) -> CGPDFDocumentRef {
    auto* u = m.registry.find<CFUrlObject>(url, Kind::Url);
    const Document* served = u ? m.documentForURL(u->text) : nullptr;
    // newDocument gives the reference its own copy of the served answers, so unlocking it changes
    // neither the served entry nor other documents opened from it.
    return served ? newDocument(m.registry, *served).ref() : nullptr;
  });
}

// New: the caller releases the document.
CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider) {
  return boundary("CGPDFDocumentCreateWithProvider", CGPDFDocumentRef{}, {ref(provider)},
                  [&](Model& m) -> CGPDFDocumentRef {
                    auto* p = m.registry.find<DataProviderObject>(provider, Kind::Provider);
                    // An unusable provider and one that matches nothing served both end in null,
                    // with no document made.
                    const Document* served = p ? servedForProvider(m, *p) : nullptr;
                    return served ? newDocument(m.registry, *served).ref() : nullptr;
                  });
}

// New reference: the caller releases it.
CGPDFDocumentRef CGPDFDocumentRetain(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentRetain", CGPDFDocumentRef{}, {ref(document)}, [&](Model& m) -> CGPDFDocumentRef {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    if (!d) return nullptr;
    m.registry.retain(*d);
    return d->ref();
  });
}

void CGPDFDocumentRelease(CGPDFDocumentRef document) {
  boundary("CGPDFDocumentRelease", {ref(document)}, [&](Model& m) {
    // Dropping the last reference leads to DocumentObject::onFree, which detaches the pages and
    // gives up the document's share of them.
    if (auto* d = m.registry.find<DocumentObject>(document, Kind::Document)) m.registry.release(*d);
  });
}

void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int* majorVersion, int* minorVersion) {
  boundary("CGPDFDocumentGetVersion", {ref(document), address(majorVersion), address(minorVersion)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // Both outputs are written even for an unusable reference, as 0, so the caller does not keep
    // stale values. Either pointer may be null and is then skipped.
    if (majorVersion) *majorVersion = d ? d->answers.major : 0;
    if (minorVersion) *minorVersion = d ? d->answers.minor : 0;
  });
}

bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentIsEncrypted", false, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // Stays true after a successful unlock, which changes unlocked and not encrypted.
    return d && d->answers.encrypted;
  });
}

bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char* password) {
  return boundary("CGPDFDocumentUnlockWithPassword", false, {ref(document), cText(password)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    if (!d || !password) return false;
    // An unencrypted document accepts any non-null password without comparing it.
    if (!d->answers.encrypted) return true;
    // A wrong password leaves the lock state as it was, so a document unlocked earlier stays
    // unlocked even though this call answers false.
    if (d->answers.password != password) return false;
    // Changes this reference's copy of the answers. Its pages, catalog, info and ID become
    // reachable from here on, because their getters test locked().
    d->answers.unlocked = true;
    return true;
  });
}

bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentIsUnlocked", false, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // An unencrypted document counts as unlocked whatever its unlocked field says. An unusable
    // reference answers false, just like a locked document.
    return d && !d->locked();
  });
}

bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentAllowsPrinting", false, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // Answered for a locked document too, unlike the page count and the dictionaries.
    return d && d->answers.allowsPrinting;
  });
}

bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentAllowsCopying", false, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    return d && d->answers.allowsCopying;
  });
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentGetNumberOfPages", size_t{0}, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // The page objects exist from the start, so a locked document must hide them by answering 0
    // here.
    return d && !d->locked() ? d->pages.size() : size_t{0};
  });
}

// Borrowed from the document, which holds one reference of it.
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber) {
  return boundary("CGPDFDocumentGetPage", CGPDFPageRef{}, {ref(document), num(pageNumber)},
                  [&](Model& m) -> CGPDFPageRef {
                    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
                    // Page numbers start at 1. A huge unsigned number turns negative or stays
                    // beyond the last page after the cast, and page() rejects both. No reference
                    // is added, so the page's count is unchanged.
                    PageObject* page = d ? d->page(static_cast<long long>(pageNumber)) : nullptr;
                    return page ? page->ref() : nullptr;
                  });
}

// Borrowed from the document.
CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentGetCatalog", CGPDFDictionaryRef{}, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // Null also when the test set no catalog or set an object that is not a dictionary.
    return d && !d->locked() ? builtDictionary(m.registry, d->answers.catalog) : nullptr;
  });
}

// Borrowed from the document.
CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentGetInfo", CGPDFDictionaryRef{}, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    return d && !d->locked() ? builtDictionary(m.registry, d->answers.info) : nullptr;
  });
}

// Borrowed from the document.
CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document) {
  return boundary("CGPDFDocumentGetID", CGPDFArrayRef{}, {ref(document)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // Same lock rule as the catalog, but the built object has to be an array.
    return d && !d->locked() ? builtArray(m.registry, d->answers.id) : nullptr;
  });
}

CGRect CGPDFDocumentGetMediaBox(CGPDFDocumentRef document, int page) {
  return documentBox("CGPDFDocumentGetMediaBox", document, page, kCGPDFMediaBox);
}
CGRect CGPDFDocumentGetCropBox(CGPDFDocumentRef document, int page) {
  return documentBox("CGPDFDocumentGetCropBox", document, page, kCGPDFCropBox);
}
CGRect CGPDFDocumentGetBleedBox(CGPDFDocumentRef document, int page) {
  return documentBox("CGPDFDocumentGetBleedBox", document, page, kCGPDFBleedBox);
}
CGRect CGPDFDocumentGetTrimBox(CGPDFDocumentRef document, int page) {
  return documentBox("CGPDFDocumentGetTrimBox", document, page, kCGPDFTrimBox);
}
CGRect CGPDFDocumentGetArtBox(CGPDFDocumentRef document, int page) {
  return documentBox("CGPDFDocumentGetArtBox", document, page, kCGPDFArtBox);
}

int CGPDFDocumentGetRotationAngle(CGPDFDocumentRef document, int page) {
  return boundary("CGPDFDocumentGetRotationAngle", 0, {ref(document), num(page)}, [&](Model& m) {
    auto* d = m.registry.find<DocumentObject>(document, Kind::Document);
    // As with the boxes, the page number only decides whether there is an answer; the angle is the
    // document's, not the page's own rotation.
    return d && d->page(page) ? d->answers.documentRotation : 0;
  });
}

// New reference: the caller releases it.
CGPDFPageRef CGPDFPageRetain(CGPDFPageRef page) {
  return boundary("CGPDFPageRetain", CGPDFPageRef{}, {ref(page)}, [&](Model& m) -> CGPDFPageRef {
    // Uses find rather than usablePage, because a page may still be retained after its document is
    // freed.
    auto* p = m.registry.find<PageObject>(page, Kind::Page);
    if (!p) return nullptr;
    m.registry.retain(*p);
    return p->ref();
  });
}

void CGPDFPageRelease(CGPDFPageRef page) {
  boundary("CGPDFPageRelease", {ref(page)}, [&](Model& m) {
    // Works without the document as well, so a caller that kept a page past its document can still
    // give it back.
    if (auto* p = m.registry.find<PageObject>(page, Kind::Page)) m.registry.release(*p);
  });
}

// Borrowed: the page's document, valid while it lives.
CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page) {
  return boundary("CGPDFPageGetDocument", CGPDFDocumentRef{}, {ref(page)}, [&](Model& m) -> CGPDFDocumentRef {
    PageObject* p = usablePage(m, page);
    // usablePage has already ruled out a null document, so the dereference holds.
    return p ? p->document->ref() : nullptr;
  });
}

size_t CGPDFPageGetPageNumber(CGPDFPageRef page) {
  return boundary("CGPDFPageGetPageNumber", size_t{0}, {ref(page)}, [&](Model& m) {
    PageObject* p = usablePage(m, page);
    // 0 cannot be confused with a real page, as numbering starts at 1.
    return p ? p->pageNumber : size_t{0};
  });
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box) {
  return boundary("CGPDFPageGetBoxRect", CGRect{}, {ref(page), num(box)}, [&](Model& m) {
    PageObject* p = usablePage(m, page);
    // box comes straight from the caller and indexes a five-element array, so it is checked before
    // use; an unknown value gives an empty rectangle.
    bool known = box >= kCGPDFMediaBox && box <= kCGPDFArtBox;
    return p && known ? p->answers.boxes[box] : CGRect{};
  });
}

int CGPDFPageGetRotationAngle(CGPDFPageRef page) {
  return boundary("CGPDFPageGetRotationAngle", 0, {ref(page)}, [&](Model& m) {
    PageObject* p = usablePage(m, page);
    // The page's own rotation, which a test can set differently from documentRotation.
    return p ? p->answers.rotation : 0;
  });
}

// Borrowed from the page's document.
CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page) {
  return boundary("CGPDFPageGetDictionary", CGPDFDictionaryRef{}, {ref(page)}, [&](Model& m) {
    PageObject* p = usablePage(m, page);
    // Unlike the catalog, this does not test the lock: having a usable page is enough.
    return p ? builtDictionary(m.registry, p->answers.dictionary) : nullptr;
  });
}
