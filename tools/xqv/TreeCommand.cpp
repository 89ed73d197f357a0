// xqv tree: the object tree as indented text or JSON, of the whole document
// or from a chosen path or page.
#include <iostream>

#include "Commands.h"
#include "OpenDocument.h"
#include "TreeOutput.h"
#include "TreeSelection.h"
#include "document/Document.h"

namespace xqv_tool {

void runTree(host::Host &host, const TreeOptions &options) {
  const Document doc(openDocument(host, options.file, options.password), options.file);
  TreeLimits limits;
  limits.depth = options.depth;
  limits.streamData = options.data;
  const bool selected = !options.path.empty() || options.startPage > 0;
  std::vector<TreeRoot> roots;
  if (!options.path.empty())
    roots.push_back(rootAtPath(doc, options.path));
  else if (options.startPage > 0)
    roots.push_back(rootAtPage(doc, options.startPage));
  else
    roots = doc.roots();
  // One object, as qpdf --show-object shows one: without --depth, what
  // belongs elsewhere in the document is a reference to where it belongs
  // (a page's /Parent is /Catalog/Pages, not the page tree once more).
  std::vector<TreeRoot> document;
  if (selected && options.depth < 0) document = doc.roots();
  const std::vector<TreeRoot> *placedFrom = document.empty() ? nullptr : &document;
  if (options.json)
    writeTreeJson(doc.calls, std::cout, roots, limits, !selected, placedFrom);
  else
    writeTreeText(doc.calls, std::cout, roots, limits, placedFrom);
}

}  // namespace xqv_tool
