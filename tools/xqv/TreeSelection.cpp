#include "TreeSelection.h"

#include <set>
#include <vector>

#include "ContainerEntries.h"
#include "ExitCode.h"
#include "ObjectPath.h"

namespace xqv_tool {

TreeRoot rootAtPath(const host::Value &document, const std::string &path, const std::string &file) {
  FoundObject found;
  try {
    found = objectAtPath(document, path);
  } catch (const Failure &f) {
    throw Failure(f.code, file + ": " + f.what());
  }
  TreeRoot root;
  root.name = path;
  root.path = path;
  switch (found.type) {
    case kArrayObject: root.value.type = NodeType::Array; break;
    case kDictionaryObject: root.value.type = NodeType::Dictionary; break;
    case kStreamObject: root.value.type = NodeType::Stream; break;
    default: {
      host::Value none;
      root.value = readObject(found.value, none);
      return root;
    }
  }
  root.container = found.value;
  return root;
}

TreeRoot rootAtPage(const host::Value &document, int page, const std::string &file) {
  const int pages = document.get("PageCount").toInt();
  if (page < 1 || page > pages)
    throw Failure(ExitCode::PageOutOfRange,
                  file + ": page " + std::to_string(page) + " out of range 1.." + std::to_string(pages));
  TreeRoot root;
  {
    const host::Value pageObject = document.call("Page", {page});
    if (!pageObject.isNil()) root.container = pageObject.call("Dictionary");
  }
  if (root.container.isNil())
    throw Failure(ExitCode::NoSuchObject, file + ": page " + std::to_string(page) + " has no dictionary");
  root.value.type = NodeType::Dictionary;
  const int32_t wanted = root.container.get("Handle").toInt();

  // The page's place in the page tree, depth first through /Kids in order,
  // each node once.
  struct Level {
    ContainerEntries kids;
    int32_t next;
    size_t pathLength;  // of `path` while this level's kids are looked at
  };
  std::string path = "/Catalog/Pages";
  std::set<int32_t> seen;
  std::vector<Level> stack;
  auto descend = [&](const host::Value &node) {
    if (node.isNil() || !seen.insert(node.get("Handle").toInt()).second) return;
    host::Var kids("CGPDFArrayXQV");
    if (!node.call("ArrayValue", {"Kids", kids}).toBool() || kids.value().isNil()) return;
    path += "/Kids";
    stack.push_back(Level{ContainerEntries(kids.value(), NodeType::Array), 0, path.size()});
  };
  bool found = false;
  {
    const host::Value catalog = document.call("Catalog");
    host::Var top("CGPDFDictionaryXQV");
    if (!catalog.isNil() && catalog.call("DictionaryValue", {"Pages", top}).toBool()) {
      if (top.value().get("Handle").toInt() == wanted) found = true;
      else descend(top.value());
    }
  }
  NodeLabel label;
  while (!found && !stack.empty()) {
    Level &level = stack.back();
    if (level.next >= level.kids.count()) {
      stack.pop_back();
      if (!stack.empty()) path.resize(stack.back().pathLength);
      continue;
    }
    const int32_t i = level.next++;
    path.resize(level.pathLength);
    path += "/" + std::to_string(i);
    host::Value container;
    const NodeValue kid = readObject(level.kids.entry(i, label), container);
    if (kid.type != NodeType::Dictionary) continue;
    if (container.get("Handle").toInt() == wanted) {
      found = true;
      break;
    }
    descend(container);
  }
  root.path = found ? path : "/Page " + std::to_string(page);
  root.name = root.path;
  return root;
}

}  // namespace xqv_tool
