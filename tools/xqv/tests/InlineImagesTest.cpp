// xqv images -o on inline images under every filter an inline image may
// have, by full names and by the abbreviations inline images use, with
// their decode parameters (/DecodeParms, /DP): the pixels of each as its
// samples give them, a JPEG's bytes as they are; then the data that cannot
// be written, each with its one line.
#include <string>
#include <vector>

#include "BitonalFixtures.h"
#include "InlineEncoding.h"
#include "PlainPdf.h"
#include "PngImage.h"
#include "SampleBytes.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

namespace enc = inline_encoding;
using namespace fixtures::bitonal;

// A page drawing one inline image of `dictionary` and `data`.
std::string pageWithInlineImage(const std::string &dictionary, const std::string &data) {
  // The single space after ID ends the operator, so the samples begin at the very next byte, and
  // the newline before EI keeps the operator apart from the last of them. The parts are joined as
  // std::string, which keeps the zero bytes that encoded data may hold.
  const std::string content = "q 72 0 0 72 0 0 cm BI " + dictionary + " ID " + data + "\nEI Q";
  // The references go by place in this list: the page is third and its content stream fourth, so
  // an object put between them would need the numbers changed. /Length counts the whole content,
  // binary image data included.
  return fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  });
}

// 6 x 4 gray samples, and 3 x 2 RGB ones; rows of 6 and 9 bytes.
const std::string kGray = sampleBytes(24, 1);
const std::string kRgb = sampleBytes(18, 2);
// Ends in a space so that a case can append its filter entries. The sizes must stay in step with
// the samples: 6 x 4 x 1 = 24 bytes for kGray, and 3 x 2 x 3 = 18 for kRgb below.
const std::string kGrayImage = "/W 6 /H 4 /CS /G /BPC 8 ";
const std::string kRgbImage = "/W 3 /H 2 /CS /RGB /BPC 8 ";

// The pixels of 8-bit gray or RGB samples, or of 1-bit rows (0 black).
std::vector<uint32_t> pixelsOf(const std::string &samples, int components) {
  std::vector<uint32_t> out;
  // A last group with fewer than `components` bytes gives no pixel.
  for (size_t i = 0; i + components <= samples.size(); i += components) {
    // Opaque alpha on top, then red, green and blue at shifts 16, 8 and 0. A gray sample fills all
    // three: 0x12 becomes 0xff121212, while the RGB bytes 01 02 03 become 0xff010203.
    uint32_t p = 0xff000000u;
    for (int k = 0; k < 3; ++k)
      p |= static_cast<uint32_t>(static_cast<unsigned char>(samples[i + (components == 3 ? k : 0)])) << (16 - 8 * k);
    out.push_back(p);
  }
  return out;
}
// The rows are pictures in text, '#' black and any other character white, joined top to bottom in
// the order the PNG's pixels are collected below.
std::vector<uint32_t> bitonalPixels(const std::vector<std::string> &rows) {
  std::vector<uint32_t> out;
  for (const std::string &row : rows)
    for (const char c : row) out.push_back(c == '#' ? 0xff000000u : 0xffffffffu);
  return out;
}

using XqvInlineImages = XqvTest;

