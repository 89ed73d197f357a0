// The two written forms of a document's object tree.
#pragma once

#include <ostream>

#include "ObjectTree.h"

namespace xqv_tool {

// One line a node, indented two spaces a level: "key: type value".
void writeTreeText(std::ostream &out, const DocumentTree &tree);

// One JSON document; its schema is described in TreeJson.cpp.
void writeTreeJson(std::ostream &out, const DocumentTree &tree);

const char *formatName(int32_t format);  // "raw", "jpeg", "jpeg2000"

}  // namespace xqv_tool
