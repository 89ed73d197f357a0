// Every function, given null, a value it never handed out, or a live
// reference of another kind, answers its null result and touches nothing.
#include <functional>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Names the kind of reference a row of the table takes, so that the test can leave the live
// reference of that kind out of the wrong values. kCF has no live reference in the test's list, so
// the rows marked with it are given all ten. A plain enum, not an enum class, lets a failed check
// print the kind as a number.
enum Slot { kDocument, kPage, kDictionary, kArray, kObject, kStream, kString, kProvider, kContext, kSpace, kCF };

// One live reference of every kind, all from basic.pdf or made here.
struct Live {
  // The members are borrowed: Live releases nothing, and the holders in the test must outlive it.
  CGPDFDocumentRef document;
  CGPDFPageRef page;
  CGPDFDictionaryRef dictionary;
  CGPDFArrayRef array;
  // Filled from the value under "Int", so it is an integer object seen through the general object
  // type.
  CGPDFObjectRef object;
  CGPDFStreamRef stream;
  CGPDFStringRef string;
  CGDataProviderRef provider;
  // Serves twice: as a wrong value for rows of other kinds, and as the good context when the
  // document argument of a drawing call is the wrong one.
  CGContextRef context;
  CGColorSpaceRef space;
};

constexpr CGRect kZero = {{0, 0}, {0, 0}};
// Compares exactly, without a tolerance, because the null answer is a rectangle of plain zeros and
// not a computed one. A box with a zero origin but a real size, such as 0 0 200 100, is no null
// answer.
bool isZero(const CGRect &r) { return r.origin.x == 0 && r.origin.y == 0 && r.size.width == 0 && r.size.height == 0; }

// Gives a wrong value the type a function's signature asks for. A page passed as a document would
// not compile without it, and nothing is checked or converted here: the function under test
// receives the very same address.
template <class T>
T as(void *bad) {
  return reinterpret_cast<T>(bad);
}

// One row of the table: a function, the kind it takes, and a way to call it with a wrong value and
// judge the answer.
struct Call {
  const char *name;
  // Must match the type the row casts to. With another kind here, the loop would hand the function
  // a valid reference and expect a null answer for it.
  Slot takes;
  // True if the function gave its null answer for bad. Functions that return nothing are called
  // and then true is returned, so for them a failure shows as a crash or in the checks after the
  // loop. live supplies the good arguments where a call needs more than one reference.
  std::function<bool(void *bad, const Live &live)> answersNull;
};

