// CGPDFArrayXQV: one PDF array, its entries read by index. The index goes to
// Quartz as the same 32 bits, with no range test or offset of the plugin's own.
#include "pdf/Classes.h"
#include "pdf/TypedGetters.h"

namespace xqv {
namespace {

// Supplies TypedGetters with what is particular to arrays. The type of the out pointer picks the
// get overload, and with it the Quartz call, so a new value type needs its own overload here.
struct ByIndex {
  static const ClassDefinition &cls() { return ArrayClass; }
  static constexpr bool kClearsScalars = false;
  static CGPDFArrayRef array(void *h) { return static_cast<CGPDFArrayRef>(h); }
  // Goes through uint32_t so that a negative index is not sign-extended where size_t is wider: -1
  // becomes 4294967295 on any target.
  static size_t at(int32_t i) { return static_cast<uint32_t>(i); }
  static bool get(void *h, int32_t i, CGPDFBoolean *v) { return CGPDFArrayGetBoolean(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFInteger *v) { return CGPDFArrayGetInteger(array(h), at(i), v); }
  // GetNumber accepts integer entries as well as reals, so an entry written as 3 reads as 3.0.
  static bool get(void *h, int32_t i, CGPDFReal *v) { return CGPDFArrayGetNumber(array(h), at(i), v); }
  static bool get(void *h, int32_t i, const char **v) { return CGPDFArrayGetName(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFObjectRef *v) { return CGPDFArrayGetObject(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFStringRef *v) { return CGPDFArrayGetString(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFArrayRef *v) { return CGPDFArrayGetArray(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFDictionaryRef *v) { return CGPDFArrayGetDictionary(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFStreamRef *v) { return CGPDFArrayGetStream(array(h), at(i), v); }
};
using G = TypedGetters<ByIndex>;

// May be null, so callers test it before they hand it to Quartz.
void *handleOf(REALobject self) { return dataOf<WrapperData>(self, ArrayClass)->handle; }

// Answers 0 without a handle, the same as for an empty array.
int32_t Count(REALobject self) {
  void *h = handleOf(self);
  return h ? static_cast<int32_t>(CGPDFArrayGetCount(ByIndex::array(h))) : 0;
}

// Has no byref value because a PDF null carries none; the answer is the whole result. False covers
// a missing handle as well as an entry of another type.
uint8_t NullValue(REALobject self, int32_t index) {
  void *h = handleOf(self);
  return h && CGPDFArrayGetNull(ByIndex::array(h), ByIndex::at(index));
}

// Names the class record so that the shared teardown works on this class's data.
void Destroy(REALobject self) { DestroyWrapper(self, ArrayClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

// The text of each record has to agree with its function's parameters: "index as integer" is the
// int32_t the getters are instantiated with.
MethodDefinition methods[] = {
    methodRecord(fn(Count), "Count as integer"),
    methodRecord(fn(NullValue), "NullValue(index as integer) as boolean"),
    methodRecord(fn(G::ObjectValue<int32_t>),
                 "ObjectValue(index as integer, byref value as CGPDFObjectXQV) as boolean"),
    methodRecord(fn(G::BooleanValue<int32_t>), "BooleanValue(index as integer, byref value as boolean) as boolean"),
    methodRecord(fn(G::IntegerValue<int32_t>), "IntegerValue(index as integer, byref value as integer) as boolean"),
    methodRecord(fn(G::SingleValue<int32_t>), "SingleValue(index as integer, byref value as double) as boolean"),
    methodRecord(fn(G::NameValue<int32_t>), "NameValue(index as integer, byref value as string) as boolean"),
    methodRecord(fn(G::StringValue<int32_t>),
                 "StringValue(index as integer, byref value as CGPDFStringXQV) as boolean"),
    methodRecord(fn(G::ArrayValue<int32_t>), "ArrayValue(index as integer, byref value as CGPDFArrayXQV) as boolean"),
    methodRecord(fn(G::DictionaryValue<int32_t>),
                 "DictionaryValue(index as integer, byref value as CGPDFDictionaryXQV) as boolean"),
    methodRecord(fn(G::StreamValue<int32_t>),
                 "StreamValue(index as integer, byref value as CGPDFStreamXQV) as boolean"),
};

}  // namespace

// The size has to be that of the struct handleOf reads, WrapperData.
ClassDefinition ArrayClass = classRecord("CGPDFArrayXQV", sizeof(WrapperData), fn(Destroy), properties,
                                         countOf(properties), methods, countOf(methods), nullptr, 0);

}  // namespace xqv
