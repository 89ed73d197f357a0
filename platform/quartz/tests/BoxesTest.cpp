// Page boxes and rotation: inheritance through the page tree, defaults,
// normalisation and clipping to the media box.
#include <string>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Compares origin and size, not corners, with googletest's tolerance of a few float steps; `what`
// names the box in a failure, since several boxes go through here in one test.
void expectRect(const CGRect &actual, const fixtures::Rect &expected, const char *what) {
  EXPECT_FLOAT_EQ(actual.origin.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.origin.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.size.width, expected.width) << what;
  EXPECT_FLOAT_EQ(actual.size.height, expected.height) << what;
}

// Exact comparison, with no tolerance: the answer for a missing page or box has to be zero itself,
// not a value close to it.
void expectZero(const CGRect &rect) {
  EXPECT_EQ(rect.origin.x, 0);
  EXPECT_EQ(rect.origin.y, 0);
  EXPECT_EQ(rect.size.width, 0);
  EXPECT_EQ(rect.size.height, 0);
}

class PageBoxesTest : public QuartzParamTest<fixtures::PageBoxes> {};

TEST_P(PageBoxesTest, PageAndDocumentAnswerTheSameBoxes) {
  REQUIRE_FIXTURES();
  const fixtures::PageBoxes &c = GetParam();
  DocumentHolder document = openFixture(c.file);
  ASSERT_NE(document, nullptr);
  // The result is not checked, so fixtures with and without a password can share this path; a
  // document that stayed locked would show up in the checks below.
  CGPDFDocumentUnlockWithPassword(document.get(), std::string(fixtures::kUserPassword).c_str());
  CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), c.page);
  ASSERT_NE(page, nullptr);

  // Pairs each page box with the document function that has to give the same rectangle, so both
  // ways of asking are held to one expected value. `expected` refers into the test parameter,
  // which outlives this table.
  struct {
    CGPDFBox box;
    const fixtures::Rect &expected;
    CGRect (*documentBox)(CGPDFDocumentRef, int);
    const char *name;
  } boxes[] = {
      {kCGPDFMediaBox, c.media, CGPDFDocumentGetMediaBox, "media"},
      {kCGPDFCropBox, c.crop, CGPDFDocumentGetCropBox, "crop"},
      {kCGPDFBleedBox, c.bleed, CGPDFDocumentGetBleedBox, "bleed"},
      {kCGPDFTrimBox, c.trim, CGPDFDocumentGetTrimBox, "trim"},
      {kCGPDFArtBox, c.art, CGPDFDocumentGetArtBox, "art"},
  };
  for (const auto &b : boxes) {
    expectRect(CGPDFPageGetBoxRect(page, b.box), b.expected, b.name);
    expectRect(b.documentBox(document.get(), c.page), b.expected, b.name);
  }
  EXPECT_EQ(CGPDFPageGetRotationAngle(page), c.rotation);
  EXPECT_EQ(CGPDFDocumentGetRotationAngle(document.get(), c.page), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PageBoxesTest, ::testing::ValuesIn(fixtures::kPageBoxes),
                         [](const auto &info) {
                           // googletest takes only letters, digits and underscores in a test name,
                           // so "a.pdf" with page 2 becomes "a_pdf_page2". The page number keeps
                           // several rows of one file apart.
                           std::string name;
                           for (char ch : info.param.file) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name + "_page" + std::to_string(info.param.page);
                         });

using BoxesTest = QuartzTest;

TEST_F(BoxesTest, NumbersWithoutAPageAnswerTheZeroRectangle) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kBasic);
  ASSERT_NE(document, nullptr);
  // Pages count from 1. The 4 relies on the fixture having fewer than four pages; a longer one
  // would break this case. The two limits cover the ends of the `int` parameter.
  for (int number : {0, -1, 4, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(number);
    for (auto box : {CGPDFDocumentGetMediaBox, CGPDFDocumentGetCropBox, CGPDFDocumentGetBleedBox,
                     CGPDFDocumentGetTrimBox, CGPDFDocumentGetArtBox})
      expectZero(box(document.get(), number));
    EXPECT_EQ(CGPDFDocumentGetRotationAngle(document.get(), number), 0);
  }
  // Here the page exists and the box is wrong: 5 is the first value after the art box, 7 lies
  // further out.
  expectZero(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(document.get(), 1), static_cast<CGPDFBox>(5)));
  expectZero(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(document.get(), 1), static_cast<CGPDFBox>(7)));
}

// The password is left out on purpose: the document opens, but until it is unlocked page 1 answers
// like a page that does not exist.
TEST_F(BoxesTest, LockedDocumentHasNoBoxes) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kRc4_128);
  ASSERT_NE(document, nullptr);
  expectZero(CGPDFDocumentGetMediaBox(document.get(), 1));
  EXPECT_EQ(CGPDFDocumentGetRotationAngle(document.get(), 1), 0);
}

