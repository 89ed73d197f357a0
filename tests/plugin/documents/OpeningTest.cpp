// Opening a document every way host code can: the two global functions, the
// FolderItem method and the constructors, from sources that open, that
// Quartz refuses and that give no URL or provider at all.
#include <functional>

#include "DocumentFake.h"
#include "pdf/Classes.h"
#include "plugin/HostBinding.h"

namespace docfake {
namespace {

using host::Arg;
using host::Value;

// What a way of opening gives for a source: a document, a refusal by Quartz
// (asked, but no document), or nothing to ask Quartz with.
enum class Outcome { Opens, Refused, NotAsked };

// One way of opening, kept as data so that each source can be run through all the ways that accept
// it.
struct Way {
  const char *name;
  bool constructor;  // a constructor answers an instance whose Handle is 0; a function answers nil
  // Gets the host as an argument because the tables of ways stand outside the fixture and cannot
  // reach its member.
  std::function<Value(host::Host &, const Value &source)> open;
};

// Reads the fake's call log, so the caller has to clear that log just before opening. The served
// documents need two pages for the page count to match.
void expectOutcome(const Way &way, const Value &doc, Outcome outcome, const char *quartzCall,
                   const std::string &what) {
  SCOPED_TRACE(std::string(way.name) + " of " + what);
  // This is the one check that separates Refused from NotAsked, as both end in nil or an empty
  // instance.
  EXPECT_EQ(called(quartzCall), outcome != Outcome::NotAsked);
  if (outcome == Outcome::Opens) {
    // ASSERT leaves only this function, which is enough to keep the reads below from a nil
    // document.
    ASSERT_FALSE(doc.isNil());
    EXPECT_EQ(doc.className(), "CGPDFDocumentXQV");
    EXPECT_NE(doc.get("Handle").toInt(), 0);
    EXPECT_EQ(doc.get("PageCount").toInt(), 2);
  } else if (way.constructor) {
    // A constructor's failure shows in the Handle alone, so host code has to look there and not
    // for nil.
    ASSERT_FALSE(doc.isNil());
    EXPECT_EQ(doc.get("Handle").toInt(), 0);
  } else {
    EXPECT_TRUE(doc.isNil());
  }
}

const Way kFolderItemWays[] = {
    {"CGOpenPDFDocumentXQV(file)", false,
     [](host::Host &h, const Value &file) { return h.call("CGOpenPDFDocumentXQV", {file}); }},
    {"OpenAsCGPDFDocumentXQV", false, [](host::Host &, const Value &file) { return file.call("OpenAsCGPDFDocumentXQV"); }},
    {"Constructor(file)", true, [](host::Host &h, const Value &file) { return h.newObject("CGPDFDocumentXQV", {file}); }},
};

const Way kProviderWays[] = {
    {"CGOpenPDFDocumentXQV(dataprovider)", false,
     [](host::Host &h, const Value &provider) { return h.call("CGOpenPDFDocumentXQV", {provider}); }},
    {"Constructor(dataProvider)", true,
     [](host::Host &h, const Value &provider) { return h.newObject("CGPDFDocumentXQV", {provider}); }},
};

class DocumentFakeOpening : public DocumentFake {};

// Runs each of the four files through all three ways, twelve openings in all, and expects the ways
// to agree on each file.
TEST_F(DocumentFakeOpening, EveryFolderItemWayOnEveryKindOfFile) {
  const fake::Document two = pagedDocument(2);
  fake::addPath(pathIn("served.pdf"));
  fake::serveURL(fileURL(pathIn("served.pdf")), two);
  fake::addPath(pathIn("later"), true);  // the folder alone: its file does not exist yet
  // The URL is served although no such file exists. Opening it therefore shows that the plugin can
  // build a URL from the folder and the name without the file.
  fake::serveURL(fileURL(pathIn("later/not-yet.pdf")), two);
  fake::addPath(pathIn("plain.txt"));  // exists, but Quartz opens no PDF from it
  const struct {
    const char *what;
    std::string path;
    Outcome outcome;
  } cases[] = {
      {"a PDF file", pathIn("served.pdf"), Outcome::Opens},
      {"a file that does not exist yet", pathIn("later/not-yet.pdf"), Outcome::Opens},
      {"a file that is no PDF", pathIn("plain.txt"), Outcome::Refused},
      {"a file in a folder that does not exist", "/no/such/folder/x.pdf", Outcome::NotAsked},
  };
  for (const auto &c : cases) {
    for (const Way &way : kFolderItemWays) {
      Value file = host.folderItem(c.path);
      // Without this, the Quartz call of an earlier round would still be in the log and a source
      // that gives no URL would seem to have been asked about.
      fake::clearCalls();
      Value doc = way.open(host, file);
      expectOutcome(way, doc, c.outcome, "CGPDFDocumentCreateWithURL", c.what);
    }
  }
}

// The four providers go through both ways. The last one is an object made from a file that is
// absent: it exists for the host but has no provider to hand to Quartz.
TEST_F(DocumentFakeOpening, EveryProviderWayOnEveryKindOfProvider) {
  const std::string pdfBytes = "%PDF-1.4 bytes served as two pages";
  fake::serveBytes(pdfBytes, pagedDocument(2));
  fake::addPath(pathIn("served.pdf"));
  fake::serveURL(fileURL(pathIn("served.pdf")), pagedDocument(2));
  const struct {
    const char *what;
    // A function, so that each way gets a provider of its own, made inside the loop.
    std::function<Value()> provider;
    Outcome outcome;
  } cases[] = {
      {"a provider of PDF bytes",
       [&] { return host.newObject("CGDataProviderXQV", {host.string(pdfBytes, host::kEncodingUnknown)}); },
       Outcome::Opens},
      {"a provider of a PDF file",
       [&] { return host.newObject("CGDataProviderXQV", {host.folderItem(pathIn("served.pdf"))}); },
       Outcome::Opens},
      {"a provider of other bytes",
       [&] { return host.newObject("CGDataProviderXQV", {host.string("no PDF here")}); },
       Outcome::Refused},
      {"a provider object that holds no provider",
       [&] { return host.newObject("CGDataProviderXQV", {host.folderItem(pathIn("absent.pdf"))}); },
       Outcome::NotAsked},
  };
  for (const auto &c : cases) {
    for (const Way &way : kProviderWays) {
      Value provider = c.provider();
      // Comes after the provider is made, so that only the opening is measured.
      fake::clearCalls();
      Value doc = way.open(host, provider);
      expectOutcome(way, doc, c.outcome, "CGPDFDocumentCreateWithProvider", c.what);
    }
  }
}

// Checks two steps for each text: the call that turns it into a CFString, and whether the URL made
// from that string reaches Quartz.
TEST_F(DocumentFakeOpening, UrlTextIsTakenAsItStandsInItsOwnEncoding) {
  const std::string served = fileURL(pathIn("served.pdf"));
  fake::serveURL(served, pagedDocument(2));
  // Widening char by char is right only because the path is plain ASCII, where each byte is one
  // UTF-16 unit.
  const std::u16string wide(served.begin(), served.end());
  std::string utf16(wide.size() * 2, '\0');
  std::memcpy(&utf16[0], wide.data(), utf16.size());  // the processor's byte order
  // The URL has 36 characters and so fills 72 bytes. The case with an extra byte passes 73, and
  // half of that, rounded down, is still 36.
  const std::string units = std::to_string(wide.size());
  // Builds the expected log line; encoding is the decimal number as the fake prints it.
  const auto cString = [](const std::string &text, const char *encoding) {
    return "CFStringCreateWithCString(null, \"" + text + "\", " + encoding + ")";
  };
  const struct {
    const char *what;
    std::string bytes;
    uint32_t encoding;
    // The escape %65 is the letter e, so serv%65d.pdf opens the served file although the string
    // call shows it unchanged. A plain path has no scheme and stops before Quartz, as does text
    // with a letter outside ASCII.
    std::string stringCall;  // how the text becomes a CFString, as logged
    Outcome outcome;
  } cases[] = {
      {"a complete file URL", served, host::kEncodingUTF8, cString(served, "134217984"), Outcome::Opens},
      {"UTF-8 read up to its first NUL", served + '\0' + " tail", host::kEncodingUTF8, cString(served, "134217984"),
       Outcome::Opens},
      {"raw bytes, read as Mac Roman", served, host::kEncodingUnknown, cString(served, "0"), Outcome::Opens},
      {"UTF-16, whose odd last byte is dropped", utf16 + "!", host::kEncodingUTF16,
       "CFStringCreateWithCharacters(null, &, " + units + ")", Outcome::Opens},
      {"percent escapes, kept as written", fileURL(pathIn("serv%65d.pdf")), host::kEncodingUTF8,
       cString(fileURL(pathIn("serv%65d.pdf")), "134217984"), Outcome::Opens},
      {"a URL that Quartz opens no PDF from", fileURL(pathIn("other.pdf")), host::kEncodingUTF8,
       cString(fileURL(pathIn("other.pdf")), "134217984"), Outcome::Refused},
      {"raw bytes that are Mac Roman letters, which no URL holds", fileURL(pathIn("caf\x8E.pdf")),
       host::kEncodingUnknown, cString(fileURL(pathIn("caf\x8E.pdf")), "0"), Outcome::NotAsked},
      {"text that is no URL", "not a url", host::kEncodingUTF8, cString("not a url", "134217984"), Outcome::NotAsked},
      {"a plain path, not made a file URL", pathIn("served.pdf"), host::kEncodingUTF8,
       cString(pathIn("served.pdf"), "134217984"), Outcome::NotAsked},
      {"the empty string", "", host::kEncodingUTF8, cString("", "134217984"), Outcome::NotAsked},
  };
  // Only the constructor takes text, so there is a single way here; as a Way it can still use
  // expectOutcome.
  const Way byText = {"Constructor(url)", true,
                      [](host::Host &h, const Value &text) { return h.newObject("CGPDFDocumentXQV", {text}); }};
  for (const auto &c : cases) {
    Value text = host.string(c.bytes, c.encoding);
    fake::clearCalls();
    Value doc = byText.open(host, text);
    // Ends the test on an empty log, because the next line reads its first entry.
    ASSERT_FALSE(callLines().empty()) << c.what;
    EXPECT_EQ(callLines()[0], c.stringCall) << c.what;
    expectOutcome(byText, doc, c.outcome, "CGPDFDocumentCreateWithURL", c.what);
    // On success the one live object is the Quartz document that doc holds; otherwise nothing
    // remains. The doc of the previous round is already gone, since it is declared inside the
    // loop.
    EXPECT_EQ(fake::liveObjects(), c.outcome == Outcome::Opens ? 1u : 0u) << c.what << ": the URL and string are gone";
  }
}

// Opening the same file twice shares nothing: there are two host objects with two different Quartz
// references.
TEST_F(DocumentFakeOpening, TheFolderItemMethodAndTheGlobalGiveTwoDocumentsOnOneFile) {
  Value file = servedFile("served.pdf", pagedDocument(2));
  Value a = file.call("OpenAsCGPDFDocumentXQV");
  Value b = host.call("CGOpenPDFDocumentXQV", {file});
  ASSERT_FALSE(a.isNil());
  ASSERT_FALSE(b.isNil());
  EXPECT_NE(a.ref(), b.ref());
  EXPECT_NE(a.get("Handle").toInt(), b.get("Handle").toInt());
  // A fresh document has the variable as its only owner, with no extra host reference left by the
  // function that made it.
  EXPECT_EQ(a.refCount(), 1);
  EXPECT_EQ(fake::retainCount(handleOf<CGPDFDocumentRef>(a)), 1) << "the open function's reference passes to the object";
}

TEST_F(DocumentFakeOpening, NilArgumentsMakeNoCallAtAll) {
  // A plain nil fits several overloads equally well; a typed nil picks its own.
  const struct {
    const char *what;
    // The string case has no class to name, so its nil is a Value that adopts a null string; the
    // others name the class whose overload they mean.
    std::function<Value()> call;
  } cases[] = {
      {"CGOpenPDFDocumentXQV(file) with nil",
       [&] { return host.call("CGOpenPDFDocumentXQV", {Arg::nilOf("FolderItem")}); }},
      {"CGOpenPDFDocumentXQV(dataprovider) with nil",
       [&] { return host.call("CGOpenPDFDocumentXQV", {Arg::nilOf("CGDataProviderXQV")}); }},
      {"Constructor(dataProvider) with nil",
       [&] { return host.newObject("CGPDFDocumentXQV", {Arg::nilOf("CGDataProviderXQV")}); }},
      {"Constructor(url) with nil", [&] { return host.newObject("CGPDFDocumentXQV", {Value::adoptString(nullptr)}); }},
      {"Constructor(file) with nil", [&] { return host.newObject("CGPDFDocumentXQV", {Arg::nilOf("FolderItem")}); }},
  };
  host.record(true);
  for (const auto &c : cases) {
    fake::clearCalls();
    host.clearLog();
    Value doc = c.call();
    // Accepts both forms of failure: the functions answer nil, the constructors an instance whose
    // Handle is 0.
    EXPECT_TRUE(doc.isNil() || doc.get("Handle").toInt() == 0) << c.what;
    EXPECT_EQ(callLines(), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(hostLogStarting("REALFS"), std::vector<std::string>{}) << c.what;
    // Dropped by hand inside the loop, so that the calls of its destructor, if it made one, would
    // be in the log checked next.
    doc = Value();
    EXPECT_EQ(callLines(), std::vector<std::string>{}) << c.what << ": destroying it calls nothing either";
  }
}

// The host settles the overload before it enters the plugin, so an untyped nil ends in a host
// error and neither log shows a call.
TEST_F(DocumentFakeOpening, APlainNilForSeveralOverloadsIsAnAmbiguousCallThatCallsNothing) {
  const struct {
    const char *what;
    std::function<Value()> call;
    // The candidates appear in the message in this order. The constructor that takes an integer is
    // not among them, as nil does not fit a number.
    const char *expected;
  } cases[] = {
      {"CGOpenPDFDocumentXQV", [&] { return host.call("CGOpenPDFDocumentXQV", {nullptr}); },
       "ambiguous call to CGOpenPDFDocumentXQV: could be CGOpenPDFDocumentXQV(file as folderitem) as "
       "CGPDFDocumentXQV or CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV"},
      {"New CGPDFDocumentXQV", [&] { return host.newObject("CGPDFDocumentXQV", {nullptr}); },
       "ambiguous call to CGPDFDocumentXQV.Constructor: could be Constructor(dataProvider as CGDataProviderXQV), "
       "Constructor(file as folderitem) or Constructor(url as string)"},
  };
  host.record(true);
  for (const auto &c : cases) {
    fake::clearCalls();
    host.clearLog();
    try {
      c.call();
      // Reached only when the call returns normally; without it, a call that raised no error would
      // go unnoticed.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const host::Error &e) {
      // With a std::string on one side the texts are compared, not the addresses of two char
      // pointers.
      EXPECT_EQ(e.what(), std::string(c.expected)) << c.what;
    }
    EXPECT_EQ(callLines(), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(hostLogStarting("REALFS"), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace docfake
