// The C interface of the File Manager, and the Core Foundation URL of an FSRef.
#include <cstring>
#include <string>

#include "Carbon.h"
#include "ExportGuard.h"
#include "FileRef.h"
#include "FileSpec.h"

OSErr FSpMakeFSRef(const FSSpec *source, FSRef *newRef) {
  // The lambda names its return type because paramErr is an enumerator and refFromSpec returns
  // OSErr; deduction would find two types and fail.
  return xqv::guarded<OSErr>(paramErr, [&]() -> OSErr {
    if (!source || !newRef) return paramErr;
    return carbon::refFromSpec(*source, *newRef);
  });
}

OSStatus FSPathMakeRef(const uint8_t *path, FSRef *ref, Boolean *isDirectory) {
  return xqv::guarded<OSStatus>(paramErr, [&]() -> OSStatus {
    if (!path || !ref) return paramErr;
    // isDirectory may be null; makeRef then skips it.
    return carbon::makeRef(reinterpret_cast<const char *>(path), *ref, isDirectory);
  });
}

OSStatus FSRefMakePath(const FSRef *ref, uint8_t *path, uint32_t maxPathSize) {
  return xqv::guarded<OSStatus>(paramErr, [&]() -> OSStatus {
    if (!ref || !path) return paramErr;
    std::optional<carbon::IdTable::Entry> entry = carbon::refEntry(*ref);
    // The path needs room for its NUL: 10 bytes fit in 11, but with maxPathSize 10 the answer is
    // paramErr and the buffer stays untouched.
    if (!entry || entry->path.size() >= maxPathSize) return paramErr;
    std::memcpy(path, entry->path.c_str(), entry->path.size() + 1);
    return noErr;
  });
}

OSErr XQVFSpecFromPath(const char *path, FSSpec *fileSpec) {
  return xqv::guarded<OSErr>(paramErr, [&]() -> OSErr {
    if (!path || !fileSpec) return paramErr;
    return carbon::specFromPath(path, *fileSpec);
  });
}

// New: the caller releases it.
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const struct FSRef *fsRef) {
  return xqv::guarded<CFURLRef>(nullptr, [&]() -> CFURLRef {
    if (!fsRef) return nullptr;
    // An FSRef that makeRef did not fill gives no entry, and so a null URL.
    std::optional<carbon::IdTable::Entry> entry = carbon::refEntry(*fsRef);
    if (!entry) return nullptr;
    // The length is passed, so no NUL is needed; the directory flag comes from the table entry,
    // not from a new look at the disk.
    return CFURLCreateFromFileSystemRepresentation(alloc, reinterpret_cast<const uint8_t *>(entry->path.data()),
                                                   CFIndex(entry->path.size()), entry->isDirectory);
  });
}
