// xqv stream: one stream's data, as the plugin gives it: every filter decoded
// except a last DCT or JPX filter, whose data is the JPEG or JPEG 2000 file.
#include <iostream>
#include <string>

#include "Commands.h"
#include "ExitCode.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "TreeOutput.h"
#include "TreeSelection.h"
#include "document/Document.h"

namespace xqv_tool {

namespace {

// The object at `relative` below `base`, or false when it names nothing.
bool objectBelow(const Document &document, const TreeRoot &base, const std::string &relative, TreeRoot &out) {
  try {
    out = rootBelow(document, base, relative);
    return true;
  } catch (const Failure &f) {
    if (f.code != ExitCode::NoSuchObject) throw;
    return false;
  }
}

// A resource of a page: NAME in its XObject, Pattern or Shading resources, or
// a path below its resources ("Font/F1/FontDescriptor/FontFile2"). Resources
// are inherited through the page tree.
TreeRoot pageResource(const Document &document, int number, const std::string &name) {
  const std::string what = "page " + std::to_string(number) + " resource " + shown(name) + ": no such object (";
  rootAtPage(document, number);  // the page's range and dictionary checked
  const PageEntry found = document.inheritedDictionary(document.page(number), "Resources");
  if (found.dictionary.isNil())
    throw Failure(ExitCode::NoSuchObject, document.file(), what + "the page has no resources)");
  TreeRoot resources;
  resources.container = found.dictionary;
  resources.value.type = NodeType::Dictionary;
  resources.path = resources.name = found.path;
  if (name.find('/') != std::string::npos) return rootBelow(document, resources, name);
  TreeRoot resource;
  for (const char *category : {"XObject", "Pattern", "Shading"})
    if (objectBelow(document, resources, std::string(category) + "/" + pathComponent(name), resource)) return resource;
  throw Failure(ExitCode::NoSuchObject, document.file(),
                what + "not among the XObject, Pattern and Shading resources of " + shown(found.path) + ")");
}

}  // namespace

void runStream(host::Host &host, const StreamOptions &options) {
  if (!options.output.empty()) checkOutput(options.output);
  const Document document(openDocument(host, options.file, options.password), options.file);
  const TreeRoot found = options.path.empty() ? pageResource(document, options.startPage, options.resource)
                                              : rootAtPath(document, options.path);
  if (found.value.type != NodeType::Stream || found.container.isNil())
    throw Failure(ExitCode::NoSuchObject, options.file, found.path, withArticle(found.value.type) + ", not a stream");

  StreamFormat format;
  const std::string data = document.data(found.container, format);
  // The plugin gives no data both for an empty stream and for one it cannot
  // decode; the stream's /Length tells them apart.
  const long long stored = document.storedLength(found.container);
  if (data.empty() && stored > 0)
    throw Failure(ExitCode::Failed, options.file, found.path,
                  "the stream's data cannot be decoded (" + std::to_string(stored) + " bytes stored); nothing written");

  const std::string description = shown(found.path) + ": " + formatName(format) + ", " +
                                  std::to_string(data.size()) + (data.size() == 1 ? " byte" : " bytes");
  // --info puts the description on standard output, unless the data goes there.
  if (options.streamInfo && options.output != "-")
    std::cout << description << '\n';
  else
    std::cerr << "xqv: " << description << '\n';
  if (!options.output.empty()) writeOutput(options.output, data);
}

}  // namespace xqv_tool
