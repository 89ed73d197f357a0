// The data provider functions of the Quartz C interface.
#include <climits>

#include "CoreGraphics.h"
#include "DataProvider.h"
#include "ExportGuard.h"

using namespace quartz;
using xqv::guarded;

namespace {

CGDataProviderRef handleOf(DataProvider *provider) { return provider ? provider->handle() : nullptr; }

}  // namespace

extern "C" {

// New: the caller releases it. data stays the caller's until releaseData
// runs, when the provider goes; it does not run when this answers null.
CGDataProviderRef CGDataProviderCreateWithData(void *info, const void *data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData) {
  return guarded<CGDataProviderRef>(nullptr, [&]() -> CGDataProviderRef {
    if (!data) return nullptr;
    return handleOf(DataProvider::withBorrowedBytes(info, data, size, releaseData));
  });
}

// New: the caller releases it. The provider holds a reference on data.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data) {
  return guarded<CGDataProviderRef>(nullptr, [&]() -> CGDataProviderRef {
    // Core Foundation answers 0 for what is not one of its live objects.
    if (!data || CFGetRetainCount(data) <= 0) return nullptr;
    return handleOf(DataProvider::withCFData(data));
  });
}

// New: the caller releases it. The file is read whole, now.
CGDataProviderRef CGDataProviderCreateWithFilename(const char *filename) {
  return guarded<CGDataProviderRef>(nullptr, [&]() -> CGDataProviderRef {
    if (!filename) return nullptr;
    auto bytes = readFile(filename);
    return bytes ? handleOf(DataProvider::withOwnBytes(std::move(*bytes))) : nullptr;
  });
}

// New: the caller releases it. Only file: URLs; the file is read whole, now.
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url) {
  return guarded<CGDataProviderRef>(nullptr, [&]() -> CGDataProviderRef {
    auto path = pathOfFileURL(url);
    if (!path) return nullptr;
    auto bytes = readFile(*path);
    return bytes ? handleOf(DataProvider::withOwnBytes(std::move(*bytes))) : nullptr;
  });
}

// Answers provider with one more reference, for the caller to release.
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider) {
  return guarded<CGDataProviderRef>(nullptr, [&]() -> CGDataProviderRef {
    DataProvider *p = find<DataProvider>(provider);
    if (!p) return nullptr;
    p->retain();
    return p->handle();
  });
}

void CGDataProviderRelease(CGDataProviderRef provider) {
  guarded([&] {
    if (DataProvider *p = find<DataProvider>(provider)) p->release();
  });
}

// New: the caller releases it.
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider) {
  return guarded<CFDataRef>(nullptr, [&]() -> CFDataRef {
    DataProvider *p = find<DataProvider>(provider);
    if (!p || p->size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    static const uint8_t kNothing = 0;  // an empty copy still needs a valid address
    const uint8_t *bytes = p->size() ? p->data() : &kNothing;
    return CFDataCreate(nullptr, bytes, static_cast<CFIndex>(p->size()));
  });
}

}  // extern "C"
