// Document and page references: each document reference carries its own copy
// of the test's Document (so unlocking one leaves the others locked) and owns
// one reference of each of its pages.
#ifndef XQV_FAKE_DOCUMENT_OBJECTS_H
#define XQV_FAKE_DOCUMENT_OBJECTS_H

#include <vector>

#include "Entity.h"
#include "FakePlatform.h"

namespace fake {

class Registry;
class PageObject;

class DocumentObject : public Entity {
 public:
  explicit DocumentObject(const Document& answers) : Entity(Kind::Document), answers(answers) {}
  CGPDFDocumentRef ref() { return reinterpret_cast<CGPDFDocumentRef>(&self); }
  bool locked() const { return answers.encrypted && !answers.unlocked; }
  // The page for a 1-based number, if it has one and the document is unlocked.
  PageObject* page(long long number) const;
  void onFree() override;

  Document answers;
  std::vector<PageObject*> pages;
};

class PageObject : public Entity {
 public:
  PageObject(DocumentObject& document, size_t number, const Page& answers)
      : Entity(Kind::Page), document(&document), pageNumber(number), answers(answers) {}
  CGPDFPageRef ref() { return reinterpret_cast<CGPDFPageRef>(&self); }

  DocumentObject* document;  // null once the document is freed
  size_t pageNumber;  // 1-based
  Page answers;
};

// New: retain count 1, the caller releases it; its pages take the next numbers.
DocumentObject& newDocument(Registry& registry, const Document& answers);

// The typed reference of a built object the test put in a Document; null when
// it is not a built object of that type.
CGPDFDictionaryRef builtDictionary(Registry& registry, CGPDFObjectRef object);
CGPDFArrayRef builtArray(Registry& registry, CGPDFObjectRef object);

}  // namespace fake

#endif
