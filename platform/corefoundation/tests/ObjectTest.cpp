// Reference counting, and what every function does with a reference that is
// null, made up, stale or of another type.
#include <cstdint>
#include <functional>
#include <vector>

#include "CFTestSupport.h"

namespace {

using CFObjectTest = CoreFoundationTest;

TEST_F(CFObjectTest, RetainAndReleaseCountReferencesAndFreeWithTheLast) {
  // The counts below are compared with this start value, so the test measures only its own object.
  CFIndex before = XQVCFLiveObjectCount();
  CFStringRef string = CFStringCreateWithCString(nullptr, "x", kCFStringEncodingASCII);
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(XQVCFLiveObjectCount(), before + 1);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  EXPECT_EQ(CFRetain(string), string);
  EXPECT_EQ(CFGetRetainCount(string), 2);
  CFRelease(string);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  EXPECT_EQ(CFStringGetLength(string), 1);
  CFRelease(string);
  EXPECT_EQ(XQVCFLiveObjectCount(), before);

  // The freed object is gone for every function, not just the counting ones.
  EXPECT_EQ(CFGetRetainCount(string), 0);
  // The variable still holds the old address, which is passed on here but never read through by
  // the test. Nothing may be created between the last release and these checks, since a new object
  // could land on the same address.
  EXPECT_EQ(CFRetain(string), nullptr);
  EXPECT_EQ(CFStringGetLength(string), 0);
  // One release too many must leave the live count as it was.
  CFRelease(string);
  EXPECT_EQ(XQVCFLiveObjectCount(), before);
}

TEST_F(CFObjectTest, AnObjectOfAnotherTypeGetsTheNullResult) {
  const uint8_t bytes[] = {'a', 'b'};
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, bytes, 2));
  CFHolder<CFStringRef> string = makeUtf8("file:///x");
  CFHolder<CFURLRef> url(CFURLCreateWithString(nullptr, string.get(), nullptr));
  // If one of these were null, the casts below would test null references instead of wrongly typed
  // ones.
  ASSERT_TRUE(data && string && url);

  // Each cast hands over a live object of the wrong type. Lengths then come back as 0 and pointers
  // as null, the same results a null reference gets.
  EXPECT_EQ(CFStringGetLength(reinterpret_cast<CFStringRef>(data.get())), 0);
  EXPECT_EQ(CFDataGetLength(reinterpret_cast<CFDataRef>(string.get())), 0);
  EXPECT_EQ(CFDataGetBytePtr(reinterpret_cast<CFDataRef>(url.get())), nullptr);
  EXPECT_EQ(CFURLGetString(reinterpret_cast<CFURLRef>(string.get())), nullptr);
  EXPECT_EQ(CFURLCreateWithString(nullptr, reinterpret_cast<CFStringRef>(url.get()), nullptr), nullptr);
  // A base of the wrong type makes creation fail; it is not treated as if no base had been given.
  EXPECT_EQ(CFURLCreateWithString(nullptr, string.get(), reinterpret_cast<CFURLRef>(data.get())), nullptr);
  // Normalizing returns nothing, so the two checks after it show that the data kept its length and
  // first byte.
  CFStringNormalize((CFMutableStringRef)data.get(), kCFStringNormalizationFormD);
  EXPECT_EQ(CFDataGetLength(data.get()), 2);
  EXPECT_EQ(CFDataGetBytePtr(data.get())[0], 'a');
}

