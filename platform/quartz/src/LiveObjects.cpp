// The count that lets tests prove every owned reference was released.
#include "CoreGraphics.h"
#include "ExportGuard.h"
#include "Registry.h"

extern "C" size_t XQVQuartzLiveObjectCount(void) {
  return xqv::guarded<size_t>(0, [] { return quartz::Registry::instance().ownedObjectCount(); });
}
