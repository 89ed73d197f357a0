// Quartz's PDF object tree over the built objects: objects, dictionaries,
// arrays, streams and strings. Every reference answered is the built object's
// own, borrowed from the model; CopyData and CopyTextString answer new CF objects.
#include "Boundary.h"
#include "CFObjects.h"
#include "PdfObject.h"

using namespace fake;

namespace {

// Shared body of the typed dictionary getters. The public function's name is passed in so that
// boundary is given the name of the platform call and not of this helper. An unknown dictionary, a
// missing key and a value of another type all answer false and leave *value as it was.
bool dictionaryValue(const char* function, CGPDFDictionaryRef dict, const char* key, CGPDFObjectType type,
                     void* value) {
  return boundary(function, false, {ref(dict), cText(key), address(value)}, [&](Model& m) {
    PdfObject* d = findPdf(m.registry, dict, Kind::Dictionary);
    PdfObject* found = d ? d->entry(key) : nullptr;
    return found && found->valueAs(type, value);
  });
}

// The array counterpart of dictionaryValue. item checks the range, so an index at or past the end
// answers false; a negative number converted to size_t becomes huge and ends the same way.
bool arrayValue(const char* function, CGPDFArrayRef array, size_t index, CGPDFObjectType type, void* value) {
  return boundary(function, false, {ref(array), num(index), address(value)}, [&](Model& m) {
    PdfObject* a = findPdf(m.registry, array, Kind::Array);
    PdfObject* found = a ? a->item(index) : nullptr;
    return found && found->valueAs(type, value);
  });
}

// GetObject answers any entry, whatever its type.
template <class Found>
bool objectValue(Found* found, CGPDFObjectRef* value) {
  // A null found covers both an unknown container and an absent entry. A null value pointer is
  // accepted, and the answer then only tells whether the entry exists.
  if (!found) return false;
  if (value) *value = found->objectRef();
  return true;
}

}  // namespace

CGPDFObjectType CGPDFObjectGetType(CGPDFObjectRef object) {
  return boundary("CGPDFObjectGetType", static_cast<CGPDFObjectType>(0), {ref(object)}, [&](Model& m) {
    PdfObject* o = findPdf(m.registry, object, Kind::Object);
    // The platform's type numbers start at 1 for a PDF null, so 0 for an unknown reference cannot
    // be mistaken for a null object.
    return o ? o->type : static_cast<CGPDFObjectType>(0);
  });
}

// value must point to the type that goes with the requested one, such as a CGPDFReal for a real,
// because valueAs writes through it without further checks.
bool CGPDFObjectGetValue(CGPDFObjectRef object, CGPDFObjectType type, void* value) {
  return boundary("CGPDFObjectGetValue", false, {ref(object), num(type), address(value)}, [&](Model& m) {
    PdfObject* o = findPdf(m.registry, object, Kind::Object);
    return o && o->valueAs(type, value);
  });
}

size_t CGPDFDictionaryGetCount(CGPDFDictionaryRef dict) {
  return boundary("CGPDFDictionaryGetCount", size_t{0}, {ref(dict)}, [&](Model& m) {
    PdfObject* d = findPdf(m.registry, dict, Kind::Dictionary);
    // Counts stored entries, so a repeated key counts each time although lookup reaches only its
    // first entry.
    return d ? d->entries.size() : size_t{0};
  });
}

bool CGPDFDictionaryGetObject(CGPDFDictionaryRef dict, const char* key, CGPDFObjectRef* value) {
  return boundary("CGPDFDictionaryGetObject", false, {ref(dict), cText(key), address(value)}, [&](Model& m) {
    PdfObject* d = findPdf(m.registry, dict, Kind::Dictionary);
    // An entry whose value is a PDF null counts as present and answers true here, while the typed
    // getters answer false for it.
    return objectValue(d ? d->entry(key) : nullptr, value);
  });
}

