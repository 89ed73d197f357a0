// Core Foundation strings in each encoding, normalization, data, URLs, and
// reference counting of CF objects only.
#include <optional>
#include <string>

#include "FakeTest.h"

namespace {

// Puts the fake's Core Foundation calls through strings, data, reference counts and URLs. The
// string and URL tests loop over case tables in which an empty optional or a false flag stands for
// a refusal, so one loop checks both outcomes. The helpers release their temporary string before
// they return, and newURL leaves the caller to release the URL. That matters because the FakeTest
// fixture ends a test by expecting no live objects, so a forgotten release fails the test even
// when its own checks pass.
std::optional<std::u16string> created(const char* bytes, CFStringEncoding encoding) {
  CFStringRef string = CFStringCreateWithCString(nullptr, bytes, encoding);
  if (!string) return std::nullopt;
  std::u16string text = fake::text(string);
  CFRelease(string);
  return text;
}

struct DecodeCase {
  // Read up to the first NUL, so a row cannot hold a zero byte inside its text.
  const char* bytes;
  CFStringEncoding encoding;
  // No value means the creator must return null. That differs from u"", which is a string that was
  // made and is empty, as in the last row.
  std::optional<std::u16string> text;
};

// The expected text counts UTF-16 units, not characters: the four bytes F0 9F 98 80 give U+1F600,
// which is two units, while DB F0 in Mac Roman gives one unit for each byte.
const DecodeCase kDecodeCases[] = {
    {"caf\xC3\xA9", kCFStringEncodingUTF8, u"caf\u00E9"},
    {"\xF0\x9F\x98\x80", kCFStringEncodingUTF8, u"\U0001F600"},
    {"\xC3", kCFStringEncodingUTF8, std::nullopt},           // cut short
    {"\xC0\xAF", kCFStringEncodingUTF8, std::nullopt},       // overlong
    {"\xED\xA0\x80", kCFStringEncodingUTF8, std::nullopt},   // a surrogate
    {"plain", kCFStringEncodingASCII, u"plain"},
    {"\xE9", kCFStringEncodingASCII, std::nullopt},
    {"\xE9", kCFStringEncodingISOLatin1, u"\u00E9"},
    {"\x80", kCFStringEncodingWindowsLatin1, u"\u20AC"},
    {"\x8E", kCFStringEncodingMacRoman, u"\u00E9"},
    {"\xDB\xF0", kCFStringEncodingMacRoman, u"\u20AC\uF8FF"},
    {"x", kCFStringEncodingUnicode, std::nullopt},  // UTF-16 comes only as characters
    {"x", 0xFFFF, std::nullopt},
    {"", kCFStringEncodingUTF8, u""},
};

struct EncodeCase {
  std::u16string text;
  CFStringEncoding encoding;
  // No value means the text has no form in the encoding and CFStringGetCString must return false.
  std::optional<std::string> bytes;
};

// One letter shows the differences: U+00E9 is C3 A9 in UTF-8, the single byte 8E in Mac Roman, and
// nothing in ASCII. The euro sign fits Windows Latin 1 but not ISO Latin 1.
const EncodeCase kEncodeCases[] = {
    {u"caf\u00E9", kCFStringEncodingUTF8, std::string("caf\xC3\xA9")},
    {u"\U0001F600", kCFStringEncodingUTF8, std::string("\xF0\x9F\x98\x80")},
    {std::u16string(1, char16_t(0xD800)), kCFStringEncodingUTF8, std::nullopt},  // a lone surrogate
    {u"\u00E9", kCFStringEncodingMacRoman, std::string("\x8E")},
    {u"\u00E9", kCFStringEncodingASCII, std::nullopt},
    {u"\u20AC", kCFStringEncodingISOLatin1, std::nullopt},
    {u"\u20AC", kCFStringEncodingWindowsLatin1, std::string("\x80")},
};

class FakeCoreFoundationTest : public FakeTest {};

TEST_F(FakeCoreFoundationTest, StringsDecodeEachEncodingAndRefuseWhatIsNotInIt) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(std::string(c.bytes) + " in encoding " + std::to_string(c.encoding));
    // Comparing optionals checks refusal and text together: two empty ones are equal, and an empty
    // one never equals a made string, not even u"".
    EXPECT_EQ(created(c.bytes, c.encoding), c.text);

    // The length leaves out the NUL, so the "" row passes zero bytes and must still make a string.
    size_t length = std::char_traits<char>::length(c.bytes);
    CFStringRef string =
        CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(c.bytes), length, c.encoding, false);
    // Only success is compared here, since created() has already checked the text of the same row.
    EXPECT_EQ(string != nullptr, c.text.has_value());
    if (string) CFRelease(string);
  }
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
}

