/*
 * Makes wrapper instances by class name and undoes them. The WrapperData factories pass through
 * newWrapper, which stores the Quartz reference and locks the document; DestroyWrapper gives back
 * that lock. Pages and documents differ because their reference is owned: their factories release
 * it when no instance can be made.
 */
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

REALobject newWrapper(const char *className, void *ref, REALobject document) {
  if (!ref) return nullptr;
  REALobject obj = rb::NewInstance(className);
  if (!obj) return nullptr;
  WrapperData *d = factoryData<WrapperData>(obj);
  d->handle = ref;
  d->document = document;
  // Except for a page, the reference is borrowed, and this lock is what keeps it valid.
  if (document) rb::LockObject(document);
  return obj;
}

}  // namespace

REALobject NewArray(CGPDFArrayRef ref, REALobject document) { return newWrapper("CGPDFArrayXQV", ref, document); }
REALobject NewDictionary(CGPDFDictionaryRef ref, REALobject document) {
  return newWrapper("CGPDFDictionaryXQV", ref, document);
}
REALobject NewObject(CGPDFObjectRef ref, REALobject document) { return newWrapper("CGPDFObjectXQV", ref, document); }
REALobject NewStream(CGPDFStreamRef ref, REALobject document) { return newWrapper("CGPDFStreamXQV", ref, document); }
REALobject NewString(CGPDFStringRef ref, REALobject document) { return newWrapper("CGPDFStringXQV", ref, document); }

REALobject NewPage(CGPDFPageRef retainedPage, REALobject document) {
  REALobject obj = newWrapper("CGPDFPageXQV", retainedPage, document);
  // On success the reference stays with the wrapper, whose destructor releases it.
  if (!obj && retainedPage) CGPDFPageRelease(retainedPage);
  return obj;
}

REALobject NewDocument(CGPDFDocumentRef owned) {
  if (!owned) return nullptr;
  REALobject obj = rb::NewInstance("CGPDFDocumentXQV");
  if (!obj) {
    CGPDFDocumentRelease(owned);
    return nullptr;
  }
  factoryData<DocumentData>(obj)->handle = owned;
  return obj;
}

void DestroyWrapper(REALobject obj, const ClassDefinition &cls) {
  WrapperData *d = dataOf<WrapperData>(obj, cls);
  d->handle = nullptr;
  if (d->document) {
    REALobject document = d->document;
    // Cleared before the unlock, which may be the document's last, so the field never holds a
    // pointer to a dead object.
    d->document = nullptr;
    rb::UnlockObject(document);
  }
}

void ReleaseObjectVariable(REALobject *variable) {
  if (*variable) {
    REALobject old = *variable;
    *variable = nullptr;
    // The caller's variable is already nil here, so a getter that fails later leaves nil and not a
    // dead reference.
    rb::UnlockObject(old);
  }
}

void ReleaseStringVariable(REALstring *variable) {
  if (*variable) {
    REALstring old = *variable;
    *variable = nullptr;
    rb::UnlockString(old);
  }
}

// The offsets point into WrapperData: handle at 0 and, with 4-byte pointers, document at 4.
PropertyDefinition HandleProperty() { return standardProperty("Handle", "Integer", 0, true); }
PropertyDefinition DocumentProperty(uint32_t offset) {
  return standardProperty("Document", "CGPDFDocumentXQV", offset, false);
}

}  // namespace xqv

