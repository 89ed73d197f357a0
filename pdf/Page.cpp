// CGPDFPageXQV: one page of a document. It owns a retain of its page, and
// keeps its document alive through the lock its factory took.
#include "convert/Siblings.h"
#include "pdf/Classes.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

WrapperData &dataOfPage(REALobject self) { return *dataOf<WrapperData>(self, PageClass); }
CGPDFPageRef pageOf(REALobject self) { return static_cast<CGPDFPageRef>(dataOfPage(self).handle); }

template <CGPDFBox Box>
REALobject BoxOf(REALobject self) {
  CGPDFPageRef page = pageOf(self);
  return page ? NewRectObject(CGPDFPageGetBoxRect(page, Box)) : nullptr;
}

// The page argument is declared as the document's method declares it, and not read.
int32_t RotationAngle(REALobject self, int32_t) {
  CGPDFPageRef page = pageOf(self);
  return page ? CGPDFPageGetRotationAngle(page) : 0;
}

int32_t PageNumber(REALobject self) {
  CGPDFPageRef page = pageOf(self);
  return page ? static_cast<int32_t>(CGPDFPageGetPageNumber(page)) : 0;
}

REALobject Dictionary(REALobject self) {
  CGPDFPageRef page = pageOf(self);
  if (!page) return nullptr;
  return NewDictionary(CGPDFPageGetDictionary(page), dataOfPage(self).document);
}

// The page is released before the document is unlocked.
void Destroy(REALobject self) {
  if (CGPDFPageRef page = pageOf(self)) CGPDFPageRelease(page);
  DestroyWrapper(self, PageClass);
}

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

MethodDefinition methods[] = {
    methodRecord(fn(RotationAngle), "RotationAngle(page as integer) as integer"),
    methodRecord(fn(BoxOf<kCGPDFArtBox>), "ArtBox as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFBleedBox>), "BleedBox as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFCropBox>), "CropBox as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFMediaBox>), "MediaBox as CGRectXQV"),
    methodRecord(fn(BoxOf<kCGPDFTrimBox>), "TrimBox as CGRectXQV"),
    methodRecord(fn(PageNumber), "PageNumber as integer"),
    methodRecord(fn(Dictionary), "Dictionary as CGPDFDictionaryXQV"),
};

ConstantDefinition constants[] = {
    {"kCGPDFMediaBox=0", 0, 0}, {"kCGPDFCropBox=1", 0, 0}, {"kCGPDFBleedBox=2", 0, 0},
    {"kCGPDFTrimBox=3", 0, 0},  {"kCGPDFArtBox=4", 0, 0},
};

}  // namespace

ClassDefinition PageClass = classRecord("CGPDFPageXQV", sizeof(WrapperData), fn(Destroy), properties,
                                        countOf(properties), methods, countOf(methods), constants, countOf(constants));

}  // namespace xqv
