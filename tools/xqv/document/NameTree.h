// A name tree (the catalog's /Names /Dests, /Names /EmbeddedFiles, ...): the
// pairs of every node's /Names array, the nodes reached through /Kids.
#pragma once

#include <string>
#include <vector>

#include "Document.h"

namespace xqv_tool {

struct NameTreeEntry {
  std::string key;    // the string's bytes
  host::Value value;  // its CGPDFObjectXQV
};

// Levels of /Kids a name tree is followed through.
constexpr int kDeepestNameTree = 64;

// Every entry of the tree at `root` (a CGPDFDictionaryXQV; nil gives none),
// in the order of their keys' bytes, as a reader looks names up (equal keys
// in the order met). Each node is read once, however often /Kids lists it,
// and only down to kDeepestNameTree levels; a pair whose key is no string
// is passed over.
std::vector<NameTreeEntry> nameTreeEntries(const Document &document, const host::Value &root);

}  // namespace xqv_tool