TEST_F(FakeCoreFoundationTest, GetCStringEncodesOrAnswersFalse) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(std::to_string(c.encoding));
    // Built from raw units with a count, so the lone surrogate D800 can get into a string and is
    // refused only when it is encoded.
    CFStringRef string = CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(c.text.data()),
                                                      static_cast<CFIndex>(c.text.size()));
    // Sixteen bytes hold the longest row, five bytes and a NUL, so a false answer here comes from
    // the encoding and not from lack of room.
    char buffer[16] = "untouched";
    bool encoded = CFStringGetCString(string, buffer, sizeof buffer, c.encoding);
    EXPECT_EQ(encoded, c.bytes.has_value());
    if (encoded) {
      EXPECT_EQ(std::string(buffer), *c.bytes);
    }
    CFRelease(string);
  }

  CFStringRef string = CFStringCreateWithCString(nullptr, "abc", kCFStringEncodingASCII);
  // "abc" takes three bytes and a NUL, so four bytes are just enough and three are one short.
  char exact[4], short_[3];
  EXPECT_TRUE(CFStringGetCString(string, exact, sizeof exact, kCFStringEncodingUTF8));
  EXPECT_FALSE(CFStringGetCString(string, short_, sizeof short_, kCFStringEncodingUTF8)) << "no room for the NUL";
  CFRelease(string);
}

TEST_F(FakeCoreFoundationTest, CharactersAreReadByIndexAndRange) {
  const UniChar chars[] = {'a', 0x00E9, 'c'};
  CFStringRef string = CFStringCreateWithCharacters(nullptr, chars, 3);
  EXPECT_EQ(CFStringGetLength(string), 3);
  EXPECT_EQ(CFStringGetCharacterAtIndex(string, 1), 0x00E9);
  // Index 3 is one past the last unit and reads as 0.
  EXPECT_EQ(CFStringGetCharacterAtIndex(string, 3), 0);
  UniChar buffer[2] = {0, 0};
  // A CFRange is a start and a length: {1, 2} copies units 1 and 2, which puts 'c' in buffer[1].
  CFStringGetCharacters(string, CFRange{1, 2}, buffer);
  EXPECT_EQ(buffer[1], 'c');
  UniChar untouched[2] = {7, 7};
  // The range would end at 4 in a string of 3. Unit 2 does exist, yet it is not copied either: the
  // range is refused whole.
  CFStringGetCharacters(string, CFRange{2, 2}, untouched);
  EXPECT_EQ(untouched[0], 7) << "a range past the end reads nothing";
  CFRelease(string);
}

TEST_F(FakeCoreFoundationTest, NormalizeDecomposesAndComposesAMutableCopyOnly) {
  // Five units, three of them accented letters in composed form. Form D splits those three and
  // gives eight units, and form C joins them again.
  CFStringRef original = CFStringCreateWithCString(nullptr, "\xC3\xA9t\xC3\xA9 \xC5\xB8", kCFStringEncodingUTF8);
  // A maximum length of 0 means no limit, which the copy needs in order to grow from five units to
  // eight.
  CFMutableStringRef copy = CFStringCreateMutableCopy(nullptr, 0, original);
  CFStringNormalize(copy, kCFStringNormalizationFormD);
  EXPECT_EQ(fake::text(copy), u"e\u0301te\u0301 Y\u0308");
  CFStringNormalize(copy, kCFStringNormalizationFormC);
  EXPECT_EQ(fake::text(copy), fake::text(original));

  // The casts pass an immutable string where a mutable one is required. The call must leave its
  // text alone and record one misuse.
  CFStringNormalize(reinterpret_cast<CFMutableStringRef>(const_cast<__CFString*>(original)),
                    kCFStringNormalizationFormD);
  EXPECT_EQ(fake::text(original), u"\u00E9t\u00E9 \u0178") << "an immutable string stays as it is";
  EXPECT_EQ(fake::misuses().size(), 1u);
  CFRelease(copy);
  CFRelease(original);
}

TEST_F(FakeCoreFoundationTest, DataKeepsACopyOfItsBytes) {
  uint8_t bytes[] = {1, 0, 2};
  CFDataRef data = CFDataCreate(nullptr, bytes, 3);
  // Changing the source after creation shows that the data has its own bytes: the first one still
  // reads 1.
  bytes[0] = 9;
  EXPECT_EQ(CFDataGetLength(data), 3);
  EXPECT_EQ(CFDataGetBytePtr(data)[0], 1);
  // The explicit length keeps the zero byte in the middle from ending the expected string.
  EXPECT_EQ(fake::bytes(data), std::string("\1\0\2", 3));
  EXPECT_EQ(CFDataCreate(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, bytes, -1), nullptr);
  CFRelease(data);
}

