/*
 * Walks the outline's linked items with a stack instead of recursion and hands each one to onItem
 * as it is popped. Every item pushes its next sibling and then its first kid, so the kids come out
 * before the sibling. Handles of the items already met end loops, and each of the two warnings is
 * given at most once per reading.
 */
#include "Outline.h"

#include <set>
#include <utility>
#include <vector>

#include "TextForms.h"

namespace xqv_tool {

namespace {

// What the item leads to: its /Dest, else its action's /D when the action is a GoTo.
bool destinationOf(const Document &document, const Destinations &destinations, const host::Value &item,
                   Destination &out) {
  // /Dest wins over /A when both are there. True means that a target was found and handed to
  // resolve, not that it leads to a page.
  host::Value target = document.entry(item, "Dest");
  if (target.isNil()) {
    const host::Value action = document.dictionaryEntry(item, "A");
    std::string kind;
    if (!document.nameEntry(action, "S", kind) || kind != "GoTo") return false;
    target = document.entry(action, "D");
    if (target.isNil()) return false;
  }
  out = destinations.resolve(target);
  return true;
}

}  // namespace

void readOutline(const Document &document, const OutlineReading &reading) {
  const host::Value outlines = document.dictionaryEntry(document.value().call("Catalog"), "Outlines");
  const host::Value first = document.dictionaryEntry(outlines, "First");
  if (first.isNil()) return;
  const Destinations destinations(document);
  struct Pending {
    host::Value item;
    int level;
  };
  std::vector<Pending> stack{{first, 1}};
  std::set<int32_t> seen;
  bool warnedLoop = false, warnedDepth = false;
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    if (!seen.insert(document.calls.handle(NodeType::Dictionary, next.item)).second) {
      if (!warnedLoop)
        reading.onWarning(shown(document.file()) + ": the outline loops: an item is reached again; each is shown once");
      warnedLoop = true;
      continue;
    }
    OutlineItem item;
    item.level = next.level;
    item.hasTitle = document.textEntry(next.item, "Title", item.title);
    // A missing /Count reads as 0, so the item is open; -3 makes it closed.
    item.open = document.integerEntry(next.item, "Count", 0) >= 0;
    item.hasDestination = destinationOf(document, destinations, next.item, item.destination);
    const host::Value kid = document.dictionaryEntry(next.item, "First");
    item.hasKids = !kid.isNil();
    reading.onItem(item);
    // The sibling waits under the kids, which come first.
    host::Value sibling = document.dictionaryEntry(next.item, "Next");
    if (!sibling.isNil()) stack.push_back(Pending{std::move(sibling), next.level});
    if (kid.isNil()) continue;
    // The sibling is already on the stack, so the walk goes on at this level. The item itself was
    // reported with hasKids set, though its kids are left out.
    if (next.level >= kDeepestOutline) {
      if (!warnedDepth)
        reading.onWarning(shown(document.file()) + ": the outline is more than " + std::to_string(kDeepestOutline) +
                          " levels deep; the deeper items are not shown");
      warnedDepth = true;
      continue;
    }
    stack.push_back(Pending{kid, next.level + 1});
  }
}

}  // namespace xqv_tool
