/*
 * Converts paths to FSSpecs and FSSpecs to FSRefs. specFromPath splits off the last name and turns
 * the parent into a directory id; refFromSpec looks that id up, joins the name on and hands the
 * path to makeRef. The id must therefore be the root's or have come from directoryId in this
 * process.
 */
#include "FileSpec.h"

#include <cstring>

#include "DirectoryIds.h"
#include "FileRef.h"
#include "MacRomanName.h"
#include "Paths.h"
#include "ShortName.h"

namespace carbon {

OSErr specFromPath(const std::string &path, FSSpec &fileSpec) {
  if (path.empty()) return paramErr;
  std::optional<ParentAndName> parts = splitLast(absolutePath(path));
  if (!parts) return bdNamErr;
  if (parts->name == "." || parts->name == "..") {
    // Such a name stands for a directory with a name of its own: use that.
    std::optional<std::string> canonical = canonicalPath(join(parts->parent, parts->name));
    if (!canonical) return dirNFErr;
    // Without symbolic links, /a/b/.. becomes /a, which splits into parent / and name a.
    parts = splitLast(*canonical);
    if (!parts) return bdNamErr;
  }
  std::optional<std::string> parent = canonicalPath(parts->parent);
  // Comparing the optional with true rejects both a non-directory and a check that gave no answer.
  if (!parent || isDirectory(*parent) != true) return dirNFErr;
  std::optional<Str63> name = specName(*parent, parts->name);
  if (!name) return bdNamErr;
  fileSpec.vRefNum = kVolumeRefNum;
  fileSpec.parID = directoryId(*parent);
  std::memcpy(fileSpec.name, name->data(), sizeof fileSpec.name);
  return noErr;
}

OSErr refFromSpec(const FSSpec &fileSpec, FSRef &ref) {
  if (fileSpec.vRefNum != kVolumeRefNum) return paramErr;
  std::optional<std::string> directory = directoryPath(fileSpec.parID);
  if (!directory) return paramErr;
  std::optional<std::string> name = fromStr63(fileSpec.name);
  // A slash would let join reach below the directory the spec names.
  if (!name || name->empty() || name->find('/') != std::string::npos) return bdNamErr;
  const OSErr status = OSErr(makeRef(join(*directory, *name), ref, nullptr));
  // An object's own name wins; the short name is tried only after fnfErr.
  if (status != fnfErr) return status;
  Str63 given;
  std::memcpy(given.data(), fileSpec.name, given.size());
  if (std::optional<std::string> own = entryWithShortName(*directory, given))
    return OSErr(makeRef(join(*directory, *own), ref, nullptr));
  return status;
}

}  // namespace carbon
