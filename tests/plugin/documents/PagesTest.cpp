// Pages, the five boxes and the rotation, on the document (by page number,
// falling back to the document-level calls) and on the page object.
#include "DocumentFake.h"

namespace docfake {
namespace {

using host::Value;

// The five box methods in the order of their box codes.
const struct {
  const char *method;
  // Three uses must agree on this number: the index into a model's boxes, the argument logged for
  // CGPDFPageGetBoxRect and the value of the class constant. TrimBox, for example, reads boxes[3]
  // and expects the logged call to end in ", 3)".
  int code;
  const char *constant;
  const char *documentCall;
} kBoxes[] = {
    {"MediaBox", 0, "kCGPDFMediaBox", "CGPDFDocumentGetMediaBox"},
    {"CropBox", 1, "kCGPDFCropBox", "CGPDFDocumentGetCropBox"},
    {"BleedBox", 2, "kCGPDFBleedBox", "CGPDFDocumentGetBleedBox"},
    {"TrimBox", 3, "kCGPDFTrimBox", "CGPDFDocumentGetTrimBox"},
    {"ArtBox", 4, "kCGPDFArtBox", "CGPDFDocumentGetArtBox"},
};

// Fields are compared exactly, with no tolerance: a float widened to double keeps its value, so
// any difference is a real one. A nil rectangle ends only this helper, and the calling test
// carries on with its next check.
void expectRect(const Value &r, const CGRect &want, const std::string &what) {
  ASSERT_FALSE(r.isNil()) << what;
  EXPECT_EQ(r.className(), "CGRectXQV") << what;
  EXPECT_EQ(r.get("X").toDouble(), want.origin.x) << what;
  EXPECT_EQ(r.get("Y").toDouble(), want.origin.y) << what;
  EXPECT_EQ(r.get("Width").toDouble(), want.size.width) << what;
  EXPECT_EQ(r.get("Height").toDouble(), want.size.height) << what;
}

class DocumentFakePages : public DocumentFake {
 protected:
  // The label of page n of doc as Quartz hands it out, looked up without a wrapper.
  static std::string pageLabel(const Value &doc, size_t n) {
    // The lookup goes through the fake and is logged like the plugin's own calls, so take labels
    // before clearCalls or the log under test gains a line.
    return fake::label(CGPDFDocumentGetPage(handleOf<CGPDFDocumentRef>(doc), n));
  }
};

TEST_F(DocumentFakePages, DocumentBoxesAskThePageOfThatNumberElseTheDocument) {
  const fake::Document model = pagedDocument(2);
  Value doc = openServed("two.pdf", model);
  const std::string d = labelOf(doc), page2 = pageLabel(doc, 2);
  for (const auto &b : kBoxes) {
    SCOPED_TRACE(b.method);
    fake::clearCalls();
    // Page numbers start at 1 and the model's vector at 0, so page 2 is pages[1]. The log then
    // holds the lookup and one box call on the page found, with no document-level call.
    expectRect(doc.call(b.method, {2}), model.pages[1].boxes[b.code], "page 2");
    EXPECT_EQ(callLines(), (std::vector<std::string>{"CGPDFDocumentGetPage(" + d + ", 2)",
                                                     "CGPDFPageGetBoxRect(" + page2 + ", " + std::to_string(b.code) + ")"}));
    // A two-page document has no page 0, 3 or -1. The lookup fails, the document-level function is
    // asked next, and its zero rectangle comes back as an object rather than nil. The number
    // reaches that function signed: -1 is logged as -1.
    for (int number : {0, 3, -1}) {
      fake::clearCalls();
      expectRect(doc.call(b.method, {number}), CGRect{}, "page " + std::to_string(number));
      ASSERT_EQ(callLines().size(), 2u);
      EXPECT_EQ(callLines()[1], std::string(b.documentCall) + "(" + d + ", " + std::to_string(number) + ")");
    }
    Value first = doc.call(b.method, {1}), second = doc.call(b.method, {1});
    EXPECT_NE(first.ref(), second.ref()) << "each call makes a rectangle of its own";
  }
}

TEST_F(DocumentFakePages, TheDocumentLevelAnswerIsPassedOnAsItIs) {
  const fake::Document model = pagedDocument(2);
  Value doc = openServed("two.pdf", model);
  fake::failCall("CGPDFDocumentGetPage");  // so even page 1 is asked of the document
  for (const auto &b : kBoxes) expectRect(doc.call(b.method, {1}), model.documentBoxes[b.code], b.method);
  EXPECT_EQ(doc.call("RotationAngle", {1}).toInt(), model.documentRotation);
}

TEST_F(DocumentFakePages, PageBoxesAskTheirOwnPageWithTheirCode) {
  fake::Document model = pagedDocument(2);
  model.pages[1].boxes[kCGPDFMediaBox] = rect(0, 0, 612, 792);
  // A normalised form of this box would have x -105.5 and width 100. The test expects -5.5 and
  // -100, so the four fields must be passed on without standardising them.
  model.pages[1].boxes[kCGPDFCropBox] = rect(-5.5f, 7.25f, -100, -0.0f);  // no box is tested or set right
  Value doc = openServed("two.pdf", model);
  Value page = doc.call("Page", {2});
  for (const auto &b : kBoxes) {
    SCOPED_TRACE(b.method);
    EXPECT_EQ(host.constant("CGPDFPageXQV", b.constant), b.code);
    fake::clearCalls();
    Value first = page.call(b.method);
    expectRect(first, model.pages[1].boxes[b.code], "first call");
    EXPECT_EQ(callLines(),
              std::vector<std::string>{"CGPDFPageGetBoxRect(" + labelOf(page) + ", " + std::to_string(b.code) + ")"});
    Value second = page.call(b.method);
    EXPECT_NE(first.ref(), second.ref());
    expectRect(second, model.pages[1].boxes[b.code], "second call");
  }
}

TEST_F(DocumentFakePages, RotationComesFromThePageWhateverNumberThePageIsGiven) {
  fake::Document model = pagedDocument(2);
  model.pages[1].rotation = 180;
  Value doc = openServed("two.pdf", model);
  const std::string d = labelOf(doc);
  for (int n : {1, 2}) {
    Value page = doc.call("Page", {n});
    EXPECT_EQ(page.call("PageNumber").toInt(), n);
    // For page 2 the arguments 1, 0 and -7 name another page or none, yet the answer stays 180 and
    // the log shows a single call without the argument.
    for (int ignored : {1, 0, -7, n}) {
      fake::clearCalls();
      EXPECT_EQ(page.call("RotationAngle", {ignored}).toInt(), model.pages[n - 1].rotation) << n << " " << ignored;
      EXPECT_EQ(callLines(), std::vector<std::string>{"CGPDFPageGetRotationAngle(" + labelOf(page) + ")"});
    }
    EXPECT_EQ(doc.call("RotationAngle", {n}).toInt(), page.call("RotationAngle", {0}).toInt());
  }
  fake::clearCalls();
  EXPECT_EQ(doc.call("RotationAngle", {5}).toInt(), 0);
  EXPECT_EQ(callLines(), (std::vector<std::string>{"CGPDFDocumentGetPage(" + d + ", 5)",
                                                   "CGPDFDocumentGetRotationAngle(" + d + ", 5)"}));
}

TEST_F(DocumentFakePages, PageGivesNilForANumberWithoutAPage) {
  Value doc = openServed("two.pdf", pagedDocument(2));
  for (int n : {0, 3, -1}) {
    fake::clearCalls();
    EXPECT_TRUE(doc.call("Page", {n}).isNil()) << n;
    // The whole list of call names is compared, so a retain after the failed lookup would show up
    // as a second entry.
    EXPECT_EQ(fake::callNames(), std::vector<std::string>{"CGPDFDocumentGetPage"}) << n << ": nothing retained";
  }
  EXPECT_EQ(doc.refCount(), 1);
}

TEST_F(DocumentFakePages, EachPageCallMakesAnObjectWithARetainOfItsOwn) {
  Value doc = openServed("two.pdf", pagedDocument(2));
  Value first = doc.call("Page", {1});
  Value second = doc.call("Page", {1});
  ASSERT_FALSE(first.isNil() || second.isNil());
  EXPECT_NE(first.ref(), second.ref());
  EXPECT_EQ(first.get("Handle").toInt(), second.get("Handle").toInt());
  const CGPDFPageRef quartz = handleOf<CGPDFPageRef>(first);
  EXPECT_EQ(fake::retainCount(quartz), 3) << "the document's own and one for each object";
  EXPECT_EQ(first.get("Document").ref(), doc.ref());
  // One reference is held by doc and one by each page object: 1 + 2 = 3. Each page dropped below
  // gives back one Quartz retain and one document lock.
  EXPECT_EQ(doc.refCount(), 3);
  first = Value();
  EXPECT_EQ(fake::retainCount(quartz), 2);
  EXPECT_EQ(second.call("PageNumber").toInt(), 1);
  second = Value();
  EXPECT_EQ(fake::retainCount(quartz), 1);
  EXPECT_EQ(doc.refCount(), 1);
}

TEST_F(DocumentFakePages, EachDictionaryCallMakesAnObjectWithALockOfItsOwn) {
  Value doc = openServed("objects.pdf", documentWithObjects(2));
  Value page = doc.call("Page", {1});
  Value a = page.call("Dictionary"), b = page.call("Dictionary");
  ASSERT_FALSE(a.isNil() || b.isNil());
  EXPECT_NE(a.ref(), b.ref());
  EXPECT_EQ(a.get("Handle").toInt(), b.get("Handle").toInt());
  EXPECT_EQ(a.get("Document").ref(), doc.ref()) << "the page's document, not the page";
  // Held by doc, page, a and b. Dropping page and a leaves 2, and b can still count its entries
  // because its lock is on the document, not on the page it came from.
  EXPECT_EQ(doc.refCount(), 4);
  page = Value();
  a = Value();
  EXPECT_EQ(doc.refCount(), 2);
  EXPECT_EQ(b.call("Count").toInt(), 1);
  b = Value();
  EXPECT_EQ(doc.refCount(), 1);
  EXPECT_TRUE(doc.call("Page", {2}).call("Dictionary").isNil()) << "a page without a dictionary";
  EXPECT_EQ(doc.refCount(), 1);
}

TEST_F(DocumentFakePages, APageGoesByReleasingItsPageThenUnlockingItsDocument) {
  Value doc = openServed("two.pdf", pagedDocument(2));
  Value page = doc.call("Page", {2});
  const std::string d = labelOf(doc), p = labelOf(page);
  doc = Value();  // the page now holds the document's only lock
  host.record(true);
  fake::clearCalls();
  page = Value();
  // The order matters: the page is released while the object's lock still keeps the document
  // alive. Unlocking first would let the document go before its page.
  EXPECT_EQ(callLines(), (std::vector<std::string>{"CGPDFPageRelease(" + p + ")", "CGPDFDocumentRelease(" + d + ")"}));
  // Destruction nests: the page's destructor unlocks the document, and as that was the last lock,
  // the document is destroyed in turn.
  EXPECT_EQ(hostEvents(), (std::vector<std::string>{"destroy CGPDFPageXQV", "REALUnlockObject(CGPDFDocumentXQV)",
                                                  "destroy CGPDFDocumentXQV"}));
}

}  // namespace
}  // namespace docfake
