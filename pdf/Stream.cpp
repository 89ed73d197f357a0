// CGPDFStreamXQV: one PDF stream: its dictionary, and its data with the format
// Quartz delivers it in.
#include "convert/Text.h"
#include "pdf/Classes.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

WrapperData &dataOfStream(REALobject self) { return *dataOf<WrapperData>(self, StreamClass); }

REALobject Dictionary(REALobject self) {
  auto stream = static_cast<CGPDFStreamRef>(dataOfStream(self).handle);
  if (!stream) return nullptr;
  return NewDictionary(CGPDFStreamGetDictionary(stream), dataOfStream(self).document);
}

// A copy of the data as a string marked 0xFFFF (nil for zero bytes). format
// is 0 after every failure, and Quartz's format whenever there was data.
REALstring Data(REALobject self, int32_t *format) {
  *format = CGPDFDataFormatRaw;
  auto stream = static_cast<CGPDFStreamRef>(dataOfStream(self).handle);
  if (!stream) return nullptr;
  CGPDFDataFormat found = CGPDFDataFormatRaw;
  CFDataRef data = CGPDFStreamCopyData(stream, &found);
  if (!data) return nullptr;
  REALstring bytes = StringFromCFData(data);
  CFRelease(data);
  *format = found;
  return bytes;
}

void Destroy(REALobject self) { DestroyWrapper(self, StreamClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

MethodDefinition methods[] = {
    methodRecord(fn(Dictionary), "Dictionary as CGPDFDictionaryXQV"),
    methodRecord(fn(Data), "Data(byref format as integer) as string"),
};

ConstantDefinition constants[] = {
    {"CGPDFDataFormatRaw=0", 0, 0},
    {"CGPDFDataFormatJPEGEncoded=1", 0, 0},
    {"CGPDFDataFormatJPEG2000=2", 0, 0},
};

}  // namespace

ClassDefinition StreamClass = classRecord("CGPDFStreamXQV", sizeof(WrapperData), fn(Destroy), properties,
                                          countOf(properties), methods, countOf(methods), constants,
                                          countOf(constants));

}  // namespace xqv
