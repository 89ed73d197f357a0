// The shortened name an FSSpec holds for an object whose own name cannot be
// a Str63: the name's Mac Roman characters, cut so that '#', the object's
// file number in hexadecimal and the extension fit in 31 bytes ("Zofia
// Łukáš.pdf", whose Ł and š Mac Roman lacks, is "Zofia uká#2F4A1.pdf"). The
// number tells the object apart from every other in its directory, so the
// name leads back to it.
#ifndef XQV_CARBON_SHORT_NAME_H
#define XQV_CARBON_SHORT_NAME_H

#include <cstdint>
#include <optional>
#include <string>

#include "MacRomanName.h"

namespace carbon {

// The object's own name when it can be a Str63, else its shortened name;
// nullopt when it needs shortening and does not exist (it has no number).
std::optional<Str63> specName(const std::string &directory, const std::string &name);

// The name of the entry of directory whose shortened name is `name`, or
// nullopt when there is none (no entry's name needs shortening to it).
std::optional<std::string> entryWithShortName(const std::string &directory, const Str63 &name);

}  // namespace carbon

#endif
