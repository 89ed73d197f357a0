// The nine typed getters, written once for the three classes that have them.
// The classes differ in how an entry is addressed (a key, an index, or none:
// the object itself) and in one rule: the object class clears its Boolean and
// Integer variables before anything else. A Lookup says both:
//
//   struct Lookup {
//     static const ClassDefinition &cls();
//     static constexpr bool kClearsScalars;
//     template <class T> static bool get(void *handle, Address..., T *out);  // one Quartz call
//   };
//
// Every getter answers true exactly when Handle is not 0 and Quartz reported a
// value of the requested type; its variable follows the byref rule.
#pragma once

#include <cstring>
#include <type_traits>

#include "convert/Text.h"
#include "pdf/Wrapper.h"

namespace xqv {

template <class Lookup>
struct TypedGetters {
  template <class... Address>
  static uint8_t BooleanValue(REALobject self, Address... at, uint8_t *value) {
    return scalar<CGPDFBoolean>(self, value, at...);
  }
  template <class... Address>
  static uint8_t IntegerValue(REALobject self, Address... at, int32_t *value) {
    return scalar<CGPDFInteger>(self, value, at...);
  }
  template <class... Address>
  static uint8_t SingleValue(REALobject self, Address... at, double *value) {
    return scalar<CGPDFReal>(self, value, at...);
  }
  template <class... Address>
  static uint8_t NameValue(REALobject self, Address... at, REALstring *value) {
    ReleaseStringVariable(value);
    void *handle = handleOf(self);
    const char *name = nullptr;
    if (!handle || !Lookup::get(handle, at..., &name)) return false;
    *value = name ? StringFromBytes(name, static_cast<int32_t>(std::strlen(name)), kEncodingUnknown) : nullptr;
    return true;
  }
  template <class... Address>
  static uint8_t ObjectValue(REALobject self, Address... at, REALobject *value) {
    return wrapper<CGPDFObjectRef, NewObject>(self, value, at...);
  }
  template <class... Address>
  static uint8_t StringValue(REALobject self, Address... at, REALobject *value) {
    return wrapper<CGPDFStringRef, NewString>(self, value, at...);
  }
  template <class... Address>
  static uint8_t ArrayValue(REALobject self, Address... at, REALobject *value) {
    return wrapper<CGPDFArrayRef, NewArray>(self, value, at...);
  }
  template <class... Address>
  static uint8_t DictionaryValue(REALobject self, Address... at, REALobject *value) {
    return wrapper<CGPDFDictionaryRef, NewDictionary>(self, value, at...);
  }
  template <class... Address>
  static uint8_t StreamValue(REALobject self, Address... at, REALobject *value) {
    return wrapper<CGPDFStreamRef, NewStream>(self, value, at...);
  }

 private:
  static WrapperData &data(REALobject self) { return *dataOf<WrapperData>(self, Lookup::cls()); }
  static void *handleOf(REALobject self) { return data(self).handle; }

  // Written only when Quartz reports a value (a real widened to a double),
  // except that the object class first clears Booleans and Integers.
  template <class Quartz, class Variable, class... Address>
  static uint8_t scalar(REALobject self, Variable *variable, Address... at) {
    constexpr bool clears = Lookup::kClearsScalars && !std::is_same<Quartz, CGPDFReal>::value;
    if (clears) *variable = 0;
    void *handle = handleOf(self);
    Quartz found;
    if (!handle || !Lookup::get(handle, at..., &found)) return false;
    *variable = found;
    return true;
  }

  // A new wrapper sharing this instance's document; true even when the
  // factory makes none.
  template <class Ref, REALobject (*Factory)(Ref, REALobject), class... Address>
  static uint8_t wrapper(REALobject self, REALobject *variable, Address... at) {
    ReleaseObjectVariable(variable);
    void *handle = handleOf(self);
    Ref found = nullptr;
    if (!handle || !Lookup::get(handle, at..., &found)) return false;
    *variable = Factory(found, data(self).document);
    return true;
  }
};

}  // namespace xqv
