#include "ObjectTree.h"

#include <cmath>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

#include "ContainerEntries.h"
#include "PdfCalls.h"
#include "TreePlacement.h"
#include "document/StreamFilter.h"

namespace xqv_tool {

namespace {

// The plugin gives no text for an empty one, as for a string of no bytes;
// a byte order mark with nothing after it is such a string too.
bool emptyText(const std::string &bytes) {
  return bytes.empty() || bytes == "\xFE\xFF" || bytes == "\xFF\xFE" || bytes == "\xEF\xBB\xBF";
}

void readString(const PdfCalls &calls, const host::Value &string, NodeValue &node) {
  if (string.isNil()) return;
  if (calls.string.length.call(string).toInt() > 0) {
    const host::Value block = calls.string.bytes.call(string);
    if (!block.isNil()) node.bytes = host::Host::blockBytes(block);
  }
  const host::Value text = calls.string.text.call(string);
  node.hasText = !text.isNil() || emptyText(node.bytes);
  node.text = text.bytes();
}

// A container's wrapper by its typed getter; a value of the type that its
// getter does not give is shown as null.
NodeValue typed(const host::Value &object, const host::MethodRef &getter, const char *cls, NodeType type,
                host::Value &container) {
  host::Var v(cls);
  NodeValue node;
  if (!getter.call(object, {v}).toBool() || v.value().isNil()) return node;
  node.type = type;
  container = v.value();
  return node;
}

// A container's type and wrapper by the getter of its type (a type code read already).
NodeValue containerValue(const PdfCalls &calls, const host::Value &object, NodeType type, host::Value &container) {
  const PdfCalls::Object &o = calls.object;
  switch (type) {
    case NodeType::Array: return typed(object, o.arrayValue, "CGPDFArrayXQV", NodeType::Array, container);
    case NodeType::Dictionary: return typed(object, o.dictionaryValue, "CGPDFDictionaryXQV", NodeType::Dictionary, container);
    case NodeType::Stream: return typed(object, o.streamValue, "CGPDFStreamXQV", NodeType::Stream, container);
    default: return NodeValue();
  }
}

// Reads what a container's first line shows: its size, and a stream's format
// and (when asked for) data.
void readContainer(const PdfCalls &calls, const host::Value &container, const ContainerEntries &entries,
                   const TreeLimits &limits, NodeValue &node) {
  node.count = entries.count();
  if (node.type != NodeType::Stream) return;
  if (limits.streamData) {
    host::Var format("Integer");
    node.bytes = calls.stream.data.call(container, {format}).bytes();
    node.format = calls.formatOfCode(format.value().toInt());
    node.hasData = true;
  } else {
    node.format = formatAfter(lastFilter(calls, entries.streamDictionary()));
  }
}

// A CGPDFObjectXQV's type, with a container's wrapper; no scalar's value is
// read, as the placement needs none.
NodeType typeOf(const PdfCalls &calls, const host::Value &object, host::Value &container) {
  if (object.isNil()) return NodeType::Null;
  const NodeType type = calls.typeOfCode(calls.object.type.call(object).toInt());
  return isContainer(type) ? containerValue(calls, object, type, container).type : type;
}

// Item i of an array read by the array's getter of type `as`, when the item
// is of that type; false to read it the general way. Arrays mostly hold
// items of one type (numbers, names, references to dictionaries), and so
// most items take one call here, where the general way makes an object
// wrapper and asks its type first. Without `values`, a string's contents
// are not read.
bool readItemAs(const PdfCalls &calls, const host::Value &array, int32_t i, NodeType as, bool values, NodeValue &node,
                host::Value &container) {
  const PdfCalls::Array &a = calls.array;
  switch (as) {
    case NodeType::Boolean: {
      host::Var v("Boolean");
      if (!a.booleanValue.call(array, {static_cast<int>(i), v}).toBool()) return false;
      node.boolean = v.value().toBool();
      break;
    }
    case NodeType::Integer:
    case NodeType::Real: {
      host::Var v("Integer");
      if (a.integerValue.call(array, {static_cast<int>(i), v}).toBool()) {
        node.type = NodeType::Integer;
        node.number = v.value().toInt();
        return true;
      }
      if (as == NodeType::Integer) return false;
      // The number getter also answers for an integer wider than 32 bits,
      // whose single-precision value is at least 2^31: only below that is
      // the item surely a real.
      host::Var d("Double");
      if (!a.singleValue.call(array, {static_cast<int>(i), d}).toBool()) return false;
      const double number = d.value().toDouble();
      if (!(std::fabs(number) < 2147483648.0)) return false;
      node.number = number;
      break;
    }
    case NodeType::Name: {
      host::Var v("String");
      if (!a.nameValue.call(array, {static_cast<int>(i), v}).toBool()) return false;
      node.name = v.value().bytes();
      break;
    }
    case NodeType::String: {
      host::Var v("CGPDFStringXQV");
      if (!a.stringValue.call(array, {static_cast<int>(i), v}).toBool()) return false;
      if (values) readString(calls, v.value(), node);
      break;
    }
    case NodeType::Array:
    case NodeType::Dictionary:
    case NodeType::Stream: {
      const host::MethodRef &getter = as == NodeType::Array        ? a.arrayValue
                                      : as == NodeType::Dictionary ? a.dictionaryValue
                                                                   : a.streamValue;
      host::Var v(as == NodeType::Array ? "CGPDFArrayXQV" : as == NodeType::Dictionary ? "CGPDFDictionaryXQV" : "CGPDFStreamXQV");
      if (!getter.call(array, {static_cast<int>(i), v}).toBool() || v.value().isNil()) return false;
      container = v.value();
      break;
    }
    default: return false;
  }
  node.type = as;
  return true;
}

// What readEntry found besides the node.
struct EntryRead {
  host::Value container;     // a container's wrapper, unless `known`
  host::Value object;        // the entry's CGPDFObjectXQV, when it was read as one
  int32_t objectHandle = 0;  // and that object's Handle
  int32_t known = TreePlacement::kNone;  // the record the object was noted with
};

// An array's first item is tried as a number, the type most arrays hold.
constexpr NodeType kFirstItemGuess = NodeType::Real;

// Entry i of a container: with `values` as readObject reads it, without
// only its type and a container's wrapper. `same` is the type of the
// array's item read before, and becomes this one's. An entry whose object
// the placement has noted is not read: the node has only its type.
NodeValue readEntry(const PdfCalls &calls, const ContainerEntries &entries, int32_t i, NodeType &same, bool values,
                    const TreePlacement &placement, EntryRead &read) {
  NodeValue node;
  if (entries.isArray() && readItemAs(calls, entries.array(), i, same, values, node, read.container)) return node;
  read.object = entries.value(i);
  if (!read.object.isNil()) {
    read.objectHandle = calls.object.handle.call(read.object).toInt();
    read.known = placement.findByObject(read.objectHandle);
    if (read.known != TreePlacement::kNone) {
      node.type = placement.type(read.known);
      same = node.type;
      return node;
    }
  }
  if (values) {
    node = readObject(calls, read.object, read.container);
  } else {
    node.type = typeOf(calls, read.object, read.container);
  }
  same = node.type;
  return node;
}

bool shownInFull(const TreeLimits &limits, int level) { return limits.depth < 0 || level < limits.depth; }

// Breadth first from the roots: every container reached gets its place. A
// root already placed by an earlier call keeps its place; the roots are
// numbered from `firstIndex` among the walk's roots.
void placeAll(const PdfCalls &calls, const std::vector<TreeRoot> &roots, int32_t firstIndex, const TreeLimits &limits,
              TreePlacement &placement) {
  struct Pending {
    host::Value container;
    NodeType type;
    int32_t id;
    int level;
  };
  std::deque<Pending> queue;
  for (size_t i = 0; i < roots.size(); ++i) {
    const TreeRoot &root = roots[i];
    if (!isContainer(root.value.type)) continue;
    const int32_t handle = calls.handle(root.value.type, root.container);
    if (placement.find(root.value.type, handle) != TreePlacement::kNone) continue;
    const bool full = shownInFull(limits, 0);
    const int32_t id =
        placement.placeRoot(root.value.type, handle, firstIndex + static_cast<int32_t>(i), root.path, full);
    if (full) queue.push_back(Pending{root.container, root.value.type, id, 0});
  }
  NodeLabel label;
  while (!queue.empty()) {
    const Pending at = std::move(queue.front());
    queue.pop_front();
    const ContainerEntries entries(calls, at.container, at.type);
    const bool full = shownInFull(limits, at.level + 1);
    NodeType same = kFirstItemGuess;
    for (int32_t i = 0; i < entries.count(); ++i) {
      EntryRead read;
      const NodeType type = readEntry(calls, entries, i, same, false, placement, read).type;
      if (read.known != TreePlacement::kNone || !isContainer(type)) continue;
      host::Value &container = read.container;
      const int32_t handle = calls.handle(type, container);
      const int32_t found = placement.find(type, handle);
      if (found != TreePlacement::kNone) {
        if (read.objectHandle) placement.noteObject(read.objectHandle, found);  // met again: likely more often
        continue;
      }
      entries.label(i, label);  // only a container placed here needs its key
      const int32_t component = label.kind == NodeLabel::Kind::Index ? placement.indexComponent(label.index)
                                                                     : placement.keyComponent(label.text);
      const int32_t id = placement.place(type, handle, at.id, component, full);
      if (full) queue.push_back(Pending{std::move(container), type, id, at.level + 1});
    }
  }
}

// One open container of the writing walk.
struct Frame {
  NodeValue value;
  ContainerEntries entries;
  int32_t id;
  int32_t next;
  int level;
  NodeType same;  // the type of the array item read last
};

class TreeWriter {
 public:
  TreeWriter(const PdfCalls &calls, const TreeLimits &limits, TreePlacement &placement, TreeSink &sink)
      : calls_(calls), limits_(limits), placement_(placement), sink_(sink) {}

