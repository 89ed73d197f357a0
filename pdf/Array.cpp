// CGPDFArrayXQV: one PDF array, its entries read by index. The index goes to
// Quartz as the same 32 bits, with no range test or offset of the plugin's own.
#include "pdf/Classes.h"
#include "pdf/TypedGetters.h"

namespace xqv {
namespace {

struct ByIndex {
  static const ClassDefinition &cls() { return ArrayClass; }
  static constexpr bool kClearsScalars = false;
  static CGPDFArrayRef array(void *h) { return static_cast<CGPDFArrayRef>(h); }
  static size_t at(int32_t i) { return static_cast<uint32_t>(i); }
  static bool get(void *h, int32_t i, CGPDFBoolean *v) { return CGPDFArrayGetBoolean(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFInteger *v) { return CGPDFArrayGetInteger(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFReal *v) { return CGPDFArrayGetNumber(array(h), at(i), v); }
  static bool get(void *h, int32_t i, const char **v) { return CGPDFArrayGetName(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFObjectRef *v) { return CGPDFArrayGetObject(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFStringRef *v) { return CGPDFArrayGetString(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFArrayRef *v) { return CGPDFArrayGetArray(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFDictionaryRef *v) { return CGPDFArrayGetDictionary(array(h), at(i), v); }
  static bool get(void *h, int32_t i, CGPDFStreamRef *v) { return CGPDFArrayGetStream(array(h), at(i), v); }
};
using G = TypedGetters<ByIndex>;

void *handleOf(REALobject self) { return dataOf<WrapperData>(self, ArrayClass)->handle; }

int32_t Count(REALobject self) {
  void *h = handleOf(self);
  return h ? static_cast<int32_t>(CGPDFArrayGetCount(ByIndex::array(h))) : 0;
}

uint8_t NullValue(REALobject self, int32_t index) {
  void *h = handleOf(self);
  return h && CGPDFArrayGetNull(ByIndex::array(h), ByIndex::at(index));
}

void Destroy(REALobject self) { DestroyWrapper(self, ArrayClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

MethodDefinition methods[] = {
    {fn(Count), nullptr, "Count as integer", kMethodFlags},
    {fn(NullValue), nullptr, "NullValue(index as integer) as boolean", kMethodFlags},
    {fn(G::ObjectValue<int32_t>), nullptr,
     "ObjectValue(index as integer, byref value as CGPDFObjectXQV) as boolean", kMethodFlags},
    {fn(G::BooleanValue<int32_t>), nullptr, "BooleanValue(index as integer, byref value as boolean) as boolean",
     kMethodFlags},
    {fn(G::IntegerValue<int32_t>), nullptr, "IntegerValue(index as integer, byref value as integer) as boolean",
     kMethodFlags},
    {fn(G::SingleValue<int32_t>), nullptr, "SingleValue(index as integer, byref value as double) as boolean",
     kMethodFlags},
    {fn(G::NameValue<int32_t>), nullptr, "NameValue(index as integer, byref value as string) as boolean",
     kMethodFlags},
    {fn(G::StringValue<int32_t>), nullptr,
     "StringValue(index as integer, byref value as CGPDFStringXQV) as boolean", kMethodFlags},
    {fn(G::ArrayValue<int32_t>), nullptr, "ArrayValue(index as integer, byref value as CGPDFArrayXQV) as boolean",
     kMethodFlags},
    {fn(G::DictionaryValue<int32_t>), nullptr,
     "DictionaryValue(index as integer, byref value as CGPDFDictionaryXQV) as boolean", kMethodFlags},
    {fn(G::StreamValue<int32_t>), nullptr,
     "StreamValue(index as integer, byref value as CGPDFStreamXQV) as boolean", kMethodFlags},
};

}  // namespace

ClassDefinition ArrayClass = classRecord("CGPDFArrayXQV", sizeof(WrapperData), fn(Destroy), properties,
                                         countOf(properties), methods, countOf(methods), nullptr, 0);

}  // namespace xqv
