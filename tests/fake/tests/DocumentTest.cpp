// Documents and pages: numbering, boxes, locking, where documents come from,
// and the retain counts that decide when each goes.
#include <string>
#include <vector>

#include "FakeTest.h"

namespace {

// Opens documents built from a small model and checks what the Quartz document and page calls
// answer. Documents reach the tests in two ways: fake::openDocument hands one over directly, while
// serveURL and serveBytes register a model that the CGPDFDocumentCreate calls must then find.
// Later tests follow ownership through retains, releases and borrowed pages, using the fake's
// retain counts, live object count and list of misuses. Documents and URLs that a test creates
// must be released before it ends, because the fixture expects nothing to be alive.
CGRect rect(float x, float y, float w, float h) { return CGRect{{x, y}, {w, h}}; }

// The document-level values differ from those of the pages, 270 degrees against 90 for instance,
// so a getter that read the wrong level would be caught.
fake::Document twoPages() {
  fake::Document d;
  d.major = 1;
  d.minor = 7;
  d.pages.resize(2);
  // The vector counts from 0 and page numbers from 1: pages[0] is page 1 and pages[1] is page 2.
  d.pages[0].boxes[kCGPDFMediaBox] = rect(0, 0, 612, 792);
  d.pages[0].boxes[kCGPDFArtBox] = rect(10, 20, 30, 40);
  d.pages[1].rotation = 90;
  // Page 1 is left without a dictionary, so the tests see both a null answer and a real one.
  d.pages[1].dictionary = fake::dictionary({{"Type", fake::name("Page")}});
  d.documentBoxes[kCGPDFCropBox] = rect(1, 2, 3, 4);
  d.documentRotation = 270;
  return d;
}

// The caller must release the URL. The string is only needed to make it and goes at once.
CFURLRef newURL(const char* text) {
  CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  CFRelease(string);
  return url;
}

class FakeDocumentTest : public FakeTest {};

TEST_F(FakeDocumentTest, PagesAreNumberedFromOneAndAnswerTheirModel) {
  fake::Document model = twoPages();
  CGPDFDocumentRef doc = fake::openDocument(model);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 2u);
  // 0 and 3 are the nearest numbers outside the valid range of 1 to 2.
  EXPECT_EQ(CGPDFDocumentGetPage(doc, 0), nullptr);
  EXPECT_EQ(CGPDFDocumentGetPage(doc, 3), nullptr);

  CGPDFPageRef first = CGPDFDocumentGetPage(doc, 1), second = CGPDFDocumentGetPage(doc, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CGPDFDocumentGetPage(doc, 1), first) << "the same page each time";
  EXPECT_EQ(CGPDFPageGetPageNumber(second), 2u);
  EXPECT_EQ(CGPDFPageGetDocument(second), doc);
  EXPECT_TRUE(CGPDFPageGetBoxRect(first, kCGPDFMediaBox) == rect(0, 0, 612, 792));
  EXPECT_TRUE(CGPDFPageGetBoxRect(first, kCGPDFArtBox) == rect(10, 20, 30, 40));
  // 5 is one past kCGPDFArtBox, the last box, and gives an empty rectangle.
  EXPECT_TRUE(CGPDFPageGetBoxRect(first, static_cast<CGPDFBox>(5)) == CGRect{});
  EXPECT_EQ(CGPDFPageGetRotationAngle(second), 90);
  EXPECT_EQ(CGPDFPageGetDictionary(first), nullptr);
  EXPECT_EQ(CGPDFPageGetDictionary(second), fake::asDictionary(model.pages[1].dictionary));

  // The document-level twins answer for numbers that have a page, and only those.
  EXPECT_TRUE(CGPDFDocumentGetCropBox(doc, 2) == rect(1, 2, 3, 4));
  EXPECT_TRUE(CGPDFDocumentGetCropBox(doc, 3) == CGRect{});
  EXPECT_EQ(CGPDFDocumentGetRotationAngle(doc, 1), 270);
  EXPECT_EQ(CGPDFDocumentGetRotationAngle(doc, 0), 0);

  int major = 0, minor = 0;
  CGPDFDocumentGetVersion(doc, &major, &minor);
  // Checks both numbers at once: 1 * 10 + 7 is 17.
  EXPECT_EQ(major * 10 + minor, 17);
  CGPDFDocumentRelease(doc);
}

