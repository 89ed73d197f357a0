// FSSpecs: an object named by volume, parent directory id and Mac Roman name.
// The parent must exist; the object itself need not (yet), unless its name is
// no Str63 (not Mac Roman, or over 63 bytes): then the spec holds the
// object's shortened name (ShortName.h), which leads back to it.
#ifndef XQV_CARBON_FILE_SPEC_H
#define XQV_CARBON_FILE_SPEC_H

#include <string>

#include "Carbon.h"

namespace carbon {

// noErr and a filled FSSpec; dirNFErr when the parent directory does not exist,
// bdNamErr when the path names the root, or an object that does not exist by
// a name that cannot be a Str63.
OSErr specFromPath(const std::string &path, FSSpec &fileSpec);

// noErr and a filled ref when the named object exists (by its own name or its
// shortened one), fnfErr when it does not,
// paramErr for another volume or an unknown directory id, bdNamErr for a name
// that cannot name an object inside the directory.
OSErr refFromSpec(const FSSpec &fileSpec, FSRef &ref);

}  // namespace carbon

#endif
