/*
 * Adds the live Quartz and Core Foundation objects into one count.
 */
#include "CoreGraphics.h"
#include "HostTest.h"

int64_t platformLiveObjects() {
  return static_cast<int64_t>(XQVQuartzLiveObjectCount()) + static_cast<int64_t>(XQVCFLiveObjectCount());
}
