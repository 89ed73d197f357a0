// The CMaps and CID-to-Unicode tables Debian ships (poppler-data, under
// /usr/share/poppler): a predefined CMap by name (90ms-RKSJ-H, UniGB-UCS2-H,
// ...) and each CID's character in the Adobe character collections. Where
// poppler-data is not installed there are none.
#pragma once

#include <string>
#include <vector>

namespace xqv_tool {

// The text of the predefined CMap `name`, "" when none is installed (or the
// name could not be a CMap's: a path of its own, a dot first).
std::string predefinedCMap(const std::string &name);

// Whether the CMap `name` of the collection "Adobe-Japan1" and the like is
// installed (a plain name, as predefinedCMap looks up).
bool predefinedCMapInstalled(const std::string &collection, const std::string &name);

// Each CID's character in the collection "Adobe-Japan1" and the like (0: none);
// empty when it is not installed. Read once a process.
const std::vector<char32_t> &collectionUnicode(const std::string &collection);

}  // namespace xqv_tool