TEST_F(FakeDocumentTest, ALockedDocumentHidesItsContentUntilUnlocked) {
  fake::Document model = twoPages();
  model.encrypted = true;
  model.unlocked = false;
  model.password = "secret";
  // Empty but present, so the null answers below come from the lock and not from a model without
  // these objects.
  model.catalog = fake::dictionary({});
  model.info = fake::dictionary({});
  model.id = fake::array({});
  fake::serveURL("file:///locked.pdf", model);
  CFURLRef url = newURL("file:///locked.pdf");
  // Two documents from one URL, to show further down that the lock state belongs to the reference
  // and not to the resource.
  CGPDFDocumentRef doc = CGPDFDocumentCreateWithURL(url), other = CGPDFDocumentCreateWithURL(url);
  CFRelease(url);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(doc, other) << "each creation is a reference of its own";

  EXPECT_TRUE(CGPDFDocumentIsEncrypted(doc));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(doc));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 0u);
  EXPECT_EQ(CGPDFDocumentGetPage(doc, 1), nullptr);
  EXPECT_EQ(CGPDFDocumentGetCatalog(doc), nullptr);
  EXPECT_EQ(CGPDFDocumentGetInfo(doc), nullptr);
  EXPECT_EQ(CGPDFDocumentGetID(doc), nullptr);
  // The model does set a crop box, but a locked document has no page 1 to answer for.
  EXPECT_TRUE(CGPDFDocumentGetCropBox(doc, 1) == CGRect{});

  // A wrong password and a null one both fail, and neither keeps the right one from working
  // afterwards.
  EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(doc, "wrong"));
  EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(doc, nullptr));
  EXPECT_TRUE(CGPDFDocumentUnlockWithPassword(doc, "secret"));
  EXPECT_TRUE(CGPDFDocumentIsUnlocked(doc));
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 2u);
  EXPECT_EQ(CGPDFDocumentGetCatalog(doc), fake::asDictionary(model.catalog));
  EXPECT_EQ(CGPDFDocumentGetInfo(doc), fake::asDictionary(model.info));
  EXPECT_EQ(CGPDFDocumentGetID(doc), fake::asArray(model.id));
  EXPECT_FALSE(CGPDFDocumentIsUnlocked(other)) << "unlocking one reference leaves the other locked";

  CGPDFDocumentRelease(doc);
  CGPDFDocumentRelease(other);
}

TEST_F(FakeDocumentTest, DocumentsComeOnlyFromServedURLsAndBytes) {
  fake::serveURL("file:///in%20box/a.pdf", twoPages());
  fake::serveBytes("%PDF-1.4 one", fake::Document{});

  struct Source {
    const char* url;
    bool served;
  } const sources[] = {
      {"file:///in%20box/a.pdf", true},
      {"file:///in%20b%6Fx/a.pdf", true},  // the same resource, spelt otherwise
      {"file:///in%20box/b.pdf", false},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.url);
    CFURLRef url = newURL(source.url);
    CGPDFDocumentRef doc = CGPDFDocumentCreateWithURL(url);
    EXPECT_EQ(doc != nullptr, source.served);
    // Runs for the unserved row too, where doc is null.
    CGPDFDocumentRelease(doc);
    CFRelease(url);
  }

  // Both texts are 12 bytes long and differ only in the last word, so it is the content that
  // decides and not the length.
  static const char kServed[] = "%PDF-1.4 one", kOther[] = "%PDF-1.4 two";
  // sizeof counts the closing NUL. Without the - 1 the provider would hold 13 bytes and not match
  // the 12 that were served.
  CGDataProviderRef served = CGDataProviderCreateWithData(nullptr, kServed, sizeof kServed - 1, nullptr);
  CGDataProviderRef other = CGDataProviderCreateWithData(nullptr, kOther, sizeof kOther - 1, nullptr);
  CGPDFDocumentRef doc = CGPDFDocumentCreateWithProvider(served);
  EXPECT_NE(doc, nullptr);
  EXPECT_EQ(CGPDFDocumentCreateWithProvider(other), nullptr);
  CGDataProviderRelease(served);
  CGDataProviderRelease(other);
  CGPDFDocumentRelease(doc);

  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(kServed), sizeof kServed - 1);
  CGDataProviderRef fromData = CGDataProviderCreateWithCFData(data);
  CFRelease(data);  // the provider keeps its bytes
  doc = CGPDFDocumentCreateWithProvider(fromData);
  EXPECT_NE(doc, nullptr);
  // A Copy call hands over a reference, so this data is the test's to release.
  CFDataRef copy = CGDataProviderCopyData(fromData);
  EXPECT_EQ(fake::bytes(copy), kServed);
  CFRelease(copy);
  CGDataProviderRelease(fromData);
  CGPDFDocumentRelease(doc);
}

// Filled in by recordRelease, so a test can tell how often the callback ran and which pointer it
// was given.
struct ReleaseRecord {
  int calls = 0;
  const void* data = nullptr;
};

// info is the pointer passed when the provider was made, and must be a ReleaseRecord that is still
// alive when the last release comes.
void recordRelease(void* info, const void* data, size_t) {
  auto* record = static_cast<ReleaseRecord*>(info);
  ++record->calls;
  record->data = data;
}

