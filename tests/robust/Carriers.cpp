/*
 * Opens basic.pdf through the host, takes one wrapper of each class in kHandleClasses from it, and
 * lets tests read, overwrite and restore a wrapper's Handle. takeCarriers goes from the document
 * to its catalog and on to the XQVTest entries; of then picks a wrapper by class name.
 * HandleOverwrite changes a Handle for the length of a scope.
 */
#include "Carriers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace robust {

const char *const kHandleClasses[7] = {
    "CGPDFDocumentXQV", "CGPDFPageXQV",   "CGPDFDictionaryXQV", "CGPDFArrayXQV",
    "CGPDFObjectXQV",   "CGPDFStreamXQV", "CGPDFStringXQV",
};

const host::Value &Carriers::of(const std::string &className) const {
  const host::Value *all[] = {&document, &page, &dictionary, &array, &object, &stream, &string};
  for (const host::Value *v : all)
    if (v->className() == className) return *v;
  throw std::logic_error("no carrier of class " + className);
}

namespace {

// The entry through a typed getter, or nil.
host::Value entry(const host::Value &dict, const char *method, const char *key, const char *type) {
  host::Var value(type);
  if (!dict.call(method, {key, value}).toBool()) return host::Value();
  return value.value();
}

}  // namespace

Carriers takeCarriers(host::Host &host) {
  Carriers c;
  c.document = host.call("CGOpenPDFDocumentXQV", {host.folderItem(XQV_FIXTURE_DIR "/basic.pdf")});
  EXPECT_FALSE(c.document.isNil()) << "basic.pdf does not open";
  // The expectation does not end the function, and nothing below can be taken without a document.
  if (c.document.isNil()) return c;
  c.page = c.document.call("Page", {1});
  c.dictionary = c.document.call("Catalog");
  const host::Value test = entry(c.dictionary, "DictionaryValue", "XQVTest", "CGPDFDictionaryXQV");
  c.array = entry(test, "ArrayValue", "Array", "CGPDFArrayXQV");
  c.object = entry(test, "ObjectValue", "Int", "CGPDFObjectXQV");
  c.stream = entry(test, "StreamValue", "Raw", "CGPDFStreamXQV");
  c.string = entry(test, "StringValue", "Text", "CGPDFStringXQV");
  const host::Value *taken[] = {&c.page, &c.dictionary, &c.array, &c.object, &c.stream, &c.string};
  // The names start with the document, checked above, so taken[0], the page, goes with
  // kHandleClasses[1]; the two orders must stay in step.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_FALSE(taken[i]->isNil()) << "basic.pdf gave no " << kHandleClasses[i + 1];
  return c;
}

int32_t handleOf(const host::Value &wrapper) { return wrapper.get("Handle").toInt(); }

void setHandle(const host::Value &wrapper, int32_t value) { wrapper.set("Handle", host::Value::integer(value)); }

// The original is read in the initialiser list, before the body writes over it. Only a reference
// to the wrapper is kept, so the wrapper must outlive this object.
HandleOverwrite::HandleOverwrite(const host::Value &wrapper, int32_t value)
    : wrapper_(wrapper), original_(handleOf(wrapper)) {
  setHandle(wrapper_, value);
}

HandleOverwrite::~HandleOverwrite() { setHandle(wrapper_, original_); }

}  // namespace robust
