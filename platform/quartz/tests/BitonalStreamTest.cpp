// Stream data of CCITT fax and JBIG2 images: the samples, one bit a pixel,
// each row padded to a byte, 0 black unless /BlackIs1; the rows before damage
// where a fax image is damaged, and nothing where nothing sound is left.
#include <optional>
#include <string>
#include <vector>

#include "BitonalFixtures.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using namespace fixtures::bitonal;

// A 10-pixel-wide image coded by hand from the run-length code tables:
// white 2, black 3, white 5; then white 0, black 10.
const std::vector<std::string> kNarrow = {"..###.....", "##########"};
// One group for each run: 0111 is white 2, 10 is black 3, 1100 is white 5. The row takes 10 bits,
// which is why the byte-aligned case adds six zeros after it to reach 16.
const std::string kRowA = "0111 10 1100";
// A row starts with a white run, so one that begins black needs the code for white 0 first. These
// 15 bits need a single zero of padding.
const std::string kRowB = "00110101 0000100";
// One of these comes before a row; two in a row end the data, so the row that
// EndOfBlockEndsTheData puts after them must not show up in its samples.
const std::string kEol = "000000000001";
// Black 2, white 2, ...: runs that fit no row: past the 10 pixels.
const std::string kGarbage = "11111111";

// An expected value of nullopt means that no data comes back at all, while an empty string means
// data of zero bytes, as in the NoData case. The two are not interchangeable.
struct FaxCase {
  const char *name;
  std::string data;
  std::string parameters;  // /DecodeParms
  std::optional<std::string> expected;
};

