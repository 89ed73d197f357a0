// The content target: every input is a page's content (and a form's, and
// resource entries: see ContentDocument.h), made into a one-page PDF and read
// as xqv images reads it: the images listed, as --list does, then written out
// as files, as -o does, into a scratch folder of the fuzzer's own.
//
// Besides what the sanitizers catch, a finding is anything left alive in the
// host or the platform after an input, a host error, an exception other than
// xqv's Failure, and a message to the user that is not one line of xqv's own
// words: every line the writer prints must begin "xqv: ", and none may quote
// the C++ library.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "ContentDocument.h"
#include "FuzzHost.h"
#include "Host.h"
#include "ScratchFolder.h"
#include "tools/xqv/ExitCode.h"
#include "tools/xqv/ImageFiles.h"
#include "tools/xqv/document/Document.h"

namespace {

using host::Value;

void expectOwnLine(const std::string &message, const std::string &input, const char *what) {
  if (message.empty() || message.find('\n') != std::string::npos)
    fuzzing::fail(std::string(what) + " not one line: \"" + message + "\"");
  const std::string word = fuzzing::libraryWordIn(message, input);
  if (!word.empty()) fuzzing::fail(std::string(what) + " quoting the library (" + word + "): " + message);
}

// What the writer printed: lines of "xqv: ...", each its own.
void expectOwnLines(const std::string &printed, const std::string &input) {
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("xqv: ", 0) != 0) fuzzing::fail("a line not in xqv's form: " + line);
    expectOwnLine(line, input, "a line");
  }
  if (!printed.empty() && printed.back() != '\n') fuzzing::fail("a line left open: " + printed);
}

// Standard error as the writer's lines go to it, kept for the checks.
class CapturedErrors {
 public:
  CapturedErrors() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedErrors() { std::cerr.rdbuf(saved_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf *saved_;
};

void readImages(host::Host &host, const std::string &pdf, const std::string &input, const std::string &folder) {
  Value doc;
  {
    const Value provider = host.newObject("CGDataProviderXQV", {host.string(pdf, host::kEncodingUnknown)});
    doc = host.call("CGOpenPDFDocumentXQV", {provider});
  }
  // Resource entries can break the dictionary they are written into.
  if (doc.isNil()) return;
  const std::vector<int> pages{1};
  CapturedErrors errors;
  try {
    const xqv_tool::Document document(doc, "content.pdf");
    xqv_tool::writeImageFiles(document, pages, folder + "/image");
  } catch (const xqv_tool::Failure &f) {
    expectOwnLine(f.what(), input, "a failure");
  } catch (const host::Error &e) {
    fuzzing::fail(std::string("host refused a call: ") + e.what());
  } catch (const std::exception &e) {
    fuzzing::fail(std::string("an exception reached the user: ") + e.what());
  }
  expectOwnLines(errors.text(), input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static fuzzing::ScratchFolder scratch("content");
  host::Host &host = fuzzing::fuzzHost();
  const std::string input(reinterpret_cast<const char *>(data), size);
  readImages(host, fuzzing::contentDocument(input), input, scratch.fresh());
  scratch.clear();
  fuzzing::expectNothingLeft(host);
  return 0;
}