bool CGPDFDictionaryGetBoolean(CGPDFDictionaryRef dict, const char* key, CGPDFBoolean* value) {
  return dictionaryValue("CGPDFDictionaryGetBoolean", dict, key, kCGPDFObjectTypeBoolean, value);
}
bool CGPDFDictionaryGetInteger(CGPDFDictionaryRef dict, const char* key, CGPDFInteger* value) {
  // Strict about the type: a real entry of 12.0 is not delivered as an integer.
  return dictionaryValue("CGPDFDictionaryGetInteger", dict, key, kCGPDFObjectTypeInteger, value);
}
bool CGPDFDictionaryGetNumber(CGPDFDictionaryRef dict, const char* key, CGPDFReal* value) {
  // Asking for a real also accepts an integer entry, so 12 arrives as 12.0. This is the getter for
  // values that may be written either way.
  return dictionaryValue("CGPDFDictionaryGetNumber", dict, key, kCGPDFObjectTypeReal, value);
}
bool CGPDFDictionaryGetName(CGPDFDictionaryRef dict, const char* key, const char** value) {
  // The characters belong to the built name object, so the caller must neither free them nor use
  // them after a reset.
  return dictionaryValue("CGPDFDictionaryGetName", dict, key, kCGPDFObjectTypeName, value);
}
bool CGPDFDictionaryGetString(CGPDFDictionaryRef dict, const char* key, CGPDFStringRef* value) {
  return dictionaryValue("CGPDFDictionaryGetString", dict, key, kCGPDFObjectTypeString, value);
}
bool CGPDFDictionaryGetArray(CGPDFDictionaryRef dict, const char* key, CGPDFArrayRef* value) {
  return dictionaryValue("CGPDFDictionaryGetArray", dict, key, kCGPDFObjectTypeArray, value);
}
bool CGPDFDictionaryGetDictionary(CGPDFDictionaryRef dict, const char* key, CGPDFDictionaryRef* value) {
  // The reference delivered is the nested object's typed handle, so repeated reads give the same
  // pointer and it can be compared for identity.
  return dictionaryValue("CGPDFDictionaryGetDictionary", dict, key, kCGPDFObjectTypeDictionary, value);
}
bool CGPDFDictionaryGetStream(CGPDFDictionaryRef dict, const char* key, CGPDFStreamRef* value) {
  return dictionaryValue("CGPDFDictionaryGetStream", dict, key, kCGPDFObjectTypeStream, value);
}

// Entries are visited in the order they were built, repeated keys included. The applier runs
// inside this boundary call and may call other platform functions, but it must not reset the
// model, since the loop still reads the dictionary.
void CGPDFDictionaryApplyFunction(CGPDFDictionaryRef dict, CGPDFDictionaryApplierFunction function, void* info) {
  boundary("CGPDFDictionaryApplyFunction", {ref(dict), callback(function != nullptr), address(info)},
           [&](Model& m) {
             PdfObject* d = findPdf(m.registry, dict, Kind::Dictionary);
             // A null applier makes the call do nothing, as does an unknown dictionary.
             if (!d || !function) return;
             // By index: the calls the applier makes may grow the model, never this dictionary.
             for (size_t i = 0; i < d->entries.size(); ++i)
               function(d->entries[i].first.c_str(), d->entries[i].second->objectRef(), info);
           });
}

size_t CGPDFArrayGetCount(CGPDFArrayRef array) {
  return boundary("CGPDFArrayGetCount", size_t{0}, {ref(array)}, [&](Model& m) {
    PdfObject* a = findPdf(m.registry, array, Kind::Array);
    return a ? a->items.size() : size_t{0};
  });
}

bool CGPDFArrayGetNull(CGPDFArrayRef array, size_t index) {
  return boundary("CGPDFArrayGetNull", false, {ref(array), num(index)}, [&](Model& m) {
    PdfObject* a = findPdf(m.registry, array, Kind::Array);
    PdfObject* found = a ? a->item(index) : nullptr;
    // True only for an element that exists and is a PDF null. An index past the end answers false,
    // so false does not mean that a value is there.
    return found && found->type == kCGPDFObjectTypeNull;
  });
}

bool CGPDFArrayGetObject(CGPDFArrayRef array, size_t index, CGPDFObjectRef* value) {
  return boundary("CGPDFArrayGetObject", false, {ref(array), num(index), address(value)}, [&](Model& m) {
    PdfObject* a = findPdf(m.registry, array, Kind::Array);
    // Unlike the typed getters, this one also delivers a PDF null element.
    return objectValue(a ? a->item(index) : nullptr, value);
  });
}

