// The dictionary functions of the Quartz C interface. Every value handed out
// is borrowed from the dictionary's document.
#include "CoreGraphics.h"
#include "Document.h"
#include "ExportGuard.h"
#include "Node.h"

using namespace quartz;
using xqv::guarded;

namespace {

// Null when dict has no node behind it, when key is null or when the node has no such entry, so
// callers need a single test.
Node *entryOf(CGPDFDictionaryRef dict, const char *key) {
  Node *node = nodeBehind(dict);
  return node && key ? node->entry(key) : nullptr;
}

// The shared path of the typed getters. value is untyped, so the compiler cannot check it: the
// type constant a getter passes must match what its pointer points to, as kCGPDFObjectTypeInteger
// goes with a CGPDFInteger.
bool entryValue(CGPDFDictionaryRef dict, const char *key, CGPDFObjectType type, void *value) {
  return guarded(false, [&] {
    Node *entry = entryOf(dict, key);
    return entry && entry->value(type, value);
  });
}

}  // namespace

extern "C" {

// Zero stands both for an empty dictionary and for a handle with no node behind it.
size_t CGPDFDictionaryGetCount(CGPDFDictionaryRef dict) {
  return guarded<size_t>(0, [&]() -> size_t {
    Node *node = nodeBehind(dict);
    return node ? node->keyCount() : 0;
  });
}

bool CGPDFDictionaryGetObject(CGPDFDictionaryRef dict, const char *key, CGPDFObjectRef *value) {
  return guarded(false, [&] {
    Node *entry = entryOf(dict, key);
    // Tested here because the handle is written directly below, without going through Node::value.
    if (!entry || !value) return false;
    *value = entry->objectHandle();
    return true;
  });
}

bool CGPDFDictionaryGetBoolean(CGPDFDictionaryRef dict, const char *key, CGPDFBoolean *value) {
  return entryValue(dict, key, kCGPDFObjectTypeBoolean, value);
}

bool CGPDFDictionaryGetInteger(CGPDFDictionaryRef dict, const char *key, CGPDFInteger *value) {
  return entryValue(dict, key, kCGPDFObjectTypeInteger, value);
}

bool CGPDFDictionaryGetNumber(CGPDFDictionaryRef dict, const char *key, CGPDFReal *value) {
  return entryValue(dict, key, kCGPDFObjectTypeReal, value);
}

bool CGPDFDictionaryGetName(CGPDFDictionaryRef dict, const char *key, const char **value) {
  return entryValue(dict, key, kCGPDFObjectTypeName, value);
}

bool CGPDFDictionaryGetString(CGPDFDictionaryRef dict, const char *key, CGPDFStringRef *value) {
  return entryValue(dict, key, kCGPDFObjectTypeString, value);
}

bool CGPDFDictionaryGetArray(CGPDFDictionaryRef dict, const char *key, CGPDFArrayRef *value) {
  return entryValue(dict, key, kCGPDFObjectTypeArray, value);
}

bool CGPDFDictionaryGetDictionary(CGPDFDictionaryRef dict, const char *key, CGPDFDictionaryRef *value) {
  return entryValue(dict, key, kCGPDFObjectTypeDictionary, value);
}

bool CGPDFDictionaryGetStream(CGPDFDictionaryRef dict, const char *key, CGPDFStreamRef *value) {
  return entryValue(dict, key, kCGPDFObjectTypeStream, value);
}

// The key text and the value are borrowed from the document. The document is
// held for the walk, so a function that releases it does not pull the
// dictionary away under the walk.
void CGPDFDictionaryApplyFunction(CGPDFDictionaryRef dict, CGPDFDictionaryApplierFunction function, void *info) {
  guarded([&] {
    Node *node = nodeBehind(dict);
    if (!node || !function) return;
    Document &document = node->document();
    document.retain();
    // A guard object gives the reference back even when the walk ends by an exception. If function
    // dropped the last other reference, this release frees the document and node with it, so node
    // must not be used after the loop.
    struct Hold {
      Document &document;
      ~Hold() { document.release(); }
    } hold{document};
    // The count is read once, before the first call. Whatever function answers is ignored, so it
    // cannot end the walk early.
    for (std::size_t index = 0, count = node->keyCount(); index < count; ++index)
      function(node->keyAt(index), node->entryAt(index)->objectHandle(), info);
  });
}

}  // extern "C"