  // The root at `index` of the walk's roots; with `wherePlaced`, opened in
  // full wherever the placement put it.
  void root(const TreeRoot &root, int32_t index, bool wherePlaced) {
    NodeLabel label;
    label.text = root.name;
    if (!isContainer(root.value.type)) {
      sink_.node(label, root.value, 0);
      return;
    }
    const int32_t id = placement_.find(root.value.type, calls_.handle(root.value.type, root.container));
    visit(label, root.value, root.container, id, TreePlacement::kNone, index, 0, wherePlaced);
    run();
  }

 private:
  // A container met at (parent, component): opened where it is placed, a ref elsewhere.
  void visit(const NodeLabel &label, NodeValue value, const host::Value &container, int32_t id, int32_t parent,
             int32_t component, int level, bool wherePlaced = false) {
    if (id == TreePlacement::kNone || !placement_.full(id)) {
      value.truncated = true;
      sink_.node(label, value, level);
      return;
    }
    if (!wherePlaced && !placement_.isAt(id, parent, component)) {
      ref_.type = NodeType::Ref;
      ref_.refersTo = value.type;
      CachedPath &cached = paths_[static_cast<uint32_t>(id) % kCachedPaths];
      if (cached.id != id) {
        cached.id = id;
        cached.path.clear();
        placement_.appendPath(id, cached.path);
      }
      ref_.path = cached.path;
      sink_.node(label, ref_, level);
      return;
    }
    ContainerEntries entries(calls_, container, value.type);
    readContainer(calls_, container, entries, limits_, value);
    sink_.node(label, value, level);
    stack_.push_back(Frame{std::move(value), std::move(entries), id, 0, level, kFirstItemGuess});
  }

