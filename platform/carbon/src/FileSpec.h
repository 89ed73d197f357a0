// FSSpecs: an object named by volume, parent directory id and Mac Roman name.
// The parent must exist; the object itself need not (yet).
#ifndef XQV_CARBON_FILE_SPEC_H
#define XQV_CARBON_FILE_SPEC_H

#include <string>

#include "Carbon.h"

namespace carbon {

// noErr and a filled FSSpec; dirNFErr when the parent directory does not exist,
// bdNamErr when the name cannot be a Str63 (or the path names the root).
OSErr specFromPath(const std::string &path, FSSpec &fileSpec);

// noErr and a filled ref when the named object exists, fnfErr when it does not,
// paramErr for another volume or an unknown directory id, bdNamErr for a name
// that cannot name an object inside the directory.
OSErr refFromSpec(const FSSpec &fileSpec, FSRef &ref);

}  // namespace carbon

#endif
