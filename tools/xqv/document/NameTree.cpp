/*
 * Collects a name tree's pairs by walking its nodes with an explicit stack, then sorts them by
 * key. The stack carries each node's level, which bounds the depth, and a set of dictionary
 * handles stops a node from being read twice, so a tree that loops still ends.
 */
#include "NameTree.h"

#include <algorithm>
#include <set>
#include <utility>

#include "ContainerEntries.h"

namespace xqv_tool {

std::vector<NameTreeEntry> nameTreeEntries(const Document &document, const host::Value &root) {
  std::vector<NameTreeEntry> entries;
  if (root.isNil()) return entries;
  struct Pending {
    host::Value node;
    int level;
  };
  std::vector<Pending> stack{{root, 1}};
  std::set<int32_t> seen;
  NodeLabel label;
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    if (!seen.insert(document.calls.handle(NodeType::Dictionary, next.node)).second) continue;
    const host::Value names = document.arrayEntry(next.node, "Names");
    if (!names.isNil()) {
      const ContainerEntries pairs(document.calls, names, NodeType::Array);
      // A last key without a value is dropped: of 3 elements only the pair at 0 and 1 is read.
      for (int32_t i = 0; i + 1 < pairs.count(); i += 2) {
        host::Value container;
        const NodeValue key = readObject(document.calls, pairs.entry(i, label), container);
        if (key.type != NodeType::String) continue;
        entries.push_back(NameTreeEntry{key.bytes, pairs.entry(i + 1, label)});
      }
    }
    const host::Value kids = document.arrayEntry(next.node, "Kids");
    if (kids.isNil() || next.level >= kDeepestNameTree) continue;
    // Pushed from last to first, so the first kid is popped first and equal keys keep the
    // document's order through the stable sort.
    for (int32_t i = document.calls.array.count.call(kids).toInt() - 1; i >= 0; --i) {
      host::Value kid = document.dictionaryItem(kids, i);
      if (!kid.isNil()) stack.push_back(Pending{std::move(kid), next.level + 1});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NameTreeEntry &a, const NameTreeEntry &b) { return a.key < b.key; });
  return entries;
}

}  // namespace xqv_tool
