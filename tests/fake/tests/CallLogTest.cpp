// The log: what each call looks like in it, that every call is in it, and
// that failing a function still logs the call.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "FakeTest.h"

namespace {

// Made in this order, so its references are object1, object2 (dict2), doc3, page4, page5.
struct Scene {
  // Members are initialised in the order they are declared, and catalog refers to type. Swapping
  // or adding members would shift the numbers that the expected logs spell out.
  CGPDFObjectRef type = fake::name("Catalog");
  CGPDFObjectRef catalog = fake::dictionary({{"Type", type}});
  CGPDFDocumentRef doc = nullptr;
  Scene() {
    fake::Document d;
    // Two pages, so the document is followed by page4 and page5, and the next entity a case makes
    // gets number 6.
    d.pages.resize(2);
    d.catalog = catalog;
    doc = fake::openDocument(d);
  }
  ~Scene() {
    // One case releases the document itself, so the scene lets go only of a reference that is
    // still there. This release comes after the log has been compared and so is missing from the
    // expected calls.
    if (fake::retainCount(doc) > 0) CGPDFDocumentRelease(doc);
  }
};

// One row of the log test: run acts on a fresh scene, and expected is the complete log it must
// leave, in order, each call as its name and its formatted arguments.
struct LogCase {
  const char* what;
  std::function<void(Scene&)> run;
  std::vector<fake::Call> expected;
};

// Makes one logged call for the entry it is given. The catalog has a single entry, whose value is
// object1, so exactly one such call follows in the log.
void applierThatAsksTheType(const char*, CGPDFObjectRef value, void*) { CGPDFObjectGetType(value); }

const LogCase kLogCases[] = {
    {"reference and decimal integer",
     [](Scene& s) { CGPDFDocumentGetPage(s.doc, 2); },
     {{"CGPDFDocumentGetPage", {"doc3", "2"}}}},
    {"typed reference keeps the object's number; C text quoted; out-parameter",
     [](Scene& s) {
       // May stay unset, since only its address is passed and the log shows that as "&".
       const char* value;
       CGPDFDictionaryGetName(fake::asDictionary(s.catalog), "Type", &value);
     },
     {{"CGPDFDictionaryGetName", {"dict2", "\"Type\"", "&"}}}},
    {"null text and null out-parameter",
     [](Scene& s) { CGPDFDictionaryGetObject(fake::asDictionary(s.catalog), nullptr, nullptr); },
     {{"CGPDFDictionaryGetObject", {"dict2", "null", "null"}}}},
    {"object reference and type code",
     [](Scene& s) { CGPDFObjectGetValue(s.catalog, kCGPDFObjectTypeDictionary, nullptr); },
     {{"CGPDFObjectGetValue", {"object2", "8", "null"}}}},
    {"pages take the numbers after their document",
     [](Scene& s) { CGPDFPageGetBoxRect(CGPDFDocumentGetPage(s.doc, 1), kCGPDFCropBox); },
     {{"CGPDFDocumentGetPage", {"doc3", "1"}}, {"CGPDFPageGetBoxRect", {"page4", "1"}}}},
    {"rectangle with %g",
     [](Scene& s) { CGContextDrawPDFDocument(nullptr, CGRect{{0, 0}, {200, 100.5f}}, s.doc, 1); },
     {{"CGContextDrawPDFDocument", {"null", "(0, 0, 200, 100.5)", "doc3", "1"}}}},
    {"a pointer never handed out",
     [](Scene&) { CGPDFDocumentRetain(reinterpret_cast<CGPDFDocumentRef>(0x1234)); },
     {{"CGPDFDocumentRetain", {"0x1234"}}}},
    {"a reference of one kind passed as another shows what it is",
     [](Scene& s) { CGPDFDictionaryGetCount(reinterpret_cast<CGPDFDictionaryRef>(s.catalog)); },
     {{"CGPDFDictionaryGetCount", {"object2"}}}},
    {"quotes inside text are escaped; CF objects take the next number; CFRelease is logged",
     [](Scene&) { CFRelease(CFStringCreateWithCString(nullptr, "say \"hi\"", kCFStringEncodingUTF8)); },
     {{"CFStringCreateWithCString", {"null", "\"say \\\"hi\\\"\"", "134217984"}}, {"CFRelease", {"cfstring6"}}}},
    {"a freed reference keeps its name",
     [](Scene& s) {
       // The two entries differ because arguments are put into words when the call is made: the
       // release still reads doc3, the later call "doc3 (freed)".
       CGPDFDocumentRelease(s.doc);
       CGPDFDocumentGetNumberOfPages(s.doc);
     },
     {{"CGPDFDocumentRelease", {"doc3"}}, {"CGPDFDocumentGetNumberOfPages", {"doc3 (freed)"}}}},
    {"text with a length, and a boolean",
     [](Scene&) {
       // The length is shorter than the text on purpose: 6 of the 8 characters make "/tmp/x",
       // which shows that the log goes by the length and not by the terminator.
       CFRelease(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>("/tmp/xyz"), 6,
                                                          true));
     },
     {{"CFURLCreateFromFileSystemRepresentation", {"null", "\"/tmp/x\"", "6", "true"}}, {"CFRelease", {"url6"}}}},
    {"a QuickDraw rectangle shows as x, y, width, height",
     [](Scene&) {
       uint32_t pixels[20 * 10];
       GWorldPtr port = nullptr;
       // The order is top, left, bottom, right, so this is 20 wide and 10 high, and 20 pixels of 4
       // bytes give the 80 bytes per row passed below.
       Rect bounds{0, 0, 10, 20};
       NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels, 80);
       DisposeGWorld(port);
     },
     {{"NewGWorldFromPtr", {"&", "32", "(0, 0, 20, 10)", "null", "null", "0", "&", "80"}},
      {"DisposeGWorld", {"port6"}}}},
    {"a range",
     [](Scene&) {
       UniChar buffer[2];
       // The string is null, yet the call must still appear with its range, shown as location and
       // length.
       CFStringGetCharacters(nullptr, CFRange{1, 2}, buffer);
     },
     {{"CFStringGetCharacters", {"null", "(1, 2)", "&"}}}},
    {"calls made from an applier follow the applier's call",
     [](Scene& s) { CGPDFDictionaryApplyFunction(fake::asDictionary(s.catalog), applierThatAsksTheType, nullptr); },
     {{"CGPDFDictionaryApplyFunction", {"dict2", "&", "null"}}, {"CGPDFObjectGetType", {"object1"}}}},
    {"retain and release are logged",
     [](Scene& s) {
       CGPDFPageRef page = CGPDFDocumentGetPage(s.doc, 2);
       // The inner call runs first, so the retain stands before the release in the log. Each pair
       // is balanced, which leaves the scene's own reference to the document untouched.
       CGPDFPageRelease(CGPDFPageRetain(page));
       CGPDFDocumentRelease(CGPDFDocumentRetain(s.doc));
     },
     {{"CGPDFDocumentGetPage", {"doc3", "2"}},
      {"CGPDFPageRetain", {"page5"}},
      {"CGPDFPageRelease", {"page5"}},
      {"CGPDFDocumentRetain", {"doc3"}},
      {"CGPDFDocumentRelease", {"doc3"}}}},
};