// Where /Rows is absent, the end of the data or its end-of-block code has to stop the decoder.
// RowsBeyondTheBound asks for 100,000 rows of 100,000 / 8 = 12,500 bytes, 1.25 GB in all, from the
// same small data the sound cases use.
const FaxCase kFaxCases[] = {
    {"G4", kWideG4, "<< /K -1 /Columns 100 /Rows 6 >>", samples(kWide, false, false)},
    {"G4UntilItsEndOfBlock", kWideG4, "<< /K -1 /Columns 100 >>", samples(kWide, false, false)},
    {"G4StopsAtRows", kWideG4, "<< /K -1 /Columns 100 /Rows 3 >>",
     samples({kWide.begin(), kWide.begin() + 3}, false, false)},
    {"G4BlackIs1", kWideG4, "<< /K -1 /Columns 100 /BlackIs1 true >>", samples(kWide, true, true)},
    {"G4CutShortGivesTheRowsBefore", kWideG4.substr(0, 7), "<< /K -1 /Columns 100 >>",
     samples({kWide.begin(), kWide.begin() + 3}, false, false)},
    {"G31D", kWideG31D, "<< /K 0 /Columns 100 /Rows 6 >>", samples(kWide, false, false)},
    {"G31DEndOfLineByteAligned", kWideG31DFill, "<< /Columns 100 /EndOfLine true /EncodedByteAlign true >>",
     samples(kWide, false, false)},
    {"G32D", kWideG32D, "<< /K 4 /Columns 100 /Rows 6 >>", samples(kWide, false, false)},
    {"G32DEndOfLineByteAligned", kWideG32DFill, "<< /K 2 /Columns 100 /EndOfLine true /EncodedByteAlign true >>",
     samples(kWide, false, false)},
    {"G32DBlackIs1", kWideG32D, "<< /K 1 /Columns 100 /BlackIs1 true >>", samples(kWide, true, true)},
    // PDF's own default: one-dimensional rows without end-of-line codes.
    {"G31DWithoutEndOfLine", bits(kRowA + kRowB + kRowA), "<< /Columns 10 >>",
     samples({kNarrow[0], kNarrow[1], kNarrow[0]}, false, false)},
    {"G31DByteAligned", bits(kRowA + "000000" + kRowB + "0" + kRowA), "<< /Columns 10 /EncodedByteAlign true >>",
     samples({kNarrow[0], kNarrow[1], kNarrow[0]}, false, false)},
    {"EndOfBlockEndsTheData", bits(kEol + kRowA + kEol + kRowB + kEol + kEol + kRowA), "<< /Columns 10 >>",
     samples(kNarrow, false, false)},
    {"EndOfLineRequiredButMissing", bits(kRowA + kRowB), "<< /Columns 10 /EndOfLine true >>", std::nullopt},
    {"DamageEndsTheDataAfterTheRowsBefore", bits(kEol + kRowA + kEol + kGarbage + kEol + kRowB),
     "<< /Columns 10 /EndOfLine true >>", samples({kNarrow[0]}, false, false)},
    // A damaged row tolerated is the row above again; two in a row, white.
    {"DamagedRowsTolerated", bits(kEol + kRowA + kEol + kGarbage + kEol + kGarbage + kEol + kRowB),
     "<< /Columns 10 /EndOfLine true /DamagedRowsBeforeError 2 >>",
     samples({kNarrow[0], kNarrow[0], std::string(10, '.'), kNarrow[1]}, false, false)},
    {"DamagedFirstRow", bits(kGarbage + kRowA), "<< /Columns 10 >>", std::nullopt},
    {"NoData", "", "<< /Columns 10 >>", std::string()},
    {"ColumnsNone", kWideG4, "<< /K -1 /Columns 0 >>", std::nullopt},
    {"ColumnsBeyondAnyRow", kWideG4, "<< /K -1 /Columns 2000000000 >>", std::nullopt},
    // Rows whose samples would pass the bound on stream data are refused
    // before a row is decoded.
    {"RowsBeyondTheBound", kWideG4, "<< /K -1 /Columns 100000 /Rows 100000 >>", std::nullopt},
    {"ParametersNoDictionary", kWideG4, "42", std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaxCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const FaxCase &c, std::ostream *os) { *os << c.name; }

// Makes a PDF whose catalog holds the stream from make under /S, then opens it and reads the data
// back through the C interface. A document that fails to open also returns nullopt, but the
// expectation before it has then already failed the test, so it can't pass for a refused image.
// The ASSERT macros can't be used here, as they return without a value.
std::optional<std::string> streamData(const std::function<QPDFObjectHandle(QPDF &)> &make) {
  std::string bytes =
      makePdf([&](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle) { catalog.replaceKey("/S", make(pdf)); });
  DocumentHolder document = openBytes(bytes);
  EXPECT_NE(document, nullptr);
  if (!document) return std::nullopt;
  CGPDFStreamRef stream = nullptr;
  EXPECT_TRUE(CGPDFDictionaryGetStream(CGPDFDocumentGetCatalog(document.get()), "S", &stream));
  // Starts as a value that is none of the enumerators, so the check for raw below passes only if
  // the call really wrote the format.
  auto format = static_cast<CGPDFDataFormat>(3);
  CFHolder<CFDataRef> data(CGPDFStreamCopyData(stream, &format));
  if (!data) return std::nullopt;
  EXPECT_EQ(format, CGPDFDataFormatRaw);
  return bytesOf(data.get());
}

void expectData(const std::optional<std::string> &data, const std::optional<std::string> &expected) {
  // Has to be an ASSERT: it leaves the function when just one side has a value, so the
  // dereferences below are reached only when both do.
  ASSERT_EQ(data.has_value(), expected.has_value());
  if (data) {
    EXPECT_EQ(*data, *expected);
  }
}

class FaxStreamTest : public QuartzParamTest<FaxCase> {};

TEST_P(FaxStreamTest, Samples) {
  const FaxCase &c = GetParam();
  // Each case runs twice with one expected result, since a Flate layer around the fax data must
  // change neither the samples nor the refusals.
  for (bool flateFirst : {false, true}) {
    SCOPED_TRACE(flateFirst ? "under Flate" : "alone");
    std::optional<std::string> data = streamData([&](QPDF &pdf) {
      QPDFObjectHandle stream = pdf.newStream(flateFirst ? flate(c.data) : c.data);
      QPDFObjectHandle parameters = QPDFObjectHandle::parse(c.parameters);
      stream.getDict().replaceKey("/Filter", QPDFObjectHandle::parse(flateFirst ? "[/FlateDecode /CCITTFaxDecode]"
                                                                                : "/CCITTFaxDecode"));
      // Filters and their parameters pair up by position, so null stands in for Flate and the fax
      // parameters come second. The text is parsed again inside the array; the object parsed above
      // serves only the case without Flate.
      stream.getDict().replaceKey("/DecodeParms",
                                  flateFirst ? QPDFObjectHandle::parse("[null " + c.parameters + "]") : parameters);
      return stream;
    });
    expectData(data, c.expected);
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores alone.
INSTANTIATE_TEST_SUITE_P(Ccitt, FaxStreamTest, ::testing::ValuesIn(kFaxCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A global segment jbig2dec reads and the page does not need: a comment.
const std::string kCommentGlobals = segment(0, 62, 0, be32(0x20000000) + std::string("k\0v\0", 4));

struct Jbig2Case {
  const char *name;
  std::string data;
  const char *globals;  // the /JBIG2Globals: "stream", "flate", "bad" (undecodable), "none", or "number"
  std::optional<std::string> expected;
};

// The globals cases share one page that needs none of them, so they show how the entry itself is
// treated: a number in its place is ignored, while a stream that can't be decoded costs the whole
// image.
const Jbig2Case kJbig2Cases[] = {
    {"Page", kWidePage, "none", samples(kWide, false, true)},
    {"PageWithoutItsEnd", pageInformation(100, 6) + mmrRegion(100, 6, kWideG4), "none", samples(kWide, false, true)},
    {"WithGlobals", kWidePage, "stream", samples(kWide, false, true)},
    {"WithGlobalsUnderFlate", kWidePage, "flate", samples(kWide, false, true)},
    {"GlobalsUndecodable", kWidePage, "bad", std::nullopt},
    {"GlobalsNoStream", kWidePage, "number", samples(kWide, false, true)},
    {"NoPage", mmrRegion(100, 6, kWideG4), "none", std::nullopt},
    {"Garbage", "jbig2 bytes", "none", std::nullopt},
    // A page of 100,000 x 100,000 pixels would take 1.25 GB: refused.
    {"PageBeyondTheBound", pageInformation(100000, 100000) + kEndOfPage, "none", std::nullopt},
};

void PrintTo(const Jbig2Case &c, std::ostream *os) { *os << c.name; }

class Jbig2StreamTest : public QuartzParamTest<Jbig2Case> {};

TEST_P(Jbig2StreamTest, Samples) {
  const Jbig2Case &c = GetParam();
  std::optional<std::string> data = streamData([&](QPDF &pdf) {
    QPDFObjectHandle stream = pdf.newStream(c.data);
    stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/JBIG2Decode"));
    // Copied into a std::string so that the comparisons below look at the characters; on the const
    // char pointers, == would compare addresses.
    const std::string globals = c.globals;
    if (globals != "none") {
      // The 7 stays in place only for "number"; the other kinds replace it with a stream. For
      // "none" this whole block is skipped and the image has no /DecodeParms at all.
      QPDFObjectHandle value = QPDFObjectHandle::newInteger(7);
      if (globals == "stream") value = pdf.newStream(kCommentGlobals);
      if (globals == "flate" || globals == "bad") {
        // Both kinds declare /FlateDecode, but the bytes of "bad" are plain text, so the filter
        // fails on them.
        value = pdf.newStream(globals == "flate" ? flate(kCommentGlobals) : std::string("not flate"));
        value.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
      }
      QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
      parameters.replaceKey("/JBIG2Globals", value);
      stream.getDict().replaceKey("/DecodeParms", parameters);
    }
    return stream;
  });
  expectData(data, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Jbig2, Jbig2StreamTest, ::testing::ValuesIn(kJbig2Cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quartz_test
