#include "TreeSelection.h"

#include <set>
#include <utility>
#include <vector>

#include "ContainerEntries.h"
#include "PdfCalls.h"
#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// The components after the leading '/', unescaped; false for a bad escape.
bool splitPath(const std::string &path, std::vector<std::string> &parts) {
  if (path.empty() || path[0] != '/') return false;
  std::string part;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      parts.push_back(std::move(part));
      part.clear();
    } else if (path[i] == '~') {
      if (i + 1 >= path.size() || (path[i + 1] != '0' && path[i + 1] != '1')) return false;
      part += path[++i] == '0' ? '~' : '/';
    } else {
      part += path[i];
    }
  }
  return true;
}

// An array index as written in paths: decimal digits, no sign, no leading zero.
bool parseIndex(const std::string &text, int32_t &index) {
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  long long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  index = static_cast<int32_t>(v);
  return true;
}

}  // namespace

TreeRoot rootAtPath(const host::Value &document, const std::string &path, const std::string &file) {
  auto noSuchObject = [&file](const std::string &named, const std::string &why) {
    return Failure(ExitCode::NoSuchObject, file, named, "no such object (" + why + ")");
  };
  std::vector<std::string> parts;
  if (!splitPath(path, parts))
    throw noSuchObject(path, "a path is /Catalog, /Info or /ID and then keys and indexes, with ~0 for ~ and ~1 for /");
  const PdfCalls calls;
  TreeRoot root;
  const std::string &first = parts[0];
  if (!documentRoot(document, first, root)) throw noSuchObject(path, "the roots are /Catalog, /Info and /ID");
  if (root.container.isNil()) throw noSuchObject(path, "the document has no " + first);
  root.name = path;
  root.path = path;

  std::string at = "/" + pathComponent(first);
  NodeLabel label;
  for (size_t p = 1; p < parts.size(); ++p) {
    const std::string &part = parts[p];
    if (!isContainer(root.value.type))
      throw noSuchObject(path, shown(at) + " is " + withArticle(root.value.type) + ", not a dictionary, array or stream");
    const ContainerEntries entries(calls, root.container, root.value.type);
    host::Value found;
    bool any = false;
    if (root.value.type == NodeType::Array) {
      int32_t index = 0;
      if (!parseIndex(part, index) || index >= entries.count())
        throw noSuchObject(path, "the array at " + shown(at) + " has " + std::to_string(entries.count()) +
                                     (entries.count() == 1 ? " item" : " items") + ", no item " + shown(part));
      found = entries.entry(index, label);
      any = true;
    } else {
      for (int32_t i = 0; i < entries.count() && !any; ++i) {
        host::Value value = entries.entry(i, label);
        if (displayUtf8(label.text) == part) {
          found = std::move(value);
          any = true;
        }
      }
      if (!any) throw noSuchObject(path, "the " + std::string(typeName(root.value.type)) + " at " + shown(at) + " has no key " + shown(part));
    }
    at += "/" + pathComponent(part);
    host::Value container;
    root.value = readObject(calls, found, container);
    root.container = std::move(container);
  }
  return root;
}

TreeRoot rootAtPage(const host::Value &document, int page, const std::string &file) {
  const int pages = document.get("PageCount").toInt();
  if (page < 1 || page > pages)
    throw Failure(ExitCode::PageOutOfRange,
                  file, "page " + std::to_string(page) + " out of range 1.." + std::to_string(pages));
  const PdfCalls calls;
  TreeRoot root;
  {
    const host::Value pageObject = document.call("Page", {page});
    if (!pageObject.isNil()) root.container = pageObject.call("Dictionary");
  }
  if (root.container.isNil())
    throw Failure(ExitCode::NoSuchObject, file, "page " + std::to_string(page) + " has no dictionary");
  root.value.type = NodeType::Dictionary;
  const int32_t wanted = calls.handle(NodeType::Dictionary, root.container);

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
    if (node.isNil() || !seen.insert(calls.handle(NodeType::Dictionary, node)).second) return;
    host::Var kids("CGPDFArrayXQV");
    if (!calls.dictionary.arrayValue.call(node, {"Kids", kids}).toBool() || kids.value().isNil()) return;
    path += "/Kids";
    stack.push_back(Level{ContainerEntries(calls, kids.value(), NodeType::Array), 0, path.size()});
  };
  bool found = false;
  {
    const host::Value catalog = document.call("Catalog");
    host::Var top("CGPDFDictionaryXQV");
    if (!catalog.isNil() && catalog.call("DictionaryValue", {"Pages", top}).toBool()) {
      if (calls.handle(NodeType::Dictionary, top.value()) == wanted) found = true;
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
    const NodeValue kid = readObject(calls, level.kids.entry(i, label), container);
    if (kid.type != NodeType::Dictionary) continue;
    if (calls.handle(NodeType::Dictionary, container) == wanted) {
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