  void run() {
    NodeLabel label;
    while (!stack_.empty()) {
      Frame &top = stack_.back();
      if (top.next >= top.entries.count()) {
        const NodeValue value = std::move(top.value);
        const int level = top.level;
        stack_.pop_back();
        sink_.close(value, level);
        continue;
      }
      const int32_t i = top.next++;
      EntryRead read;
      top.entries.label(i, label);
      NodeValue child = readEntry(calls_, top.entries, i, top.same, true, placement_, read);
      if (!isContainer(child.type)) {
        sink_.node(label, child, top.level + 1);
        continue;
      }
      const int32_t component = label.kind == NodeLabel::Kind::Index ? placement_.indexComponent(label.index)
                                                                     : placement_.keyComponent(label.text);
      const int32_t parent = top.id, level = top.level + 1;
      int32_t id = read.known;
      if (id != TreePlacement::kNone && placement_.full(id) && placement_.isAt(id, parent, component)) {
        child = readObject(calls_, read.object, read.container);  // its place: read in full after all
        id = TreePlacement::kNone;
      }
      if (id == TreePlacement::kNone) {
        id = placement_.find(child.type, calls_.handle(child.type, read.container));
        if (read.objectHandle && id != TreePlacement::kNone && !placement_.isAt(id, parent, component))
          placement_.noteObject(read.objectHandle, id);
      }
      visit(label, child, read.container, id, parent, component, level);  // may grow the stack: top is stale
    }
  }