// What the fixtures do not hold: inherited crop boxes, indirect parts,
// rotations that are no multiple of 90, a /Parent loop.
struct TreeCase {
  // Also the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char *name;
  // Written without the enclosing << >>, which the test adds; an empty string gives an empty
  // dictionary and changes nothing.
  const char *root;  // extra entries of the page tree root
  const char *page;  // extra entries of the page (it has /MediaBox [0 0 100 100])
  // Expected rectangles are x, y, width, height, while the PDF arrays give two corners: [10 10 50
  // 60] becomes {10, 10, 40, 50}.
  fixtures::Rect media;
  fixtures::Rect crop;
  fixtures::Rect trim;
  int rotation;
};

// Trim equals crop in each row, since no page here has a trim box of its own and the root's is not
// passed down. A crop box outside the media box collapses to an empty one at the nearest corner,
// (100, 100). A rotation is reduced to a full turn, -450 + 720 = 270, while 45 and the real number
// 90.0 count as 0.
const TreeCase kTreeCases[] = {
    {"InheritedCrop", "/CropBox [10 10 50 60]", "", {0, 0, 100, 100}, {10, 10, 40, 50}, {10, 10, 40, 50}, 0},
    {"OwnCropWins", "/CropBox [10 10 50 60]", "/CropBox [0 0 20 20]", {0, 0, 100, 100}, {0, 0, 20, 20}, {0, 0, 20, 20}, 0},
    {"TrimIsNotInherited", "/TrimBox [1 1 2 2]", "", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 0},
    {"RealCorners", "", "/CropBox [0.5 1.5 99.5 98.25]", {0, 0, 100, 100}, {0.5, 1.5, 99, 96.75}, {0.5, 1.5, 99, 96.75}, 0},
    {"CropOutsideMedia", "", "/CropBox [200 200 300 300]", {0, 0, 100, 100}, {100, 100, 0, 0}, {100, 100, 0, 0}, 0},
    {"NotANumberInBox", "", "/CropBox [0 0 (a) 10]", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 0},
    {"Rotate45", "", "/Rotate 45", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 0},
    {"Rotate720", "", "/Rotate 720", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 0},
    {"RotateMinus450", "", "/Rotate -450", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 270},
    {"RotateReal", "", "/Rotate 90.0", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 0},
    {"RotateInherited", "/Rotate 180", "", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}, 180},
};

// googletest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const TreeCase &c, std::ostream *os) { *os << c.name; }

class PageTreeTest : public QuartzParamTest<TreeCase> {};

TEST_P(PageTreeTest, BoxRules) {
  const TreeCase &c = GetParam();
  // The extra entries are set before the file is written, so the reader meets them as parsed PDF.
  // They replace a key already there, which lets a row override what the page starts with.
  std::string bytes = makePdf([&](QPDF &, QPDFObjectHandle catalog, QPDFObjectHandle page) {
    QPDFObjectHandle extraRoot = QPDFObjectHandle::parse(std::string("<< ") + c.root + " >>");
    for (const auto &key : extraRoot.getKeys()) catalog.getKey("/Pages").replaceKey(key, extraRoot.getKey(key));
    QPDFObjectHandle extraPage = QPDFObjectHandle::parse(std::string("<< ") + c.page + " >>");
    for (const auto &key : extraPage.getKeys()) page.replaceKey(key, extraPage.getKey(key));
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 1);
  expectRect(CGPDFPageGetBoxRect(page, kCGPDFMediaBox), c.media, "media");
  expectRect(CGPDFPageGetBoxRect(page, kCGPDFCropBox), c.crop, "crop");
  expectRect(CGPDFPageGetBoxRect(page, kCGPDFTrimBox), c.trim, "trim");
  EXPECT_EQ(CGPDFPageGetRotationAngle(page), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageTreeTest, ::testing::ValuesIn(kTreeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Covers two levels of reference at once: the box is an indirect object, and so is one of the
// numbers within it.
TEST_F(BoxesTest, IndirectMediaBoxPartsAreResolved) {
  std::string bytes = makePdf([](QPDF &pdf, QPDFObjectHandle, QPDFObjectHandle page) {
    QPDFObjectHandle width = pdf.makeIndirectObject(QPDFObjectHandle::newInteger(250));
    QPDFObjectHandle box = QPDFObjectHandle::parse("[0 0 0 125]");
    // Item 2 is the right edge; its 0 in the parsed array only holds the place, so a width of 250
    // can come from nowhere but the reference.
    box.setArrayItem(2, width);
    page.replaceKey("/MediaBox", pdf.makeIndirectObject(box));
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  expectRect(CGPDFDocumentGetMediaBox(document.get(), 1), {0, 0, 250, 125}, "media");
}

}  // namespace
}  // namespace quartz_test