class FakeCallLogTest : public FakeTest {};

TEST_F(FakeCallLogTest, EachCallIsLoggedWithItsArgumentsFormatted) {
  for (const LogCase& c : kLogCases) {
    SCOPED_TRACE(c.what);
    // Starts the numbering and the log afresh, so that each row can expect the same labels
    // whatever ran before it.
    fake::reset();
    {
      Scene scene;
      c.run(scene);
      // Compared while the scene is still alive, since its destructor would add a release to the
      // log.
      EXPECT_EQ(fake::calls(), c.expected);
    }
    // Outside the inner block, so the scene has let go of its document; what is still counted now
    // was leaked by the case.
    EXPECT_EQ(fake::liveObjects(), 0u);
  }
}

TEST_F(FakeCallLogTest, BuildingAndInspectingTheModelIsNotLogged) {
  CGPDFObjectRef s = fake::string("ab", u"ab");
  fake::Document d;
  d.pages.resize(1);
  CGPDFDocumentRef doc = fake::openDocument(d);
  EXPECT_EQ(fake::retainCount(doc), 1);
  // The typed reference changes the kind in the label but not the number: this is the first entity
  // since the reset.
  EXPECT_EQ(fake::label(fake::asString(s)), "string1");
  EXPECT_TRUE(fake::calls().empty());

  // The first platform call of this test, and so the only one the log may hold.
  CGPDFDocumentRelease(doc);
  EXPECT_EQ(fake::callNames(), std::vector<std::string>{"CGPDFDocumentRelease"});
  fake::clearCalls();
  EXPECT_TRUE(fake::calls().empty());
}

