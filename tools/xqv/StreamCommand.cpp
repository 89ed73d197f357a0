// xqv stream: one stream's data, as the plugin gives it: every filter decoded
// except a last DCT or JPX filter, whose data is the JPEG or JPEG 2000 file.
#include <iostream>
#include <string>

#include "Commands.h"
#include "ExitCode.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "PdfCalls.h"
#include "TreeOutput.h"
#include "TreeSelection.h"

namespace xqv_tool {

namespace {

// The stream dictionary's /Length: what the file holds before decoding.
long long encodedLength(const host::Value &stream) {
  const host::Value dictionary = stream.call("Dictionary");
  if (dictionary.isNil()) return 0;
  host::Var length("CGPDFObjectXQV");
  if (!dictionary.call("ObjectValue", {"Length", length}).toBool() || length.value().isNil()) return 0;
  host::Var v("Integer");
  return length.value().call("IntegerValue", {v}).toBool() ? v.value().toInt() : 0;
}

// The object at path, or false when the path names nothing.
bool objectAt(const host::Value &doc, const std::string &path, const std::string &file, TreeRoot &out) {
  try {
    out = rootAtPath(doc, path, file);
    return true;
  } catch (const Failure &f) {
    if (f.code != ExitCode::NoSuchObject) throw;
    return false;
  }
}

// The page tree node above the one at path ("/Catalog/Pages/Kids/0/Kids/2"
// is below "/Catalog/Pages/Kids/0"); "" above the root of the page tree.
std::string parentInPageTree(const std::string &path) {
  const size_t kids = path.rfind("/Kids/");
  return kids == std::string::npos ? "" : path.substr(0, kids);
}

// A resource of a page: NAME in its XObject, Pattern or Shading resources, or
// a path below its resources ("Font/F1/FontDescriptor/FontFile2"). Resources
// are inherited through the page tree.
TreeRoot pageResource(const host::Value &doc, int page, const std::string &name, const std::string &file) {
  const std::string what = "page " + std::to_string(page) + " resource " + shown(name) + ": no such object (";
  std::string resources;
  {
    const TreeRoot pageRoot = rootAtPage(doc, page, file);
    TreeRoot found;
    if (pageRoot.path.compare(0, 15, "/Catalog/Pages/") == 0 || pageRoot.path == "/Catalog/Pages")
      for (std::string at = pageRoot.path; !at.empty() && resources.empty(); at = parentInPageTree(at))
        if (objectAt(doc, at + "/Resources", file, found)) resources = at + "/Resources";
  }
  if (resources.empty()) throw Failure(ExitCode::NoSuchObject, file, what + "the page has no resources)");
  if (name.find('/') != std::string::npos) return rootAtPath(doc, resources + "/" + name, file);
  TreeRoot found;
  for (const char *category : {"XObject", "Pattern", "Shading"})
    if (objectAt(doc, resources + "/" + category + "/" + pathComponent(name), file, found)) return found;
  throw Failure(ExitCode::NoSuchObject, file,
                what + "not among the XObject, Pattern and Shading resources of " + shown(resources) + ")");
}

}  // namespace

void runStream(host::Host &host, const Options &options) {
  if (!options.output.empty()) checkOutput(options.output);
  const host::Value doc = openDocument(host, options.file, options.password);
  const TreeRoot found = options.path.empty() ? pageResource(doc, options.startPage, options.resource, options.file)
                                              : rootAtPath(doc, options.path, options.file);
  if (found.value.type != NodeType::Stream || found.container.isNil())
    throw Failure(ExitCode::NoSuchObject, options.file, found.path, withArticle(found.value.type) + ", not a stream");

  host::Var format("Integer");
  const std::string data = found.container.call("Data", {format}).bytes();
  // The plugin gives no data both for an empty stream and for one it cannot
  // decode; the stream's /Length tells them apart.
  const long long stored = encodedLength(found.container);
  if (data.empty() && stored > 0)
    throw Failure(ExitCode::Failed, options.file, found.path,
                  "the stream's data cannot be decoded (" + std::to_string(stored) + " bytes stored); nothing written");

  const std::string description = shown(found.path) + ": " + formatName(PdfCalls().formatOfCode(format.value().toInt())) + ", " +
                                  std::to_string(data.size()) + (data.size() == 1 ? " byte" : " bytes");
  // --info puts the description on standard output, unless the data goes there.
  if (options.streamInfo && options.output != "-")
    std::cout << description << '\n';
  else
    std::cerr << "xqv: " << description << '\n';
  if (!options.output.empty()) writeOutput(options.output, data);
}

}  // namespace xqv_tool
