// Strings: decoding and encoding in each encoding, lengths and ranges, mutable
// copies and normalisation.
#include <cstring>
#include <string>
#include <vector>

#include "CFTestSupport.h"
#include "CCaller.h"
#include "SystemIconv.h"

namespace {

using CFStringTest = CoreFoundationTest;

// One decoding row. The bytes are passed both as a C string and with a length, so they must hold
// no NUL, or the two calls would see different input. The units count only when valid is true.
struct DecodeCase {
  const char *name;
  std::string bytes;
  CFStringEncoding encoding;
  bool valid;
  std::u16string units;
};

const DecodeCase kDecodeCases[] = {
    {"utf8 ascii", "abc", kCFStringEncodingUTF8, true, u"abc"},
    {"utf8 two bytes", "\xC3\xA9", kCFStringEncodingUTF8, true, u"\u00E9"},
    {"utf8 three bytes", "\xE2\x82\xAC", kCFStringEncodingUTF8, true, u"\u20AC"},
    {"utf8 four bytes become a pair", "\xF0\x9F\x98\x80", kCFStringEncodingUTF8, true, u"\xD83D\xDE00"},
    {"utf8 truncated", "a\xC3", kCFStringEncodingUTF8, false, u""},
    {"utf8 lone continuation", "\x80", kCFStringEncodingUTF8, false, u""},
    {"utf8 overlong slash", "\xC0\xAF", kCFStringEncodingUTF8, false, u""},
    {"utf8 overlong three bytes", "\xE0\x80\xAF", kCFStringEncodingUTF8, false, u""},
    {"utf8 encoded surrogate", "\xED\xA0\x80", kCFStringEncodingUTF8, false, u""},
    {"utf8 beyond U+10FFFF", "\xF4\x90\x80\x80", kCFStringEncodingUTF8, false, u""},
    {"utf8 byte FF", "\xFF", kCFStringEncodingUTF8, false, u""},
    {"ascii", "plain", kCFStringEncodingASCII, true, u"plain"},
    {"ascii high byte", "caf\xE9", kCFStringEncodingASCII, false, u""},
    {"mac roman 8E", "\x8E", kCFStringEncodingMacRoman, true, u"\u00E9"},
    {"mac roman E9", "\xE9", kCFStringEncodingMacRoman, true, u"\u00C8"},
    {"mac roman 80", "\x80", kCFStringEncodingMacRoman, true, u"\u00C4"},
    {"mac roman DB euro", "\xDB", kCFStringEncodingMacRoman, true, u"\u20AC"},
    {"mac roman F0 apple", "\xF0", kCFStringEncodingMacRoman, true, u"\uF8FF"},
    {"mac roman FF", "\xFF", kCFStringEncodingMacRoman, true, u"\u02C7"},
    {"latin1 E9", "\xE9", kCFStringEncodingISOLatin1, true, u"\u00E9"},
    {"latin1 C1 control", "\x85", kCFStringEncodingISOLatin1, true, u"\u0085"},
    {"cp1252 80 euro", "\x80", kCFStringEncodingWindowsLatin1, true, u"\u20AC"},
    {"cp1252 9F", "\x9F", kCFStringEncodingWindowsLatin1, true, u"\u0178"},
    {"cp1252 E9", "\xE9", kCFStringEncodingWindowsLatin1, true, u"\u00E9"},
    {"cp1252 81", "\x81", kCFStringEncodingWindowsLatin1, false, u""},
    {"cp1252 8D", "a\x8D", kCFStringEncodingWindowsLatin1, false, u""},
    {"cp1252 8F", "\x8F", kCFStringEncodingWindowsLatin1, false, u""},
    {"cp1252 90", "\x90", kCFStringEncodingWindowsLatin1, false, u""},
    {"cp1252 9D", "\x9D", kCFStringEncodingWindowsLatin1, false, u""},
    {"latin2 a ogonek", "\xB1", 0x0202, true, u"\u0105"},
    {"latin3 A5 stands for nothing", "\xA5", 0x0203, false, u""},
    {"latin9 euro", "\xA4", 0x020F, true, u"\u20AC"},
    {"mac central european", "\x88", 0x001D, true, u"\u0105"},
    {"dos latin us box corner", "\xC9", 0x0400, true, u"\u2554"},
    {"windows cyrillic", "\xC0\xFF", 0x0502, true, u"\u0410\u044F"},
    {"windows greek", "\xE1", 0x0503, true, u"\u03B1"},
    {"koi8-r", "\xC1", 0x0A02, true, u"\u0430"},
    {"shift-jis hiragana", "\x82\xA0", 0x0A01, true, u"\u3042"},
    {"shift-jis cut off", "a\x82", 0x0A01, false, u""},
    {"euc-kr", "\xB0\xA1", 0x0940, true, u"\uAC00"},
    {"gb18030 four bytes", "\x81\x30\x81\x30", 0x0632, true, u"\u0080"},
    {"big5", "\xA4\x40", 0x0A03, true, u"\u4E00"},
    {"iso-2022-jp with its escapes", "\x1B$B$\"\x1B(B", 0x0800, true, u"\u3042"},
    {"ebcdic", "\xC1\x81", 0x0C02, true, u"Aa"},
    {"a number that names no encoding", "abc", 0x7777, false, u""},
    {"an encoding iconv does not have", "abc", 0x0006, false, u""},
};

TEST_F(CFStringTest, CreateDecodesEachEncodingAndRejectsInvalidBytes) {
  for (const DecodeCase &c : kDecodeCases) {
    // Rows whose encoding is reported as not testable are skipped, not failed.
    if (!unicode::encodingTestable(c.encoding)) continue;
    SCOPED_TRACE(c.name);
    CFHolder<CFStringRef> fromCString(CFStringCreateWithCString(nullptr, c.bytes.c_str(), c.encoding));
    CFHolder<CFStringRef> fromBytes(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const uint8_t *>(c.bytes.data()), CFIndex(c.bytes.size()), c.encoding, false));
    EXPECT_EQ(fromCString != nullptr, c.valid);
    EXPECT_EQ(fromBytes != nullptr, c.valid);
    // EXPECT does not stop the test, so the pointers are checked again before the units are read
    // from them.
    if (c.valid && fromCString && fromBytes) {
      EXPECT_EQ(unitsOf(fromCString.get()), c.units);
      EXPECT_EQ(unitsOf(fromBytes.get()), c.units);
    }
  }
}

