// CGPDFStringXQV: one PDF string as text (UTF-8), as raw bytes, and as its length.
#include "convert/Text.h"
#include "pdf/Classes.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

CGPDFStringRef stringOf(REALobject self) {
  return static_cast<CGPDFStringRef>(dataOf<WrapperData>(self, StringClass)->handle);
}

REALstring Text(REALobject self) {
  CGPDFStringRef s = stringOf(self);
  if (!s) return nullptr;
  // The Copy call hands over a reference, so it is released once the host string is made; when
  // Quartz gives no text, the result is nil.
  CFStringRef text = CGPDFStringCopyTextString(s);
  if (!text) return nullptr;
  REALstring result = StringFromCFString(text);
  CFRelease(text);
  return result;
}

REALobject Bytes(REALobject self) {
  CGPDFStringRef s = stringOf(self);
  if (!s) return nullptr;
  const unsigned char *bytes = CGPDFStringGetBytePtr(s);
  // The length comes from Quartz because a PDF string can contain zero bytes, which would end a
  // C-string scan early.
  return MemoryBlockFromBytes(bytes, static_cast<int32_t>(CGPDFStringGetLength(s)));
}

// Counts raw bytes, not characters: two UTF-16 units after a byte-order mark give 2 + 2 * 2 = 6.
int32_t Length(REALobject self) {
  CGPDFStringRef s = stringOf(self);
  return s ? static_cast<int32_t>(CGPDFStringGetLength(s)) : 0;
}

// The string is borrowed from the document, so only the document lock is given back.
void Destroy(REALobject self) { DestroyWrapper(self, StringClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

MethodDefinition methods[] = {
    methodRecord(fn(Text), "Text as string"),
    methodRecord(fn(Bytes), "Bytes as MemoryBlock"),
    methodRecord(fn(Length), "Length as integer"),
};

}  // namespace

ClassDefinition StringClass = classRecord("CGPDFStringXQV", sizeof(WrapperData), fn(Destroy), properties,
                                          countOf(properties), methods, countOf(methods), nullptr, 0);

}  // namespace xqv
