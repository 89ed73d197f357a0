// Every host string and MemoryBlock the plugin hands to host code is made here.
#pragma once

#include <cstdint>

#include "plugin/HostBinding.h"
#include "plugin/Quartz.h"

namespace xqv {

constexpr uint32_t kEncodingUTF8 = 0x08000100;
constexpr uint32_t kEncodingUTF16 = 0x0100;
constexpr uint32_t kEncodingASCII = 0x0600;
constexpr uint32_t kEncodingMacRoman = 0;
constexpr uint32_t kEncodingUnknown = 0xFFFF;  // raw bytes

// A host string as the plugin reads it, never writing it.
struct HostStringRecord {
  uint32_t reserved0;
  const char *buffer;  // the text starts at buffer + 1 and is followed by a NUL
  uint32_t reserved8;
  int32_t length;      // bytes
  uint32_t encoding;
};
static_assert(sizeof(HostStringRecord) == 20, "three words at bytes 4, 12 and 16");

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
