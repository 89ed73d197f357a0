/*
 * Turns host file objects and host strings into Core Foundation URLs and strings. A file object is
 * tried three ways in turn: by its own FSRef, by its folder's FSRef with the name appended, and by
 * its FSSpec. URL text first becomes a CFString, which is released once the URL is made.
 */
#include "convert/Location.h"

#include <cstring>

#include "convert/Text.h"

namespace xqv {
namespace {

// The item's own FSRef: only an object that exists has one.
CFURLRef urlOfItem(REALobject item, FSRef &ref) {
  if (!rb::FSRefFromFolderItem(item, &ref, nullptr)) return nullptr;
  return CFURLCreateFromFSRef(nullptr, &ref);
}

// The folder that holds the item, and the item's name appended in form D.
// Answers through `done` whether the append was reached: from then on its
// result stands, null included.
CFURLRef urlOfFolderAndName(REALobject item, FSRef &ref, HFSUniStr255 &name, bool &done) {
  done = false;
  if (!rb::FSRefFromFolderItem(item, &ref, &name)) return nullptr;
  CFURLRef folder = CFURLCreateFromFSRef(nullptr, &ref);
  if (!folder) return nullptr;
  if (name.length == 0) {
    CFRelease(folder);
    return nullptr;
  }
  CFStringRef leaf = CFStringCreateWithCharacters(nullptr, name.unicode, name.length);
  if (!leaf) {
    CFRelease(folder);
    return nullptr;
  }
  // If the mutable copy can't be made, the name is appended as the host gave it.
  if (CFMutableStringRef decomposed = CFStringCreateMutableCopy(nullptr, 0, leaf)) {
    CFStringNormalize(decomposed, kCFStringNormalizationFormD);
    CFRelease(leaf);
    leaf = decomposed;
  }
  CFURLRef url = CFURLCreateCopyAppendingPathComponent(nullptr, folder, leaf, false);
  CFRelease(folder);
  CFRelease(leaf);
  done = true;
  return url;
}

CFURLRef urlOfSpec(REALobject item, FSRef &ref) {
  FSSpec spec;
  // FSpMakeFSRef fails for a file that doesn't exist, so this route answers only for existing
  // items.
  if (!rb::FSSpecFromFolderItem(&spec, item)) return nullptr;
  if (FSpMakeFSRef(&spec, &ref) != noErr) return nullptr;
  return CFURLCreateFromFSRef(nullptr, &ref);
}

}  // namespace

CFURLRef URLFromFolderItem(REALobject folderItem) {
  if (!folderItem) return nullptr;
  FSRef ref;
  HFSUniStr255 name;
  std::memset(&ref, 0, sizeof ref);
  std::memset(&name, 0, sizeof name);
  if (CFURLRef url = urlOfItem(folderItem, ref)) return url;
  bool appended = false;
  CFURLRef url = urlOfFolderAndName(folderItem, ref, name, appended);
  // A null URL from the append is returned as it is; the FSSpec is tried only when an earlier step
  // failed.
  if (appended) return url;
  return urlOfSpec(folderItem, ref);
}

CFStringRef CFStringFromString(REALstring str) {
  if (!str) return nullptr;
  const HostStringRecord &r = recordOf(str);
  const char *text = r.buffer + 1;
  // The length counts bytes, and UTF-16 units take two: 10 bytes make 5 units, and an odd last
  // byte is dropped.
  if (r.encoding == kEncodingUTF16)
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar *>(text), r.length / 2);
  const uint32_t encoding = r.encoding == kEncodingUnknown ? kEncodingMacRoman : r.encoding;
  // Reads up to the first zero byte and ignores the record's length, so text after an embedded
  // zero is lost.
  return CFStringCreateWithCString(nullptr, text, encoding);
}

CFURLRef URLFromString(REALstring str) {
  if (!str) return nullptr;
  CFStringRef text = CFStringFromString(str);
  if (!text) return nullptr;
  CFURLRef url = CFURLCreateWithString(nullptr, text, nullptr);
  CFRelease(text);
  return url;
}

}  // namespace xqv
