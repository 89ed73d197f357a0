// Core Foundation URLs, kept as their text, and the test's reading of them.
#include <cstring>
#include <stdexcept>

#include "Boundary.h"
#include "CFObjects.h"
#include "TextCodec.h"
#include "UrlText.h"

using namespace fake;

namespace fake {

// Answers the text exactly as stored, without turning it into a path, and throws on a reference
// that is not a live URL. It bypasses boundary, so it adds no call to the log.
std::string urlText(CFURLRef url) {
  const Handle* handle = model().registry.handle(url);
  if (!handle || handle->kind != Kind::Url || !handle->entity->alive)
    throw std::invalid_argument("fake::urlText: " + label(url) + " is no live URL");
  return static_cast<CFUrlObject*>(handle->entity)->text;
}

}  // namespace fake

// New: the caller releases it.
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef urlString, CFURLRef baseURL) {
  return boundary("CFURLCreateWithString", CFURLRef{}, {ref(alloc), ref(urlString), ref(baseURL)},
                  [&](Model& m) -> CFURLRef {
                    auto* s = m.registry.find<CFStringObject>(urlString, Kind::CFString);
                    // An unresolved string reference and a text that toUtf8 cannot convert both
                    // end as nullopt, so the one test below refuses both.
                    auto text = s ? codec::toUtf8(s->text) : std::nullopt;
                    if (!text) return nullptr;
                    // The base is looked up only for a text without a scheme. A text with one
                    // ignores baseURL, and a text without one is refused when there is no base.
                    if (!url::hasScheme(*text)) {
                      auto* base = m.registry.find<CFUrlObject>(baseURL, Kind::Url);
                      if (!base) return nullptr;
                      // The resolved text replaces the relative one, so the new URL keeps no link
                      // to its base, which may be released afterwards.
                      text = url::resolved(base->text, *text);
                    }
                    // Validity is judged on the final text, after any resolving.
                    return url::isValid(*text) ? newUrl(m.registry, *text).ref() : nullptr;
                  });
}

// New: the caller releases it. A folder's URL ends in '/'.
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const FSRef* fsRef) {
  return boundary("CFURLCreateFromFSRef", CFURLRef{}, {ref(alloc), address(fsRef)}, [&](Model& m) -> CFURLRef {
    auto path = fsRef ? m.files.pathOf(*fsRef) : std::nullopt;
    bool isDirectory = false;
    // The item has to exist, because exists also fills isDirectory, which the next line passes on
    // to fileURL.
    if (!path || !m.files.exists(*path, &isDirectory)) return nullptr;
    return newUrl(m.registry, url::fileURL(*path, isDirectory)).ref();
  });
}

// New: the caller releases it.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const uint8_t* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) {
  // Unlike CFURLCreateFromFSRef, this does not consult the model's files: the path need not exist,
  // and the caller's isDirectory is taken at its word.
  return boundary("CFURLCreateFromFileSystemRepresentation", CFURLRef{},
                  {ref(alloc), cText(buffer, bufLen), num(bufLen), flag(isDirectory)}, [&](Model& m) -> CFURLRef {
                    if (!buffer || bufLen <= 0) return nullptr;
                    auto chars = reinterpret_cast<const char*>(buffer);
                    // The path ends at the first zero byte or after bufLen bytes, whichever comes
                    // first. A 1024-byte buffer that starts with "/tmp" and a zero gives 4
                    // characters, and a buffer with no zero is not read past its end.
                    std::string path(chars, strnlen(chars, static_cast<size_t>(bufLen)));
                    // Only absolute paths are accepted, as there is no working folder here to
                    // resolve a relative one against.
                    if (path.empty() || path[0] != '/') return nullptr;
                    return newUrl(m.registry, url::fileURL(path, isDirectory)).ref();
                  });
}

// New: the caller releases it.
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) {
  return boundary("CFURLCreateCopyAppendingPathComponent", CFURLRef{},
                  {ref(alloc), ref(url), ref(pathComponent), flag(isDirectory)}, [&](Model& m) -> CFURLRef {
                    auto* base = m.registry.find<CFUrlObject>(url, Kind::Url);
                    auto* component = m.registry.find<CFStringObject>(pathComponent, Kind::CFString);
                    auto name = component ? codec::toUtf8(component->text) : std::nullopt;
                    if (!base || !name) return nullptr;
                    std::string text = base->text;
                    // Bases ending in "/a" and in "/a/" both give "/a/" here, so the component
                    // follows a slash instead of running into the last name.
                    if (text.empty() || text.back() != '/') text += '/';
                    text += url::percentEncoded(*name, false);
                    // A text that already ends in a slash gets no second one.
                    if (isDirectory && text.back() != '/') text += '/';
                    return newUrl(m.registry, std::move(text)).ref();
                  });
}

// Borrowed from the URL: valid while it lives.
CFStringRef CFURLGetString(CFURLRef anURL) {
  return boundary("CFURLGetString", CFStringRef{}, {ref(anURL)}, [&](Model& m) -> CFStringRef {
    auto* u = m.registry.find<CFUrlObject>(anURL, Kind::Url);
    if (!u) return nullptr;
    // The string is made once and kept, so later calls answer the same reference. If the
    // conversion fails, nothing is kept and the next call tries again.
    if (!u->string) {
      auto text = codec::fromUtf8(u->text);
      if (!text) return nullptr;
      u->string = &newString(m.registry, std::move(*text));
      // Marks the reference that newString created as the URL's own, not the caller's;
      // CFUrlObject::onFree gives it up again.
      u->string->ownerShare = 1;
    }
    return u->string->ref();
  });
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer,
                                         CFIndex maxBufLen) {
  // resolveAgainstBase is logged but has no effect, because a relative text was already resolved
  // when the URL was created.
  return boundary("CFURLGetFileSystemRepresentation", Boolean{false},
                  {ref(url), flag(resolveAgainstBase), address(buffer), num(maxBufLen)}, [&](Model& m) -> Boolean {
                    auto* u = m.registry.find<CFUrlObject>(url, Kind::Url);
                    auto path = u ? url::filePath(u->text) : std::nullopt;
                    if (!path || !buffer || maxBufLen <= 0) return false;
                    while (path->size() > 1 && path->back() == '/') path->pop_back();
                    // The trailing slashes are gone by now, except for the root's single one, and
                    // the terminator needs a byte of its own: "/tmp/" has become "/tmp" and needs
                    // a maxBufLen of at least 5. A path that does not fit leaves the buffer
                    // untouched.
                    if (path->size() + 1 > static_cast<size_t>(maxBufLen)) return false;
                    std::memcpy(buffer, path->c_str(), path->size() + 1);
                    return true;
                  });
}