// In these encodings an ASCII letter itself contains zero bytes, so a single NUL byte cannot mark
// the end of the text. Four bytes divide evenly into 16-bit and 32-bit units, so an odd length
// cannot be the reason for the refusal.
TEST_F(CFStringTest, ACStringCannotBeUtf16OrUtf32) {
  for (CFStringEncoding wide : {CFStringEncoding(kCFStringEncodingUnicode), CFStringEncoding(0x10000100),
                                CFStringEncoding(0x14000100), CFStringEncoding(0x0C000100),
                                CFStringEncoding(0x18000100), CFStringEncoding(0x1C000100)}) {
    SCOPED_TRACE(wide);
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "abcd", wide), nullptr);
  }
}

// Like the decoding row, but the bytes are a vector, so they may contain zeros. The external flag
// is passed on as the last argument of CFStringCreateWithBytes; in the rows below it decides
// whether a leading byte order mark is dropped.
struct BytesCase {
  const char *name;
  std::vector<uint8_t> bytes;
  CFStringEncoding encoding;
  bool external;
  bool valid;
  std::u16string units;
};

// Copies the units as they lie in memory, so rows built with it hold on machines of either byte
// order: U+00E9 becomes E9 00 on a little-endian one and 00 E9 on a big-endian one.
std::vector<uint8_t> hostOrder(std::u16string units) {
  std::vector<uint8_t> bytes(units.size() * 2);
  std::memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}

