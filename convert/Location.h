// Host files and URL text as Core Foundation URLs. Each answers a new
// reference that the caller releases with CFRelease, or null.
#pragma once

#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

CFURLRef URLFromFolderItem(REALobject folderItem);
CFURLRef URLFromString(REALstring str);
CFStringRef CFStringFromString(REALstring str);

}  // namespace xqv
