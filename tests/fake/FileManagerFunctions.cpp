// The Carbon File Manager over the test's paths.
#include <cstring>
#include <string_view>

#include "Boundary.h"
#include "Normalization.h"
#include "TextCodec.h"

using namespace fake;

namespace {

// The root is already a slash, so "/" and "a" join to "/a" and not "//a"; "/a" and "b" join to
// "/a/b".
std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
  return boundary("FSpMakeFSRef", OSErr{fnfErr}, {address(source), address(newRef)}, [&](Model& m) -> OSErr {
    // There is a single volume, so a spec with another vRefNum is refused before its parID is
    // looked up.
    if (!source || !newRef || source->vRefNum != FileSystem::kVolume) return paramErr;
    auto folder = m.files.folderPath(source->parID);
    if (!folder) return dirNFErr;
    // The name is a Pascal string: byte 0 holds the length, the text starts at byte 1 and no
    // terminator is relied on. The field has room for 63 bytes of text.
    size_t length = source->name[0];
    if (length == 0 || length > 63) return bdNamErr;
    std::string_view macRoman(reinterpret_cast<const char*>(source->name + 1), length);
    auto text = codec::decode(macRoman, kCFStringEncodingMacRoman);
    auto name = text ? codec::toUtf8(*text) : std::nullopt;
    if (!name) return bdNamErr;
    std::string path = joined(*folder, *name);
    // An FSSpec may name a file that is not there, but an FSRef may not, so the leaf has to exist
    // here.
    if (!m.files.exists(path, nullptr)) return fnfErr;
    m.files.fill(*newRef, path);
    return noErr;
  });
}

OSStatus FSPathMakeRef(const uint8_t* path, FSRef* ref, Boolean* isDirectory) {
  return boundary("FSPathMakeRef", OSStatus{fnfErr}, {cText(path), address(ref), address(isDirectory)},
                  [&](Model& m) -> OSStatus {
                    if (!path || !ref) return paramErr;
                    std::string text(reinterpret_cast<const char*>(path));
                    bool directory = false;
                    if (!m.files.exists(text, &directory)) return fnfErr;
                    m.files.fill(*ref, text);
                    if (isDirectory) *isDirectory = directory;
                    return noErr;
                  });
}

OSStatus FSRefMakePath(const FSRef* ref, uint8_t* path, uint32_t maxPathSize) {
  return boundary("FSRefMakePath", OSStatus{paramErr}, {address(ref), address(path), num(maxPathSize)},
                  [&](Model& m) -> OSStatus {
                    auto known = ref ? m.files.pathOf(*ref) : std::nullopt;
                    // The size includes the terminating null: "/a/b" needs 5 bytes, so a
                    // maxPathSize of 4 is refused and the buffer stays untouched.
                    if (!known || !path || known->size() + 1 > maxPathSize) return paramErr;
                    std::memcpy(path, known->c_str(), known->size() + 1);
                    return noErr;
                  });
}

// Only the parent folder has to exist. A missing leaf still gives noErr, and FSpMakeFSRef then
// answers fnfErr for that spec.
OSErr XQVFSpecFromPath(const char* path, FSSpec* fsSpec) {
  return boundary("XQVFSpecFromPath", OSErr{dirNFErr}, {cText(path), address(fsSpec)}, [&](Model& m) -> OSErr {
    if (!path || !fsSpec) return paramErr;
    std::string full = FileSystem::trimmed(path);
    if (full.empty() || full[0] != '/') return dirNFErr;
    std::string parent = FileSystem::parentOf(full), name = FileSystem::nameOf(full);
    if (full == "/") return bdNamErr;  // the root is in no folder, so it has no name there
    bool parentIsFolder = false;
    if (!m.files.exists(parent, &parentIsFolder) || !parentIsFolder) return dirNFErr;
    // Carbon names are composed Mac Roman: a decomposed accent must fold into its letter first.
    auto text = codec::fromUtf8(name);
    auto macRoman = text ? codec::encode(composed(*text), kCFStringEncodingMacRoman) : std::nullopt;
    // The limit counts Mac Roman bytes, not UTF-8 ones: an e with an acute accent uses one of the
    // 63, though it takes two in the path.
    if (!macRoman || macRoman->empty() || macRoman->size() > 63) return bdNamErr;
    std::memset(fsSpec, 0, sizeof *fsSpec);
    fsSpec->vRefNum = FileSystem::kVolume;
    // folderId needs an existing folder, which the check above has established. FSpMakeFSRef turns
    // the id back into the path through folderPath.
    fsSpec->parID = m.files.folderId(parent);
    fsSpec->name[0] = static_cast<unsigned char>(macRoman->size());
    std::memcpy(fsSpec->name + 1, macRoman->data(), macRoman->size());
    return noErr;
  });
}