// One row of the failure test. The function named is made to fail before answersNull runs, and the
// lambda must release whatever else it creates, because live objects are counted afterwards.
struct FailCase {
  const char* function;
  // Calls the function and answers whether it gave its null result.
  std::function<bool(Scene&)> answersNull;
};

const FailCase kFailCases[] = {
    {"CGPDFDocumentGetPage", [](Scene& s) { return CGPDFDocumentGetPage(s.doc, 1) == nullptr; }},
    {"CGPDFDocumentRetain",
     [](Scene& s) { return CGPDFDocumentRetain(s.doc) == nullptr && fake::retainCount(s.doc) == 1; }},
    {"CGPDFDictionaryGetName",
     [](Scene& s) {
       const char* value = nullptr;
       return !CGPDFDictionaryGetName(fake::asDictionary(s.catalog), "Type", &value) && value == nullptr;
     }},
    {"CFStringCreateWithCString",
     [](Scene&) { return CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8) == nullptr; }},
    {"CGPDFDocumentCreateWithURL",
     [](Scene&) {
       // The document is served first, so that a null result comes from the failed call and not
       // from an unknown URL.
       fake::serveURL("file:///a.pdf", fake::Document{});
       CFStringRef text = CFStringCreateWithCString(nullptr, "file:///a.pdf", kCFStringEncodingUTF8);
       CFURLRef url = CFURLCreateWithString(nullptr, text, nullptr);
       // The answer is stored so that the URL and the string, both made by Create functions, can
       // be released before returning.
       bool isNull = CGPDFDocumentCreateWithURL(url) == nullptr;
       CFRelease(url);
       CFRelease(text);
       return isNull;
     }},
    {"FSPathMakeRef",
     [](Scene&) {
       // The path is added first, so that the error can be put down to the failure asked for.
       fake::addPath("/a.pdf");
       FSRef ref;
       return FSPathMakeRef(reinterpret_cast<const uint8_t*>("/a.pdf"), &ref, nullptr) != noErr;
     }},
    {"QDBeginCGContext",
     [](Scene&) {
       uint32_t pixel;
       GWorldPtr port = nullptr;
       Rect bounds{0, 0, 1, 1};
       NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, &pixel, 4);
       // Starts as a non-null value that is no real context, so the null check proves that the
       // failing call cleared it.
       CGContextRef context = reinterpret_cast<CGContextRef>(0x10);
       bool failed = QDBeginCGContext(port, &context) != noErr && context == nullptr;
       // The port was made before the call that fails, so it has to be disposed of on this path as
       // well.
       DisposeGWorld(port);
       return failed;
     }},
};

TEST_F(FakeCallLogTest, AFailingFunctionAnswersItsNullResultAndIsStillLogged) {
  for (const FailCase& c : kFailCases) {
    SCOPED_TRACE(c.function);
    fake::reset();
    {
      Scene scene;
      // Set only after the scene is built, so that a failure cannot strike while it is being made.
      fake::failCall(c.function);
      EXPECT_TRUE(c.answersNull(scene));
      auto names = fake::callNames();
      // A search and not a comparison of the whole log, because some rows make other calls around
      // the one that fails.
      EXPECT_NE(std::find(names.begin(), names.end(), c.function), names.end());
    }
    EXPECT_EQ(fake::liveObjects(), 0u);
  }
}

TEST_F(FakeCallLogTest, ResetEndsFailuresAndUnknownNamesAreRefused) {
  fake::failCall("CFDataCreate");
  // Null bytes with length 0 are the same arguments as in the later call that succeeds, so the
  // null here can only come from the failure.
  EXPECT_EQ(CFDataCreate(nullptr, nullptr, 0), nullptr);
  fake::reset();
  CFDataRef data = CFDataCreate(nullptr, nullptr, 0);
  EXPECT_NE(data, nullptr);
  CFRelease(data);

  // One letter too many: the real name ends in Page. An unknown name must throw, or a test with a
  // typing error would pass without failing anything.
  EXPECT_THROW(fake::failCall("CGPDFDocumentGetPages"), std::invalid_argument);
}

}  // namespace
