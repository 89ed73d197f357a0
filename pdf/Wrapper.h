// The wrapper model: instance data, the factories that make wrappers by class
// name, the destructors, and the rule every byref getter follows.
//
// Methods find their instance data at the instance plus the data offset the
// host wrote into their class record; factories write a new instance's data at
// the fixed byte 24, where the host places it. Both meet at the same place.
#pragma once

#include <cstdint>

#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

// The data of the array, dictionary, object, page, stream and string classes.
struct WrapperData {
  void *handle;          // the Quartz reference, or 0
  REALobject document;   // the CGPDFDocumentXQV it belongs to, locked once; or nil
};
static_assert(sizeof(WrapperData) == 8, "WrapperData is 8 bytes");

struct DocumentData {
  CGPDFDocumentRef handle;  // owned: one reference of this instance
};
static_assert(sizeof(DocumentData) == 4, "DocumentData is 4 bytes");

// The instance data of obj as its class's methods find it.
template <class T>
T *dataOf(REALobject obj, const ClassDefinition &cls) {
  return reinterpret_cast<T *>(reinterpret_cast<uint8_t *>(obj) + cls.dataOffset);
}
template <class T>
T *factoryData(REALobject obj) {
  return reinterpret_cast<T *>(reinterpret_cast<uint8_t *>(obj) + kFactoryDataOffset);
}

// A new wrapper (one reference, passing to the caller) of a reference borrowed
// from the document, or for a page one retained for it; it locks document.
// Nil for a 0 reference or when the host makes no instance; a page handed over
// for ownership is then released, so nothing leaks.
REALobject NewArray(CGPDFArrayRef ref, REALobject document);
REALobject NewDictionary(CGPDFDictionaryRef ref, REALobject document);
REALobject NewObject(CGPDFObjectRef ref, REALobject document);
REALobject NewStream(CGPDFStreamRef ref, REALobject document);
REALobject NewString(CGPDFStringRef ref, REALobject document);
REALobject NewPage(CGPDFPageRef retainedPage, REALobject document);
// A new document object that takes over the caller's reference (released when
// no instance can be made).
REALobject NewDocument(CGPDFDocumentRef owned);

// The destructor of the classes whose Quartz reference is borrowed.
void DestroyWrapper(REALobject obj, const ClassDefinition &cls);

// The byref rule: a variable holding a reference gives it up before anything else.
void ReleaseObjectVariable(REALobject *variable);
void ReleaseStringVariable(REALstring *variable);

// Standard Handle and Document properties of the WrapperData classes.
PropertyDefinition HandleProperty();
PropertyDefinition DocumentProperty(uint32_t offset = 4);

}  // namespace xqv
