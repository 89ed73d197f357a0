// CGPDFDocumentXQV: one open PDF document, the root of every other wrapper.
// Page-related methods ask the page of that number and fall back to the
// document-level call only when the document has no such page.
#include "convert/Location.h"
#include "convert/Siblings.h"
#include "convert/Text.h"
#include "pdf/Classes.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

// A reference, so that the constructors can store the handle and Destroy can clear it. It is null
// when opening failed, and the methods below test for that.
CGPDFDocumentRef &handleOf(REALobject self) { return dataOf<DocumentData>(self, DocumentClass)->handle; }

// Creates from the URL, null included, and releases the URL.
CGPDFDocumentRef documentAt(CFURLRef url) {
  CGPDFDocumentRef doc = CGPDFDocumentCreateWithURL(url);
  // CFRelease must not be given null, which is why both callers test the URL first.
  CFRelease(url);
  return doc;
}

// A constructor cannot answer nil, so bytes that are no PDF leave an object with a null handle,
// whose getters then answer false, 0 or nil.
void ConstructWithProvider(REALobject self, REALobject providerObject) {
  CGDataProviderRef provider = ProviderFromObject(providerObject);
  // The provider is treated as borrowed and is not released here, unlike the URLs.
  if (!provider) return;
  handleOf(self) = CGPDFDocumentCreateWithProvider(provider);
}

void ConstructWithFile(REALobject self, REALobject file) {
  if (CFURLRef url = URLFromFolderItem(file)) handleOf(self) = documentAt(url);
}

void ConstructWithURL(REALobject self, REALstring text) {
  if (CFURLRef url = URLFromString(text)) handleOf(self) = documentAt(url);
}

void ConstructWithHandle(REALobject self, int32_t handle) {
  // The number has to be a live CGPDFDocumentRef, as nothing here can check it. The retain gives
  // this object a reference of its own, which Destroy gives back without touching the one held by
  // whoever supplied the handle.
  handleOf(self) = CGPDFDocumentRetain(reinterpret_cast<CGPDFDocumentRef>(static_cast<intptr_t>(handle)));
}

// The global function and the FolderItem method: the FolderItem comes first in
// both roles. The URL lives until the document object has been made.
REALobject OpenWithFile(REALobject file) {
  if (!file) return nullptr;
  CFURLRef url = URLFromFolderItem(file);
  if (!url) return nullptr;
  // The document is not released here; the reference from its creation goes along to NewDocument.
  REALobject document = NewDocument(CGPDFDocumentCreateWithURL(url));
  CFRelease(url);
  return document;
}

REALobject OpenWithProvider(REALobject providerObject) {
  CGDataProviderRef provider = ProviderFromObject(providerObject);
  if (!provider) return nullptr;
  return NewDocument(CGPDFDocumentCreateWithProvider(provider));
}

// In these four, a null handle answers false, so false from IsUnlocked may also mean that nothing
// was opened. Quartz reports an unencrypted document as unlocked.
uint8_t IsEncrypted(REALobject self) { return handleOf(self) && CGPDFDocumentIsEncrypted(handleOf(self)); }
uint8_t IsUnlocked(REALobject self) { return handleOf(self) && CGPDFDocumentIsUnlocked(handleOf(self)); }
uint8_t AllowsPrinting(REALobject self) { return handleOf(self) && CGPDFDocumentAllowsPrinting(handleOf(self)); }
uint8_t AllowsCopying(REALobject self) { return handleOf(self) && CGPDFDocumentAllowsCopying(handleOf(self)); }

// Also the highest valid page number, as Quartz counts pages from 1.
int32_t PageCount(REALobject self) {
  return handleOf(self) ? static_cast<int32_t>(CGPDFDocumentGetNumberOfPages(handleOf(self))) : 0;
}

void versionOf(REALobject self, int &major, int &minor) {
  // Set first because the callers pass uninitialised variables and Quartz is not asked when there
  // is no handle.
  major = 0;
  minor = 0;
  if (handleOf(self)) CGPDFDocumentGetVersion(handleOf(self), &major, &minor);
}
int32_t MajorVersion(REALobject self) {
  int major, minor;
  versionOf(self, major, minor);
  return major;
}
int32_t MinorVersion(REALobject self) {
  int major, minor;
  versionOf(self, major, minor);
  return minor;
}

REALobject GetID(REALobject self) {
  if (!handleOf(self)) return nullptr;
  // Quartz arrays and dictionaries have no retain of their own and are valid only as long as their
  // document, so self goes along as the document the wrapper belongs to.
  return NewArray(CGPDFDocumentGetID(handleOf(self)), self);
}
REALobject GetInfo(REALobject self) {
  if (!handleOf(self)) return nullptr;
  return NewDictionary(CGPDFDocumentGetInfo(handleOf(self)), self);
}
REALobject Catalog(REALobject self) {
  if (!handleOf(self)) return nullptr;
  return NewDictionary(CGPDFDocumentGetCatalog(handleOf(self)), self);
}

REALobject Page(REALobject self, int32_t index) {
  if (!handleOf(self)) return nullptr;
  // Numbers start at 1, so 0 finds no page. A negative number turns into a huge size_t and finds
  // none either.
  CGPDFPageRef page = CGPDFDocumentGetPage(handleOf(self), static_cast<size_t>(index));
  if (!page) return nullptr;
  // CGPDFDocumentGetPage lends its page, so the retain is what gives the wrapper a reference it
  // can own.
  return NewPage(CGPDFPageRetain(page), self);
}