TEST_F(CFStringTest, CreateWithBytesHandlesUtf16AndByteOrderMarks) {
  // With external set, FE FF 00 E9 is read as a big-endian mark followed by U+00E9, and the mark
  // is not part of the result. Without it, the UTF-8 mark EF BB BF stays in the text as U+FEFF. A
  // lone surrogate is kept when it arrives as UTF-16, although the UTF-8 rows of the decoding
  // table reject one. The row with a NUL inside gives its length of 3, because a plain literal
  // would end at the NUL.
  const BytesCase cases[] = {
      {"utf16 host order", hostOrder(u"\u00E9t\xD83D\xDE00"), kCFStringEncodingUnicode, false, true,
       u"\u00E9t\xD83D\xDE00"},
      {"utf16 keeps a lone surrogate", hostOrder(u"\xD800"), kCFStringEncodingUnicode, false, true, u"\xD800"},
      {"utf16 big-endian mark", {0xFE, 0xFF, 0x00, 0xE9}, kCFStringEncodingUnicode, true, true, u"\u00E9"},
      {"utf16 little-endian mark", {0xFF, 0xFE, 0xE9, 0x00}, kCFStringEncodingUnicode, true, true, u"\u00E9"},
      {"utf16 external without mark is big-endian", {0x00, 0xE9}, kCFStringEncodingUnicode, true, true, u"\u00E9"},
      {"utf16 odd length", {0x00, 0xE9, 0x00}, kCFStringEncodingUnicode, false, false, u""},
      {"utf8 NUL inside is text", {'a', 0, 'b'}, kCFStringEncodingUTF8, false, true, std::u16string(u"a\0b", 3)},
      {"utf8 external drops its mark", {0xEF, 0xBB, 0xBF, 'a'}, kCFStringEncodingUTF8, true, true, u"a"},
      {"utf8 internal keeps the mark", {0xEF, 0xBB, 0xBF, 'a'}, kCFStringEncodingUTF8, false, true, u"\uFEFFa"},
      {"utf16 big-endian", {0x30, 0x42, 0xD8, 0x3D, 0xDE, 0x00}, 0x10000100, false, true, u"\u3042\xD83D\xDE00"},
      {"utf16 little-endian", {0x42, 0x30}, 0x14000100, true, true, u"\u3042"},
      {"utf16 big-endian cut off", {0x30, 0x42, 0x00}, 0x10000100, false, false, u""},
      {"utf32 big-endian", {0x00, 0x01, 0xF6, 0x00}, 0x18000100, false, true, u"\xD83D\xDE00"},
      {"utf32 external little-endian mark", {0xFF, 0xFE, 0, 0, 0xE9, 0, 0, 0}, 0x0C000100, true, true, u"\u00E9"},
      {"utf32 beyond U+10FFFF", {0x00, 0x11, 0x00, 0x00}, 0x18000100, false, false, u""},
  };
  for (const BytesCase &c : cases) {
    if (!unicode::encodingTestable(c.encoding)) continue;
    SCOPED_TRACE(c.name);
    CFHolder<CFStringRef> string(
        CFStringCreateWithBytes(nullptr, c.bytes.data(), CFIndex(c.bytes.size()), c.encoding, c.external));
    // This ASSERT leaves the test at the first mismatch, so the rows after it are not run.
    ASSERT_EQ(string != nullptr, c.valid);
    if (string) {
      EXPECT_EQ(unitsOf(string.get()), c.units);
    }
  }
}

// Every byte of each 8-bit set comes back as itself, so the way back agrees
// with the way in (no character listed twice, no byte lost).
TEST_F(CFStringTest, SingleByteEncodingsRoundTripEveryDefinedByte) {
  // The count of defined bytes is fixed for each set. Windows Latin-1 has 250 because the five
  // bytes 81, 8D, 8F, 90 and 9D of the decoding table stand for nothing: 255 - 5 = 250.
  const struct {
    CFStringEncoding encoding;
    int defined;  // of the bytes 1 to 255
  } sets[] = {
      {kCFStringEncodingMacRoman, 255}, {kCFStringEncodingISOLatin1, 255}, {kCFStringEncodingWindowsLatin1, 250},
      {0x0202, 255},  // ISO Latin-2
      {0x0203, 248},  // ISO Latin-3: seven bytes stand for nothing
      {0x0502, 254},  // Windows Cyrillic: 0x98 stands for nothing
      {0x0A02, 255},  // KOI8-R
  };
  for (const auto &set : sets) {
    const CFStringEncoding encoding = set.encoding;
    if (!unicode::encodingTestable(encoding)) continue;
    int defined = 0;
    // Byte 0 is left out because CFStringGetCString ends its output with a NUL, and the two could
    // not be told apart.
    for (int byte = 1; byte < 256; ++byte) {
      SCOPED_TRACE(testing::Message() << "encoding " << encoding << " byte " << byte);
      const uint8_t in = uint8_t(byte);
      CFHolder<CFStringRef> string(CFStringCreateWithBytes(nullptr, &in, 1, encoding, false));
      // An undefined byte makes no string and is passed over here; the count after the loop is
      // what notices a byte wrongly refused or wrongly accepted.
      if (!string) continue;
      ++defined;
      ASSERT_EQ(CFStringGetLength(string.get()), 1);
      char out[2] = {};
      // Two bytes are just enough for the one encoded byte and its NUL.
      ASSERT_TRUE(CFStringGetCString(string.get(), out, 2, encoding));
      // Where char is signed, a byte from 0x80 up would be negative and differ from in without the
      // cast.
      EXPECT_EQ(uint8_t(out[0]), in);
    }
    EXPECT_EQ(defined, set.defined) << "encoding " << encoding;
  }
}

