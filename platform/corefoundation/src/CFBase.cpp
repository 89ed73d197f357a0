// The C interface of reference counting.
#include "CoreFoundation.h"
#include "ExportGuard.h"
#include "Registry.h"

using cf::Registry;

// The handle comes back only when the registry's retain succeeds; a refusal and an exception both
// give null.
CFTypeRef CFRetain(CFTypeRef cf) {
  return xqv::guarded<CFTypeRef>(nullptr, [&] { return Registry::instance().retain(cf) ? cf : nullptr; });
}

// With no result to return, an exception from the registry is dropped silently.
void CFRelease(CFTypeRef cf) {
  xqv::guarded([&] { Registry::instance().release(cf); });
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
  return xqv::guarded<CFIndex>(0, [&] { return Registry::instance().retainCount(cf); });
}

CFIndex XQVCFLiveObjectCount(void) {
  return xqv::guarded<CFIndex>(0, [&] { return Registry::instance().liveCount(); });
}
