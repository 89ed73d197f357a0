// The array functions of the Quartz C interface. Every value handed out is
// borrowed from the array's document.
#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "Node.h"

using namespace quartz;
using xqv::guarded;

namespace {

// The index is passed on unchecked, so Node::item decides what a bad one gives. This helper has no
// guard of its own; both callers run it inside guarded.
Node *itemOf(CGPDFArrayRef array, size_t index) {
  Node *node = nodeBehind(array);
  return node ? node->item(index) : nullptr;
}

// Backs the typed getters. The void pointer drops the compiler's type check, so type and value
// must be paired by hand: kCGPDFObjectTypeInteger goes with a CGPDFInteger *, for instance. A null
// value is handed on to Node::itemValue as it is.
bool itemValue(CGPDFArrayRef array, size_t index, CGPDFObjectType type, void *value) {
  return guarded(false, [&] {
    Node *node = nodeBehind(array);
    return node && node->itemValue(index, type, value);
  });
}

}  // namespace

extern "C" {

size_t CGPDFArrayGetCount(CGPDFArrayRef array) {
  // The type is spelt out because a bare 0 is an int. A result of 0 can mean an empty array or no
  // node behind the handle.
  return guarded<size_t>(0, [&]() -> size_t {
    Node *node = nodeBehind(array);
    return node ? node->count() : 0;
  });
}

bool CGPDFArrayGetNull(CGPDFArrayRef array, size_t index) {
  // False covers both a missing item and an item of another type.
  return guarded(false, [&] {
    Node *item = itemOf(array, index);
    return item && item->type() == kCGPDFObjectTypeNull;
  });
}

bool CGPDFArrayGetObject(CGPDFArrayRef array, size_t index, CGPDFObjectRef *value) {
  return guarded(false, [&] {
    Node *item = itemOf(array, index);
    // Tested here because this function writes through value itself; on this path *value stays
    // untouched.
    if (!item || !value) return false;
    *value = item->objectHandle();
    return true;
  });
}

bool CGPDFArrayGetBoolean(CGPDFArrayRef array, size_t index, CGPDFBoolean *value) {
  return itemValue(array, index, kCGPDFObjectTypeBoolean, value);
}

bool CGPDFArrayGetInteger(CGPDFArrayRef array, size_t index, CGPDFInteger *value) {
  return itemValue(array, index, kCGPDFObjectTypeInteger, value);
}

bool CGPDFArrayGetNumber(CGPDFArrayRef array, size_t index, CGPDFReal *value) {
  return itemValue(array, index, kCGPDFObjectTypeReal, value);
}

bool CGPDFArrayGetName(CGPDFArrayRef array, size_t index, const char **value) {
  return itemValue(array, index, kCGPDFObjectTypeName, value);
}

bool CGPDFArrayGetString(CGPDFArrayRef array, size_t index, CGPDFStringRef *value) {
  return itemValue(array, index, kCGPDFObjectTypeString, value);
}

bool CGPDFArrayGetArray(CGPDFArrayRef array, size_t index, CGPDFArrayRef *value) {
  return itemValue(array, index, kCGPDFObjectTypeArray, value);
}

bool CGPDFArrayGetDictionary(CGPDFArrayRef array, size_t index, CGPDFDictionaryRef *value) {
  return itemValue(array, index, kCGPDFObjectTypeDictionary, value);
}

bool CGPDFArrayGetStream(CGPDFArrayRef array, size_t index, CGPDFStreamRef *value) {
  return itemValue(array, index, kCGPDFObjectTypeStream, value);
}

}  // extern "C"
