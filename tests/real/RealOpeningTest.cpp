// Every fixture opened every way host code can: the global function and the
// FolderItem method, and the constructors from a file, URL text, a data
// provider (of a file or of bytes) and another document's Handle.
#include <cstdio>
#include <fstream>
#include <string>

#include "../support/HostTest.h"
#include "FixtureDocuments.h"
#include "SystemIconv.h"

namespace {

using host::Host;
using host::Value;
using host::Var;
using real::fileBytes;
using real::fixturePath;

struct OpenWay {
  const char *name;
  bool givesNil;  // a failure gives nil; else an object whose Handle is 0
  Value (*open)(Host &host, const std::string &path);
};

// New provider objects, each the caller's; their Handle is 0 when no provider could be made.
Value fileProvider(Host &host, const std::string &path) {
  return host.newObject("CGDataProviderXQV", {host.folderItem(path)});
}

Value bytesProvider(Host &host, const std::string &path) {
  return host.newObject("CGDataProviderXQV", {host.string(fileBytes(path), host::kEncodingUnknown)});
}

// The last "." of the path written as %2E: the URL's path is percent-decoded.
std::string escapedFileURL(const std::string &path) {
  const size_t dot = path.rfind('.');
  return "file://" + path.substr(0, dot) + "%2E" + path.substr(dot + 1);
}

const OpenWay kWays[] = {
    {"CGOpenPDFDocumentXQV(folderitem)", true,
     [](Host &h, const std::string &p) { return h.call("CGOpenPDFDocumentXQV", {h.folderItem(p)}); }},
    {"FolderItem.OpenAsCGPDFDocumentXQV", true,
     [](Host &h, const std::string &p) { return h.folderItem(p).call("OpenAsCGPDFDocumentXQV"); }},
    {"CGOpenPDFDocumentXQV(provider of the file)", true,
     [](Host &h, const std::string &p) { return h.call("CGOpenPDFDocumentXQV", {fileProvider(h, p)}); }},
    {"CGOpenPDFDocumentXQV(provider of the bytes)", true,
     [](Host &h, const std::string &p) { return h.call("CGOpenPDFDocumentXQV", {bytesProvider(h, p)}); }},
    {"Constructor(file)", false,
     [](Host &h, const std::string &p) { return h.newObject("CGPDFDocumentXQV", {h.folderItem(p)}); }},
    {"Constructor(url) of file:// text", false,
     [](Host &h, const std::string &p) { return h.newObject("CGPDFDocumentXQV", {"file://" + p}); }},
    {"Constructor(url) with an escape", false,
     [](Host &h, const std::string &p) { return h.newObject("CGPDFDocumentXQV", {escapedFileURL(p)}); }},
    {"Constructor(dataProvider) of the file", false,
     [](Host &h, const std::string &p) { return h.newObject("CGPDFDocumentXQV", {fileProvider(h, p)}); }},
    {"Constructor(dataProvider) of the bytes", false,
     [](Host &h, const std::string &p) { return h.newObject("CGPDFDocumentXQV", {bytesProvider(h, p)}); }},
    // The first owner goes before the second is used: the second holds a reference of its own.
    {"Constructor(Handle) of another document", false,
     [](Host &h, const std::string &p) {
       const Value first = h.call("CGOpenPDFDocumentXQV", {h.folderItem(p)});
       const int32_t handle = first.isNil() ? 0 : first.get("Handle").toInt();
       return h.newObject("CGPDFDocumentXQV", {handle});
     }},
};

bool isOpen(const Value &doc) { return !doc.isNil() && doc.get("Handle").toInt() != 0; }

// Pages right after opening: none while a password is needed.
int pagesOnOpen(const fixtures::PdfFile &file) {
  const fixtures::EncryptedFile *e = real::encryption(file.name);
  return e && !e->userPassword.empty() ? 0 : file.pages;
}

class RealOpening : public PluginTest {};

TEST_F(RealOpening, EveryFixtureOpensEveryWay) {
  for (const OpenWay &way : kWays)
    for (const fixtures::PdfFile &file : fixtures::kPdfFiles) {
      SCOPED_TRACE(std::string(way.name) + " " + std::string(file.name));
      const Value doc = way.open(host, fixturePath(file.name));
      ASSERT_TRUE(isOpen(doc));
      EXPECT_EQ(doc.className(), "CGPDFDocumentXQV");
      EXPECT_EQ(doc.get("PageCount").toInt(), pagesOnOpen(file));
      EXPECT_EQ(doc.get("IsEncrypted").toBool(), file.encrypted);
      EXPECT_EQ(doc.get("MajorVersion").toInt(), file.versionMajor);
      EXPECT_EQ(doc.get("MinorVersion").toInt(), file.versionMinor);
      EXPECT_EQ(doc.refCount(), 1);
    }
}

// A file that is not a PDF, one that does not exist, and a provider of no
// bytes: the open functions give nil, the constructors a document without a
// handle that answers every question with its null result.
TEST_F(RealOpening, WhatIsNoPdfGivesNilOrAnEmptyDocument) {
  const std::string empty = ::testing::TempDir() + "xqv-real-empty.pdf";
  std::ofstream(empty, std::ios::trunc).close();
  struct Source {
    const char *name;
    std::string path;
  } const sources[] = {
      {"not a PDF", fixturePath(fixtures::kNotAPdf)},
      {"a page tree 30,000 levels deep", fixturePath(fixtures::kDeepPages)},
      {"a missing file", real::missingPath()},
      {"an empty file", empty},
  };
  for (const Source &source : sources)
    for (const OpenWay &way : kWays) {
      SCOPED_TRACE(std::string(way.name) + " of " + source.name);
      const Value doc = way.open(host, source.path);
      if (way.givesNil) {
        EXPECT_TRUE(doc.isNil());
        continue;
      }
      ASSERT_FALSE(doc.isNil());
      EXPECT_EQ(doc.get("Handle").toInt(), 0);
      EXPECT_EQ(doc.get("PageCount").toInt(), 0);
      EXPECT_EQ(doc.get("MajorVersion").toInt(), 0);
      EXPECT_FALSE(doc.get("IsEncrypted").toBool());
      EXPECT_FALSE(doc.get("IsUnlocked").toBool());
      EXPECT_FALSE(doc.get("AllowsPrinting").toBool());
      EXPECT_TRUE(doc.call("Catalog").isNil());
      EXPECT_TRUE(doc.call("Page", {1}).isNil());
      EXPECT_TRUE(doc.call("MediaBox", {1}).isNil());
      EXPECT_FALSE(doc.call("UnlockWithPassword", {"user"}).toBool());
    }
  std::remove(empty.c_str());
}

// URL text is read in the encoding its host string is marked with: every
// encoding whose lower half is ASCII gives the same URL; a mark that names no
// encoding gives none.
TEST_F(RealOpening, UrlTextOpensInEveryEncodingItCanBeReadIn) {
  const std::string url = escapedFileURL(fixturePath(fixtures::kBasic));
  const struct {
    const char *name;
    uint32_t encoding;
    bool opens;
  } marks[] = {
      {"Mac Roman", 0x0000, true},        {"ISO Latin-2", 0x0202, true},  {"ISO Latin-9", 0x020F, true},
      {"Windows Cyrillic", 0x0502, true}, {"KOI8-R", 0x0A02, true},       {"Shift-JIS", 0x0A01, true},
      {"GB 18030", 0x0632, true},         {"UTF-8", 0x08000100, true},    {"no encoding", 0x7777, false},
  };
  for (const auto &mark : marks) {
    if (mark.opens && !unicode::encodingTestable(mark.encoding)) continue;
    SCOPED_TRACE(mark.name);
    const Value doc = host.newObject("CGPDFDocumentXQV", {host.string(url, mark.encoding)});
    ASSERT_FALSE(doc.isNil());
    EXPECT_EQ(isOpen(doc), mark.opens);
  }
}

// A host without REALFSRefFromFolderItem goes by the FSSpec, whose name of a
// file named beyond Mac Roman and a Str63 is the File Manager's shortened one.
TEST_F(RealOpening, AFileWhoseNameNoFSSpecHoldsOpensByTheFSSpec) {
  const std::string names[] = {
      "Zofia \xC5\x81uk\xC3\xA1\xC5\xA1.pdf",
      "a name longer than the sixty-three bytes that an FSSpec can hold, by far.pdf",
      "plain.pdf",
  };
  host.makeMissing("REALFSRefFromFolderItem");
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << fileBytes(fixturePath(fixtures::kBasic));
    {
      const Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(path)});
      EXPECT_TRUE(isOpen(doc));
    }
    std::remove(path.c_str());
  }
}

TEST_F(RealOpening, OneFileOpenedTwiceGivesTwoDocumentObjects) {
  const Value file = host.folderItem(fixturePath(fixtures::kBasic));
  const Value byMethod = file.call("OpenAsCGPDFDocumentXQV");
  const Value byFunction = host.call("CGOpenPDFDocumentXQV", {file});
  ASSERT_TRUE(isOpen(byMethod) && isOpen(byFunction));
  EXPECT_NE(byMethod.ref(), byFunction.ref());
  EXPECT_EQ(byMethod.get("PageCount").toInt(), byFunction.get("PageCount").toInt());
}

// The provider's bytes are the document's: once the provider object is gone
// the document still reads them.
TEST_F(RealOpening, ADocumentOutlivesTheProviderItWasMadeFrom) {
  Value provider = bytesProvider(host, fixturePath(fixtures::kBasic));
  const Value doc = host.call("CGOpenPDFDocumentXQV", {provider});
  provider = Value();
  ASSERT_TRUE(isOpen(doc));
  Var title("CGPDFStringXQV");
  ASSERT_TRUE(doc.call("GetInfo").call("StringValue", {"Title", title}).toBool());
  EXPECT_EQ(title.value().call("Text").bytes(), "Basic fixture");
}

}  // namespace
