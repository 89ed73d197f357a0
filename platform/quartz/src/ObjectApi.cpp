// The object functions of the Quartz C interface.
#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "Node.h"

using namespace quartz;
using xqv::guarded;

extern "C" {

// 0, which names no type, for a reference that is no live object.
CGPDFObjectType CGPDFObjectGetType(CGPDFObjectRef object) {
  return guarded(static_cast<CGPDFObjectType>(0), [&] {
    Node *node = nodeBehind(object);
    return node ? node->type() : static_cast<CGPDFObjectType>(0);
  });
}

// A name or reference written to value is borrowed from the document.
bool CGPDFObjectGetValue(CGPDFObjectRef object, CGPDFObjectType type, void *value) {
  return guarded(false, [&] {
    Node *node = nodeBehind(object);
    return node && node->value(type, value);
  });
}

}  // extern "C"