  const PdfCalls &calls_;
  const TreeLimits &limits_;
  TreePlacement &placement_;
  TreeSink &sink_;
  std::vector<Frame> stack_;
  NodeValue ref_;  // every Ref written, its path's capacity kept
  // The paths of the containers referred to last, by their record: a
  // document refers to its fonts, its pages' parents and the like over
  // and over.
  static constexpr uint32_t kCachedPaths = 64;
  struct CachedPath {
    int32_t id = TreePlacement::kNone;
    std::string path;
  };
  CachedPath paths_[kCachedPaths];
};

}  // namespace

NodeValue readObject(const PdfCalls &calls, const host::Value &object, host::Value &container) {
  NodeValue node;
  if (object.isNil()) return node;
  const PdfCalls::Object &o = calls.object;
  const NodeType type = calls.typeOfCode(o.type.call(object).toInt());
  switch (type) {
    case NodeType::Boolean: {
      host::Var v("Boolean");
      node.type = NodeType::Boolean;
      o.booleanValue.call(object, {v});
      node.boolean = v.value().toBool();
      break;
    }
    case NodeType::Integer: {
      node.type = NodeType::Integer;
      host::Var v("Integer");
      if (o.integerValue.call(object, {v}).toBool()) {
        node.number = v.value().toInt();
      } else {
        // Wider than 32 bits: the number getter is the only one that gives it, in single precision.
        host::Var wide("Double");
        o.singleValue.call(object, {wide});
        node.number = wide.value().toDouble();
        node.exact = false;
      }
      break;
    }
    case NodeType::Real: {
      host::Var v("Double");
      node.type = NodeType::Real;
      o.singleValue.call(object, {v});
      node.number = v.value().toDouble();
      break;
    }
    case NodeType::Name: {
      host::Var v("String");
      node.type = NodeType::Name;
      o.nameValue.call(object, {v});
      node.name = v.value().bytes();
      break;
    }
    case NodeType::String: {
      host::Var v("CGPDFStringXQV");
      node.type = NodeType::String;
      if (o.stringValue.call(object, {v}).toBool()) readString(calls, v.value(), node);
      break;
    }
    case NodeType::Array:
    case NodeType::Dictionary:
    case NodeType::Stream: return containerValue(calls, object, type, container);
    default: break;  // null, and anything without a type
  }
  return node;
}

void walkTree(const PdfCalls &calls, const std::vector<TreeRoot> &roots, const TreeLimits &limits, TreeSink &sink,
              const std::vector<TreeRoot> *placedFrom) {
  TreePlacement placement;
  int32_t first = 0;
  if (placedFrom) {
    placeAll(calls, *placedFrom, 0, limits, placement);
    first = static_cast<int32_t>(placedFrom->size());
  }
  // Only what the roots reach and is not placed yet is placed from them.
  placeAll(calls, roots, first, limits, placement);
  TreeWriter writer(calls, limits, placement, sink);
  for (size_t i = 0; i < roots.size(); ++i) writer.root(roots[i], first + static_cast<int32_t>(i), placedFrom);
}

const char *typeName(NodeType type) {
  switch (type) {
    case NodeType::Null: return "null";
    case NodeType::Boolean: return "boolean";
    case NodeType::Integer: return "integer";
    case NodeType::Real: return "real";
    case NodeType::Name: return "name";
    case NodeType::String: return "string";
    case NodeType::Array: return "array";
    case NodeType::Dictionary: return "dictionary";
    case NodeType::Stream: return "stream";
    case NodeType::Ref: return "ref";
  }
  return "null";
}

std::string withArticle(NodeType type) {
  const std::string name = typeName(type);
  return (name[0] == 'a' || name[0] == 'i' ? "an " : "a ") + name;
}

std::string pathComponent(const std::string &key) {
  std::string out;
  for (const char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace xqv_tool
