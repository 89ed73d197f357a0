// The stream functions of the Quartz C interface.
#include <climits>

#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "Node.h"
#include "StreamData.h"

using namespace quartz;
using xqv::guarded;

extern "C" {

// Borrowed from the stream's document.
CGPDFDictionaryRef CGPDFStreamGetDictionary(CGPDFStreamRef stream) {
  return guarded<CGPDFDictionaryRef>(nullptr, [&]() -> CGPDFDictionaryRef {
    Node *node = nodeBehind(stream);
    return node ? node->streamDictionary()->dictionaryHandle() : nullptr;
  });
}

// New: the caller releases it. format, when given, is written only with data.
CFDataRef CGPDFStreamCopyData(CGPDFStreamRef stream, CGPDFDataFormat *format) {
  return guarded<CFDataRef>(nullptr, [&]() -> CFDataRef {
    Node *node = nodeBehind(stream);
    if (!node) return nullptr;
    auto data = decodeStreamData(node->object());
    if (!data || data->bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    CFDataRef copy = CFDataCreate(nullptr, reinterpret_cast<const uint8_t *>(data->bytes.data()),
                                  static_cast<CFIndex>(data->bytes.size()));
    if (copy && format) *format = data->format;
    return copy;
  });
}

}  // extern "C"
