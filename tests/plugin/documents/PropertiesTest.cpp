// The document's version, security flags, page count and password unlocking,
// and what a document or page without a Quartz reference answers.
#include <functional>

#include "DocumentFake.h"

namespace docfake {
namespace {

using host::Value;

class DocumentFakeProperties : public DocumentFake {};

// Each property and the one Quartz call it makes, in registration order.
const struct {
  const char *property;
  // withLabel puts the label in place of %, while & is literal text for an output argument. Both
  // version properties expect the same call, since Quartz returns major and minor together and
  // each getter keeps one of them.
  const char *call;  // as logged, after the document's label
} kProperties[] = {
    {"IsEncrypted", "CGPDFDocumentIsEncrypted(%)"},       {"IsUnlocked", "CGPDFDocumentIsUnlocked(%)"},
    {"AllowsPrinting", "CGPDFDocumentAllowsPrinting(%)"}, {"AllowsCopying", "CGPDFDocumentAllowsCopying(%)"},
    {"MinorVersion", "CGPDFDocumentGetVersion(%, &, &)"}, {"MajorVersion", "CGPDFDocumentGetVersion(%, &, &)"},
    {"PageCount", "CGPDFDocumentGetNumberOfPages(%)"},
};

// Replaces the first % only: "CGPDFDocumentIsUnlocked(%)" with the label X becomes
// "CGPDFDocumentIsUnlocked(X)". A pattern must contain a %, because replace throws
// std::out_of_range when find returns npos.
std::string withLabel(const char *pattern, const std::string &label) {
  std::string s = pattern;
  s.replace(s.find('%'), 1, label);
  return s;
}

TEST_F(DocumentFakeProperties, EachPropertyAsksQuartzOnceAndPassesItsAnswerOn) {
  const struct {
    const char *what;
    int major, minor;
    bool encrypted, unlocked, printing, copying;
    int pages;
    // Minor comes before major, so version 1.4 is listed as 4, 1. The locked document ends in 0
    // although its model has 2 pages, because no pages are reported until it is unlocked.
    std::vector<int32_t> expected;  // in the order of kProperties; Booleans as 0 and 1
  } cases[] = {
      {"an open 1.4 document", 1, 4, false, true, true, true, 3, {0, 1, 1, 1, 4, 1, 3}},
      {"a locked 2.0 document without rights", 2, 0, true, false, false, false, 2, {1, 0, 0, 0, 0, 2, 0}},
      {"an unlocked encrypted 1.7 document that allows copying only", 1, 7, true, true, false, true, 1,
       {1, 1, 0, 1, 7, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fake::Document d = pagedDocument(c.pages);
    d.major = c.major;
    d.minor = c.minor;
    d.encrypted = c.encrypted;
    d.unlocked = c.unlocked;
    d.allowsPrinting = c.printing;
    d.allowsCopying = c.copying;
    Value doc = openServed(std::string(c.what) + ".pdf", d);
    ASSERT_FALSE(doc.isNil());
    for (size_t i = 0; i < std::size(kProperties); ++i) {
      // Clearing before each read leaves only that getter's calls in the log, so a getter that
      // asked twice or asked something else would fail.
      fake::clearCalls();
      EXPECT_EQ(doc.get(kProperties[i].property).toInt(), c.expected[i]) << kProperties[i].property;
      EXPECT_EQ(callLines(), std::vector<std::string>{withLabel(kProperties[i].call, labelOf(doc))})
          << kProperties[i].property;
    }
  }
}

TEST_F(DocumentFakeProperties, AVersionQuartzDoesNotFillInReadsZero) {
  Value doc = openServed("served.pdf", pagedDocument(1));
  fake::failCall("CGPDFDocumentGetVersion");
  // With the call failing, the output arguments stay unwritten, so the zeros must come from values
  // the getter set beforehand.
  EXPECT_EQ(doc.get("MajorVersion").toInt(), 0);
  EXPECT_EQ(doc.get("MinorVersion").toInt(), 0);
}

TEST_F(DocumentFakeProperties, UnlockWithPasswordHandsQuartzTheBytesAsTheyAre) {
  fake::Document locked = pagedDocument(2);
  locked.encrypted = true;
  locked.unlocked = false;
  locked.password = "caf\xC3\xA9";  // UTF-8 bytes
  const struct {
    const char *what;
    // A function rather than a Value, so each case builds its string inside the loop, for the
    // document opened in that iteration.
    std::function<Value()> password;
    // Mac Roman writes é as the byte 8E where UTF-8 uses C3 A9. The log must show the single byte
    // 8E and the document must stay locked, so the bytes pass through whatever encoding the string
    // is marked with.
    const char *logged;  // the text Quartz receives, as the log quotes it
    bool unlocks;
  } cases[] = {
      {"the right password", [&] { return host.string("caf\xC3\xA9"); }, "\"caf\xC3\xA9\"", true},
      {"the right bytes marked as raw", [&] { return host.string("caf\xC3\xA9", host::kEncodingUnknown); },
       "\"caf\xC3\xA9\"", true},
      {"the same text in Mac Roman, not recoded", [&] { return host.string("caf\x8E", host::kEncodingMacRoman); },
       "\"caf\x8E\"", false},
      {"a wrong password", [&] { return host.string("cafe"); }, "\"cafe\"", false},
      {"the empty string", [&] { return host.string(""); }, "\"\"", false},
      {"nil, which is the empty password", [] { return Value::adoptString(nullptr); }, "\"\"", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Value doc = openServed("locked.pdf", locked);  // each open has a lock state of its own
    Value password = c.password();
    fake::clearCalls();
    EXPECT_EQ(doc.call("UnlockWithPassword", {password}).toBool(), c.unlocks);
    EXPECT_EQ(callLines(), std::vector<std::string>{"CGPDFDocumentUnlockWithPassword(" + labelOf(doc) + ", " +
                                                    c.logged + ")"});
    EXPECT_EQ(doc.get("IsUnlocked").toBool(), c.unlocks);
    EXPECT_EQ(doc.get("PageCount").toInt(), c.unlocks ? 2 : 0);
  }
}

TEST_F(DocumentFakeProperties, ADocumentWithoutHandleAnswersNullAndCallsNothing) {
  // The integer argument picks the constructor that takes a Handle, which gives an object without
  // opening a document; the next line makes sure the handle really is 0.
  Value doc = host.newObject("CGPDFDocumentXQV", {0});
  ASSERT_EQ(doc.get("Handle").toInt(), 0);
  const struct {
    const char *member;
    std::vector<host::Arg> args;
  } zeroes[] = {
      {"IsEncrypted", {}}, {"IsUnlocked", {}},   {"AllowsPrinting", {}}, {"AllowsCopying", {}},
      {"MinorVersion", {}}, {"MajorVersion", {}}, {"PageCount", {}},      {"RotationAngle", {1}},
      {"UnlockWithPassword", {"secret"}},         {"UnlockWithPassword", {Value::adoptString(nullptr)}},
  };
  const struct {
    const char *member;
    std::vector<host::Arg> args;
  } nils[] = {
      {"GetID", {}},     {"GetInfo", {}},    {"Catalog", {}},      {"Page", {1}},      {"ArtBox", {1}},
      {"BleedBox", {1}}, {"CropBox", {1}},   {"MediaBox", {1}},    {"TrimBox", {1}},   {"MediaBox", {0}},
  };
  fake::clearCalls();
  for (const auto &z : zeroes) {
    const Value v = doc.call(z.member, z.args);
    // Boolean and Integer results are read through their own accessor and brought to one type, so
    // a single comparison with 0 covers both kinds.
    EXPECT_EQ(v.kind() == host::Kind::Boolean ? int32_t{v.toBool()} : v.toInt(), 0) << z.member;
  }
  for (const auto &n : nils) EXPECT_TRUE(doc.call(n.member, n.args).isNil()) << n.member;
  // The object is destroyed before the log is checked, so the empty log also shows that the
  // destructor makes no release call for a zero handle.
  doc = Value();
  EXPECT_EQ(callLines(), std::vector<std::string>{});
}

TEST_F(DocumentFakeProperties, APageWithoutHandleAnswersNullAndItsDestructorCallsNoQuartz) {
  Value doc = openServed("objects.pdf", documentWithObjects(1));
  Value page = doc.call("Page", {1});
  // Setting Handle to 0 below hides the page's retain from the destructor. This copy is what
  // allows the retain to be given back at the end, after the log check, so that the release does
  // not appear among the logged calls.
  const CGPDFPageRef retained = handleOf<CGPDFPageRef>(page);
  page.set("Handle", 0);
  host.record(true);
  fake::clearCalls();
  EXPECT_EQ(page.call("RotationAngle", {1}).toInt(), 0);
  EXPECT_EQ(page.call("PageNumber").toInt(), 0);
  for (const char *nilMember : {"ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox", "Dictionary"})
    EXPECT_TRUE(page.call(nilMember).isNil()) << nilMember;
  page = Value();
  EXPECT_EQ(callLines(), std::vector<std::string>{});
  EXPECT_EQ(hostLogStarting("REALUnlockObject"), std::vector<std::string>{"REALUnlockObject(CGPDFDocumentXQV)"})
      << "the lock on the document still goes";
  EXPECT_EQ(doc.refCount(), 1);
  CGPDFPageRelease(retained);  // host code took the retain out of the object; give it back here
}

}  // namespace
}  // namespace docfake
