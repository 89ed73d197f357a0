/*
 * Finds the object a tree is to start from, named by a path or by a page number. A path is split
 * and unescaped first; its first component picks a root, and walkPath then opens one container per
 * further component. rootBelow enters the same walk from an object already found, and a page needs
 * no walk, since the document supplies its dictionary and path. Failures are thrown as Failure
 * with the document's file.
 */
#include "TreeSelection.h"

#include <utility>
#include <vector>

#include "ContainerEntries.h"
#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// The components after the leading '/', unescaped; false for a bad escape.
bool splitPath(const std::string &path, std::vector<std::string> &parts) {
  if (path.empty() || path[0] != '/') return false;
  std::string part;
  // The loop runs one past the last character so that the end closes a component as a slash does.
  // On success there is thus at least one part: "/" gives a single empty one, and "/a/" gives "a"
  // and an empty one.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      parts.push_back(std::move(part));
      part.clear();
    } else if (path[i] == '~') {
      if (i + 1 >= path.size() || (path[i + 1] != '0' && path[i + 1] != '1')) return false;
      // Skips the escape's second character, so its result is not unescaped again: "~01" becomes
      // "~1", not "/".
      part += path[++i] == '0' ? '~' : '/';
    } else {
      part += path[i];
    }
  }
  return true;
}

// An array index as written in paths: decimal digits, no sign, no leading zero.
bool parseIndex(const std::string &text, int32_t &index) {
  // Ten digits at most keep v far from overflowing before the range check below; 2147483648 passes
  // here and is refused there.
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

namespace {

Failure noSuchObject(const Document &document, const std::string &named, const std::string &why) {
  return Failure(ExitCode::NoSuchObject, document.file(), named, "no such object (" + why + ")");
}

Failure badPath(const Document &document, const std::string &path) {
  return noSuchObject(document, path,
                      "a path is /Catalog, /Info or /ID and then keys and indexes, with ~0 for ~ and ~1 for /");
}

// The object `parts[from..]` names below `root`, the object at `at`; `path`
// (the whole path) names the result and the errors.
TreeRoot walkPath(const Document &document, TreeRoot root, const std::vector<std::string> &parts, size_t from,
                  std::string at, const std::string &path) {
  root.name = path;
  root.path = path;
  NodeLabel label;
  for (size_t p = from; p < parts.size(); ++p) {
    const std::string &part = parts[p];
    // Tested only when a component is still to be followed, so the path's last object may be of
    // any type.
    if (!isContainer(root.value.type))
      throw noSuchObject(document, path,
                         shown(at) + " is " + withArticle(root.value.type) + ", not a dictionary, array or stream");
    const ContainerEntries entries(document.calls, root.container, root.value.type);
    host::Value found;
    bool any = false;
    if (root.value.type == NodeType::Array) {
      int32_t index = 0;
      if (!parseIndex(part, index) || index >= entries.count())
        throw noSuchObject(document, path,
                           "the array at " + shown(at) + " has " + std::to_string(entries.count()) +
                               (entries.count() == 1 ? " item" : " items") + ", no item " + shown(part));
      found = entries.entry(index, label);
      any = true;
    } else {
      // Keys are compared in their displayed form, the one written paths use. Should two keys
      // display alike, the first in entry order is taken.
      for (int32_t i = 0; i < entries.count() && !any; ++i) {
        host::Value value = entries.entry(i, label);
        if (displayUtf8(label.text) == part) {
          found = std::move(value);
          any = true;
        }
      }
      if (!any)
        throw noSuchObject(document, path,
                           "the " + std::string(typeName(root.value.type)) + " at " + shown(at) + " has no key " +
                               shown(part));
    }
    // Escaped again, so that a later error names the container reached so far as a path would.
    at += "/" + pathComponent(part);
    host::Value container;
    root.value = readObject(document.calls, found, container);
    root.container = std::move(container);
  }
  return root;
}

}  // namespace

TreeRoot rootAtPath(const Document &document, const std::string &path) {
  std::vector<std::string> parts;
  if (!splitPath(path, parts)) throw badPath(document, path);
  TreeRoot root;
  const std::string &first = parts[0];
  // False means the name is no root at all; a nil container below means a root this document
  // lacks.
  if (!document.root(first, root)) throw noSuchObject(document, path, "the roots are /Catalog, /Info and /ID");
  if (root.container.isNil()) throw noSuchObject(document, path, "the document has no " + first);
  return walkPath(document, std::move(root), parts, 1, "/" + pathComponent(first), path);
}

TreeRoot rootBelow(const Document &document, const TreeRoot &base, const std::string &relative) {
  const std::string path = base.path + "/" + relative;
  std::vector<std::string> parts;
  // The added slash is the one splitPath insists on; errors still show the whole path, base
  // included.
  if (!splitPath("/" + relative, parts)) throw badPath(document, path);
  return walkPath(document, base, parts, 0, base.path, path);
}

TreeRoot rootAtPage(const Document &document, int page) {
  const int pages = document.pageCount();
  // Pages count from 1, so a document without pages refuses every number.
  if (page < 1 || page > pages)
    throw Failure(ExitCode::PageOutOfRange, document.file(),
                  "page " + std::to_string(page) + " out of range 1.." + std::to_string(pages));
  const DocumentPage found = document.page(page);
  if (found.dictionary.isNil())
    throw Failure(ExitCode::NoSuchObject, document.file(), "page " + std::to_string(page) + " has no dictionary");
  TreeRoot root;
  root.container = found.dictionary;
  root.value.type = NodeType::Dictionary;
  root.path = found.path;
  root.name = root.path;
  return root;
}

}  // namespace xqv_tool
