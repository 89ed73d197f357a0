/*
 * Builds a document with its pages, finds pages by number and detaches them when the document is
 * freed.
 */
#include "DocumentObjects.h"

#include "Model.h"
#include "PdfObject.h"

namespace fake {
namespace {

PdfObject* builtObject(Registry& registry, CGPDFObjectRef object) {
  // The kind check is what makes the cast to PdfObject valid.
  const Handle* handle = registry.handle(object);
  return handle && handle->kind == Kind::Object ? static_cast<PdfObject*>(handle->entity) : nullptr;
}

}  // namespace

PageObject* DocumentObject::page(long long number) const {
  if (locked() || number < 1 || number > static_cast<long long>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(number - 1)];
}

void DocumentObject::onFree() {
  Registry& registry = model().registry;
  for (PageObject* page : pages) {
    // A page the caller retained outlives the document; usablePage relies on this null.
    page->document = nullptr;
    registry.releaseShare(*page);
  }
}

DocumentObject& newDocument(Registry& registry, const Document& answers) {
  // Made before its pages, so a first document gets number 1 and its pages 2, 3 and so on.
  DocumentObject& document = registry.make<DocumentObject>(answers);
  for (size_t i = 0; i < answers.pages.size(); ++i) {
    PageObject& page = registry.make<PageObject>(document, i + 1, answers.pages[i]);
    // Assigns the page's initial reference to the document, so it does not count as held by the
    // code under test.
    page.ownerShare = 1;
    document.pages.push_back(&page);
  }
  return document;
}

CGPDFDictionaryRef builtDictionary(Registry& registry, CGPDFObjectRef object) {
  PdfObject* built = builtObject(registry, object);
  return built ? built->dictionaryRef() : nullptr;
}

CGPDFArrayRef builtArray(Registry& registry, CGPDFObjectRef object) {
  PdfObject* built = builtObject(registry, object);
  return built ? built->arrayRef() : nullptr;
}

}  // namespace fake
