#include "MacRomanName.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "CoreFoundation.h"

namespace carbon {

namespace {

struct CFReleaser {
  void operator()(const void *object) const {
    if (object) CFRelease(object);
  }
};
using StringHolder = std::unique_ptr<std::remove_pointer_t<CFStringRef>, CFReleaser>;

}  // namespace

std::optional<Str63> toStr63(const std::string &utf8Name) {
  StringHolder name(CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t *>(utf8Name.data()),
                                            CFIndex(utf8Name.size()), kCFStringEncodingUTF8, false));
  if (!name) return std::nullopt;
  // One byte more than a Str63 holds: GetCString fails for a 64-byte name.
  char bytes[64];
  if (!CFStringGetCString(name.get(), bytes, sizeof bytes, kCFStringEncodingMacRoman)) return std::nullopt;
  // A NUL inside the name would have ended the text early.
  size_t length = std::strlen(bytes);
  if (length != size_t(CFStringGetLength(name.get()))) return std::nullopt;
  Str63 str63{};
  str63[0] = static_cast<unsigned char>(length);
  std::memcpy(str63.data() + 1, bytes, length);
  return str63;
}

std::optional<std::string> fromStr63(const unsigned char *str63) {
  size_t length = str63[0];
  if (length > 63 || std::memchr(str63 + 1, 0, length)) return std::nullopt;
  StringHolder name(CFStringCreateWithBytes(nullptr, str63 + 1, CFIndex(length), kCFStringEncodingMacRoman, false));
  if (!name) return std::nullopt;
  // Three UTF-8 bytes at most for a Mac Roman character.
  char utf8[63 * 3 + 1];
  if (!CFStringGetCString(name.get(), utf8, sizeof utf8, kCFStringEncodingUTF8)) return std::nullopt;
  return std::string(utf8, std::strlen(utf8));
}

}  // namespace carbon
