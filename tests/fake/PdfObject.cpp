/*
 * Gives a PDF object its typed handle and delivers its value as a requested type. A read starts
 * from a reference, which findPdf resolves through the registry; a dictionary member is then found
 * with entry, and valueAs checks the type before it writes through the untyped pointer. On a
 * mismatch nothing is written.
 */
#include "PdfObject.h"

#include <cstring>

#include "Registry.h"

namespace fake {
namespace {

Kind typedKind(CGPDFObjectType type) {
  switch (type) {
    case kCGPDFObjectTypeDictionary: return Kind::Dictionary;
    case kCGPDFObjectTypeArray: return Kind::Array;
    case kCGPDFObjectTypeStream: return Kind::Stream;
    case kCGPDFObjectTypeString: return Kind::String;
    // Object here means that the type has no typed reference of its own.
    default: return Kind::Object;
  }
}

template <class T>
void put(void* value, T what) {
  // The cast trusts T to be what the caller's pointer really points to. A null pointer is allowed
  // and turns the read into a plain type test.
  if (value) *static_cast<T*>(value) = what;
}

}  // namespace

// The typed handle holds this object's address, so the object must stay where it was constructed.
PdfObject::PdfObject(CGPDFObjectType type) : Entity(Kind::Object), type(type), typed{typedKind(type), this} {
  counted = false;
}

bool PdfObject::valueAs(CGPDFObjectType wanted, void* value) {
  switch (wanted) {
    case kCGPDFObjectTypeNull:
      // A null has no value to deliver, so the pointer is left alone.
      return type == kCGPDFObjectTypeNull;
    case kCGPDFObjectTypeBoolean:
      if (type != kCGPDFObjectTypeBoolean) return false;
      put<CGPDFBoolean>(value, boolean);
      return true;
    case kCGPDFObjectTypeInteger:
      if (type != kCGPDFObjectTypeInteger) return false;
      put<CGPDFInteger>(value, integer);
      return true;
    case kCGPDFObjectTypeReal:
      // An integer also reads as a real: 3 is delivered as 3.0. The reverse is refused, even for a
      // real of 3.0.
      if (type == kCGPDFObjectTypeInteger) {
        put<CGPDFReal>(value, static_cast<CGPDFReal>(integer));
        return true;
      }
      if (type != kCGPDFObjectTypeReal) return false;
      put<CGPDFReal>(value, real);
      return true;
    case kCGPDFObjectTypeName:
      if (type != kCGPDFObjectTypeName) return false;
      // The pointer leads into this object's own bytes, so it lasts only while the object lives
      // and its bytes are unchanged.
      put<const char*>(value, bytes.c_str());
      return true;
    case kCGPDFObjectTypeString:
      if (type != kCGPDFObjectTypeString) return false;
      put(value, stringRef());
      return true;
    case kCGPDFObjectTypeArray:
      if (type != kCGPDFObjectTypeArray) return false;
      put(value, arrayRef());
      return true;
    case kCGPDFObjectTypeDictionary:
      if (type != kCGPDFObjectTypeDictionary) return false;
      put(value, dictionaryRef());
      return true;
    case kCGPDFObjectTypeStream:
      if (type != kCGPDFObjectTypeStream) return false;
      put(value, streamRef());
      return true;
  }
  return false;
}

PdfObject* PdfObject::entry(const char* key) const {
  // Comparing a std::string with a null pointer is undefined, so null is answered before the loop.
  if (!key) return nullptr;
  for (const auto& [name, value] : entries)
    if (name == key) return value;
  return nullptr;
}

PdfObject* findPdf(Registry& registry, const void* reference, Kind kind) {
  Entity* entity = registry.findEntity(reference, kind);
  return entity ? static_cast<PdfObject*>(entity) : nullptr;
}

}  // namespace fake
