// One PDF object as the object tree hands it out: an indirect object, or a
// direct object at one position inside another. A node is made the first
// time its object is reached and lives as long as its document, so the same
// object always answers with the same references. Children are made lazily.
//
// A node has two handles: its object reference (CGPDFObjectRef) and, for a
// dictionary, array, stream or string, the reference of that type. Both are
// addresses inside the node, the typed one the byte right after the object
// one. The node's block in its document's store is what the registry holds
// (see NodeStore.h); a typed reference is found as the byte after a live
// object reference whose node has that type.
//
// A document holds well over a million nodes when a caller walks all of a
// large file, so a node keeps only what its type needs, in place: the text
// of a string or name, or the children of a container.
#ifndef XQV_QUARTZ_NODE_H
#define XQV_QUARTZ_NODE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <qpdf/QPDFObjectHandle.hh>

#include "CoreGraphics.h"
#include "NodeStore.h"

namespace quartz {

class Document;

class Node {
 public:
  // Made by the document's store, which owns the node.
  Node(Document &document, QPDFObjectHandle object);
  Node(const Node &) = delete;
  Node &operator=(const Node &) = delete;

  Document &document() const { return NodeStore::documentOf(this); }
  CGPDFObjectType type() const { return static_cast<CGPDFObjectType>(type_); }

  // Handles, borrowed from the document. The typed ones are null unless the
  // node is of that type.
  CGPDFObjectRef objectHandle() { return reinterpret_cast<CGPDFObjectRef>(&facets_.object); }
  CGPDFDictionaryRef dictionaryHandle() { return typedHandle<CGPDFDictionaryRef>(kCGPDFObjectTypeDictionary); }
  CGPDFArrayRef arrayHandle() { return typedHandle<CGPDFArrayRef>(kCGPDFObjectTypeArray); }
  CGPDFStreamRef streamHandle() { return typedHandle<CGPDFStreamRef>(kCGPDFObjectTypeStream); }
  CGPDFStringRef stringHandle() { return typedHandle<CGPDFStringRef>(kCGPDFObjectTypeString); }

  // The value as type asks for it, written to value (the layouts of
  // CGPDFObjectGetValue); false, with value untouched, when the node is not
  // of that type or an integer does not fit 32 bits.
  bool value(CGPDFObjectType type, void *value);

  // Dictionary: the keys whose values are not null, sorted by their bytes.
  // Keys holding a NUL byte, which C text cannot name, are neither counted,
  // listed nor found. keyCount() is 0 for a node that is no dictionary.
  std::size_t keyCount();
  // index < keyCount(). The key without its slash, owned by the document,
  // with a stable address; and its value's node, borrowed from the
  // document. Listing the keys makes every value's node.
  const char *keyAt(std::size_t index);
  Node *entryAt(std::size_t index);
  // Null for a key that is absent or has a null value. Asks qpdf about this
  // key alone until the keys are listed.
  Node *entry(const std::string &key);

  // Array.
  std::size_t count();
  Node *item(std::size_t index);
  // item(index)->value(type, value), without making the item's node for a
  // boolean, number or name.
  bool itemValue(std::size_t index, CGPDFObjectType type, void *value);

  // Stream: its dictionary, a node of its own.
  Node *streamDictionary();
  QPDFObjectHandle object() const { return object_; }

  // String: the bytes, after decryption. Name: the decoded name without its
  // slash. Both owned by the node, with a stable address; empty for others.
  const std::string &text() const;

 private:
  // A key as qpdf spells it, with the slash: the slash's absence is the key
  // handed out, and qpdf is asked without copying.
  // The key's text is the document's one copy of it (Document::key).
  struct Entry {
    const std::string *pdfKey = nullptr;
    Node *node = nullptr;
    // The key as callers name it.
    std::string_view key() const { return std::string_view(*pdfKey).substr(1); }
  };
  // Counts of kUnread: not read from the object yet.
  static constexpr std::size_t kUnread = static_cast<std::size_t>(-1);
  struct Dictionary {
    // Every listable key in byte order, once listed; never changed after,
    // so the key text stays put.
    std::unique_ptr<Entry[]> entries;
    std::size_t count = kUnread;
    // Entries found one by one before the keys were listed; moved into
    // entries by the listing.
    std::unique_ptr<std::map<std::string, Node *>> early;
    bool listed() const { return count != kUnread; }
    Entry &at(std::size_t index);
  };
  struct Array {
    // Each item's node once made. Sized by the array's count, read once:
    // what a file holds does not change.
    std::unique_ptr<Node *[]> items;
    std::size_t count = kUnread;
  };
  struct Stream {
    Node *dictionary = nullptr;
  };

  template <class Ref>
  Ref typedHandle(CGPDFObjectType wanted) {
    return type() == wanted ? reinterpret_cast<Ref>(&facets_.value) : nullptr;
  }
  // Null for a node that is no dictionary.
  Dictionary *listedDictionary();
  // Null for a node that is no array.
  Array *countedArray();
  Node *child(const QPDFObjectHandle &value);
  static bool plainValue(Document &document, QPDFObjectHandle &object, CGPDFObjectType own, CGPDFObjectType type,
                         void *value);

  // A document holds a node for every value it has handed out, scalars
  // included: a node takes 28 bytes on a 32-bit platform. Its document is
  // its block's (see NodeStore.h), and a container's children are counted
  // arrays rather than vectors.
  QPDFObjectHandle object_;
  // A name's text (the document's one copy of it, Document::name), a
  // string's bytes, or the children of a container.
  std::variant<std::monostate, const std::string *, std::unique_ptr<std::string>, Dictionary, Array, Stream> content_;
  std::uint8_t type_;  // a CGPDFObjectType
  // Only their addresses matter: they are the handles.
  struct Facets {
    unsigned char object = 0;
    unsigned char value = 0;
  };
  static_assert(offsetof(Facets, value) == offsetof(Facets, object) + 1,
                "a typed handle is found as the byte after its object handle");
  Facets facets_;
};

namespace node_detail {

// The node whose typed handle is handle, when that node is of type. handle
// less one is looked up as an object handle: only the byte right after a
// live node's object handle gets that far, and it answers only for the
// node's own type. Null, whose byte before would wrap to the top of memory,
// answers null at once.
inline Node *typedNodeBehind(const void *handle, CGPDFObjectType type) {
  const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(handle);
  if (word == 0) return nullptr;
  Node *node = NodeStore::nodeWithObjectHandle(reinterpret_cast<const void *>(word - 1));
  return node && node->type() == type ? node : nullptr;
}

}  // namespace node_detail

// The live node behind a handle of each kind, or null. Borrowed from its document.
inline Node *nodeBehind(CGPDFObjectRef handle) { return NodeStore::nodeWithObjectHandle(handle); }
inline Node *nodeBehind(CGPDFDictionaryRef handle) {
  return node_detail::typedNodeBehind(handle, kCGPDFObjectTypeDictionary);
}
inline Node *nodeBehind(CGPDFArrayRef handle) { return node_detail::typedNodeBehind(handle, kCGPDFObjectTypeArray); }
inline Node *nodeBehind(CGPDFStreamRef handle) { return node_detail::typedNodeBehind(handle, kCGPDFObjectTypeStream); }
inline Node *nodeBehind(CGPDFStringRef handle) { return node_detail::typedNodeBehind(handle, kCGPDFObjectTypeString); }

}  // namespace quartz

#endif
