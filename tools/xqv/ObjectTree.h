// The object tree of a document, walked for writing as it goes.
//
// Two passes, neither recursive and neither holding the tree. The placement
// pass goes breadth first from the roots (in their order; entries in the
// dictionary list's order) and gives every dictionary, array and stream one
// place: its shortest path. The writing pass then walks in document order and
// hands each node to a TreeSink; a container is written in full only at its
// place, and everywhere else as a Ref naming that path, which is also what
// ends cycles such as a page's /Parent. A container is known by its type and
// its stable Handle.
//
// Paths are the root's path and then one component per dictionary key (as
// UTF-8, see displayUtf8) or array index: "/Catalog/Pages/Kids/0". A '~' in a
// key is written "~0" and a '/' "~1", so a path splits back into its
// components. A stream's dictionary entries continue the stream's path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Host.h"

namespace xqv_tool {

enum class NodeType { Null, Boolean, Integer, Real, Name, String, Array, Dictionary, Stream, Ref };

inline bool isContainer(NodeType type) {
  return type == NodeType::Array || type == NodeType::Dictionary || type == NodeType::Stream;
}

// Where a node sits: a root, a dictionary's key, or an array's index.
struct NodeLabel {
  enum class Kind { Root, Key, Index };
  Kind kind = Kind::Root;
  std::string text;  // Root: its name ("Catalog", or the path it was selected by); Key: the key's bytes
  int32_t index = 0;
};

// How a stream's data is given: every filter decoded, or the JPEG or JPEG 2000
// file a last DCT or JPX filter leaves.
enum class StreamFormat { Raw, Jpeg, Jpeg2000 };

struct NodeValue {
  NodeType type = NodeType::Null;
  bool truncated = false;  // a container below the depth limit: nothing of it read

  bool boolean = false;
  double number = 0;   // Integer and Real
  bool exact = true;   // Integer: false when wider than 32 bits (then single precision)

  std::string name;    // Name: its bytes, decoded, without the slash
  std::string bytes;   // String: its bytes; Stream: its data, with --data only
  std::string text;    // String: the text in UTF-8, when hasText
  bool hasText = false;

  int32_t count = 0;     // Dictionary, Stream: entries; Array: items
  StreamFormat format = StreamFormat::Raw;  // Stream
  bool hasData = false;  // Stream: bytes holds the data (length 0 also when it cannot be decoded)

  std::string path;            // Ref: where the object is shown
  NodeType refersTo = NodeType::Null;  // Ref: that object's type
};

// Receives the nodes in document order. A container shown in full (neither
// truncated nor a Ref) is followed by its entries at level + 1 and then by
// close() with the same value.
class TreeSink {
 public:
  virtual ~TreeSink() = default;
  virtual void node(const NodeLabel &label, const NodeValue &value, int level) = 0;
  virtual void close(const NodeValue &container, int level) = 0;
};

// One root of a walk. For a container, `container` is its CGPDFDictionaryXQV,
// CGPDFArrayXQV or CGPDFStreamXQV and value.type says which; any other value
// (a scalar, or null) is written as it is.
struct TreeRoot {
  std::string name;  // the label written
  std::string path;  // the path of the root itself: "/Catalog"
  NodeValue value;
  host::Value container;
};

struct TreeLimits {
  int depth = -1;           // levels of entries shown below the roots; -1: no limit
  bool streamData = false;  // decode every stream's data; without it, the format comes from /Filter
};

// Places, then walks and writes, the trees of the roots. With `placedFrom`
// (the document's roots), every container has its place in the whole
// document: each root is written in full, and below it whatever is placed
// elsewhere is a Ref to its place there. `calls`: the document's.
struct PdfCalls;
void walkTree(const PdfCalls &calls, const std::vector<TreeRoot> &roots, const TreeLimits &limits, TreeSink &sink,
              const std::vector<TreeRoot> *placedFrom = nullptr);

// What a CGPDFObjectXQV (borrowed; nil gives null) is: a scalar's value, or a
// container's type and its wrapper (new, in `container`).
NodeValue readObject(const PdfCalls &calls, const host::Value &object, host::Value &container);

const char *typeName(NodeType type);  // "dictionary", "ref", ...
std::string withArticle(NodeType type);  // "a dictionary", "an integer"
std::string pathComponent(const std::string &key);  // '~' as "~0", '/' as "~1"

}  // namespace xqv_tool