// Each function handed null and a made-up pointer: the null result, no crash.
TEST_F(CFObjectTest, NullAndMadeUpReferencesGetTheNullResult) {
  uint8_t buffer[16] = {};
  UniChar units[4] = {};
  // These two are valid sources for the negative lengths further down, so that only the length can
  // be the reason for failing.
  const UniChar one = 'a';
  const uint8_t byte = 'a';
  // The first pass uses null and the second a small address that belongs to no object; both must
  // give the same answers.
  for (uintptr_t bogus : {uintptr_t(0), uintptr_t(0x1234)}) {
    SCOPED_TRACE(bogus);
    CFTypeRef any = reinterpret_cast<CFTypeRef>(bogus);
    CFStringRef string = reinterpret_cast<CFStringRef>(bogus);
    CFMutableStringRef mutableString = reinterpret_cast<CFMutableStringRef>(bogus);
    CFDataRef data = reinterpret_cast<CFDataRef>(bogus);
    CFURLRef url = reinterpret_cast<CFURLRef>(bogus);

    EXPECT_EQ(CFRetain(any), nullptr);
    CFRelease(any);
    EXPECT_EQ(CFGetRetainCount(any), 0);
    EXPECT_EQ(CFStringCreateMutableCopy(nullptr, 0, string), nullptr);
    CFStringNormalize(mutableString, kCFStringNormalizationFormC);
    EXPECT_EQ(CFStringGetLength(string), 0);
    EXPECT_EQ(CFStringGetCharacterAtIndex(string, 0), 0);
    CFStringGetCharacters(string, CFRange{0, 1}, units);
    // The array starts as zeros and both passes share it, so a character written by either one
    // shows here.
    EXPECT_EQ(units[0], 0);
    EXPECT_FALSE(CFStringGetCString(string, reinterpret_cast<char *>(buffer), sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_EQ(CFDataGetBytePtr(data), nullptr);
    EXPECT_EQ(CFDataGetLength(data), 0);
    EXPECT_EQ(CFURLCreateWithString(nullptr, string, nullptr), nullptr);
    EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(nullptr, url, string, false), nullptr);
    EXPECT_EQ(CFURLGetString(url), nullptr);
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
  }

  // Null where bytes or characters are expected, with a length that needs them.
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
  // The length is 1 because null with length 0 is valid input and makes an empty string.
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, nullptr, 1, kCFStringEncodingUTF8, false), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, nullptr, 4, false), nullptr);
  // Negative lengths.
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, &one, -1), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, &byte, -1, kCFStringEncodingUTF8, false), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, &byte, -1), nullptr);
  EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, &byte, -1, false), nullptr);

  // Live objects with null output buffers.
  CFHolder<CFStringRef> text = makeUtf8("file:///a");
  CFHolder<CFURLRef> live(CFURLCreateWithString(nullptr, text.get(), nullptr));
  ASSERT_TRUE(live);
  // The text is 9 bytes and its NUL makes 10, so 16 would be room enough and only the null buffer
  // can cause the failure.
  EXPECT_FALSE(CFStringGetCString(text.get(), nullptr, 16, kCFStringEncodingUTF8));
  // There is no result to check; returning without a crash is the whole test.
  CFStringGetCharacters(text.get(), CFRange{0, 1}, nullptr);
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(live.get(), true, nullptr, 16));
  // Here and on the next line one argument is null while the other is live, so each is shown to be
  // required by itself.
  EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(nullptr, live.get(), nullptr, false), nullptr);
  EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(nullptr, nullptr, text.get(), false), nullptr);
}

// Empty input is not null input: nothing to copy is still a valid object.
TEST_F(CFObjectTest, EmptyInputMakesEmptyObjects) {
  CFHolder<CFStringRef> characters(CFStringCreateWithCharacters(nullptr, nullptr, 0));
  CFHolder<CFStringRef> bytes(CFStringCreateWithBytes(nullptr, nullptr, 0, kCFStringEncodingUTF8, false));
  CFHolder<CFStringRef> cString(CFStringCreateWithCString(nullptr, "", kCFStringEncodingMacRoman));
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, nullptr, 0));
  for (CFStringRef string : {characters.get(), bytes.get(), cString.get()}) {
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringGetLength(string), 0);
    // One byte is exactly enough for the NUL of an empty string, and the 'x' proves that it was
    // written.
    char out[1] = {'x'};
    EXPECT_TRUE(CFStringGetCString(string, out, 1, kCFStringEncodingASCII));
    EXPECT_EQ(out[0], '\0');
  }
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(CFDataGetLength(data.get()), 0);
  // Empty data still has a pointer that is not null, which tells it apart from the null given for
  // a bad reference.
  EXPECT_NE(CFDataGetBytePtr(data.get()), nullptr);
}

}  // namespace
