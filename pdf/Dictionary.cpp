// CGPDFDictionaryXQV: one PDF dictionary, its entries read by key.
#include "pdf/Classes.h"
#include "pdf/DictionaryList.h"
#include "pdf/TypedGetters.h"

namespace xqv {
namespace {

// Keys go to Quartz as the host string's own text, formed only once the handle
// is known to be set.
struct ByKey {
  // Tells TypedGetters which class record the wrapper's data belongs to.
  static const ClassDefinition &cls() { return DictionaryClass; }
  static constexpr bool kClearsScalars = false;
  static CGPDFDictionaryRef dict(void *h) { return static_cast<CGPDFDictionaryRef>(h); }
  // As with arrays, the out pointer's type selects the Quartz call. Keys are given without the
  // slash of PDF syntax, so "Type" finds the entry /Type. Quartz takes a C string, so a key with a
  // zero byte in it is looked up by the part before that byte.
  static bool get(void *h, REALstring k, CGPDFBoolean *v) { return CGPDFDictionaryGetBoolean(dict(h), HostCString(k), v); }
  static bool get(void *h, REALstring k, CGPDFInteger *v) { return CGPDFDictionaryGetInteger(dict(h), HostCString(k), v); }
  // Integer entries are accepted too and converted, so 12 reads as 12.0.
  static bool get(void *h, REALstring k, CGPDFReal *v) { return CGPDFDictionaryGetNumber(dict(h), HostCString(k), v); }
  // Matches name objects only; a text string under the same key answers false here and is reached
  // through the CGPDFStringRef overload.
  static bool get(void *h, REALstring k, const char **v) { return CGPDFDictionaryGetName(dict(h), HostCString(k), v); }
  static bool get(void *h, REALstring k, CGPDFObjectRef *v) { return CGPDFDictionaryGetObject(dict(h), HostCString(k), v); }
  static bool get(void *h, REALstring k, CGPDFStringRef *v) { return CGPDFDictionaryGetString(dict(h), HostCString(k), v); }
  static bool get(void *h, REALstring k, CGPDFArrayRef *v) { return CGPDFDictionaryGetArray(dict(h), HostCString(k), v); }
  static bool get(void *h, REALstring k, CGPDFDictionaryRef *v) {
    return CGPDFDictionaryGetDictionary(dict(h), HostCString(k), v);
  }
  static bool get(void *h, REALstring k, CGPDFStreamRef *v) { return CGPDFDictionaryGetStream(dict(h), HostCString(k), v); }
};
using G = TypedGetters<ByKey>;

// A wrapper without a handle counts 0 entries, like an empty dictionary.
int32_t Count(REALobject self) {
  void *h = dataOf<WrapperData>(self, DictionaryClass)->handle;
  return h ? static_cast<int32_t>(CGPDFDictionaryGetCount(ByKey::dict(h))) : 0;
}

// Needs no handle test, since ListDictionary answers nil for a null dictionary. It passes on the
// document rather than this wrapper: the list locks the document, so it stays usable after the
// wrapper is gone.
REALobject List(REALobject self) {
  const WrapperData &d = *dataOf<WrapperData>(self, DictionaryClass);
  return ListDictionary(static_cast<CGPDFDictionaryRef>(d.handle), d.document);
}

void Destroy(REALobject self) { DestroyWrapper(self, DictionaryClass); }

PropertyDefinition properties[] = {HandleProperty(), DocumentProperty()};

// List makes a key string and an object wrapper for every entry at once, while the getters look up
// a single key. The key parameter in each text corresponds to the REALstring the getters are
// instantiated with.
MethodDefinition methods[] = {
    methodRecord(fn(Count), "Count as integer"),
    methodRecord(fn(List), "List as CGPDFDictionaryListXQV"),
    methodRecord(fn(G::ObjectValue<REALstring>),
                 "ObjectValue(key as string, byref value as CGPDFObjectXQV) as boolean"),
    methodRecord(fn(G::BooleanValue<REALstring>), "BooleanValue(key as string, byref value as boolean) as boolean"),
    methodRecord(fn(G::IntegerValue<REALstring>), "IntegerValue(key as string, byref value as integer) as boolean"),
    methodRecord(fn(G::SingleValue<REALstring>), "SingleValue(key as string, byref value as double) as boolean"),
    methodRecord(fn(G::NameValue<REALstring>), "NameValue(key as string, byref value as string) as boolean"),
    methodRecord(fn(G::StringValue<REALstring>),
                 "StringValue(key as string, byref value as CGPDFStringXQV) as boolean"),
    methodRecord(fn(G::ArrayValue<REALstring>), "ArrayValue(key as string, byref value as CGPDFArrayXQV) as boolean"),
    methodRecord(fn(G::DictionaryValue<REALstring>),
                 "DictionaryValue(key as string, byref value as CGPDFDictionaryXQV) as boolean"),
    methodRecord(fn(G::StreamValue<REALstring>),
                 "StreamValue(key as string, byref value as CGPDFStreamXQV) as boolean"),
};

}  // namespace

// The destructor and the data size given here both rely on the data being a WrapperData, as Count
// and List do.
ClassDefinition DictionaryClass = classRecord("CGPDFDictionaryXQV", sizeof(WrapperData), fn(Destroy), properties,
                                              countOf(properties), methods, countOf(methods), nullptr, 0);

}  // namespace xqv
