// Stream data: every filter decoded but a last image filter, and nothing at
// all for a chain that cannot be decoded.
#include <string>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using fixtures::StreamData;

// Encodes bytes for /ASCIIHexDecode, two digits a byte, with the ">" that ends the data: the byte
// FF becomes "FF", and empty input gives ">" alone. The loop variable is unsigned because a byte
// from 0x80 up could be negative as a plain char, and its shifted value would then index before
// the digits.
std::string hex(const std::string &data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : data) text += {digits[c >> 4], digits[c & 15]};
  return text + ">";
}

// What one call of CGPDFStreamCopyData answered. When data is null the format means nothing, so
// tests look at data first.
struct Copy {
  CFHolder<CFDataRef> data;
  CGPDFDataFormat format;
};

Copy copyData(CGPDFStreamRef stream) {
  // Starts as a value that names no format, so a test can tell a format the call wrote from one it
  // left alone.
  auto format = static_cast<CGPDFDataFormat>(3);
  // A Copy function hands its reference to the caller, so the holder takes it over.
  CFHolder<CFDataRef> data(CGPDFStreamCopyData(stream, &format));
  return {std::move(data), format};
}

// Looks a stream up by its key without the slash that qpdf's replaceKey() takes. A missing key is
// reported but does not end the test, since ASSERT macros cannot be used in a function that
// returns a value; the caller gets null and has to check for it. The stream belongs to the
// document, which must outlive it.
CGPDFStreamRef streamAt(CGPDFDictionaryRef dictionary, const std::string &key) {
  CGPDFStreamRef stream = nullptr;
  EXPECT_TRUE(CGPDFDictionaryGetStream(dictionary, key.c_str(), &stream)) << key;
  return stream;
}

class FixtureStreamTest : public QuartzParamTest<fixtures::StreamEntry> {};

TEST_P(FixtureStreamTest, DataAndFormat) {
  REQUIRE_FIXTURES();
  const fixtures::StreamEntry &entry = GetParam();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  CGPDFDictionaryRef test = testDictionary(document.get());
  CGPDFStreamRef stream = streamAt(test, std::string(entry.key));
  ASSERT_NE(stream, nullptr);

  // The stream's own dictionary names its filters.
  CGPDFDictionaryRef dictionary = CGPDFStreamGetDictionary(stream);
  ASSERT_NE(dictionary, nullptr);
  // A second call must answer the same pointer, not a new dictionary.
  EXPECT_EQ(CGPDFStreamGetDictionary(stream), dictionary);
  std::string filters;
  const char *single = nullptr;
  CGPDFArrayRef chain = nullptr;
  // /Filter may be one name, an array of names or absent; when it is absent, filters stays empty.
  if (CGPDFDictionaryGetName(dictionary, "Filter", &single)) {
    filters = single;
  } else if (CGPDFDictionaryGetArray(dictionary, "Filter", &chain)) {
    for (size_t i = 0; i < CGPDFArrayGetCount(chain); ++i) {
      const char *name = nullptr;
      // Ends the test on an element that is no name, before the null pointer could reach
      // std::string below.
      ASSERT_TRUE(CGPDFArrayGetName(chain, i, &name));
      // The space goes before every name but the first, so the names A and B give "A B".
      filters += (i ? " " : "") + std::string(name);
    }
  }
  EXPECT_EQ(filters, entry.filters);

  Copy copy = copyData(stream);
  switch (entry.data) {
    // Returns instead of breaking: without data no format is written, so the check after the
    // switch must not run.
    case StreamData::Undecodable:
      EXPECT_EQ(copy.data, nullptr);
      EXPECT_EQ(copy.format, static_cast<CGPDFDataFormat>(3));  // untouched
      return;
    case StreamData::Bytes:
      ASSERT_NE(copy.data, nullptr);
      EXPECT_EQ(bytesOf(copy.data.get()), entry.bytes);
      break;
    case StreamData::JPEG: {
      ASSERT_NE(copy.data, nullptr);
      std::string jpeg = bytesOf(copy.data.get());
      // At least five bytes, so the substr() calls below stay in range and the two-byte start and
      // end cannot overlap.
      ASSERT_GT(jpeg.size(), 4u);
      EXPECT_EQ(jpeg.substr(0, 2), fixtures::kJpeg.start);
      EXPECT_EQ(jpeg.substr(jpeg.size() - 2), fixtures::kJpeg.end);
      break;
    }
  }
  // Reached by the Bytes and JPEG cases only.
  EXPECT_EQ(static_cast<int>(copy.format), static_cast<int>(entry.format));
}

// The key becomes part of the test's name, so keys must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureStreamTest, ::testing::ValuesIn(fixtures::kStreamEntries),
                         [](const auto &info) { return std::string(info.param.key); });

using StreamTest = QuartzTest;

