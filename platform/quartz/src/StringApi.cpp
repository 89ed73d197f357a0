// The string functions of the Quartz C interface.
#include <climits>

#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "Node.h"
#include "TextString.h"

using namespace quartz;
using xqv::guarded;

extern "C" {

size_t CGPDFStringGetLength(CGPDFStringRef string) {
  return guarded<size_t>(0, [&]() -> size_t {
    Node *node = nodeBehind(string);
    return node ? node->text().size() : 0;
  });
}

// Borrowed from the string's document.
const unsigned char *CGPDFStringGetBytePtr(CGPDFStringRef string) {
  return guarded<const unsigned char *>(nullptr, [&]() -> const unsigned char * {
    Node *node = nodeBehind(string);
    return node ? reinterpret_cast<const unsigned char *>(node->text().data()) : nullptr;
  });
}

// New: the caller releases it.
CFStringRef CGPDFStringCopyTextString(CGPDFStringRef string) {
  return guarded<CFStringRef>(nullptr, [&]() -> CFStringRef {
    Node *node = nodeBehind(string);
    if (!node) return nullptr;
    std::u16string text = textOfPdfString(node->text());
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    static const UniChar kNothing = 0;  // an empty text still needs a valid address
    const UniChar *characters = text.empty() ? &kNothing : reinterpret_cast<const UniChar *>(text.data());
    return CFStringCreateWithCharacters(nullptr, characters, static_cast<CFIndex>(text.size()));
  });
}

}  // extern "C"
