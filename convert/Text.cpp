/*
 * Reads host strings in place and builds new host strings and MemoryBlocks from bytes, CFStrings
 * and CFData. Both CF conversions end in StringFromBytes, which sets the encoding after the host
 * has built the string. Nil stands for empty input as well as for failure.
 */
#include "convert/Text.h"

#include <cstdlib>
#include <cstring>

namespace xqv {

const HostStringRecord &recordOf(REALstring str) { return *reinterpret_cast<const HostStringRecord *>(str); }

const char *HostCString(REALstring str) { return str ? recordOf(str).buffer + 1 : ""; }

REALstring StringFromBytes(const void *bytes, int32_t count, uint32_t encoding) {
  if (!bytes || count == 0) return nullptr;
  REALstring s = rb::BuildString(static_cast<const char *>(bytes), count);
  if (!s) return nullptr;
  rb::SetStringEncoding(s, encoding);
  return s;
}

REALstring StringFromCFString(CFStringRef str) {
  if (!str) return nullptr;
  const CFIndex length = CFStringGetLength(str);
  if (length <= 0) return nullptr;
  // Six bytes a UTF-16 unit hold any UTF-8 form; the text is never measured first.
  char *buffer = static_cast<char *>(std::calloc(1, static_cast<size_t>(length) * 6));
  if (!buffer) return nullptr;
  REALstring result = nullptr;
  // One unit needs at most three UTF-8 bytes, so even a single unit's six bytes have room for the
  // terminator. The strlen below ends the result at an embedded U+0000.
  if (CFStringGetCString(str, buffer, length * 6, kEncodingUTF8))
    result = StringFromBytes(buffer, static_cast<int32_t>(std::strlen(buffer)), kEncodingUTF8);
  std::free(buffer);
  return result;
}

REALstring StringFromCFData(CFDataRef data) {
  if (!data) return nullptr;
  return StringFromBytes(CFDataGetBytePtr(data), CFDataGetLength(data), kEncodingUnknown);
}

REALobject MemoryBlockFromBytes(const void *bytes, int32_t count) {
  if (!bytes || count <= 0) return nullptr;
  REALobject block = rb::NewMemoryBlock(count);
  if (!block) return nullptr;
  void *at = rb::MemoryBlockGetPtr(block);
  if (!at) {
    // Gives up the new block's reference, which no caller will receive.
    rb::UnlockObject(block);
    return nullptr;
  }
  std::memcpy(at, bytes, static_cast<size_t>(count));
  return block;
}

}  // namespace xqv