TEST_F(FakeCoreFoundationTest, RetainCountsCoverCoreFoundationObjectsOnly) {
  CFStringRef string = CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8);
  EXPECT_EQ(CFRetain(string), string);
  EXPECT_EQ(CFGetRetainCount(string), 2);
  // This counts objects, not references: one string with a retain count of 2 is still 1.
  EXPECT_EQ(XQVCFLiveObjectCount(), 1);
  CFRelease(string);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  CFRelease(string);
  EXPECT_EQ(XQVCFLiveObjectCount(), 0);

  CGPDFDocumentRef doc = fake::openDocument(fake::Document{});
  CFRelease(doc);
  EXPECT_EQ(fake::retainCount(doc), 1) << "a Quartz document is released by its own function";
  EXPECT_EQ(fake::misuses().back(), "doc2 passed to CFRelease");
  // CFRelease was refused and left the count at 1, so this release is still owed.
  CGPDFDocumentRelease(doc);
}

// Returns null when the text is not accepted as a URL. Otherwise the caller owns the result and
// must release it.
CFURLRef newURL(const char* text) {
  CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  CFRelease(string);
  return url;
}

struct UrlCase {
  const char* text;
  bool valid;
};

// The refused rows each break one thing: no scheme, a raw space, a scheme that starts with a
// digit, an escape cut short after %2, and bytes outside ASCII.
const UrlCase kUrlCases[] = {
    {"file:///tmp/a.pdf", true},   {"x:abc", true},          {"http://h/p?q=1#f", true},
    {"file:///a%20b", true},       {"/tmp/a.pdf", false},    {"file:///a b", false},
    {"1x:abc", false},             {"file:///a%2", false},   {"file:///caf\xC3\xA9", false},
};

TEST_F(FakeCoreFoundationTest, UrlTextNeedsASchemeAndNoSpaces) {
  for (const UrlCase& c : kUrlCases) {
    SCOPED_TRACE(c.text);
    CFURLRef url = newURL(c.text);
    EXPECT_EQ(url != nullptr, c.valid);
    if (!url) continue;
    EXPECT_EQ(fake::urlText(url), c.text);
    CFStringRef string = CFURLGetString(url);
    EXPECT_EQ(CFURLGetString(url), string) << "borrowed from the URL, the same each time";
    EXPECT_EQ(XQVCFLiveObjectCount(), 1) << "and not the caller's to release";
    CFRelease(url);
  }
}

TEST_F(FakeCoreFoundationTest, PathsBecomeFileUrlsAndBack) {
  // The 7 counts the bytes of "/in box" without its NUL. The flag marks a directory, which is why
  // the URL ends in a slash.
  CFURLRef folder = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>("/in box"), 7,
                                                            true);
  EXPECT_EQ(fake::urlText(folder), "file:///in%20box/");
  // The slash belongs to the name, so appending must write it as %2F to keep the name one
  // component.
  CFStringRef name = CFStringCreateWithCString(nullptr, "caf\xC3\xA9 1/2.pdf", kCFStringEncodingUTF8);
  CFURLRef file = CFURLCreateCopyAppendingPathComponent(nullptr, folder, name, false);
  EXPECT_EQ(fake::urlText(file), "file:///in%20box/caf%C3%A9%201%2F2.pdf");

  uint8_t path[64];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(file, true, path, sizeof path));
  // Turning the URL back into a path decodes %2F to a plain slash, which then looks like any
  // separator.
  EXPECT_STREQ(reinterpret_cast<char*>(path), "/in box/caf\xC3\xA9 1/2.pdf");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(file, true, path, 8)) << "too small";
  // An http URL names no file, so there is no path to give even with enough room.
  CFURLRef web = newURL("http://host/x");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(web, true, path, sizeof path));

  CFRelease(web);
  CFRelease(file);
  CFRelease(name);
  CFRelease(folder);
}

TEST_F(FakeCoreFoundationTest, ReleasingTheBorrowedUrlStringIsNoted) {
  CFURLRef url = newURL("x:y");
  // CFURLGetString lends its string without a reference. Releasing it counts as one misuse and
  // must not upset the proper release of the URL below.
  CFRelease(CFURLGetString(url));
  EXPECT_EQ(fake::misuses().size(), 1u);
  CFRelease(url);
}

}  // namespace
