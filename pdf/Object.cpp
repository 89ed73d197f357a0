// CGPDFObjectXQV: one PDF object of any type; every getter is one
// CGPDFObjectGetValue call with its own type code.
#include "pdf/Classes.h"
#include "pdf/TypedGetters.h"

namespace xqv {
namespace {

// Ties the C++ type of a getter's out variable to the code Quartz is asked for. The general
// template has no body, so a getter for a type without an entry below fails to compile instead of
// asking for the wrong code.
template <class T> struct TypeCode;
template <> struct TypeCode<CGPDFBoolean> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeBoolean; };
template <> struct TypeCode<CGPDFInteger> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeInteger; };
// Quartz also answers a real request on an integer object by converting it: SingleValue on the
// integer 3 gives 3.0 and true.
template <> struct TypeCode<CGPDFReal> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeReal; };
template <> struct TypeCode<const char *> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeName; };
template <> struct TypeCode<CGPDFStringRef> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeString; };
template <> struct TypeCode<CGPDFArrayRef> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeArray; };
template <> struct TypeCode<CGPDFDictionaryRef> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeDictionary; };
template <> struct TypeCode<CGPDFStreamRef> { static constexpr CGPDFObjectType value = kCGPDFObjectTypeStream; };

struct Itself {
  static const ClassDefinition &cls() { return ObjectClass; }
  // With true, an Integer variable holding 7 is 0 after IntegerValue fails on a name, while a
  // Double holding 7.5 keeps it after SingleValue fails.
  static constexpr bool kClearsScalars = true;
  template <class T>
  static bool get(void *h, T *v) {
    // The out parameter is an untyped pointer that the compiler can't check; taking the code from
    // T keeps what Quartz writes in step with the variable's size.
    return CGPDFObjectGetValue(static_cast<CGPDFObjectRef>(h), TypeCode<T>::value, v);
  }
};
using G = TypedGetters<Itself>;

// 0 means there is no handle; a PDF null object gives 1, so callers can tell the two apart.
int32_t Type(REALobject self) {
  void *h = dataOf<WrapperData>(self, ObjectClass)->handle;
  return h ? static_cast<int32_t>(CGPDFObjectGetType(static_cast<CGPDFObjectRef>(h))) : 0;
}

void Destroy(REALobject self) { DestroyWrapper(self, ObjectClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

// The empty <> leaves the address pack empty. ObjectValue can't be listed here: it would need a
// TypeCode for CGPDFObjectRef, which has no entry.
MethodDefinition methods[] = {
    methodRecord(fn(Type), "Type as integer"),
    methodRecord(fn(G::BooleanValue<>), "BooleanValue(byref value as boolean) as boolean"),
    methodRecord(fn(G::IntegerValue<>), "IntegerValue(byref value as integer) as boolean"),
    methodRecord(fn(G::SingleValue<>), "SingleValue(byref value as double) as boolean"),
    methodRecord(fn(G::NameValue<>), "NameValue(byref value as string) as boolean"),
    methodRecord(fn(G::StringValue<>), "StringValue(byref value as CGPDFStringXQV) as boolean"),
    methodRecord(fn(G::ArrayValue<>), "ArrayValue(byref value as CGPDFArrayXQV) as boolean"),
    methodRecord(fn(G::DictionaryValue<>), "DictionaryValue(byref value as CGPDFDictionaryXQV) as boolean"),
    methodRecord(fn(G::StreamValue<>), "StreamValue(byref value as CGPDFStreamXQV) as boolean"),
};

// Type passes Quartz's number through unchanged, so these values must equal the CGPDFObjectType
// codes.
ConstantDefinition constants[] = {
    {"kCGPDFObjectTypeNull = 1", 0, 0},       {"kCGPDFObjectTypeBoolean = 2", 0, 0},
    {"kCGPDFObjectTypeInteger = 3", 0, 0},    {"kCGPDFObjectTypeReal = 4", 0, 0},
    {"kCGPDFObjectTypeName = 5", 0, 0},       {"kCGPDFObjectTypeString = 6", 0, 0},
    {"kCGPDFObjectTypeArray = 7", 0, 0},      {"kCGPDFObjectTypeDictionary = 8", 0, 0},
    {"kCGPDFObjectTypeStream = 9", 0, 0},
};

}  // namespace

ClassDefinition ObjectClass = classRecord("CGPDFObjectXQV", sizeof(WrapperData), fn(Destroy), properties,
                                          countOf(properties), methods, countOf(methods), constants,
                                          countOf(constants));

}  // namespace xqv
