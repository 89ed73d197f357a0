// Pages drawn here against the same pages rendered by Debian's pdftoppm at
// 36 dpi (half a pixel a point). pdftoppm draws the media box turned by the
// page's rotation, top-left first, with its own rasteriser: where the two
// disagree beyond edge smoothing, a page is misplaced, turned or scaled wrong.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

bool havePdftoppm() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

struct Rgb {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;  // rows from the top, three bytes a pixel
};

// pdftoppm writes one page as binary PPM (P6) to its standard output.
Rgb pdftoppm(const std::string &path, int page) {
  std::string command = "pdftoppm -r 36 -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path +
                        "' 2>/dev/null";
  Rgb image;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return image;
  int maxValue = 0;
  if (std::fscanf(pipe, "P6 %d %d %d", &image.width, &image.height, &maxValue) == 3 && maxValue == 255 &&
      std::fgetc(pipe) != EOF) {
    image.bytes.resize(static_cast<size_t>(image.width * image.height * 3));
    if (std::fread(image.bytes.data(), 1, image.bytes.size(), pipe) != image.bytes.size()) image.bytes.clear();
  }
  pclose(pipe);
  return image;
}

struct RenderCase {
  std::string_view file;
  int page;
};

void PrintTo(const RenderCase &c, std::ostream *os) { *os << c.file << " page " << c.page; }

std::vector<RenderCase> renderCases() {
  std::vector<RenderCase> cases;
  for (int page = 1; page <= 12; ++page) cases.push_back({fixtures::kMultipage, page});
  for (int page = 1; page <= 3; ++page) cases.push_back({fixtures::kBasic, page});
  for (int page = 1; page <= 4; ++page) cases.push_back({fixtures::kColors, page});
  return cases;
}

class PdftoppmCrossCheckTest : public QuartzParamTest<RenderCase> {};

TEST_P(PdftoppmCrossCheckTest, DrawsWhatPdftoppmRenders) {
  REQUIRE_FIXTURES();
  if (!havePdftoppm()) GTEST_SKIP() << "pdftoppm not installed";
  const RenderCase &c = GetParam();
  Rgb theirs = pdftoppm(fixturePath(c.file), c.page);
  ASSERT_FALSE(theirs.bytes.empty());

  DocumentHolder document = openFixture(c.file);
  ASSERT_NE(document, nullptr);
  CGRect media = CGPDFDocumentGetMediaBox(document.get(), c.page);
  bool quarterTurn = CGPDFDocumentGetRotationAngle(document.get(), c.page) % 180 != 0;
  CGFloat width = (quarterTurn ? media.size.height : media.size.width) / 2;
  CGFloat height = (quarterTurn ? media.size.width : media.size.height) / 2;
  // pdftoppm rounds the size up and puts the page at the top.
  ASSERT_EQ(theirs.width, static_cast<int>(std::ceil(width)));
  ASSERT_EQ(theirs.height, static_cast<int>(std::ceil(height)));

  std::vector<uint32_t> pixels(static_cast<size_t>(theirs.width * theirs.height), 0xFFFFFFFF);  // white paper
  {
    ContextHolder context(CGBitmapContextCreate(pixels.data(), static_cast<size_t>(theirs.width),
                                                static_cast<size_t>(theirs.height), 8,
                                                static_cast<size_t>(theirs.width) * 4, nullptr,
                                                kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host));
    ASSERT_NE(context, nullptr);
    CGContextDrawPDFDocument(context.get(), CGRect{{0, theirs.height - height}, {width, height}}, document.get(),
                             c.page);
  }

  size_t differing = 0, inked = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char *rgb = &theirs.bytes[i * 3];
    int ours[3] = {int(pixels[i] >> 16 & 0xFF), int(pixels[i] >> 8 & 0xFF), int(pixels[i] & 0xFF)};
    bool differs = false;
    for (int k = 0; k < 3; ++k) differs = differs || std::abs(ours[k] - rgb[k]) > 64;
    differing += differs;
    inked += rgb[0] < 200 || rgb[1] < 200 || rgb[2] < 200;
  }
  EXPECT_GT(inked, 0u) << "pdftoppm drew nothing: the comparison would prove nothing";
  // Smoothing differs along edges only: a handful of pixels in a hundred.
  EXPECT_LT(differing, pixels.size() / 50) << differing << " of " << pixels.size() << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PdftoppmCrossCheckTest, ::testing::ValuesIn(renderCases()),
                         [](const auto &info) {
                           std::string name;
                           for (char ch : info.param.file) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name + "_page" + std::to_string(info.param.page);
                         });

}  // namespace
}  // namespace quartz_test
