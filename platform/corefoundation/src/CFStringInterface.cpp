// The C interface of strings.
#include <cstring>
#include <memory>

#include "CoreFoundation.h"
#include "Encoding.h"
#include "TextEncodingNames.h"
#include "ExportGuard.h"
#include "Normalization.h"
#include "Registry.h"
#include "String.h"

using cf::Registry;
using cf::String;

namespace {

// New: the caller releases it.
CFStringRef newString(std::optional<std::u16string> units) {
  if (!units) return nullptr;
  return cf::handleOf<CFStringRef>(Registry::instance().adopt(std::make_unique<String>(std::move(*units), false, 0)));
}

// A range of whole units inside a string of size units.
bool inside(CFRange range, size_t size) {
  return range.location >= 0 && range.length >= 0 &&
         static_cast<uint64_t>(range.location) + static_cast<uint64_t>(range.length) <= size;
}

}  // namespace

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char *cStr, CFStringEncoding encoding) {
  return xqv::guarded<CFStringRef>(nullptr, [&]() -> CFStringRef {
    // A C string cannot hold UTF-16 or UTF-32, whose text is full of zero bytes.
    if (!cStr || cf::isWideUnicode(encoding)) return nullptr;
    return newString(cf::decode(reinterpret_cast<const uint8_t *>(cStr), std::strlen(cStr), encoding, false));
  });
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar *chars, CFIndex numChars) {
  return xqv::guarded<CFStringRef>(nullptr, [&]() -> CFStringRef {
    if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
    // The units may stand at an odd address (a host string's text begins at its
    // buffer's second byte), so they are copied bytewise.
    std::u16string units(static_cast<size_t>(numChars), u'\0');
    if (numChars > 0) std::memcpy(&units[0], chars, static_cast<size_t>(numChars) * sizeof(UniChar));
    return newString(std::move(units));
  });
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t *bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) {
  return xqv::guarded<CFStringRef>(nullptr, [&]() -> CFStringRef {
    if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
    return newString(cf::decode(bytes, size_t(numBytes), encoding, isExternalRepresentation != 0));
  });
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef theString) {
  return xqv::guarded<CFMutableStringRef>(nullptr, [&]() -> CFMutableStringRef {
    String *source = Registry::instance().find<String>(theString);
    if (!source || maxLength < 0) return nullptr;
    auto copy = std::make_unique<String>(source->units(), true, maxLength);
    if (!copy->fits(source->units().size())) return nullptr;
    return cf::handleOf<CFMutableStringRef>(Registry::instance().adopt(std::move(copy)));
  });
}

void CFStringNormalize(CFMutableStringRef theString, CFStringNormalizationForm theForm) {
  xqv::guarded([&] {
    String *string = Registry::instance().find<String>(theString);
    if (!string || !string->isMutable()) return;
    // A C caller may pass any number as the form; read it as the int it is
    // rather than as an enum value C++ would not allow.
    int form = 0;
    static_assert(sizeof form == sizeof theForm, "the form is passed as an int");
    std::memcpy(&form, &theForm, sizeof form);
    // Text that would outgrow the string's limit leaves it as it was.
    if (auto normalized = cf::normalize(string->units(), form)) string->replace(std::move(*normalized));
  });
}

CFIndex CFStringGetLength(CFStringRef theString) {
  return xqv::guarded<CFIndex>(0, [&]() -> CFIndex {
    String *string = Registry::instance().find<String>(theString);
    return string ? CFIndex(string->units().size()) : 0;
  });
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  return xqv::guarded<UniChar>(0, [&]() -> UniChar {
    String *string = Registry::instance().find<String>(theString);
    if (!string || !inside(CFRange{idx, 1}, string->units().size())) return 0;
    return string->units()[size_t(idx)];
  });
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar *buffer) {
  xqv::guarded([&] {
    String *string = Registry::instance().find<String>(theString);
    if (!string || !buffer || !inside(range, string->units().size())) return;
    string->units().copy(reinterpret_cast<char16_t *>(buffer), size_t(range.length), size_t(range.location));
  });
}

Boolean CFStringGetCString(CFStringRef theString, char *buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  return xqv::guarded<Boolean>(false, [&]() -> Boolean {
    String *string = Registry::instance().find<String>(theString);
    if (!string || !buffer || bufferSize <= 0) return false;
    std::optional<std::string> bytes = cf::encode(string->units(), encoding);
    if (!bytes || bytes->size() >= size_t(bufferSize)) return false;
    std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
    return true;
  });
}