// One encoding row, the reverse of the decoding row: units go in and bytes are expected out. The
// bytes count only when valid is true.
struct EncodeCase {
  const char *name;
  std::u16string units;
  CFStringEncoding encoding;
  bool valid;
  std::string bytes;
};

TEST_F(CFStringTest, GetCStringEncodesOrFailsForCharactersWithoutAForm) {
  // A character with no form in the encoding fails the whole call; none is replaced by a question
  // mark or the like. In the UTF-7 row, U+00E9 is the bits 0000000011101001, padded with two zeros
  // and cut into sixes: 0, 14 and 36, which are A, O and k in Base64, between '+' and '-'. The
  // ISO-2022-JP row ends with the escape that switches back to ASCII, so the bytes do not leave a
  // reader in the Japanese set.
  const EncodeCase cases[] = {
      {"utf8", u"\u00E9\u20AC", kCFStringEncodingUTF8, true, "\xC3\xA9\xE2\x82\xAC"},
      {"utf8 pair", u"\xD83D\xDE00", kCFStringEncodingUTF8, true, "\xF0\x9F\x98\x80"},
      {"utf8 lone high surrogate", u"a\xD83D", kCFStringEncodingUTF8, false, ""},
      {"utf8 lone low surrogate", u"\xDE00z", kCFStringEncodingUTF8, false, ""},
      {"utf8 reversed pair", u"\xDE00\xD83D", kCFStringEncodingUTF8, false, ""},
      {"mac roman e acute", u"\u00E9", kCFStringEncodingMacRoman, true, "\x8E"},
      {"mac roman E grave", u"\u00C8", kCFStringEncodingMacRoman, true, "\xE9"},
      {"mac roman euro", u"\u20AC", kCFStringEncodingMacRoman, true, "\xDB"},
      {"mac roman has no S caron", u"\u0160", kCFStringEncodingMacRoman, false, ""},
      {"cp1252 euro", u"\u20AC", kCFStringEncodingWindowsLatin1, true, "\x80"},
      {"cp1252 has no C1 control", u"\u0081", kCFStringEncodingWindowsLatin1, false, ""},
      {"latin1 has no euro", u"\u20AC", kCFStringEncodingISOLatin1, false, ""},
      {"ascii has no e acute", u"caf\u00E9", kCFStringEncodingASCII, false, ""},
      {"no C string in utf16", u"a", kCFStringEncodingUnicode, false, ""},
      {"latin2 s caron", u"\u0161", 0x0202, true, "\xB9"},
      {"latin2 has no euro", u"\u20AC", 0x0202, false, ""},
      {"windows cyrillic", u"\u0416", 0x0502, true, "\xC6"},
      {"shift-jis", u"a\u3042", 0x0A01, true, "a\x82\xA0"},
      {"iso-2022-jp ends back in ascii", u"\u3042", 0x0800, true, "\x1B$B$\"\x1B(B"},
      {"gb18030 a lone surrogate", u"\xD83D", 0x0632, false, ""},
      {"no C string in utf16 big-endian", u"a", 0x10000100, false, ""},
      {"no C string in utf32", u"a", 0x0C000100, false, ""},
      {"utf7", u"a\u00E9", 0x04000100, true, "a+AOk-"},
      {"unknown encoding", u"a", 0x7777, false, ""},
  };
  for (const EncodeCase &c : cases) {
    if (!unicode::encodingTestable(c.encoding)) continue;
    SCOPED_TRACE(c.name);
    CFHolder<CFStringRef> string = makeString(c.units);
    ASSERT_TRUE(string);
    char buffer[32];
    // The fill keeps a stray zero in the buffer from passing for the terminator. With 32 bytes
    // each valid row fits, so a failure cannot come from lack of room.
    std::memset(buffer, 'x', sizeof buffer);
    // The cast makes any nonzero result equal to true before the comparison.
    ASSERT_EQ(bool(CFStringGetCString(string.get(), buffer, sizeof buffer, c.encoding)), c.valid);
    if (c.valid) {
      EXPECT_EQ(std::string(buffer), c.bytes);
    }
  }
}

