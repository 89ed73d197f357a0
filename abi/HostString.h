// The host's string as plugins read it, and the text encodings strings are
// marked with (numbered alike by the host and Core Foundation).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pluginabi {

constexpr uint32_t kEncodingUTF8 = 0x08000100;
constexpr uint32_t kEncodingUTF16 = 0x0100;  // in the processor's byte order
constexpr uint32_t kEncodingASCII = 0x0600;
constexpr uint32_t kEncodingMacRoman = 0;
constexpr uint32_t kEncodingUnknown = 0xFFFF;  // raw bytes; new strings start with it

// What a host string reference points at. Plugins read the buffer, length and
// encoding and never write; the other two words are the host's own.
struct HostStringRecord {
  int32_t refs;        // the host's count of references
  const char *buffer;  // the text starts at buffer + 1 and is followed by a NUL
  int32_t capacity;    // the host's: bytes in the buffer
  int32_t length;      // of the text, in bytes
  uint32_t encoding;
};
static_assert(sizeof(HostStringRecord) == 20 && offsetof(HostStringRecord, buffer) == 4 &&
                  offsetof(HostStringRecord, length) == 12 && offsetof(HostStringRecord, encoding) == 16,
              "five words; plugins read those at bytes 4, 12 and 16");

}  // namespace pluginabi