TEST_F(XqvInlineImages, EveryFilterAndAbbreviation) {
  const std::vector<uint32_t> gray = pixelsOf(kGray, 1), rgb = pixelsOf(kRgb, 3), wide = bitonalPixels(kWide);
  // Black and white exchanged, for the two cases whose fax data decodes to the opposite picture.
  // With /BlackIs1 true black runs become 1 bits, which /G shows as white. In the stencil they
  // stay 0 bits, the ones a mask paints, and those are expected white in the PNG.
  const std::vector<std::string> kWideInverted = [] {
    std::vector<std::string> rows = kWide;
    for (std::string &row : rows)
      for (char &c : row) c = c == '#' ? '.' : '#';
    return rows;
  }();
  // Empty `pixels` marks the cut-short case, which is checked by rule instead of against a list.
  // The PNG predictor cases use row types 0 to 4 between them, under /Predictor 10, 12 and 15,
  // since each row's own first byte names its type. In a filter chain /DP is matched to the
  // filters by position, so null holds the place of one without parameters. The 6000-sample LZW
  // cases fill the table past 512 entries, where the two /EarlyChange values widen the codes at
  // different points.
  const struct {
    const char *what;
    std::string dictionary, data;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {"Fl", kGrayImage + "/F /Fl", enc::flate(kGray), gray},
      {"FlateDecode", kGrayImage + "/Filter /FlateDecode", enc::flate(kGray), gray},
      {"LZW", kGrayImage + "/F /LZW", enc::lzw(kGray), gray},
      {"LZWDecode, EarlyChange 0", kGrayImage + "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>",
       enc::lzw(kGray, 0), gray},
      {"LZW past 9-bit codes", "/W 200 /H 30 /CS /G /BPC 8 /F /LZW", enc::lzw(sampleBytes(6000, 3)),
       pixelsOf(sampleBytes(6000, 3), 1)},
      {"LZW past 9-bit codes, EarlyChange 0", "/W 200 /H 30 /CS /G /BPC 8 /F /LZW /DP << /EarlyChange 0 >>",
       enc::lzw(sampleBytes(6000, 3), 0), pixelsOf(sampleBytes(6000, 3), 1)},
      {"LZW of long runs", "/W 100 /H 100 /CS /G /BPC 8 /F /LZW", enc::lzw(std::string(10000, 'a')),
       pixelsOf(std::string(10000, 'a'), 1)},
      {"PNG predictors, each row its own", kRgbImage + "/F /Fl /DP << /Predictor 15 /Colors 3 /Columns 3 >>",
       enc::flate(enc::pngPredicted(kRgb, 9, 3, {1, 4})), rgb},
      {"PNG predictors none, up, average", kGrayImage + "/F /LZW /DP << /Predictor 10 /Columns 6 >>",
       enc::lzw(enc::pngPredicted(kGray, 6, 1, {0, 2, 3, 2})), gray},
      {"TIFF predictor", kRgbImage + "/F /Fl /DP << /Predictor 2 /Colors 3 /Columns 3 >>",
       enc::flate(enc::tiffPredicted(kRgb, 9, 3)), rgb},
      {"TIFF predictor of 1-bit samples", "/W 8 /H 2 /CS /G /BPC 1 /F /Fl /DP << /Predictor 2 /BitsPerComponent 1 /Columns 8 >>",
       // 11110000 and 10101010, each bit the sum of it and the one before
       enc::flate(std::string("\x88\xff", 2)),
       bitonalPixels({"....####", ".#.#.#.#"})},
      {"AHx", kGrayImage + "/F /AHx", enc::asciiHex(kGray), gray},
      {"A85", kGrayImage + "/F /A85", enc::ascii85(kGray), gray},
      {"RL", kGrayImage + "/F /RL", enc::runLength(kGray), gray},
      {"AHx then Fl", kGrayImage + "/F [/AHx /Fl]", enc::asciiHex(enc::flate(kGray)), gray},
      {"A85 then LZW with its parameters", kGrayImage + "/F [/A85 /LZW] /DP [null << /Predictor 12 /Columns 6 >>]",
       enc::ascii85(enc::lzw(enc::pngPredicted(kGray, 6, 1, {2}))), gray},
      {"full names in a chain", kGrayImage + "/Filter [/ASCIIHexDecode /RunLengthDecode /FlateDecode]",
       enc::asciiHex(enc::runLength(enc::flate(kGray))), gray},
      {"CCF, G4", "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns 100 /Rows 6 >>", kWideG4, wide},
      {"CCITTFaxDecode, G4 to its end of block",
       "/W 100 /H 6 /CS /G /BPC 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 100 >>", kWideG4, wide},
      {"CCF, G3 1-D", "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /Columns 100 /Rows 6 >>", kWideG31D, wide},
      {"CCF, G3 2-D", "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K 4 /Columns 100 /Rows 6 >>", kWideG32D, wide},
      {"CCF, G3 1-D byte-aligned end-of-line codes",
       "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /Columns 100 /EndOfLine true /EncodedByteAlign true >>", kWideG31DFill,
       wide},
      {"CCF, G3 2-D byte-aligned end-of-line codes",
       "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K 2 /Columns 100 /EndOfLine true /EncodedByteAlign true >>",
       kWideG32DFill, wide},
      {"CCF, BlackIs1", "/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns 100 /BlackIs1 true >>", kWideG4,
       bitonalPixels(kWideInverted)},
      {"CCF under AHx, a stencil", "/W 100 /H 6 /IM true /F [/AHx /CCF] /DP [null << /K -1 /Columns 100 >>]",
       enc::asciiHex(kWideG4), bitonalPixels(kWideInverted)},
      {"CCF with rows past the data's", "/W 100 /H 8 /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns 100 >>", kWideG4,
       [&] {
         std::vector<uint32_t> p = wide;
         // The image has 8 rows of 100 pixels and the data only 6, so 2 x 100 = 200 pixels are
         // added.
         p.insert(p.end(), 200, 0xffffffffu);  // read on as 1 bits: white
         return p;
       }()},
      {"Fl cut short: the rows after it read on as 0xff", kGrayImage + "/F /Fl",
       enc::flate(kGray).substr(0, enc::flate(kGray).size() - 10), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("inline.pdf", pageWithInlineImage(c.dictionary, c.data));
    // A new folder for each case, so that a PNG left by an earlier one cannot be taken for this
    // one's output.
    ScratchFolder out;
    const RunResult r = run({"images", file, "-o", out.file("i")});
    // A failed ASSERT ends the whole test, leaving the later cases unrun; the steps after it need
    // the file this run writes.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Holds for the short data too: rows filled in past the end of Flate or CCITT data are
    // expected without a warning.
    EXPECT_EQ(r.err, "");
    const PngImage png(out.file("i-000.png"));
    ASSERT_TRUE(png.ok());
    // Collected row by row from the top left, the same order as the expected lists.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x) pixels.push_back(png.pixel(x, y));
    if (!c.pixels.empty()) {
      EXPECT_EQ(pixels, c.pixels);
      continue;
    }
    // Cut short: the first samples, then 0xff bytes.
    ASSERT_EQ(pixels.size(), gray.size());
    // The ten bytes cut off are zlib's 4-byte checksum and the last 6 bytes of compressed data, so
    // some of the 24 samples must be lost but not all. `kept` stops at the first difference; a
    // true sample of 0xff at the cut merely counts as kept, and everything after must still be
    // white.
    size_t kept = 0;
    while (kept < gray.size() && pixels[kept] == gray[kept]) ++kept;
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, gray.size());
    for (size_t i = kept; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xffffffffu) << i;
  }
}

