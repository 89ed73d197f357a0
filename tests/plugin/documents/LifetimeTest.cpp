// Who keeps whom alive: the locks wrappers hold on their document, the second
// owner a handle makes, Handle written by host code, and factories that
// cannot make their instance giving back what was handed to them.
#include <functional>

#include "DocumentFake.h"

namespace docfake {
namespace {

using host::Value;

class DocumentFakeLifetime : public DocumentFake {};

// Counts the document's host references as wrappers come and go, then compares the host's totals
// of locks and unlocks.
TEST_F(DocumentFakeLifetime, EachWrapperHoldsOneLockOnItsDocumentUntilItGoes) {
  Value doc = openServed("objects.pdf", documentWithObjects(2));
  ASSERT_FALSE(doc.isNil());
  EXPECT_EQ(doc.refCount(), 1);
  {
    Value page = doc.call("Page", {1});
    Value info = doc.call("GetInfo");
    Value catalog = doc.call("Catalog");
    ASSERT_FALSE(page.isNil() || info.isNil() || catalog.isNil());
    // One reference is the variable doc, and page, info and catalog add one each: 1 + 3 = 4.
    EXPECT_EQ(doc.refCount(), 4);
    // The Value that get returns is a temporary which ends with the statement, so it does not
    // disturb the counts checked next.
    for (const Value *w : {&page, &info, &catalog}) EXPECT_EQ(w->get("Document").ref(), doc.ref());
    // The wrapper made second goes first, which shows that a lock belongs to its wrapper and not
    // to an order of release.
    info = Value();
    EXPECT_EQ(doc.refCount(), 3);
    page = Value();
    catalog = Value();
    EXPECT_EQ(doc.refCount(), 1);
  }
  // Three wrappers account for three locks and three unlocks; reading Document above added to
  // neither total.
  const host::Accounting a = host.accounting();
  EXPECT_EQ(a.objectLocks, 3);
  EXPECT_EQ(a.objectUnlocks, 3);
}

// Drops the only host variable for the document while a wrapper remains, uses the wrapper, then
// checks that its end also ends the document.
TEST_F(DocumentFakeLifetime, AWrapperKeepsItsDocumentAliveAfterHostCodeDropsIt) {
  const struct {
    const char *what;
    std::function<Value(const Value &doc)> take;
    // The counts checked here come from documentWithObjects: two keys in the information
    // dictionary, one in the catalog, one in the page's dictionary and two strings in the ID
    // array.
    std::function<void(const Value &wrapper)> use;
    // A page has a Quartz retain of its own to give back before the document goes. Dictionaries
    // and arrays are borrowed from the document, so their end shows only the document's release.
    std::vector<std::string> releasesAtTheEnd;  // the platform calls that destroying the wrapper makes
  } cases[] = {
      {"Page(1)", [](const Value &d) { return d.call("Page", {1}); },
       [](const Value &w) {
         EXPECT_EQ(w.call("PageNumber").toInt(), 1);
         EXPECT_FALSE(w.call("MediaBox").isNil());
       },
       {"CGPDFPageRelease", "CGPDFDocumentRelease"}},
      {"GetInfo", [](const Value &d) { return d.call("GetInfo"); },
       [](const Value &w) { EXPECT_EQ(w.call("Count").toInt(), 2); }, {"CGPDFDocumentRelease"}},
      {"Catalog", [](const Value &d) { return d.call("Catalog"); },
       [](const Value &w) { EXPECT_EQ(w.call("Count").toInt(), 1); }, {"CGPDFDocumentRelease"}},
      {"GetID", [](const Value &d) { return d.call("GetID"); },
       [](const Value &w) { EXPECT_EQ(w.call("Count").toInt(), 2); }, {"CGPDFDocumentRelease"}},
      {"Page(1).Dictionary, the page dropped at once", [](const Value &d) { return d.call("Page", {1}).call("Dictionary"); },
       [](const Value &w) { EXPECT_EQ(w.call("Count").toInt(), 1); }, {"CGPDFDocumentRelease"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Value doc = openServed("objects.pdf", documentWithObjects(2));
    // Noted while doc still exists, because the reference is needed for the retain counts after
    // the object is gone. It is a plain copy and owns nothing.
    const CGPDFDocumentRef quartz = handleOf<CGPDFDocumentRef>(doc);
    Value wrapper = c.take(doc);
    ASSERT_FALSE(wrapper.isNil());
    // From here the wrapper's lock is the only thing that keeps the document object alive.
    doc = Value();
    EXPECT_EQ(host.accounting().liveByClass["CGPDFDocumentXQV"], 1);
    // Still 1 with a wrapper present: the wrapper locks the host object and adds no retain to the
    // Quartz document.
    EXPECT_EQ(fake::retainCount(quartz), 1);
    c.use(wrapper);
    fake::clearCalls();
    // Destroying the wrapper unlocks the document object; that was its last reference, so its
    // destructor runs too and releases the Quartz document.
    wrapper = Value();
    EXPECT_EQ(fake::callNames(), c.releasesAtTheEnd);
    EXPECT_EQ(host.accounting().liveByClass.count("CGPDFDocumentXQV"), 0u);
    EXPECT_EQ(fake::retainCount(quartz), 0);
  }
}

TEST_F(DocumentFakeLifetime, AHandleMakesASecondOwnerWhicheverGoesFirst) {
  for (bool originalFirst : {true, false}) {
    SCOPED_TRACE(originalFirst ? "the original goes first" : "the copy goes first");
    Value original = openServed("served.pdf", pagedDocument(2));
    const CGPDFDocumentRef quartz = handleOf<CGPDFDocumentRef>(original);
    fake::clearCalls();
    // The constructor that takes an integer treats it as a Quartz reference and retains it, so the
    // two objects can each release once.
    Value copy = host.newObject("CGPDFDocumentXQV", {original.get("Handle").toInt()});
    EXPECT_EQ(callLines(), std::vector<std::string>{"CGPDFDocumentRetain(" + fake::label(quartz) + ")"});
    EXPECT_NE(copy.ref(), original.ref());
    EXPECT_EQ(copy.get("Handle").toInt(), original.get("Handle").toInt());
    EXPECT_EQ(fake::retainCount(quartz), 2);
    // These have to be references: copies of the Values would hold host references of their own,
    // and emptying first would then destroy nothing.
    Value &first = originalFirst ? original : copy;
    Value &second = originalFirst ? copy : original;
    first = Value();
    EXPECT_EQ(fake::retainCount(quartz), 1);
    EXPECT_EQ(second.get("PageCount").toInt(), 2);
    Value page = second.call("Page", {2});
    EXPECT_EQ(page.call("PageNumber").toInt(), 2);
    // The page locks the document object it came from, so it has to go before second for the
    // retain count to reach 0 at the next step.
    page = Value();
    second = Value();
    EXPECT_EQ(fake::retainCount(quartz), 0);
  }
  fake::clearCalls();
  // Construction and destruction differ for 0: the constructor still passes null to the retain
  // call, while the destructor skips the release.
  Value empty = host.newObject("CGPDFDocumentXQV", {0});
  EXPECT_EQ(empty.get("Handle").toInt(), 0);
  EXPECT_EQ(callLines(), std::vector<std::string>{"CGPDFDocumentRetain(null)"});
  fake::clearCalls();
  empty = Value();
  EXPECT_EQ(callLines(), std::vector<std::string>{}) << "destroying an object whose Handle is 0 calls nothing";
}

// Swaps Handles between objects to show that methods and destructors read the property at the time
// of use and keep no other copy of the reference.
TEST_F(DocumentFakeLifetime, HandleWrittenByHostCodeIsWhatMethodsAndDestructorsUse) {
  Value one = openServed("one.pdf", pagedDocument(1));
  Value three = openServed("three.pdf", pagedDocument(3));
  const int32_t oneHandle = one.get("Handle").toInt(), threeHandle = three.get("Handle").toInt();
  const std::string threeLabel = labelOf(three);

  // Writing Handle neither retains nor releases. A full swap keeps the balance, since each
  // reference is still held by exactly one object; writing only one side would release one
  // document twice and the other not at all.
  one.set("Handle", threeHandle);
  three.set("Handle", oneHandle);
  EXPECT_EQ(one.get("PageCount").toInt(), 3);
  EXPECT_EQ(three.get("PageCount").toInt(), 1);

  {  // Pages swapped the same way report each other's numbers and release each other's retains.
    // The object one now answers for the three-page document, which is why it has a page 3.
    Value p1 = one.call("Page", {1}), p3 = one.call("Page", {3});
    const int32_t h1 = p1.get("Handle").toInt();
    p1.set("Handle", p3.get("Handle").toInt());
    p3.set("Handle", h1);
    EXPECT_EQ(p1.call("PageNumber").toInt(), 3);
    EXPECT_EQ(p3.call("PageNumber").toInt(), 1);
  }

  three.set("Handle", 0);  // host code parks the reference, and the object answers as empty
  EXPECT_EQ(three.get("PageCount").toInt(), 0);
  EXPECT_TRUE(three.call("Page", {1}).isNil());
  // Put back before three is destroyed, because a destructor that finds 0 releases nothing and the
  // one-page document would stay alive.
  three.set("Handle", oneHandle);

  fake::clearCalls();
  one = Value();
  EXPECT_EQ(callLines(), std::vector<std::string>{"CGPDFDocumentRelease(" + threeLabel + ")"});
}

// Makes the host refuse one class at a time and follows what each factory does with the reference
// it has already obtained.
TEST_F(DocumentFakeLifetime, AFactoryThatGetsNoInstanceGivesBackWhatItWasHandedToOwn) {
  const std::string pdfBytes = "%PDF served from bytes";
  fake::serveBytes(pdfBytes, pagedDocument(1));
  Value file = servedFile("objects.pdf", documentWithObjects(1));
  Value doc = host.call("CGOpenPDFDocumentXQV", {file});
  Value provider = host.newObject("CGDataProviderXQV", {host.string(pdfBytes, host::kEncodingUnknown)});
  const std::string docLabel = labelOf(doc);
  const struct {
    const char *failingClass;
    const char *what;
    std::function<Value()> act;
    // What was created or retained is released again, and an opening from a file also releases its
    // URL. The dictionaries, the array and the page behind MediaBox are only borrowed, so no
    // release follows them.
    std::vector<std::string> calls;
  } cases[] = {
      {"CGPDFDocumentXQV", "CGOpenPDFDocumentXQV(file)", [&] { return host.call("CGOpenPDFDocumentXQV", {file}); },
       {"CFURLCreateFromFSRef", "CGPDFDocumentCreateWithURL", "CGPDFDocumentRelease", "CFRelease"}},
      {"CGPDFDocumentXQV", "OpenAsCGPDFDocumentXQV", [&] { return file.call("OpenAsCGPDFDocumentXQV"); },
       {"CFURLCreateFromFSRef", "CGPDFDocumentCreateWithURL", "CGPDFDocumentRelease", "CFRelease"}},
      {"CGPDFDocumentXQV", "CGOpenPDFDocumentXQV(dataprovider)",
       [&] { return host.call("CGOpenPDFDocumentXQV", {provider}); },
       {"CGPDFDocumentCreateWithProvider", "CGPDFDocumentRelease"}},
      {"CGPDFPageXQV", "Page(1)", [&] { return doc.call("Page", {1}); },
       {"CGPDFDocumentGetPage", "CGPDFPageRetain", "CGPDFPageRelease"}},
      {"CGPDFDictionaryXQV", "GetInfo", [&] { return doc.call("GetInfo"); }, {"CGPDFDocumentGetInfo"}},
      {"CGPDFDictionaryXQV", "Catalog", [&] { return doc.call("Catalog"); }, {"CGPDFDocumentGetCatalog"}},
      {"CGPDFArrayXQV", "GetID", [&] { return doc.call("GetID"); }, {"CGPDFDocumentGetID"}},
      {"CGRectXQV", "MediaBox(1)", [&] { return doc.call("MediaBox", {1}); },
       {"CGPDFDocumentGetPage", "CGPDFPageGetBoxRect"}},
  };
  host.record(true);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    host.failNewInstance(c.failingClass);
    fake::clearCalls();
    host.clearLog();
    EXPECT_TRUE(c.act().isNil());
    // The host makes file references for a FolderItem itself; pluginCallNames leaves those out, so
    // the list holds the plugin's own calls.
    EXPECT_EQ(pluginCallNames(), c.calls);
    // Exactly one attempt at an instance: a refusal is not tried again.
    EXPECT_EQ(hostLogStarting("PluginNewInstance"),
              std::vector<std::string>{std::string("PluginNewInstance(") + c.failingClass + ")"});
    EXPECT_EQ(hostLogStarting("REALLockObject"), std::vector<std::string>{}) << "no lock without an instance";
    // A wrapper that was never made must not leave a lock behind, or the document could not go at
    // the end.
    EXPECT_EQ(doc.refCount(), 1);
    EXPECT_EQ(fake::liveObjects(), 2u) << "only the open document and the provider are left";
    host.clearFaults();
  }
  // With the faults cleared, the same document still hands out a page, so the failed attempts have
  // not upset its references.
  Value page = doc.call("Page", {1});
  EXPECT_EQ(fake::retainCount(handleOf<CGPDFPageRef>(page)), 2) << "the document's own and the page object's";
  EXPECT_EQ(labelOf(doc), docLabel);
}

}  // namespace
}  // namespace docfake