TEST_F(StreamTest, FlateBeforeJpegGivesTheJpegItself) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  CGPDFDictionaryRef test = testDictionary(document.get());
  Copy plain = copyData(streamAt(test, "JPEG"));
  Copy wrapped = copyData(streamAt(test, "FlateJPEG"));
  ASSERT_NE(plain.data, nullptr);
  ASSERT_NE(wrapped.data, nullptr);
  EXPECT_EQ(bytesOf(plain.data.get()), bytesOf(wrapped.data.get()));
}

// Chains the fixture does not hold, each in a one-stream PDF of its own.
struct ChainCase {
  // Ends up in the test's name: unique, letters, digits and underscores only.
  const char *name;
  std::string data;  // as stored
  // PDF syntax for the /Filter value: a name, an array, or something invalid such as a number.
  const char *filter;
  const char *parameters;  // /DecodeParms, or null
  // When false, the copied data must be null, and expected and format are not looked at.
  bool decodes;
  std::string expected;
  CGPDFDataFormat format;
};

const std::string kText = "The quick brown fox jumps over the lazy dog";
// Has a JPEG's first and last two bytes but no image between them, so it comes back whole only if
// the image filter is left undecoded. The space after \xd8 also ends that hex escape.
const std::string kJpegLike = "\xff\xd8 jpeg bytes \xff\xd9";

