// Where a document's nodes live: blocks of nodes, each block aligned to its
// own size, filled in order and freed all at once when the document closes.
//
// A block, not a node, is what the registry holds: the block of an address
// is the address with its low bits cleared, so telling whether a value is a
// live node's handle takes one registry lookup of its block and a little
// arithmetic inside it. The registry holds one entry per few hundred nodes,
// small enough to stay in the cache while a walk reads a million objects,
// and a node is made without touching it.
#ifndef XQV_QUARTZ_NODE_STORE_H
#define XQV_QUARTZ_NODE_STORE_H

#include <atomic>
#include <cstddef>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace quartz {

class Document;
class Node;

class NodeStore {
 public:
  NodeStore() = default;
  // Frees every node: their handles die with them.
  ~NodeStore() { clear(); }
  NodeStore(const NodeStore &) = delete;
  NodeStore &operator=(const NodeStore &) = delete;

  // A new node, at an address that stays put until clear(). Throws what
  // making the node or a new block throws, with the store as it was.
  Node *make(Document &document, QPDFObjectHandle object);
  // Every node leaves the registry with its block, then is destroyed.
  void clear() noexcept;
  std::size_t size() const { return size_; }

  // The live node whose object handle is handle, of any document; null for
  // any other value.
  static Node *nodeWithObjectHandle(const void *handle);
  // The document a node was made for.
  static Document &documentOf(const Node *node);

 private:
  struct Block;

  // The block a lookup found last, of any document: a caller asks about the
  // same block many times over, and asks the registry once. A block leaves
  // it before it is freed. (A handle used on one thread while another closes
  // its document is used after its close, with or without it.)
  static std::atomic<Block *> recent_;

  std::vector<Block *> blocks_;
  std::size_t size_ = 0;
};

}  // namespace quartz

#endif