int32_t RotationAngle(REALobject self, int32_t page) {
  CGPDFDocumentRef doc = handleOf(self);
  if (!doc) return 0;
  // The lookup takes a size_t and the fallback an int, so -1 is a huge number here but reaches the
  // document-level call as -1.
  if (CGPDFPageRef p = CGPDFDocumentGetPage(doc, static_cast<size_t>(page))) return CGPDFPageGetRotationAngle(p);
  return CGPDFDocumentGetRotationAngle(doc, page);
}

// The five box methods differ in the page's box code and the document-level call.
template <CGPDFBox Box, CGRect (*DocumentBox)(CGPDFDocumentRef, int)>
REALobject BoxOf(REALobject self, int32_t page) {
  // Both template arguments have to name the same box, such as kCGPDFCropBox with
  // CGPDFDocumentGetCropBox; nothing in the types enforces it. A number without a page still leads
  // to a rectangle, the one the document-level call gives, so nil is no test for a missing page.
  CGPDFDocumentRef doc = handleOf(self);
  if (!doc) return nullptr;
  CGPDFPageRef p = CGPDFDocumentGetPage(doc, static_cast<size_t>(page));
  return NewRectObject(p ? CGPDFPageGetBoxRect(p, Box) : DocumentBox(doc, page));
}

// May be called again after a failure, and also on a document that is already unlocked, where the
// owner's password can still lift restrictions.
uint8_t UnlockWithPassword(REALobject self, REALstring password) {
  if (!handleOf(self)) return false;
  return CGPDFDocumentUnlockWithPassword(handleOf(self), HostCString(password));
}

void Destroy(REALobject self) {
  CGPDFDocumentRef &doc = handleOf(self);
  if (doc) CGPDFDocumentRelease(doc);
  // Cleared so that a later use of the handle finds null instead of a released document.
  doc = nullptr;
}

// The values are asked of Quartz on every read, not stored, so IsUnlocked and the two permissions
// follow a later UnlockWithPassword.
PropertyDefinition properties[] = {
    HandleProperty(),
    getterProperty("IsEncrypted", "Boolean", fn(IsEncrypted)),
    getterProperty("IsUnlocked", "Boolean", fn(IsUnlocked)),
    getterProperty("AllowsPrinting", "Boolean", fn(AllowsPrinting)),
    getterProperty("AllowsCopying", "Boolean", fn(AllowsCopying)),
    getterProperty("MinorVersion", "Integer", fn(MinorVersion)),
    getterProperty("MajorVersion", "Integer", fn(MajorVersion)),
    getterProperty("PageCount", "Integer", fn(PageCount)),
};

// The four constructors share a name and are told apart by their parameter's type alone.
MethodDefinition methods[] = {
    methodRecord(fn(ConstructWithProvider), "Constructor(dataProvider as CGDataProviderXQV)"),
    methodRecord(fn(ConstructWithFile), "Constructor(file as folderitem)"),
    methodRecord(fn(ConstructWithURL), "Constructor(url as string)"),
    methodRecord(fn(ConstructWithHandle), "Constructor(Handle as Integer)"),
    methodRecord(fn(GetID), "GetID as CGPDFArrayXQV"),
    methodRecord(fn(GetInfo), "GetInfo as CGPDFDictionaryXQV"),
    methodRecord(fn(RotationAngle), "RotationAngle(page as integer) as integer"),
    methodRecord(fn(BoxOf<kCGPDFArtBox, CGPDFDocumentGetArtBox>), "ArtBox(page as integer) as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFBleedBox, CGPDFDocumentGetBleedBox>), "BleedBox(page as integer) as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFCropBox, CGPDFDocumentGetCropBox>), "CropBox(page as integer) as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFMediaBox, CGPDFDocumentGetMediaBox>), "MediaBox(page as integer) as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFTrimBox, CGPDFDocumentGetTrimBox>), "TrimBox(page as integer) as CGRectXQV"),
    methodRecord(fn(UnlockWithPassword), "UnlockWithPassword(name as string) as boolean"),
    methodRecord(fn(Page), "Page(index as integer) as CGPDFPageXQV"),
    methodRecord(fn(Catalog), "Catalog as CGPDFDictionaryXQV"),
};

// Declares no parameter because the folderitem the method is called on is itself the argument of
// OpenWithFile.
MethodDefinition folderItemMethods[] = {
    methodRecord(fn(OpenWithFile), "OpenAsCGPDFDocumentXQV as CGPDFDocumentXQV"),
};

}  // namespace

ClassDefinition DocumentClass =
    classRecord("CGPDFDocumentXQV", sizeof(DocumentData), fn(Destroy), properties, countOf(properties), methods,
                countOf(methods), nullptr, 0);

ClassDefinition FolderItemExtension = extensionRecord("folderitem", folderItemMethods, countOf(folderItemMethods));

// Two records of one name, chosen by whether the argument is a file or a data provider.
MethodDefinition GlobalMethods[] = {
    methodRecord(fn(OpenWithFile), "CGOpenPDFDocumentXQV(file as folderitem) as CGPDFDocumentXQV"),
    methodRecord(fn(OpenWithProvider), "CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV"),
};
// Computed here because Classes.h declares the array without its size, so countOf cannot be used
// on it elsewhere.
const size_t GlobalMethodCount = countOf(GlobalMethods);

}  // namespace xqv
