// The object tree of a document as plain data: read from the plugin's wrappers
// once (every host value is given back as soon as its node is read), then
// written as text or JSON.
//
// Shared objects: a dictionary, array or stream whose Handle was already shown
// is not walked again but becomes a Ref node naming the path where it was
// shown; this is what ends cycles such as a page's /Parent. Paths are the root's
// name and then one component per dictionary key (as UTF-8, see displayUtf8)
// or array index: "/Catalog/Pages/Kids/0". A '~' in a key is written "~0" and
// a '/' "~1", so a path splits back into its components.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Host.h"

namespace xqv_tool {

struct TreeNode {
  enum class Type { Null, Boolean, Integer, Real, Name, String, Array, Dictionary, Stream, Ref };

  Type type = Type::Null;
  bool truncated = false;  // a container deeper than the depth limit: no content read

  bool boolean = false;
  double number = 0;  // Integer (every 32-bit value exactly; larger ones as a float) and Real

  std::string name;     // Name: its bytes, decoded, without the slash
  std::string bytes;    // String: the bytes; Stream: the data (when asked for)
  std::string text;     // String: the text in UTF-8, when hasText
  bool hasText = false;

  std::vector<std::pair<std::string, TreeNode>> entries;  // Dictionary; Stream: its dictionary
  std::vector<TreeNode> items;                            // Array

  int32_t length = 0;  // Stream: data bytes (0 also when the data cannot be decoded)
  int32_t format = 0;  // Stream: 0 raw, 1 JPEG, 2 JPEG 2000

  std::string path;     // Ref: where the object was shown
  Type refersTo = Type::Null;  // Ref: the type of that object
};

// The three roots, in this order; a root the document lacks is null.
struct DocumentTree {
  TreeNode catalog, info, id;
  bool streamData = false;  // the streams' nodes hold their data
};

struct TreeLimits {
  int depth = -1;           // levels of entries shown below the roots; -1: no limit
  bool streamData = false;  // read every stream's data bytes, not only their count
};

// Reads the tree of an open, unlocked CGPDFDocumentXQV (borrowed).
DocumentTree readDocumentTree(const host::Value &document, const TreeLimits &limits);

// Reads one CGPDFDictionaryXQV (borrowed; nil gives the null node) as a root
// of the given path.
TreeNode readDictionaryTree(const host::Value &dictionary, const std::string &path, const TreeLimits &limits);

const char *typeName(TreeNode::Type type);  // "dictionary", "ref", ...
std::string pathComponent(const std::string &key);  // '~' as "~0", '/' as "~1"

}  // namespace xqv_tool
