// Strings: raw bytes, and text by the text-string rules (UTF-16 in either
// order or UTF-8 after their marks, PDFDocEncoding otherwise).
#include <string>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// A null text is reported and then stands as "<null>", so unitsOf() is never given a null and the
// caller's comparison fails readably.
std::u16string textOf(CGPDFStringRef string) {
  CFHolder<CFStringRef> text(CGPDFStringCopyTextString(string));
  EXPECT_NE(text, nullptr);
  return text ? unitsOf(text.get()) : u"<null>";
}

using TextStringTest = QuartzTest;

TEST_F(TextStringTest, FixtureStringsAndInfo) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // One shape for the strings of the test dictionary and of the document's info, so a single loop
  // checks both. The dictionaries are borrowed from the document, which outlives the list.
  struct Source {
    CGPDFDictionaryRef dictionary;
    // raw is the string's bytes; text is the same string as UTF-8, turned into UTF-16 for the
    // comparison.
    std::string_view key, raw, text;
  };
  std::vector<Source> sources;
  for (const auto &e : fixtures::kStringEntries) sources.push_back({testDictionary(document.get()), e.key, e.raw, e.text});
  for (const auto &e : fixtures::kBasicInfo) sources.push_back({CGPDFDocumentGetInfo(document.get()), e.key, e.raw, e.text});
  for (const Source &s : sources) {
    SCOPED_TRACE(std::string(s.key));
    CGPDFStringRef string = nullptr;
    // A string_view need not end in a zero byte, so the key is copied to get a C string.
    ASSERT_TRUE(CGPDFDictionaryGetString(s.dictionary, std::string(s.key).c_str(), &string));
    ASSERT_EQ(CGPDFStringGetLength(string), s.raw.size());
    ASSERT_NE(CGPDFStringGetBytePtr(string), nullptr);
    EXPECT_EQ(bytesOf(string), s.raw);
    EXPECT_EQ(textOf(string), utf16Of(s.text));
  }
}

// Texts the fixture does not hold, as strings of a one-page PDF.
struct TextCase {
  const char *name;
  // Cases with zero bytes give their length, since a plain literal would stop at the first zero:
  // FE FF 00 41 00 would shrink to two bytes.
  std::string bytes;
  std::u16string text;
};

// The surrogates D83D DE00 make 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. In Utf8Malformed, C3
// wants a continuation byte and gets "b", so C3 alone is replaced and "b" is kept. An overlong
// form or an encoded surrogate gives one U+FFFD for the whole sequence, not one a byte. Half a
// mark is no mark, so FF alone reads as PDFDocEncoding. Adjacent literals keep a letter such as
// "a" from joining the hex escape before it.
const TextCase kTexts[] = {
    {"OddUtf16ByteDropped", std::string("\xfe\xff\x00\x41\x00", 5), u"A"},
    {"BomOnly", "\xfe\xff", u""},
    {"SurrogatePair", std::string("\xfe\xff\xd8\x3d\xde\x00", 6), u"\U0001F600"},
    {"Utf8FourBytes", "\xef\xbb\xbf\xf0\x9f\x98\x80", u"\U0001F600"},
    {"Utf8Malformed", "\xef\xbb\xbf" "a\xc3" "b\x80" "c", u"a\uFFFDb\uFFFDc"},
    {"Utf8Overlong", "\xef\xbb\xbf\xc0\xaf", u"\uFFFD"},
    {"Utf8Surrogate", "\xef\xbb\xbf\xed\xa0\x80", u"\uFFFD"},
    {"LittleEndian", std::string("\xff\xfe\x41\x00\xe9\x00\x3d\xd8\x00\xde", 10), u"A\u00e9\U0001F600"},
    {"LittleEndianOddByteDropped", std::string("\xff\xfe\x41\x00\x42", 5), u"A"},
    {"LittleEndianMarkOnly", "\xff\xfe", u""},
    {"Utf8MarkOnly", "\xef\xbb\xbf", u""},
    {"HalfALittleEndianMark", "\xff", u"\u00ff"},
    {"HalfAMark", "\xfe", u"\u00fe"},
    {"PdfDocAccents", "\x18\x1f", u"\u02d8\u02dc"},
    {"PdfDocPunctuation", "\x80\x84\x8d\x8e\x93\x9e\xa0", u"\u2022\u2014\u201c\u201d\ufb01\u017e\u20ac"},
    {"PdfDocUndefined", "\x7f\x9f\xad", u"\ufffd\ufffd\ufffd"},
    {"PdfDocLatin1", "\xe9\xff", u"\u00e9\u00ff"},
};

// Names the case in a failure message in place of a dump of its bytes.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class TextCaseTest : public QuartzParamTest<TextCase> {};

TEST_P(TextCaseTest, Decodes) {
  const TextCase &c = GetParam();
  std::string pdf = makePdf([&](QPDF &, QPDFObjectHandle catalog, QPDFObjectHandle) {
    // newString() takes the bytes themselves, not PDF syntax, so nothing in them needs escaping.
    catalog.replaceKey("/S", QPDFObjectHandle::newString(c.bytes));
  });
  DocumentHolder document = openBytes(pdf);
  ASSERT_NE(document, nullptr);
  CGPDFStringRef string = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetString(CGPDFDocumentGetCatalog(document.get()), "S", &string));
  // The raw bytes keep their mark; only the text drops it.
  EXPECT_EQ(bytesOf(string), c.bytes);
  EXPECT_EQ(textOf(string), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCaseTest, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.name); });

// Every byte of PDFDocEncoding against qpdf's own table.
TEST_F(TextStringTest, PdfDocEncodingAgreesWithQpdf) {
  std::string all;
  // The string starts with 00 01, which is no mark, so all 256 bytes are read as PDFDocEncoding.
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::string pdf = makePdf([&](QPDF &, QPDFObjectHandle catalog, QPDFObjectHandle) {
    catalog.replaceKey("/S", QPDFObjectHandle::newString(all));
  });
  DocumentHolder document = openBytes(pdf);
  ASSERT_NE(document, nullptr);
  CGPDFStringRef string = nullptr;
  ASSERT_TRUE(CGPDFDictionaryGetString(CGPDFDocumentGetCatalog(document.get()), "S", &string));
  std::u16string text = textOf(string);
  // One unit a byte; this must hold before text is indexed by byte below.
  ASSERT_EQ(text.size(), 256u);
  for (int byte = 0; byte < 256; ++byte) {
    // Converts each byte alone, so a wrong one cannot shift those after it.
    std::u16string expected = utf16Of(QUtil::pdf_doc_to_utf8(std::string(1, static_cast<char>(byte))));
    ASSERT_EQ(expected.size(), 1u) << byte;
    // Compared as ints so that a failure prints the code numbers.
    EXPECT_EQ(static_cast<int>(text[byte]), static_cast<int>(expected[0])) << "byte " << byte;
  }
}

}  // namespace
}  // namespace quartz_test
