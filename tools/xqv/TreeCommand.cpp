// xqv tree: the object tree as indented text or JSON, of the whole document
// or from a chosen path or page.
#include <iostream>

#include "Commands.h"
#include "OpenDocument.h"
#include "TreeOutput.h"
#include "TreeSelection.h"

namespace xqv_tool {

void runTree(host::Host &host, const Options &options) {
  const host::Value doc = openDocument(host, options.file, options.password);
  TreeLimits limits;
  limits.depth = options.depth;
  limits.streamData = options.data;
  const bool selected = !options.path.empty() || options.startPage > 0;
  std::vector<TreeRoot> roots;
  if (!options.path.empty())
    roots.push_back(rootAtPath(doc, options.path, options.file));
  else if (options.startPage > 0)
    roots.push_back(rootAtPage(doc, options.startPage, options.file));
  else
    roots = documentRoots(doc);
  if (options.json)
    writeTreeJson(std::cout, roots, limits, !selected);
  else
    writeTreeText(std::cout, roots, limits);
  checkReadFilesUnchanged();
}

}  // namespace xqv_tool