// Built from kText and kJpegLike, which must stay above it: these objects are initialized in the
// order they are defined. TruncatedFlateBeforeDct keeps 8 stored bytes, which still yield the 5
// bytes FF D8, space, j, p. FlateWithoutItsChecksum drops the 4-byte checksum that ends zlib data.
// PredictorRowsBeyondAnyImage asks for 2000000000 columns of 4 colors at 16 bits, 16 GB a row; the
// case before DCT asks for 100000000 columns of 3 colors at the default 8 bits, 300 MB a row.
const ChainCase kChains[] = {
    {"HexThenFlate", hex(flate(kText)), "[/ASCIIHexDecode /FlateDecode]", nullptr, true, kText, CGPDFDataFormatRaw},
    {"HexBeforeDct", hex(kJpegLike), "[/ASCIIHexDecode /DCTDecode]", nullptr, true, kJpegLike,
     CGPDFDataFormatJPEGEncoded},
    {"FlateBeforeJpxWithParameters", flate(kJpegLike), "[/FlateDecode /JPXDecode]", "[<< /Columns 1 >> null]", true,
     kJpegLike, CGPDFDataFormatJPEG2000},
    {"HexFlateBeforeDct", hex(flate(kJpegLike)), "[/AHx /Fl /DCT]", nullptr, true, kJpegLike,
     CGPDFDataFormatJPEGEncoded},
    // A flate stream cut short gives what it decodes to; qpdf warns of it.
    {"TruncatedFlate", flate(kText).substr(0, 12), "/FlateDecode", nullptr, true, "The quick", CGPDFDataFormatRaw},
    {"TruncatedFlateBeforeDct", flate(kJpegLike).substr(0, 8), "[/FlateDecode /DCTDecode]", nullptr, true,
     "\xff\xd8 jp", CGPDFDataFormatJPEGEncoded},
    {"FlateWithoutItsChecksum", flate(kText).substr(0, flate(kText).size() - 4), "/FlateDecode", nullptr, true, kText,
     CGPDFDataFormatRaw},
    {"CorruptDctIsNotDecoded", "not a jpeg", "/DCTDecode", nullptr, true, "not a jpeg", CGPDFDataFormatJPEGEncoded},
    {"CcittNotLast", "abc", "[/CCITTFaxDecode /FlateDecode]", nullptr, false, "", CGPDFDataFormatRaw},
    {"CcittAlone", "abc", "/CCITTFaxDecode", nullptr, false, "", CGPDFDataFormatRaw},
    {"FilterAfterDct", flate(kJpegLike), "[/DCTDecode /JBIG2Decode]", nullptr, false, "", CGPDFDataFormatRaw},
    {"UnknownFilterBeforeDct", kJpegLike, "[/NoSuchDecode /DCTDecode]", nullptr, false, "", CGPDFDataFormatRaw},
    {"BadHex", "41zz42>", "/ASCIIHexDecode", nullptr, false, "", CGPDFDataFormatRaw},
    {"FilterIsNoName", "abc", "42", nullptr, false, "", CGPDFDataFormatRaw},
    {"EmptyFilterArray", "abc", "[]", nullptr, true, "abc", CGPDFDataFormatRaw},
    // Rows of a PNG predictor: a tag byte (0, none) and /Columns bytes each.
    {"PredictorRows", flate(std::string("\0abcd\0efgh", 10)), "/FlateDecode", "<< /Predictor 12 /Columns 4 >>", true,
     "abcdefgh", CGPDFDataFormatRaw},
    // Rows no image has: qpdf would take gigabytes for them before reading a byte.
    {"PredictorRowsBeyondAnyImage", flate(std::string(10, '\0')), "/FlateDecode",
     "<< /Predictor 12 /Columns 2000000000 /Colors 4 /BitsPerComponent 16 >>", false, "", CGPDFDataFormatRaw},
    {"PredictorRowsBeyondAnyImageBeforeDct", flate(kJpegLike), "[/FlateDecode /DCTDecode]",
     "[<< /Predictor 2 /Columns 100000000 /Colors 3 >> null]", false, "", CGPDFDataFormatRaw},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChainCase; without it a failure would show the object's raw bytes.
void PrintTo(const ChainCase &c, std::ostream *os) { *os << c.name; }

class StreamChainTest : public QuartzParamTest<ChainCase> {};

TEST_P(StreamChainTest, DecodesOrAnswersNull) {
  const ChainCase &c = GetParam();
  std::string bytes = makePdf([&](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle) {
    // The data is already encoded; /Filter, set next, only declares how to read it.
    QPDFObjectHandle stream = pdf.newStream(c.data);
    stream.getDict().replaceKey("/Filter", QPDFObjectHandle::parse(c.filter));
    // A null leaves the key out altogether, which is not the same as an empty dictionary.
    if (c.parameters) stream.getDict().replaceKey("/DecodeParms", QPDFObjectHandle::parse(c.parameters));
    catalog.replaceKey("/S", stream);
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  CGPDFStreamRef stream = streamAt(CGPDFDocumentGetCatalog(document.get()), "S");
  Copy copy = copyData(stream);
  if (!c.decodes) {
    // Only the data is checked here; FixtureStreamTest checks that the format stays untouched.
    EXPECT_EQ(copy.data, nullptr);
    return;
  }
  ASSERT_NE(copy.data, nullptr);
  EXPECT_EQ(bytesOf(copy.data.get()), c.expected);
  EXPECT_EQ(copy.format, c.format);
  // Asking again decodes again, alike.
  Copy again = copyData(stream);
  ASSERT_NE(again.data, nullptr);
  EXPECT_EQ(bytesOf(again.data.get()), c.expected);
}

// Each case runs as a test of its own, so one failing chain does not hide the others.
INSTANTIATE_TEST_SUITE_P(Chains, StreamChainTest, ::testing::ValuesIn(kChains),
                         [](const auto &info) { return std::string(info.param.name); });

// In an encrypted file the bytes kept for the image filter are decrypted.
TEST_F(StreamTest, ImageBytesOfAnEncryptedFileAreDecrypted) {
  // Both ciphers run through the same checks: revision 6 encrypts with AES, and revision 4, with
  // its last argument false, with RC4.
  for (bool aes : {false, true}) {
    SCOPED_TRACE(aes ? "AES" : "RC4");
    std::string bytes = makePdf(
        [&](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle) {
          QPDFObjectHandle jpeg = pdf.newStream(flate(kJpegLike));
          jpeg.getDict().replaceKey("/Filter", QPDFObjectHandle::parse("[/FlateDecode /DCTDecode]"));
          catalog.replaceKey("/S", jpeg);
          // A stream stored without a filter shows decryption on its own, apart from any decoding.
          QPDFObjectHandle plain = pdf.newStream(kText);
          catalog.replaceKey("/T", plain);
        },
        [&](QPDFWriter &writer) {
          // A fixed initialization vector makes the AES file the same on every run; RC4 uses none.
          writer.setStaticAesIV(true);
          if (aes)
            writer.setR6EncryptionParameters("u", "o", true, true, true, true, true, true, qpdf_r3p_full, true);
          else
            writer.setR4EncryptionParametersInsecure("u", "o", true, true, true, true, true, true, qpdf_r3p_full, true, false);
        });
    DocumentHolder document = openBytes(bytes);
    ASSERT_NE(document, nullptr);
    // "u" is the user password given to the writer. It has to be accepted before the streams are
    // read, as their key depends on it.
    ASSERT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), "u"));
    CGPDFDictionaryRef catalog = CGPDFDocumentGetCatalog(document.get());
    Copy jpeg = copyData(streamAt(catalog, "S"));
    ASSERT_NE(jpeg.data, nullptr);
    // Decryption has to come before the Flate step, which could make nothing of encrypted bytes;
    // DCT, the last filter, stays in place.
    EXPECT_EQ(bytesOf(jpeg.data.get()), kJpegLike);
    EXPECT_EQ(jpeg.format, CGPDFDataFormatJPEGEncoded);
    Copy plain = copyData(streamAt(catalog, "T"));
    ASSERT_NE(plain.data, nullptr);
    EXPECT_EQ(bytesOf(plain.data.get()), kText);
  }
}

TEST_F(StreamTest, FormatMayBeLeftOut) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // Passes null for the format, which copyData() never does, so this path needs its own call.
  CFHolder<CFDataRef> data(CGPDFStreamCopyData(streamAt(testDictionary(document.get()), "Raw"), nullptr));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(bytesOf(data.get()), "raw bytes");
}

}  // namespace
}  // namespace quartz_test