// Out-values start as a marker and must still be it afterwards.
const std::vector<Call> &calls() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid. The lambdas capture nothing: what they need arrives in their two arguments, and the
  // table can be made before there are live references.
  static const std::vector<Call> table = {
      // Documents.
      {"CGPDFDocumentCreateWithURL", kCF, [](void *b, const Live &) { return !CGPDFDocumentCreateWithURL(as<CFURLRef>(b)); }},
      {"CGPDFDocumentCreateWithProvider", kProvider,
       [](void *b, const Live &) { return !CGPDFDocumentCreateWithProvider(as<CGDataProviderRef>(b)); }},
      {"CGPDFDocumentRetain", kDocument, [](void *b, const Live &) { return !CGPDFDocumentRetain(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentRelease", kDocument,
       [](void *b, const Live &) { return CGPDFDocumentRelease(as<CGPDFDocumentRef>(b)), true; }},
      {"CGPDFDocumentGetVersion", kDocument,
       [](void *b, const Live &) {
         // No version number is negative, so even a stored 0 would be noticed.
         int major = -5, minor = -5;
         CGPDFDocumentGetVersion(as<CGPDFDocumentRef>(b), &major, &minor);
         return major == -5 && minor == -5;
       }},
      {"CGPDFDocumentIsEncrypted", kDocument, [](void *b, const Live &) { return !CGPDFDocumentIsEncrypted(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentUnlockWithPassword", kDocument,
       [](void *b, const Live &) { return !CGPDFDocumentUnlockWithPassword(as<CGPDFDocumentRef>(b), ""); }},
      {"CGPDFDocumentIsUnlocked", kDocument, [](void *b, const Live &) { return !CGPDFDocumentIsUnlocked(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentAllowsPrinting", kDocument,
       [](void *b, const Live &) { return !CGPDFDocumentAllowsPrinting(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentAllowsCopying", kDocument,
       [](void *b, const Live &) { return !CGPDFDocumentAllowsCopying(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentGetNumberOfPages", kDocument,
       [](void *b, const Live &) { return CGPDFDocumentGetNumberOfPages(as<CGPDFDocumentRef>(b)) == 0; }},
      {"CGPDFDocumentGetPage", kDocument, [](void *b, const Live &) { return !CGPDFDocumentGetPage(as<CGPDFDocumentRef>(b), 1); }},
      {"CGPDFDocumentGetCatalog", kDocument, [](void *b, const Live &) { return !CGPDFDocumentGetCatalog(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentGetInfo", kDocument, [](void *b, const Live &) { return !CGPDFDocumentGetInfo(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentGetID", kDocument, [](void *b, const Live &) { return !CGPDFDocumentGetID(as<CGPDFDocumentRef>(b)); }},
      {"CGPDFDocumentGetMediaBox", kDocument, [](void *b, const Live &) { return isZero(CGPDFDocumentGetMediaBox(as<CGPDFDocumentRef>(b), 1)); }},
      {"CGPDFDocumentGetCropBox", kDocument, [](void *b, const Live &) { return isZero(CGPDFDocumentGetCropBox(as<CGPDFDocumentRef>(b), 1)); }},
      {"CGPDFDocumentGetBleedBox", kDocument, [](void *b, const Live &) { return isZero(CGPDFDocumentGetBleedBox(as<CGPDFDocumentRef>(b), 1)); }},
      {"CGPDFDocumentGetTrimBox", kDocument, [](void *b, const Live &) { return isZero(CGPDFDocumentGetTrimBox(as<CGPDFDocumentRef>(b), 1)); }},
      {"CGPDFDocumentGetArtBox", kDocument, [](void *b, const Live &) { return isZero(CGPDFDocumentGetArtBox(as<CGPDFDocumentRef>(b), 1)); }},
      {"CGPDFDocumentGetRotationAngle", kDocument,
       [](void *b, const Live &) { return CGPDFDocumentGetRotationAngle(as<CGPDFDocumentRef>(b), 2) == 0; }},

      // Pages.
      {"CGPDFPageRetain", kPage, [](void *b, const Live &) { return !CGPDFPageRetain(as<CGPDFPageRef>(b)); }},
      {"CGPDFPageRelease", kPage, [](void *b, const Live &) { return CGPDFPageRelease(as<CGPDFPageRef>(b)), true; }},
      {"CGPDFPageGetDocument", kPage, [](void *b, const Live &) { return !CGPDFPageGetDocument(as<CGPDFPageRef>(b)); }},
      {"CGPDFPageGetPageNumber", kPage, [](void *b, const Live &) { return CGPDFPageGetPageNumber(as<CGPDFPageRef>(b)) == 0; }},
      {"CGPDFPageGetBoxRect", kPage,
       [](void *b, const Live &) { return isZero(CGPDFPageGetBoxRect(as<CGPDFPageRef>(b), kCGPDFMediaBox)); }},
      {"CGPDFPageGetRotationAngle", kPage, [](void *b, const Live &) { return CGPDFPageGetRotationAngle(as<CGPDFPageRef>(b)) == 0; }},
      {"CGPDFPageGetDictionary", kPage, [](void *b, const Live &) { return !CGPDFPageGetDictionary(as<CGPDFPageRef>(b)); }},

      // Objects.
      {"CGPDFObjectGetType", kObject, [](void *b, const Live &) { return CGPDFObjectGetType(as<CGPDFObjectRef>(b)) == 0; }},
      {"CGPDFObjectGetValue", kObject,
       [](void *b, const Live &) {
         // The integer type is asked for on purpose, since value is an integer: a wrong success
         // would then write into a variable of the right size.
         CGPDFInteger value = -5;
         return !CGPDFObjectGetValue(as<CGPDFObjectRef>(b), kCGPDFObjectTypeInteger, &value) && value == -5;
       }},

      // Dictionaries.
      {"CGPDFDictionaryGetCount", kDictionary, [](void *b, const Live &) { return CGPDFDictionaryGetCount(as<CGPDFDictionaryRef>(b)) == 0; }},
      {"CGPDFDictionaryGetObject", kDictionary,
       [](void *b, const Live &) {
         // Pointers start as null, so the check is that no reference was stored. "Int" is a key
         // the live dictionary does have, which puts the refusal down to the dictionary argument
         // and not to a missing key.
         CGPDFObjectRef value = nullptr;
         return !CGPDFDictionaryGetObject(as<CGPDFDictionaryRef>(b), "Int", &value) && !value;
       }},
      {"CGPDFDictionaryGetBoolean", kDictionary,
       [](void *b, const Live &) {
         // 5 is neither 0 nor 1, so storing either truth value would show.
         CGPDFBoolean value = 5;
         return !CGPDFDictionaryGetBoolean(as<CGPDFDictionaryRef>(b), "True", &value) && value == 5;
       }},
      {"CGPDFDictionaryGetInteger", kDictionary,
       [](void *b, const Live &) {
         CGPDFInteger value = -5;
         return !CGPDFDictionaryGetInteger(as<CGPDFDictionaryRef>(b), "Int", &value) && value == -5;
       }},
      {"CGPDFDictionaryGetNumber", kDictionary,
       [](void *b, const Live &) {
         // -5 has an exact floating-point form, so comparing with == is reliable here.
         CGPDFReal value = -5;
         return !CGPDFDictionaryGetNumber(as<CGPDFDictionaryRef>(b), "Real", &value) && value == -5;
       }},
      {"CGPDFDictionaryGetName", kDictionary,
       [](void *b, const Live &) {
         const char *value = nullptr;
         return !CGPDFDictionaryGetName(as<CGPDFDictionaryRef>(b), "Name", &value) && !value;
       }},
      {"CGPDFDictionaryGetString", kDictionary,
       [](void *b, const Live &) {
         CGPDFStringRef value = nullptr;
         return !CGPDFDictionaryGetString(as<CGPDFDictionaryRef>(b), "Text", &value) && !value;
       }},
      {"CGPDFDictionaryGetArray", kDictionary,
       [](void *b, const Live &) {
         CGPDFArrayRef value = nullptr;
         return !CGPDFDictionaryGetArray(as<CGPDFDictionaryRef>(b), "Array", &value) && !value;
       }},
      {"CGPDFDictionaryGetDictionary", kDictionary,
       [](void *b, const Live &) {
         CGPDFDictionaryRef value = nullptr;
         return !CGPDFDictionaryGetDictionary(as<CGPDFDictionaryRef>(b), "Dict", &value) && !value;
       }},
      {"CGPDFDictionaryGetStream", kDictionary,
       [](void *b, const Live &) {
         CGPDFStreamRef value = nullptr;
         return !CGPDFDictionaryGetStream(as<CGPDFDictionaryRef>(b), "Raw", &value) && !value;
       }},
      {"CGPDFDictionaryApplyFunction", kDictionary,
       [](void *b, const Live &) {
         // Counts the entries visited. The callback is a plain function pointer and cannot
         // capture, so the counter's address travels through the info argument.
         int calls = 0;
         CGPDFDictionaryApplyFunction(
             as<CGPDFDictionaryRef>(b), [](const char *, CGPDFObjectRef, void *info) { ++*static_cast<int *>(info); },
             &calls);
         return calls == 0;
       }},

      // Arrays.
      {"CGPDFArrayGetCount", kArray, [](void *b, const Live &) { return CGPDFArrayGetCount(as<CGPDFArrayRef>(b)) == 0; }},
      {"CGPDFArrayGetNull", kArray, [](void *b, const Live &) { return !CGPDFArrayGetNull(as<CGPDFArrayRef>(b), 4); }},
      {"CGPDFArrayGetObject", kArray,
       [](void *b, const Live &) {
         CGPDFObjectRef value = nullptr;
         return !CGPDFArrayGetObject(as<CGPDFArrayRef>(b), 0, &value) && !value;
       }},
      {"CGPDFArrayGetBoolean", kArray,
       [](void *b, const Live &) {
         CGPDFBoolean value = 5;
         return !CGPDFArrayGetBoolean(as<CGPDFArrayRef>(b), 0, &value) && value == 5;
       }},
      {"CGPDFArrayGetInteger", kArray,
       [](void *b, const Live &) {
         CGPDFInteger value = -5;
         return !CGPDFArrayGetInteger(as<CGPDFArrayRef>(b), 0, &value) && value == -5;
       }},
      {"CGPDFArrayGetNumber", kArray,
       [](void *b, const Live &) {
         CGPDFReal value = -5;
         return !CGPDFArrayGetNumber(as<CGPDFArrayRef>(b), 1, &value) && value == -5;
       }},
      {"CGPDFArrayGetName", kArray,
       [](void *b, const Live &) {
         const char *value = nullptr;
         return !CGPDFArrayGetName(as<CGPDFArrayRef>(b), 2, &value) && !value;
       }},
      {"CGPDFArrayGetString", kArray,
       [](void *b, const Live &) {
         CGPDFStringRef value = nullptr;
         return !CGPDFArrayGetString(as<CGPDFArrayRef>(b), 3, &value) && !value;
       }},
      {"CGPDFArrayGetArray", kArray,
       [](void *b, const Live &) {
         CGPDFArrayRef value = nullptr;
         return !CGPDFArrayGetArray(as<CGPDFArrayRef>(b), 5, &value) && !value;
       }},
      {"CGPDFArrayGetDictionary", kArray,
       [](void *b, const Live &) {
         CGPDFDictionaryRef value = nullptr;
         return !CGPDFArrayGetDictionary(as<CGPDFArrayRef>(b), 6, &value) && !value;
       }},
      {"CGPDFArrayGetStream", kArray,
       [](void *b, const Live &) {
         CGPDFStreamRef value = nullptr;
         return !CGPDFArrayGetStream(as<CGPDFArrayRef>(b), 0, &value) && !value;
       }},

      // Streams and strings.
      {"CGPDFStreamGetDictionary", kStream, [](void *b, const Live &) { return !CGPDFStreamGetDictionary(as<CGPDFStreamRef>(b)); }},
      {"CGPDFStreamCopyData", kStream,
       [](void *b, const Live &) {
         // 3 lies outside the named formats, which are raw, JPEG and JPEG 2000 as 0, 1 and 2, so
         // storing one of them would change it.
         auto format = static_cast<CGPDFDataFormat>(3);
         return !CGPDFStreamCopyData(as<CGPDFStreamRef>(b), &format) && format == static_cast<CGPDFDataFormat>(3);
       }},
      {"CGPDFStringGetLength", kString, [](void *b, const Live &) { return CGPDFStringGetLength(as<CGPDFStringRef>(b)) == 0; }},
      {"CGPDFStringGetBytePtr", kString, [](void *b, const Live &) { return !CGPDFStringGetBytePtr(as<CGPDFStringRef>(b)); }},
      {"CGPDFStringCopyTextString", kString, [](void *b, const Live &) { return !CGPDFStringCopyTextString(as<CGPDFStringRef>(b)); }},

      // Providers.
      {"CGDataProviderCreateWithCFData", kCF, [](void *b, const Live &) { return !CGDataProviderCreateWithCFData(as<CFDataRef>(b)); }},
      {"CGDataProviderCreateWithURL", kCF, [](void *b, const Live &) { return !CGDataProviderCreateWithURL(as<CFURLRef>(b)); }},
      {"CGDataProviderRetain", kProvider, [](void *b, const Live &) { return !CGDataProviderRetain(as<CGDataProviderRef>(b)); }},
      {"CGDataProviderRelease", kProvider, [](void *b, const Live &) { return CGDataProviderRelease(as<CGDataProviderRef>(b)), true; }},
      {"CGDataProviderCopyData", kProvider, [](void *b, const Live &) { return !CGDataProviderCopyData(as<CGDataProviderRef>(b)); }},

      // Colour spaces and contexts.
      {"CGColorSpaceRelease", kSpace, [](void *b, const Live &) { return CGColorSpaceRelease(as<CGColorSpaceRef>(b)), true; }},
      {"CGBitmapContextCreate", kSpace,
       [](void *b, const Live &) {
         // Two by two pixels of four bytes each, hence 8 bytes to a row. Being static, the memory
         // stays valid even for a context that was made against expectation and that nobody
         // releases.
         static uint32_t pixels[4];
         // null is a valid colour space: only the other values are wrong here.
         return !b || !CGBitmapContextCreate(pixels, 2, 2, 8, 8, as<CGColorSpaceRef>(b),
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
       }},
      {"CGContextRetain", kContext, [](void *b, const Live &) { return !CGContextRetain(as<CGContextRef>(b)); }},
      {"CGContextRelease", kContext, [](void *b, const Live &) { return CGContextRelease(as<CGContextRef>(b)), true; }},
      {"CGContextFlush", kContext, [](void *b, const Live &) { return CGContextFlush(as<CGContextRef>(b)), true; }},
      {"CGContextDrawPDFDocument(context)", kContext,
       [](void *b, const Live &live) {
         // The document is a good one, so the context alone is wrong. There is no result to look
         // at: returning at all is the answer.
         CGContextDrawPDFDocument(as<CGContextRef>(b), CGRect{{0, 0}, {2, 2}}, live.document, 1);
         return true;
       }},
      {"CGContextDrawPDFDocument(document)", kDocument,
       [](void *b, const Live &live) {
         // The reverse case: the context is live, and a stray mark made on it would show in the
         // pixels the test compares at its end.
         CGContextDrawPDFDocument(live.context, CGRect{{0, 0}, {2, 2}}, as<CGPDFDocumentRef>(b), 1);
         return true;
       }},
  };
  return table;
}

class NullArgumentsTest : public QuartzTest {};

// Collects one live reference of ten kinds, then gives each row null, two made-up addresses and
// the live references of the other kinds. That is 3 + 9 = 12 values for most rows and 3 + 10 = 13
// for the kCF ones. Afterwards the object count, the document and the pixels must be as they were.
TEST_F(NullArgumentsTest, EveryFunctionAnswersItsNullResult) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // The provider gets no release callback, so the bytes stay this test's concern. The length of 5
  // leaves out the terminating zero.
  static const char bytes[] = "bytes";
  ProviderHolder provider(CGDataProviderCreateWithData(nullptr, bytes, 5, nullptr));
  // A pattern that is not zero, so that clearing the bitmap would be noticed as well as drawing on
  // it. Declared before the context, which writes into this memory and is therefore destroyed
  // first.
  uint32_t pixels[4] = {0x11223344, 0x11223344, 0x11223344, 0x11223344};
  ContextHolder context(CGBitmapContextCreate(pixels, 2, 2, 8, 8, nullptr,
                                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host));
  ASSERT_NE(context, nullptr);
  // Kept without a holder and matched by the release on the last line, after the objects have been
  // counted for the second time.
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();

  // Starts with null in each member, so a lookup below that finds nothing leaves null behind and
  // is caught by the check on the handles. That is why the lookups' own results are not tested.
  Live live{};
  live.document = document.get();
  // Pages are numbered from 1. The page belongs to the document and is not released here.
  live.page = CGPDFDocumentGetPage(document.get(), 1);
  live.dictionary = testDictionary(document.get());
  CGPDFDictionaryGetArray(live.dictionary, "Array", &live.array);
  CGPDFDictionaryGetObject(live.dictionary, "Int", &live.object);
  CGPDFDictionaryGetStream(live.dictionary, "Raw", &live.stream);
  CGPDFDictionaryGetString(live.dictionary, "Text", &live.string);
  live.provider = provider.get();
  live.context = context.get();
  live.space = space;

  // Pairs each reference with its kind and drops its type, so that one loop can pass them to
  // functions of other kinds. A kind added to Live needs a line here too, or it is never tried as
  // a wrong value.
  std::vector<std::pair<Slot, void *>> handles = {
      {kDocument, live.document}, {kPage, live.page},         {kDictionary, live.dictionary},
      {kArray, live.array},       {kObject, live.object},     {kStream, live.stream},
      {kString, live.string},     {kProvider, live.provider}, {kContext, live.context},
      {kSpace, live.space},
  };
  for (const auto &handle : handles) ASSERT_NE(handle.second, nullptr) << handle.first;
  // Taken after the live references are made and before the first row runs, so a difference later
  // can come only from the calls in between.
  size_t liveBefore = XQVQuartzLiveObjectCount();

  for (const Call &call : calls()) {
    // One made-up address is a multiple of four and the other is odd, so a reference is tried both
    // with and without a plausible alignment. Reading through either would normally crash.
    std::vector<void *> bad = {nullptr, reinterpret_cast<void *>(0x1234), reinterpret_cast<void *>(0x1235)};
    // The function's own kind is left out because it would be a correct argument: CGPDFPageRelease
    // given the live page would really release it, and the rows after it would work with a dead
    // reference.
    for (const auto &handle : handles)
      if (handle.first != call.takes) bad.push_back(handle.second);
    // EXPECT and not ASSERT, so one run reports the other failing functions and values too.
    for (void *value : bad) EXPECT_TRUE(call.answersNull(value, live)) << call.name << " given " << value;
  }

  // Nothing was released, retained or drawn on the way.
  EXPECT_EQ(XQVQuartzLiveObjectCount(), liveBefore);
  // The document must still answer in full after the retain, release and unlock rows.
  EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 3u);
  // Drawing may still be pending in the context; flushing first brings it into the pixels before
  // they are compared.
  CGContextFlush(context.get());
  for (uint32_t pixel : pixels) EXPECT_EQ(pixel, 0x11223344u);
  CGColorSpaceRelease(space);
}

// Null in the other arguments of live references.
TEST_F(NullArgumentsTest, NullKeysFunctionsAndNames) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // Live and valid, so the refusals below are due to the null key and not to the dictionary.
  CGPDFDictionaryRef test = testDictionary(document.get());
  CGPDFObjectRef object = nullptr;
  EXPECT_FALSE(CGPDFDictionaryGetObject(test, nullptr, &object));
  CGPDFInteger integer = 0;
  EXPECT_FALSE(CGPDFDictionaryGetInteger(test, nullptr, &integer));
  // Returns nothing to check. The dictionary has entries, so calling the null function for one of
  // them would crash the test.
  CGPDFDictionaryApplyFunction(test, nullptr, nullptr);
  EXPECT_FALSE(CGPDFDocumentUnlockWithPassword(document.get(), nullptr));
  EXPECT_EQ(CGDataProviderCreateWithFilename(nullptr), nullptr);
  // Null bytes are refused even with a length of 0: no empty provider is made.
  EXPECT_EQ(CGDataProviderCreateWithData(nullptr, nullptr, 0, nullptr), nullptr);
  // With both out-pointers null there is nowhere to store the version, and the call must simply
  // return.
  CGPDFDocumentGetVersion(document.get(), nullptr, nullptr);
}

}  // namespace
}  // namespace quartz_test
