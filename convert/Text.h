// Every host string and MemoryBlock the plugin hands to host code is made here.
#pragma once

#include <cstdint>

#include "abi/HostString.h"
#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

// The record behind a host string, read and never written.
const HostStringRecord &recordOf(REALstring str);

// The text of a host string as C text, without copying or recoding; "" for nil.
const char *HostCString(REALstring str);

// Each answers a new host string (one reference, owned by the caller) or nil;
// zero bytes give nil. The bytes are marked, never recoded.
REALstring StringFromBytes(const void *bytes, int32_t count, uint32_t encoding);
REALstring StringFromCFString(CFStringRef str);  // UTF-8
REALstring StringFromCFData(CFDataRef data);     // marked 0xFFFF
// A new MemoryBlock holding a copy (one reference, owned by the caller), or nil.
REALobject MemoryBlockFromBytes(const void *bytes, int32_t count);

}  // namespace xqv
