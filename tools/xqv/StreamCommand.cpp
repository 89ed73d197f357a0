// xqv stream: one stream's data, as the plugin gives it: every filter decoded
// except a last DCT or JPX filter, whose data is the JPEG or JPEG 2000 file.
#include <iostream>
#include <string>

#include "Commands.h"
#include "ExitCode.h"
#include "ObjectPath.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

const char *formatName(int format) {
  switch (format) {
    case 1: return "jpeg";
    case 2: return "jpeg2000";
    default: return "raw";
  }
}

// The stream dictionary's /Length: what the file holds before decoding.
long long encodedLength(const host::Value &stream) {
  const host::Value dictionary = stream.call("Dictionary");
  if (dictionary.isNil()) return 0;
  host::Var length("CGPDFObjectXQV");
  if (!dictionary.call("ObjectValue", {"Length", length}).toBool() || length.value().isNil()) return 0;
  host::Var v("Integer");
  return length.value().call("IntegerValue", {v}).toBool() ? v.value().toInt() : 0;
}

}  // namespace

void runStream(host::Host &host, const Options &options) {
  if (!options.output.empty()) checkOutputFolder(options.output);
  const host::Value doc = openDocument(host, options.file, options.password);
  FoundObject found;
  if (!options.path.empty()) {
    found = objectAtPath(doc, options.path);
  } else {
    const int pages = doc.get("PageCount").toInt();
    if (options.startPage > pages)
      throw Failure(ExitCode::PageOutOfRange, options.file + ": page " + std::to_string(options.startPage) +
                                                  " out of range 1.." + std::to_string(pages));
    found = pageResource(doc, options.startPage, options.resource);
  }
  if (found.type != kStreamObject)
    throw Failure(ExitCode::NoSuchObject, found.path + ": " + withArticle(objectTypeName(found.type)) + ", not a stream");

  host::Var format("Integer");
  const std::string data = found.value.call("Data", {format}).bytes();
  // The plugin gives no data both for an empty stream and for one it cannot
  // decode; the stream's /Length tells them apart.
  const long long stored = encodedLength(found.value);
  if (data.empty() && stored > 0)
    throw Failure(ExitCode::Failed, found.path + ": the stream's data cannot be decoded (" + std::to_string(stored) +
                                        " bytes stored); nothing written");

  const std::string description = found.path + ": " + formatName(format.value().toInt()) + ", " +
                                  std::to_string(data.size()) + (data.size() == 1 ? " byte" : " bytes");
  // --info puts the description on standard output, unless the data goes there.
  if (options.streamInfo && options.output != "-")
    std::cout << description << '\n';
  else
    std::cerr << "xqv: " << description << '\n';
  if (!options.output.empty()) writeOutput(options.output, data);
}

}  // namespace xqv_tool
