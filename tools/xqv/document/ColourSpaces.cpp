/*
 * Reads colour spaces into Operands and keeps them by handle. A value that is no array is
 * converted directly; an array is read item by item, and for an Indexed space the base goes back
 * through read and the lookup table through table. The list `within` holds the handles of the
 * arrays being read, which gives both the depth and the check for a space inside itself.
 */
#include "ColourSpaces.h"

#include <algorithm>

#include "ColourSpace.h"
#include "ContainerEntries.h"
#include "ContentLimits.h"

namespace xqv_tool {

// [/Indexed /DeviceRGB 15 table] gives 16 x 3 = 48. A missing highest index counts as 255 and an
// unknown base as 1 component; the clamps keep the result between 1 and 256 x 32 = 8192.
size_t indexedTableBytes(const Operand &space) {
  const int highest = std::clamp(space.items.size() > 2 ? space.items[2].integer(255) : 255, 0, 255);
  const int components = std::clamp(space.items.size() > 1 ? colourSpaceOf(space.items[1]).components : 0, 1, 32);
  return static_cast<size_t>(highest + 1) * static_cast<size_t>(components);
}

Operand ColourSpaces::of(const Document &document, const host::Value &object) {
  std::vector<int32_t> within;
  return read(document, object, within);
}

Operand ColourSpaces::read(const Document &document, const host::Value &object, std::vector<int32_t> &within) {
  host::Value container;
  const NodeValue node = readObject(document.calls, object, container);
  if (node.type != NodeType::Array) return document.operandOf(node, container, false, 0);
  const int32_t handle = document.calls.handle(NodeType::Array, container);
  // Only the outermost space is looked up or kept. An inner one may have been cut short by the
  // depth or by the arrays around it, so its result need not hold elsewhere.
  const bool top = within.empty();
  if (top) {
    const auto kept = spaces_.find(handle);
    if (kept != spaces_.end()) return kept->second;
  }
  Operand o;
  o.kind = Operand::Kind::Array;
  // Past the depth, or inside itself: no colour space (the image's colour is then unknown).
  if (within.size() >= static_cast<size_t>(limits::kDeepestColourSpaces) ||
      std::find(within.begin(), within.end(), handle) != within.end()) {
    o.kind = Operand::Kind::Null;
    return o;
  }
  within.push_back(handle);
  const ContainerEntries entries(document.calls, container, NodeType::Array);
  NodeLabel label;
  bool indexed = false;
  int items = Document::kMostOperandItems;  // for the whole space, as one operand
  for (int32_t i = 0; i < entries.count() && items > 0; ++i, --items) {
    const host::Value item = entries.entry(i, label);
    if (i == 0) {
      o.items.push_back(document.operand(item, false, 0, &items));
      indexed = o.items[0].isName("Indexed") || o.items[0].isName("I");
    } else if (indexed && i == 1) {
      o.items.push_back(read(document, item, within));
    } else if (indexed && i == 3) {
      // By now `o` holds the base and the highest index, which table needs to work out the size.
      o.items.push_back(table(document, item, o));
    } else {
      o.items.push_back(document.operand(item, false, 0, &items));
    }
  }
  within.pop_back();
  if (top) spaces_.emplace(handle, o);
  return o;
}

// An Indexed space's table (a string or a stream's data), cut to the entries its indices reach.
Operand ColourSpaces::table(const Document &document, const host::Value &item, const Operand &space) {
  // The size is part of the key, since two spaces may share one stream and reach different lengths
  // of it, say 48 and 768 bytes.
  const size_t needed = indexedTableBytes(space);
  host::Value container;
  const NodeValue node = readObject(document.calls, item, container);
  // Handle 0 stands for a table that is not a stream; such a table is read anew each time.
  const int32_t handle = node.type == NodeType::Stream ? document.calls.handle(NodeType::Stream, container) : 0;
  if (handle) {
    const auto kept = tables_.find(std::make_pair(handle, needed));
    if (kept != tables_.end()) return kept->second;
  }
  Operand t = document.operandOf(node, container, true, 0);
  if (t.text.size() > needed) {
    t.text.resize(needed);
    t.text.shrink_to_fit();
  }
  if (handle) tables_.emplace(std::make_pair(handle, needed), t);
  return t;
}

}  // namespace xqv_tool
