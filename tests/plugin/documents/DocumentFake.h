// What the document, page, location, bridging and drawing tests share: a
// fixture over the fake platform, documents to serve, and readings of the
// fake's call log in the form it prints.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../support/HostTest.h"
#include "FakePlatform.h"
#include "plugin/HostBinding.h"

namespace docfake {

// A folder that exists only in the fake's file system.
constexpr const char *kFolder = "/srv/xqv-documents";

inline std::string pathIn(const std::string &name) { return std::string(kFolder) + "/" + name; }
inline std::string fileURL(const std::string &path) { return "file://" + path; }

inline CGRect rect(float x, float y, float w, float h) { return CGRect{{x, y}, {w, h}}; }

// Pages whose five boxes differ from each other and from page to page, so
// that a value read back names the page and the box it came from.
inline fake::Document pagedDocument(int pageCount) {
  fake::Document d;
  d.pages.resize(static_cast<size_t>(pageCount));
  for (int p = 0; p < pageCount; ++p)
    for (int box = 0; box < 5; ++box)
      d.pages[p].boxes[box] = rect(10.0f * box, 100.0f * (p + 1), 612.0f + box, 792.0f + p);
  for (int box = 0; box < 5; ++box) d.documentBoxes[box] = rect(-1.0f - box, -2.0f, 3.0f, 4.0f);
  d.documentRotation = 270;
  if (pageCount > 0) d.pages[0].rotation = 90;
  return d;
}

// A document whose catalog, information dictionary, ID array and first page
// dictionary exist, for the wrappers taken out of it.
inline fake::Document documentWithObjects(int pageCount) {
  fake::Document d = pagedDocument(pageCount);
  d.catalog = fake::dictionary({{"Type", fake::name("Catalog")}});
  d.info = fake::dictionary({{"Title", fake::string("Title", u"Title")}, {"Pages", fake::integer(pageCount)}});
  d.id = fake::array({fake::string("first", u"first"), fake::string("second", u"second")});
  if (pageCount > 0) d.pages[0].dictionary = fake::dictionary({{"Type", fake::name("Page")}});
  return d;
}

// The Quartz reference a wrapper's Handle holds; borrowed, the wrapper still owns it.
template <class Ref = const void *>
Ref handleOf(const host::Value &wrapper) {
  return reinterpret_cast<Ref>(static_cast<uintptr_t>(static_cast<uint32_t>(wrapper.get("Handle").toInt())));
}
inline std::string labelOf(const host::Value &wrapper) { return fake::label(handleOf(wrapper)); }

// A platform call as "Name(arg, arg)".
inline std::string lineOf(const fake::Call &c) {
  std::string line = c.name + "(";
  for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
  return line + ")";
}

// Every platform call since the last clearCalls(), as lineOf writes it.
inline std::vector<std::string> callLines() {
  std::vector<std::string> lines;
  for (const fake::Call &c : fake::calls()) lines.push_back(lineOf(c));
  return lines;
}

// The host's entry-point calls and the platform's calls in the one order in
// which they happened, from the making of this log to its end: "host " and the
// host's log line (look-ups by name left out), or "platform " and the call's
// name. The host records while it lives.
class InterleavedLog {
 public:
  explicit InterleavedLog(host::Host &host) : host_(host) {
    host_.record(true);
    host_.clearLog();
    fake::observeCalls([this](const fake::Call &c) {
      takeHostLines();
      lines_.push_back("platform " + c.name);
    });
  }
  ~InterleavedLog() {
    fake::observeCalls(nullptr);
    host_.record(false);
  }
  InterleavedLog(const InterleavedLog &) = delete;
  InterleavedLog &operator=(const InterleavedLog &) = delete;

  std::vector<std::string> lines() {
    takeHostLines();
    return lines_;
  }

 private:
  // The host writes its log itself: its lines since the last platform call come first.
  void takeHostLines() {
    const std::vector<std::string> &log = host_.log();
    for (; taken_ < log.size(); ++taken_)
      if (log[taken_].rfind("resolve ", 0) != 0) lines_.push_back("host " + log[taken_]);
  }

  host::Host &host_;
  size_t taken_ = 0;
  std::vector<std::string> lines_;
};

// Every platform call's name but those the host makes for itself (file
// references for FolderItems, ports for Pictures and SelectGraphics).
inline std::vector<std::string> pluginCallNames() {
  std::vector<std::string> names;
  for (const std::string &n : fake::callNames())
    if (n != "FSPathMakeRef" && n != "XQVFSpecFromPath" && n != "SetPort" && n != "NewGWorldFromPtr" &&
        n != "DisposeGWorld")
      names.push_back(n);
  return names;
}

inline bool called(const std::string &name) {
  for (const std::string &n : fake::callNames())
    if (n == name) return true;
  return false;
}

// The function a class record registers under this declaration, for the few
// calls host code cannot make (a nil argument where overloads take objects).
template <class F>
F *registeredFunction(const xqv::ClassDefinition &cls, const char *declaration) {
  for (uint32_t i = 0; i < cls.methodCount; ++i)
    if (std::strcmp(cls.methods[i].declaration, declaration) == 0) return reinterpret_cast<F *>(cls.methods[i].function);
  return nullptr;
}

// Starts from an empty fake with both plugins loaded, and ends by proving that
// neither the host nor the platform holds anything and the platform saw no misuse.
class DocumentFake : public PluginTest {
 protected:
  void SetUp() override {
    fake::reset();
    PluginTest::SetUp();
  }
  void TearDown() override {
    PluginTest::TearDown();
    for (const std::string &m : fake::misuses()) ADD_FAILURE() << "platform misuse: " << m;
    fake::reset();
  }

  // A FolderItem for a file of the fake that opens as `document`.
  host::Value servedFile(const std::string &name, const fake::Document &document) {
    fake::addPath(pathIn(name));
    fake::serveURL(fileURL(pathIn(name)), document);
    return host.folderItem(pathIn(name));
  }
  // New document object (the Value holds its one reference) of a served file.
  host::Value openServed(const std::string &name, const fake::Document &document) {
    host::Value file = servedFile(name, document);
    return host.call("CGOpenPDFDocumentXQV", {file});
  }
  // The host's log without its look-ups of entry points by name, which come
  // and go with the plugin's cache.
  std::vector<std::string> hostEvents() const {
    std::vector<std::string> lines;
    for (const std::string &e : host.log())
      if (e.rfind("resolve ", 0) != 0) lines.push_back(e);
    return lines;
  }
  // The host's log lines that begin with prefix, in order.
  std::vector<std::string> hostLogStarting(const std::string &prefix) const {
    std::vector<std::string> lines;
    for (const std::string &e : host.log())
      if (e.rfind(prefix, 0) == 0) lines.push_back(e);
    return lines;
  }
};

}  // namespace docfake
