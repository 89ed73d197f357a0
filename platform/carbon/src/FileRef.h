// What an FSRef holds here: a magic word and the id of an existing object's
// canonical path, the rest zero. Anything else is no FSRef of ours.
#ifndef XQV_CARBON_FILE_REF_H
#define XQV_CARBON_FILE_REF_H

#include <optional>
#include <string>

#include "Carbon.h"
#include "IdTable.h"

namespace carbon {

// noErr and a filled ref (and isDirectory, when given) for an existing object;
// fnfErr, and ref untouched, otherwise.
OSStatus makeRef(const std::string &path, FSRef &ref, Boolean *isDirectory);

// The object a ref names; nullopt for a ref this process did not fill.
std::optional<IdTable::Entry> refEntry(const FSRef &ref);

}  // namespace carbon

#endif