// DCT data is the JPEG file, written as it is, under other filters too.
TEST_F(XqvInlineImages, DctIsItsJpegFile) {
  // Only the start and end markers are those of a JPEG; there is no picture in between, so the
  // test can compare bytes but not pixels. The space after \xe0 is needed: without it the escape
  // would take in the letter a as another hex digit.
  const std::string jpeg = "\xff\xd8\xff\xe0 a JPEG file's bytes \xff\xd9";
  for (const auto &[dictionary, data] : std::vector<std::pair<std::string, std::string>>{
           {"/F /DCT", jpeg}, {"/Filter /DCTDecode", jpeg}, {"/F [/AHx /DCT]", enc::asciiHex(jpeg)},
           {"/F [/Fl /DCT]", enc::flate(jpeg)}}) {
    SCOPED_TRACE(dictionary);
    // The 4 x 4 size is arbitrary, as nothing in the data has to agree with it.
    const std::string file = write("dct.pdf", pageWithInlineImage("/W 4 /H 4 /CS /RGB /BPC 8 " + dictionary, data));
    ScratchFolder out;
    const RunResult r = run({"images", file, "-o", out.file("i")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The suffix is .jpg here and not .png, and in the chained cases the outer filter must have
    // been undone for the bytes to match.
    EXPECT_EQ(fileBytes(out.file("i-000.jpg")), jpeg);
  }
}

TEST_F(XqvInlineImages, DataThatCannotBeWritten) {
  // `why` is the end of the error line, and names a filter as the dictionary spells it, Fl and not
  // FlateDecode. Parameters left out are reported at their defaults, hence 8 bits beside 33
  // colours. The huge row is 32 colours x 16 bits x 2000000000 columns / 8 = 128000000000 bytes,
  // more than 32 bits can hold, so the figure in the message also tests that the product does not
  // wrap.
  const struct {
    std::string dictionary, data, why;
  } cases[] = {
      {kGrayImage + "/F /JBIG2Decode", "abc", "inline data under JBIG2Decode, which xqv does not decode"},
      {kGrayImage + "/F /Crypt", "abc", "inline data under Crypt, which xqv does not decode"},
      {kGrayImage + "/F [/DCT /AHx]", "abc", "inline data under DCT before another filter"},
      {kGrayImage + "/F [/CCF /AHx]", "abc", "inline data under CCF before another filter"},
      {kGrayImage + "/F /Fl", "not zlib data", "its inline data cannot be decoded (Fl)"},
      {kGrayImage + "/F /Fl /DP << /Predictor 3 >>", enc::flate(kGray), "its inline data has a /Predictor of 3 (Fl)"},
      {kGrayImage + "/F /LZW /DP << /Predictor 12 /Colors 33 /Columns 6 >>", enc::lzw(kGray),
       "its inline data has predictor parameters of 33 colours, 8 bits and 6 columns (LZW)"},
      {kGrayImage + "/F /Fl /DP << /Predictor 12 /Colors 32 /BitsPerComponent 16 /Columns 2000000000 >>",
       enc::flate(kGray), "its inline data has predictor rows of 128000000000 bytes (Fl)"},
      {"/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /Columns 100 >>", std::string(8, '\xff'),
       "its inline CCITT data cannot be decoded"},
      {"/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns 0 >>", kWideG4, "its inline CCITT data cannot be decoded"},
      {"/W 100 /H 6 /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns 100000 /Rows 100000 >>", kWideG4,
       "its inline CCITT data cannot be decoded"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dictionary);
    const std::string file = write("bad.pdf", pageWithInlineImage(c.dictionary, c.data));
    ScratchFolder out;
    const RunResult r = run({"images", file, "-o", out.file("i")});
    // EXPECT and not ASSERT, so one wrong case does not keep the others from running.
    EXPECT_EQ(r.exitCode, 1);
    // The complete list of lines is compared, so an extra warning fails as surely as a missing
    // one. Each file holds one image, which makes it image 0 and the total 1 of 1.
    EXPECT_EQ(r.errLines(), (std::vector<std::string>{
                                "xqv: " + file + ": image 0 (page 1, inline): not written: " + c.why,
                                "xqv: " + file + ": 1 of 1 image not written"}));
  }
}

}  // namespace
}  // namespace xqv_test