TEST_F(FakeDocumentTest, AProviderGivesItsBytesBackWithItsLastRelease) {
  static const char kBytes[] = "bytes";
  ReleaseRecord record;
  CGDataProviderRef provider = CGDataProviderCreateWithData(&record, kBytes, 5, recordRelease);
  EXPECT_EQ(CGDataProviderRetain(provider), provider);
  CGDataProviderRelease(provider);
  // The retain made the count 2, so the first release only brings it to 1 and the bytes are still
  // in use.
  EXPECT_EQ(record.calls, 0);
  CGDataProviderRelease(provider);
  EXPECT_EQ(record.calls, 1);
  // Compares addresses, not text: the callback must get back the very pointer the provider was
  // given.
  EXPECT_EQ(record.data, kBytes);
}

TEST_F(FakeDocumentTest, RetainCountsDecideWhenDocumentsAndPagesGo) {
  CGPDFDocumentRef doc = fake::openDocument(twoPages());
  CGPDFPageRef page = CGPDFDocumentGetPage(doc, 1);
  EXPECT_EQ(fake::retainCount(page), 1) << "the document's own";
  // Counts what the caller has to release: 1 for the document alone, and 2 once the page is
  // retained as well.
  EXPECT_EQ(fake::liveObjects(), 1u) << "a borrowed page is not the caller's";

  EXPECT_EQ(CGPDFPageRetain(page), page);
  EXPECT_EQ(fake::retainCount(page), 2);
  EXPECT_EQ(fake::liveObjects(), 2u);
  EXPECT_EQ(CGPDFDocumentRetain(doc), doc);
  EXPECT_EQ(fake::retainCount(doc), 2);

  // The count goes from 2 to 1 to 0, and the second release frees the document.
  CGPDFDocumentRelease(doc);
  CGPDFDocumentRelease(doc);
  EXPECT_EQ(fake::retainCount(doc), 0);
  EXPECT_EQ(fake::retainCount(page), 1) << "the retained page outlives its document";
  EXPECT_EQ(fake::liveObjects(), 1u);
  EXPECT_EQ(CGPDFPageGetPageNumber(page), 0u) << "but answers nothing without it";
  EXPECT_EQ(fake::misuses().size(), 1u);

  CGPDFPageRelease(page);
  EXPECT_EQ(fake::retainCount(page), 0);
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 0u);
  // The number fits one running count over the objects made: the name is 1 and the page dictionary
  // 2, both from twoPages, then the document is 3. Building more objects in twoPages would change
  // the labels these tests expect.
  EXPECT_EQ(fake::label(doc), "doc3 (freed)");
}

TEST_F(FakeDocumentTest, ReleasingWhatWasOnlyBorrowedIsNoted) {
  CGPDFDocumentRef doc = fake::openDocument(twoPages());
  CGPDFPageRef page = CGPDFDocumentGetPage(doc, 2);
  // CGPDFDocumentGetPage gave no reference, so this release takes the document's own, and the
  // misuse is noted at once.
  CGPDFPageRelease(page);
  ASSERT_EQ(fake::misuses().size(), 1u);
  EXPECT_EQ(fake::misuses()[0], "page5 released by a borrower: its owner's reference is gone");
  // This release is the one the test owes. It adds no misuse although the page is already gone, so
  // the total of 2 comes from the call after it.
  CGPDFDocumentRelease(doc);
  CGPDFDocumentRelease(doc);
  EXPECT_EQ(fake::misuses().size(), 2u) << "the second release is of a freed document";
}

TEST_F(FakeDocumentTest, NullAndForeignReferencesAnswerNullResults) {
  // A made-up address that no call ever returned. The fake has to recognise its own references
  // before it reads through one.
  auto bogus = reinterpret_cast<CGPDFDocumentRef>(0x1234);
  for (CGPDFDocumentRef doc : {static_cast<CGPDFDocumentRef>(nullptr), bogus}) {
    EXPECT_EQ(CGPDFDocumentRetain(doc), nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(doc), 0u);
    EXPECT_FALSE(CGPDFDocumentIsUnlocked(doc));
    EXPECT_TRUE(CGPDFDocumentGetMediaBox(doc, 1) == CGRect{});
    CGPDFDocumentRelease(doc);
  }
  EXPECT_EQ(CGPDFPageGetDocument(nullptr), nullptr);
  EXPECT_EQ(CGPDFDocumentCreateWithURL(nullptr), nullptr);
  EXPECT_EQ(CGPDFDocumentCreateWithProvider(nullptr), nullptr);
  EXPECT_TRUE(fake::misuses().empty()) << "a reference never handed out is not a misuse";
}

}  // namespace
