// The test's side of PDF objects: building them and naming their typed references.
#include <stdexcept>

#include "FakePlatform.h"
#include "Model.h"
#include "PdfObject.h"

namespace fake {
namespace {

// The object's own reference comes with make, but a typed one is a second handle and has to be
// enrolled before it can be looked up. Names, numbers, booleans and nulls have typed.kind Object
// and never hand out that handle, so they skip the step.
PdfObject& build(CGPDFObjectType type) {
  Registry& registry = model().registry;
  PdfObject& object = registry.make<PdfObject>(type);
  if (object.typed.kind != Kind::Object) registry.enroll(object.typed);
  return object;
}

// A reference a builder was given must be one this model built and still has.
PdfObject* built(CGPDFObjectRef reference, const char* builder) {
  const Handle* handle = model().registry.handle(reference);
  // Typed references are refused as well: a CGPDFDictionaryRef leads to a handle of kind
  // Dictionary, while builders take the CGPDFObjectRef.
  if (!handle || handle->kind != Kind::Object)
    throw std::invalid_argument(std::string(builder) + ": " + label(reference) + " is no object built since reset()");
  return static_cast<PdfObject*>(handle->entity);
}

// Null passes through where it has a meaning, as for a stream without a dictionary. An unknown
// reference still throws.
PdfObject* builtOrNull(CGPDFObjectRef reference, const char* builder) {
  return reference ? built(reference, builder) : nullptr;
}

}  // namespace

CGPDFObjectRef null() { return build(kCGPDFObjectTypeNull).objectRef(); }

CGPDFObjectRef boolean(uint8_t byteValue) {
  PdfObject& object = build(kCGPDFObjectTypeBoolean);
  // The byte is kept as given, so a value such as 2 is not reduced to 1.
  object.boolean = byteValue;
  return object.objectRef();
}

CGPDFObjectRef integer(int32_t value) {
  PdfObject& object = build(kCGPDFObjectTypeInteger);
  object.integer = value;
  return object.objectRef();
}

CGPDFObjectRef real(float value) {
  PdfObject& object = build(kCGPDFObjectTypeReal);
  object.real = value;
  return object.objectRef();
}

CGPDFObjectRef name(const std::string& bytes) {
  PdfObject& object = build(kCGPDFObjectTypeName);
  object.bytes = bytes;
  return object.objectRef();
}

// bytes and text are independent and neither is derived from the other. The length and byte
// pointer come from bytes, the copied text string from text.
CGPDFObjectRef string(const std::string& bytes, const std::u16string& text) {
  PdfObject& object = build(kCGPDFObjectTypeString);
  object.bytes = bytes;
  object.text = text;
  return object.objectRef();
}

CGPDFObjectRef array(std::vector<CGPDFObjectRef> items) {
  std::vector<PdfObject*> members;
  // All items are resolved before the array is built, so a bad one throws without leaving a
  // half-made object in the registry. The array points to its items, and one object may appear in
  // several places.
  for (CGPDFObjectRef item : items) members.push_back(built(item, "fake::array"));
  PdfObject& object = build(kCGPDFObjectTypeArray);
  object.items = std::move(members);
  return object.objectRef();
}

CGPDFObjectRef dictionary(std::vector<std::pair<std::string, CGPDFObjectRef>> entries) {
  std::vector<std::pair<std::string, PdfObject*>> members;
  // Order and duplicate keys are kept. With two entries "A", lookup answers the first, while the
  // count is 2.
  for (auto& [key, value] : entries) members.emplace_back(key, built(value, "fake::dictionary"));
  PdfObject& object = build(kCGPDFObjectTypeDictionary);
  object.entries = std::move(members);
  return object.objectRef();
}

CGPDFObjectRef stream(CGPDFObjectRef dictionary, const std::string& data, CGPDFDataFormat format, bool decodable) {
  PdfObject* dict = builtOrNull(dictionary, "fake::stream");
  // Checked here because a stream's dictionary is later answered through dictionaryRef, which is
  // null for an object of another type.
  if (dict && dict->type != kCGPDFObjectTypeDictionary)
    throw std::invalid_argument("fake::stream: " + label(dictionary) + " is no dictionary");
  PdfObject& object = build(kCGPDFObjectTypeStream);
  object.streamDictionary = dict;
  object.bytes = data;
  object.format = format;
  // When false, copying the data answers null, but the stream's dictionary can still be read.
  object.decodable = decodable;
  return object.objectRef();
}

// An object of another type gives null rather than an exception: an array passed here has no
// dictionary reference. Only an unknown reference throws.
CGPDFDictionaryRef asDictionary(CGPDFObjectRef object) {
  PdfObject* found = builtOrNull(object, "fake::asDictionary");
  return found ? found->dictionaryRef() : nullptr;
}

CGPDFArrayRef asArray(CGPDFObjectRef object) {
  PdfObject* found = builtOrNull(object, "fake::asArray");
  return found ? found->arrayRef() : nullptr;
}

CGPDFStreamRef asStream(CGPDFObjectRef object) {
  PdfObject* found = builtOrNull(object, "fake::asStream");
  return found ? found->streamRef() : nullptr;
}

CGPDFStringRef asString(CGPDFObjectRef object) {
  PdfObject* found = builtOrNull(object, "fake::asString");
  return found ? found->stringRef() : nullptr;
}

}  // namespace fake
