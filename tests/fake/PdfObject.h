// A PDF object the test built: one entity with two references, the
// CGPDFObjectRef and, for a dictionary, array, stream or string, its typed one.
#ifndef XQV_FAKE_PDF_OBJECT_H
#define XQV_FAKE_PDF_OBJECT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CoreGraphics.h"
#include "Entity.h"

namespace fake {

class Registry;

class PdfObject : public Entity {
 public:
  explicit PdfObject(CGPDFObjectType type);

  CGPDFObjectType type;
  uint8_t boolean = 0;
  int32_t integer = 0;
  float real = 0;
  std::string bytes;  // a name, a string's bytes, a stream's data
  std::u16string text;
  std::vector<PdfObject*> items;
  std::vector<std::pair<std::string, PdfObject*>> entries;
  PdfObject* streamDictionary = nullptr;
  CGPDFDataFormat format = CGPDFDataFormatRaw;
  bool decodable = true;
  Handle typed;

  CGPDFObjectRef objectRef() { return reinterpret_cast<CGPDFObjectRef>(&self); }
  // Null unless the object has the type the typed reference stands for.
  CGPDFDictionaryRef dictionaryRef() { return typedRef<CGPDFDictionaryRef>(kCGPDFObjectTypeDictionary); }
  CGPDFArrayRef arrayRef() { return typedRef<CGPDFArrayRef>(kCGPDFObjectTypeArray); }
  CGPDFStreamRef streamRef() { return typedRef<CGPDFStreamRef>(kCGPDFObjectTypeStream); }
  CGPDFStringRef stringRef() { return typedRef<CGPDFStringRef>(kCGPDFObjectTypeString); }

  // The value CGPDFObjectGetValue and the typed getters deliver for this type.
  bool valueAs(CGPDFObjectType wanted, void* value);

  // The first entry with this key.
  PdfObject* entry(const char* key) const;
  PdfObject* item(size_t index) const { return index < items.size() ? items[index] : nullptr; }

 private:
  template <class Ref>
  Ref typedRef(CGPDFObjectType wanted) {
    return type == wanted ? reinterpret_cast<Ref>(&typed) : nullptr;
  }
};

// The built object behind a reference of this kind; null for null and unknown ones.
PdfObject* findPdf(Registry& registry, const void* reference, Kind kind);

}  // namespace fake

#endif
