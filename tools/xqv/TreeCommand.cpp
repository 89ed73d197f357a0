// xqv tree: the object tree as indented text or JSON.
#include <iostream>

#include "Commands.h"
#include "OpenDocument.h"
#include "TreeOutput.h"

namespace xqv_tool {

void runTree(host::Host &host, const Options &options) {
  DocumentTree tree;
  {
    const host::Value doc = openDocument(host, options.file, options.password);
    TreeLimits limits;
    limits.depth = options.depth;
    limits.streamData = options.data;
    tree = readDocumentTree(doc, limits);
  }
  if (options.json)
    writeTreeJson(std::cout, tree);
  else
    writeTreeText(std::cout, tree);
}

}  // namespace xqv_tool