bool CGPDFArrayGetBoolean(CGPDFArrayRef array, size_t index, CGPDFBoolean* value) {
  return arrayValue("CGPDFArrayGetBoolean", array, index, kCGPDFObjectTypeBoolean, value);
}
bool CGPDFArrayGetInteger(CGPDFArrayRef array, size_t index, CGPDFInteger* value) {
  return arrayValue("CGPDFArrayGetInteger", array, index, kCGPDFObjectTypeInteger, value);
}
bool CGPDFArrayGetNumber(CGPDFArrayRef array, size_t index, CGPDFReal* value) {
  // As with dictionaries, an integer element is converted: 7 in the array is delivered as 7.0.
  return arrayValue("CGPDFArrayGetNumber", array, index, kCGPDFObjectTypeReal, value);
}
bool CGPDFArrayGetName(CGPDFArrayRef array, size_t index, const char** value) {
  return arrayValue("CGPDFArrayGetName", array, index, kCGPDFObjectTypeName, value);
}
bool CGPDFArrayGetString(CGPDFArrayRef array, size_t index, CGPDFStringRef* value) {
  return arrayValue("CGPDFArrayGetString", array, index, kCGPDFObjectTypeString, value);
}
bool CGPDFArrayGetArray(CGPDFArrayRef array, size_t index, CGPDFArrayRef* value) {
  return arrayValue("CGPDFArrayGetArray", array, index, kCGPDFObjectTypeArray, value);
}
bool CGPDFArrayGetDictionary(CGPDFArrayRef array, size_t index, CGPDFDictionaryRef* value) {
  // A dictionary element is answered by its typed reference, the one the CGPDFDictionary functions
  // look up; its CGPDFObjectRef is a different pointer.
  return arrayValue("CGPDFArrayGetDictionary", array, index, kCGPDFObjectTypeDictionary, value);
}
bool CGPDFArrayGetStream(CGPDFArrayRef array, size_t index, CGPDFStreamRef* value) {
  return arrayValue("CGPDFArrayGetStream", array, index, kCGPDFObjectTypeStream, value);
}

// Borrowed from the model.
CGPDFDictionaryRef CGPDFStreamGetDictionary(CGPDFStreamRef stream) {
  return boundary("CGPDFStreamGetDictionary", CGPDFDictionaryRef{}, {ref(stream)}, [&](Model& m) {
    PdfObject* s = findPdf(m.registry, stream, Kind::Stream);
    // A stream built without a dictionary answers null, just like an unknown stream, so the caller
    // cannot tell the two apart.
    return s && s->streamDictionary ? s->streamDictionary->dictionaryRef() : nullptr;
  });
}

// New: the caller releases the data. The format is set only with data.
CFDataRef CGPDFStreamCopyData(CGPDFStreamRef stream, CGPDFDataFormat* format) {
  return boundary("CGPDFStreamCopyData", CFDataRef{}, {ref(stream), address(format)}, [&](Model& m) -> CFDataRef {
    PdfObject* s = findPdf(m.registry, stream, Kind::Stream);
    // This return comes before the format is written, so the caller's variable keeps its old value
    // when no data is delivered.
    if (!s || !s->decodable) return nullptr;
    if (format) *format = s->format;
    // Empty stream data still goes through newData, so it is told apart from a stream that cannot
    // be decoded. The new object is made in the registry, where liveObjects looks for held ones.
    return newData(m.registry, s->bytes).ref();
  });
}

size_t CGPDFStringGetLength(CGPDFStringRef string) {
  return boundary("CGPDFStringGetLength", size_t{0}, {ref(string)}, [&](Model& m) {
    PdfObject* s = findPdf(m.registry, string, Kind::String);
    // Counts the raw bytes, not characters: a string built from the four bytes FE FF 00 41 with
    // the text "A" has length 4.
    return s ? s->bytes.size() : size_t{0};
  });
}

// Borrowed from the model.
const unsigned char* CGPDFStringGetBytePtr(CGPDFStringRef string) {
  return boundary("CGPDFStringGetBytePtr", static_cast<const unsigned char*>(nullptr), {ref(string)},
                  [&](Model& m) -> const unsigned char* {
                    PdfObject* s = findPdf(m.registry, string, Kind::String);
                    // The bytes may contain zeros, so they must be read with the length from
                    // CGPDFStringGetLength and not as a C string. An empty string still gives a
                    // non-null pointer; null stands for an unknown reference.
                    return s ? reinterpret_cast<const unsigned char*>(s->bytes.data()) : nullptr;
                  });
}

// New: the caller releases the string.
CFStringRef CGPDFStringCopyTextString(CGPDFStringRef string) {
  return boundary("CGPDFStringCopyTextString", CFStringRef{}, {ref(string)}, [&](Model& m) -> CFStringRef {
    PdfObject* s = findPdf(m.registry, string, Kind::String);
    // Uses the text given when the string was built and does not decode the bytes. Empty text
    // still passes through newString; only an unknown reference takes the null branch.
    return s ? newString(m.registry, s->text).ref() : nullptr;
  });
}
