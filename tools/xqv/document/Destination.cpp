/*
 * Resolves a destination to a page number. A name or string is first exchanged for the object it
 * stands for, from /Dests or else the name tree; the array found then gives the page by its first
 * item. The name tree is read into a map at the first name /Dests lacks, so these const methods
 * change shared state.
 */
#include "Destination.h"

#include <vector>

#include "NameTree.h"

namespace xqv_tool {

Destination Destinations::resolve(const host::Value &destination) const {
  Destination d;
  host::Value container;
  NodeValue value = readObject(document_.calls, destination, container);
  if (value.type == NodeType::Name || value.type == NodeType::String) {
    d.named = true;
    d.name = value.type == NodeType::Name ? value.name : value.bytes;
    container = host::Value();
    value = readObject(document_.calls, named(d.name), container);
    // A named destination may be a dictionary whose /D is the array.
    if (value.type == NodeType::Dictionary) {
      const host::Value array = document_.arrayEntry(container, "D");
      if (!array.isNil()) d.page = pageOfArray(array);
      return d;
    }
  }
  if (value.type == NodeType::Array) d.page = pageOfArray(container);
  return d;
}

// A dictionary is tried before a number. The number 4 gives page 5 if the document has that many
// pages; a negative number or one past the end gives 0.
int Destinations::pageOfArray(const host::Value &array) const {
  if (document_.calls.array.count.call(array).toInt() < 1) return 0;
  const host::Value page = document_.dictionaryItem(array, 0);
  if (!page.isNil()) return document_.pageNumberOf(page);
  host::Var number("Integer");
  if (!document_.calls.array.integerValue.call(array, {0, number}).toBool()) return 0;
  const int n = number.value().toInt();
  return n >= 0 && n < document_.pageCount() ? n + 1 : 0;
}

host::Value Destinations::named(const std::string &name) const {
  const host::Value catalog = document_.value().call("Catalog");
  // The older form: a dictionary of names, where a name (not a string) is the key.
  const host::Value old = document_.entry(document_.dictionaryEntry(catalog, "Dests"), name);
  if (!old.isNil()) return old;
  if (!treeRead_) {
    // Set before the read, so an empty tree is not read again for every unknown name.
    treeRead_ = true;
    const host::Value root = document_.dictionaryEntry(document_.dictionaryEntry(catalog, "Names"), "Dests");
    for (NameTreeEntry &e : nameTreeEntries(document_, root)) tree_.emplace(std::move(e.key), std::move(e.value));
  }
  const auto found = tree_.find(name);
  return found != tree_.end() ? found->second : host::Value();
}

}  // namespace xqv_tool
