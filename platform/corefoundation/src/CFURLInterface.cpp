// The C interface of URLs (CFURLCreateFromFSRef lives with the File Manager,
// which alone knows what an FSRef names).
#include <cstring>

#include "CoreFoundation.h"
#include "ExportGuard.h"
#include "PercentEncoding.h"
#include "Registry.h"
#include "String.h"
#include "Url.h"
#include "Utf8.h"

using cf::Registry;
using cf::String;
using cf::Url;

namespace {

// New: the caller releases it.
CFURLRef handOut(cf::Ref<Url> url) { return cf::handleOf<CFURLRef>(url.release()); }

// URL text is ASCII; anything else is no URL to begin with.
std::optional<std::string> asciiText(const std::u16string &units) {
  std::string text;
  text.reserve(units.size());
  for (char16_t u : units) {
    // NUL is refused along with non-ASCII, so what is left fits a char without changing its value.
    if (u == 0 || u > 0x7F) return std::nullopt;
    text.push_back(char(u));
  }
  return text;
}

}  // namespace

// Reads both handles through the registry, narrows the text to ASCII and leaves the parsing to
// Url::create. The base is optional.
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef urlString, CFURLRef baseURL) {
  return xqv::guarded<CFURLRef>(nullptr, [&]() -> CFURLRef {
    String *string = Registry::instance().find<String>(urlString);
    Url *base = Registry::instance().find<Url>(baseURL);
    // find gives null both for no base and for a handle that is no live URL, so baseURL itself is
    // tested to tell the two apart: the first is allowed, the second fails.
    if (!string || (baseURL && !base)) return nullptr;
    std::optional<std::string> text = asciiText(string->units());
    if (!text) return nullptr;
    return handOut(Url::create(std::move(*text), base));
  });
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const uint8_t *buffer, CFIndex bufLen,
                                                 Boolean isDirectory) {
  return xqv::guarded<CFURLRef>(nullptr, [&]() -> CFURLRef {
    if (!buffer || bufLen <= 0) return nullptr;
    // Callers often pass the size of the buffer; the path ends at its NUL.
    const char *path = reinterpret_cast<const char *>(buffer);
    // strnlen stops at the first NUL or at bufLen, whichever comes first. A 1024-byte buffer that
    // holds "/tmp" and a NUL gives 4 bytes, and a buffer with no NUL is taken whole.
    std::string bytes(path, strnlen(path, size_t(bufLen)));
    if (bytes.empty()) return nullptr;
    return handOut(Url::create(Url::fileUrlText(std::move(bytes), isDirectory != 0), nullptr));
  });
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) {
  return xqv::guarded<CFURLRef>(nullptr, [&]() -> CFURLRef {
    Url *source = Registry::instance().find<Url>(url);
    String *component = Registry::instance().find<String>(pathComponent);
    if (!source || !component || component->units().empty()) return nullptr;
    // Fails for a component that holds a lone surrogate, which has no UTF-8 form.
    std::optional<std::string> utf8 = unicode::utf16ToUtf8(component->units());
    if (!utf8) return nullptr;
    // The path ends where a query or a fragment begins; they stay behind it.
    const std::string &text = source->text();
    size_t pathEnd = text.find_first_of("?#");
    std::string head = text.substr(0, pathEnd);
    // substr throws when it starts at npos, so a URL with neither mark needs the empty tail
    // spelled out.
    std::string tail = pathEnd == std::string::npos ? std::string() : text.substr(pathEnd);
    if (head.empty() || head.back() != '/') head.push_back('/');
    // With keepSlash false a '/' in the component becomes %2F, so the component stays one path
    // segment.
    head += cf::percentEncodePath(*utf8, false);
    if (isDirectory) head.push_back('/');
    return handOut(Url::create(head + tail, source->base()));
  });
}

// Does not go through handOut: under the Core Foundation Get rule the caller does not release the
// string.
CFStringRef CFURLGetString(CFURLRef anURL) {
  return xqv::guarded<CFStringRef>(nullptr, [&]() -> CFStringRef {
    Url *url = Registry::instance().find<Url>(anURL);
    return url ? cf::handleOf<CFStringRef>(url->string()) : nullptr;
  });
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t *buffer,
                                         CFIndex maxBufLen) {
  return xqv::guarded<Boolean>(false, [&]() -> Boolean {
    Url *source = Registry::instance().find<Url>(url);
    if (!source || !buffer || maxBufLen <= 0) return false;
    std::optional<std::string> path = source->fileSystemPath(resolveAgainstBase != 0);
    // The terminating NUL must fit as well, so a path of 4 bytes needs maxBufLen of at least 5.
    // Nothing is written to the buffer on failure.
    if (!path || path->size() >= size_t(maxBufLen)) return false;
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    return true;
  });
}