TEST_F(CFStringTest, GetCStringNeedsRoomForTheTextAndItsNul) {
  CFHolder<CFStringRef> string = makeString(u"a\u00E9");  // three bytes of UTF-8
  char buffer[8];
  // The text is 61 C3 A9, so with its NUL it needs 4 bytes. Size 3 is the edge that matters: the
  // text alone would fit, but not the terminator.
  for (CFIndex size : {0, 1, 2, 3}) {
    SCOPED_TRACE(size);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, size, kCFStringEncodingUTF8));
  }
  EXPECT_TRUE(CFStringGetCString(string.get(), buffer, 4, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "a\xC3\xA9");
  // One byte a character in Mac Roman: three bytes in all are enough.
  EXPECT_TRUE(CFStringGetCString(string.get(), buffer, 3, kCFStringEncodingMacRoman));
  EXPECT_STREQ(buffer, "a\x8E");
  // A negative size must fail and not be taken for a huge unsigned one.
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, -1, kCFStringEncodingUTF8));
}

TEST_F(CFStringTest, CharactersAreReadOnlyInsideTheString) {
  CFHolder<CFStringRef> string = makeString(u"abcd");
  EXPECT_EQ(CFStringGetLength(string.get()), 4);
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 0), u'a');
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 3), u'd');
  // Index 4 equals the length and is the first one outside; it gives 0, as does a negative index.
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 4), 0);
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), -1), 0);

  struct RangeCase {
    CFRange range;
    bool inside;
  };
  // An empty range at the very end, 4+0, still counts as inside, while 3+2 reaches 5 in a string
  // of 4. The last row's end is 0x80000000, which does not fit in a signed 32-bit number, so a
  // bounds check that simply added the two in 32 bits could overflow and let it through.
  const RangeCase ranges[] = {{{1, 2}, true},  {{4, 0}, true},  {{0, 4}, true},       {{3, 2}, false},
                              {{-1, 1}, false}, {{0, -1}, false}, {{1, 0x7FFFFFFF}, false}};
  for (const RangeCase &c : ranges) {
    SCOPED_TRACE(testing::Message() << c.range.location << "+" << c.range.length);
    // The buffer is longer than the longest good range, so a '#' is left after it to show where
    // writing stopped.
    UniChar buffer[6] = {'#', '#', '#', '#', '#', '#'};
    CFStringGetCharacters(string.get(), c.range, buffer);
    if (c.inside && c.range.length > 0) {
      EXPECT_EQ(buffer[0], UniChar('a' + c.range.location));
      // For 1+2 the units b and c land in places 0 and 1, and place 2 must be untouched.
      EXPECT_EQ(buffer[c.range.length], '#');
    } else {
      // An empty range or one that is partly outside writes nothing, not even the part that lies
      // inside.
      EXPECT_EQ(buffer[0], '#');
    }
  }
}

TEST_F(CFStringTest, MutableCopiesHonourTheirLengthLimit) {
  CFHolder<CFStringRef> string = makeString(u"abc");
  struct LimitCase {
    CFIndex maxLength;
    bool made;
  };
  // A limit of 0 means no limit, and 3 is just enough for the three units. A limit of 2 makes the
  // copy fail; the text is not cut down to fit.
  for (LimitCase c : {LimitCase{0, true}, LimitCase{3, true}, LimitCase{10, true}, LimitCase{2, false},
                      LimitCase{-1, false}}) {
    SCOPED_TRACE(c.maxLength);
    CFHolder<CFMutableStringRef> copy(CFStringCreateMutableCopy(nullptr, c.maxLength, string.get()));
    ASSERT_EQ(copy != nullptr, c.made);
    if (copy) {
      EXPECT_EQ(unitsOf(copy.get()), u"abc");
    }
  }
}

// One normalization row: the units to start from, the form to apply and the full text expected
// afterwards.
struct NormalizeCase {
  const char *name;
  std::u16string units;
  CFStringNormalizationForm form;
  std::u16string expected;
};

TEST_F(CFStringTest, NormalizeGivesEachForm) {
  // The Hangul row can be worked out: D55C - AC00 is 10588, which is 18 * 588 + 0 * 28 + 4, giving
  // 1100 + 18 = 1112, 1161 + 0 = 1161 and 11A7 + 4 = 11AB. The dot below (0323) sorts before the
  // dot above (0307) because its combining class is lower. The lone surrogate's expected text is
  // two literals side by side, since an 'e' straight after \xD800 would be read as one more hex
  // digit.
  const NormalizeCase cases[] = {
      {"D decomposes e acute", u"\u00E9", kCFStringNormalizationFormD, u"e\u0301"},
      {"C composes e acute", u"e\u0301", kCFStringNormalizationFormC, u"\u00E9"},
      {"D keeps the fi ligature", u"\uFB01", kCFStringNormalizationFormD, u"\uFB01"},
      {"KD splits the fi ligature", u"\uFB01", kCFStringNormalizationFormKD, u"fi"},
      {"KC composes after splitting", u"\u1E9B\u0323", kCFStringNormalizationFormKC, u"\u1E69"},
      {"D orders combining marks", u"q\u0307\u0323", kCFStringNormalizationFormD, u"q\u0323\u0307"},
      {"D of Hangul", u"\uD55C", kCFStringNormalizationFormD, u"\u1112\u1161\u11AB"},
      {"D beyond the BMP stays paired", u"\xD834\xDD5E", kCFStringNormalizationFormD, u"\xD834\xDD57\xD834\xDD65"},
      {"lone surrogate stays in place", u"\xD800\u00E9", kCFStringNormalizationFormD, u"\xD800" u"e\u0301"},
      {"NUL inside survives", std::u16string(u"\u00E9\0x", 3), kCFStringNormalizationFormD,
       std::u16string(u"e\u0301\0x", 4)},
  };
  for (const NormalizeCase &c : cases) {
    SCOPED_TRACE(c.name);
    CFHolder<CFStringRef> string = makeString(c.units);
    // The text must be a mutable copy to be changed, and the limit of 0 lets it grow, as when
    // U+00E9 turns into two units under form D.
    CFHolder<CFMutableStringRef> copy(CFStringCreateMutableCopy(nullptr, 0, string.get()));
    ASSERT_TRUE(copy);
    CFStringNormalize(copy.get(), c.form);
    EXPECT_EQ(unitsOf(copy.get()), c.expected);
  }
}

TEST_F(CFStringTest, NormalizeLeavesImmutableAndFullStringsAlone) {
  CFHolder<CFStringRef> string = makeString(u"\u00E9");
  // The cast only removes const from the pointer type. The object was still created immutable, so
  // normalizing must leave it alone.
  CFStringNormalize((CFMutableStringRef)string.get(), kCFStringNormalizationFormD);
  EXPECT_EQ(unitsOf(string.get()), u"\u00E9");

  // The decomposed text would need two units; the copy may hold one.
  CFHolder<CFMutableStringRef> limited(CFStringCreateMutableCopy(nullptr, 1, string.get()));
  ASSERT_TRUE(limited);
  // A result that does not fit leaves the old text whole; it is neither cut to a bare 'e' nor
  // emptied.
  CFStringNormalize(limited.get(), kCFStringNormalizationFormD);
  EXPECT_EQ(unitsOf(limited.get()), u"\u00E9");
}

// C may pass any int as the form; only the four forms change the text.
TEST_F(CFStringTest, NormalizeIgnoresAFormNumberThatIsNoForm) {
  CFHolder<CFStringRef> string = makeString(u"\u00E9");
  CFHolder<CFMutableStringRef> copy(CFStringCreateMutableCopy(nullptr, 0, string.get()));
  // The numbers -1 and 4 lie just outside the four forms, which are 0 to 3. If one were taken for
  // D or KD, U+00E9 would split and the check would fail; C and KC would leave it as it is and go
  // unnoticed.
  for (int form : {-1, 4, 9}) {
    normalizeWithFormNumber(copy.get(), form);
    EXPECT_EQ(unitsOf(copy.get()), u"\u00E9");
  }
}

}  // namespace
