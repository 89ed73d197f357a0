// Drawing pages of colors.pdf into bitmap contexts, read back pixel by pixel.
// Each page is four opaque quadrants: bottom-left red, bottom-right green,
// top-left blue, top-right yellow, before its /Rotate turns it.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DeflatedSpaces.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;
// What nothing draws: a valid premultiplied colour no page holds.
constexpr uint32_t kUntouched = 0x80402010;
constexpr uint32_t kPixelFormat = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host;

std::string hex(uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", pixel);
  return text;
}

bool near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 3) return false;
  }
  return true;
}

// Pixels in rows from the top, as cairo keeps them; read in the context's
// own space, y up from the bottom edge.
class Bitmap {
 public:
  Bitmap(int width, int height, int padding = 0)
      : width_(width), height_(height), stride_(width + padding), pixels_(static_cast<size_t>(stride_ * height), kUntouched) {
    context_.reset(CGBitmapContextCreate(pixels_.data(), width, height, 8, static_cast<size_t>(stride_) * 4,
                                         nullptr, kPixelFormat));
  }
  CGContextRef context() const { return context_.get(); }
  void release() { context_.reset(); }
  // The pixel under the point (x, y) of the context.
  uint32_t at(double x, double y) const {
    int column = static_cast<int>(std::floor(x));
    int row = height_ - 1 - static_cast<int>(std::floor(y));
    return pixels_[static_cast<size_t>(row * stride_ + column)];
  }
  // Every pixel that lies wholly outside rect still holds kUntouched.
  int touchedOutside(const CGRect &rect) const {
    int touched = 0;
    for (int row = 0; row < height_; ++row)
      for (int column = 0; column < stride_; ++column) {
        double bottom = height_ - 1 - row;  // the pixel spans [column, column+1) x [bottom, bottom+1)
        bool inside = column < width_ && column + 1 > rect.origin.x && column < rect.origin.x + rect.size.width &&
                      bottom + 1 > rect.origin.y && bottom < rect.origin.y + rect.size.height;
        if (!inside && pixels_[static_cast<size_t>(row * stride_ + column)] != kUntouched) ++touched;
      }
    return touched;
  }
  bool untouched() const {
    for (uint32_t pixel : pixels_)
      if (pixel != kUntouched) return false;
    return true;
  }

 private:
  int width_, height_, stride_;
  std::vector<uint32_t> pixels_;
  ContextHolder context_;
};

// The colours a viewer shows at the four quarters of the turned page.
struct Turned {
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

struct DrawCase {
  const char *name;
  int page;
  CGRect rect;
  int bitmapWidth, bitmapHeight;
  Turned colours;
};

// Turning clockwise carries the unrotated bottom-left (red) to the top-left at 90.
constexpr Turned kUpright = {kBlue, kYellow, kRed, kGreen};
constexpr Turned kQuarter = {kRed, kBlue, kGreen, kYellow};
constexpr Turned kHalf = {kGreen, kRed, kYellow, kBlue};
constexpr Turned kThreeQuarters = {kYellow, kGreen, kBlue, kRed};

const DrawCase kDrawCases[] = {
    {"Upright", 1, {{0, 0}, {200, 100}}, 200, 100, kUpright},
    {"Rotate90", 2, {{0, 0}, {100, 200}}, 100, 200, kQuarter},
    {"Rotate180", 3, {{0, 0}, {200, 100}}, 200, 100, kHalf},
    {"Rotate270", 4, {{0, 0}, {100, 200}}, 100, 200, kThreeQuarters},
    // Each axis scaled on its own, into a rectangle away from the corner.
    {"UprightStretchedAndMoved", 1, {{50, 40}, {300, 60}}, 400, 300, kUpright},
    {"Rotate90Stretched", 2, {{10, 20}, {300, 100}}, 330, 140, kQuarter},
    {"Rotate270Squeezed", 4, {{7, 3}, {40, 40}}, 60, 50, kThreeQuarters},
    {"Rotate180Magnified", 3, {{0, 0}, {600, 300}}, 600, 300, kHalf},
};

void PrintTo(const DrawCase &c, std::ostream *os) { *os << c.name; }

class DrawPageTest : public QuartzParamTest<DrawCase> {};

TEST_P(DrawPageTest, QuartersLandWhereAViewerShowsThem) {
  REQUIRE_FIXTURES();
  const DrawCase &c = GetParam();
  DocumentHolder document = openFixture(fixtures::kColors);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(c.bitmapWidth, c.bitmapHeight);
  ASSERT_NE(bitmap.context(), nullptr);
  CGContextDrawPDFDocument(bitmap.context(), c.rect, document.get(), c.page);
  CGContextFlush(bitmap.context());

  const CGRect &r = c.rect;
  struct {
    double fx, fy;  // fractions of the rectangle, from its bottom-left corner
    uint32_t expected;
    const char *where;
  } samples[] = {
      {0.25, 0.75, c.colours.topLeft, "top-left"},
      {0.75, 0.75, c.colours.topRight, "top-right"},
      {0.25, 0.25, c.colours.bottomLeft, "bottom-left"},
      {0.75, 0.25, c.colours.bottomRight, "bottom-right"},
      // Near the corners, so that a slight misplacement shows.
      {0.03, 0.97, c.colours.topLeft, "top-left corner"},
      {0.97, 0.03, c.colours.bottomRight, "bottom-right corner"},
  };
  for (const auto &s : samples) {
    uint32_t pixel = bitmap.at(r.origin.x + s.fx * r.size.width, r.origin.y + s.fy * r.size.height);
    EXPECT_TRUE(near(pixel, s.expected)) << s.where << ": " << hex(pixel) << " instead of " << hex(s.expected);
  }
  EXPECT_EQ(bitmap.touchedOutside(r), 0);
}

INSTANTIATE_TEST_SUITE_P(Colors, DrawPageTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto &info) { return std::string(info.param.name); });

using DrawTest = QuartzTest;

// Page 5 is cropped to its left half: the right half of the rectangle stays as it was.
TEST_F(DrawTest, OnlyTheCropBoxIsDrawn) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kColors);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(200, 100);
  CGContextDrawPDFDocument(bitmap.context(), CGRect{{0, 0}, {200, 100}}, document.get(), 5);
  CGContextFlush(bitmap.context());
  EXPECT_TRUE(near(bitmap.at(50, 25), kRed));
  EXPECT_TRUE(near(bitmap.at(50, 75), kBlue));
  EXPECT_TRUE(near(bitmap.at(2, 2), kRed));
  EXPECT_EQ(bitmap.touchedOutside(CGRect{{0, 0}, {100, 100}}), 0);
}

// A page whose crop box is not at the origin, made here: poppler places
// the crop box, not the media box, at its origin.
TEST_F(DrawTest, CropBoxAwayFromTheOriginKeepsThePagePlaced) {
  std::string bytes = makePdf([](QPDF &pdf, QPDFObjectHandle, QPDFObjectHandle page) {
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 200 100]"));
    page.replaceKey("/CropBox", QPDFObjectHandle::parse("[100 50 200 100]"));
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
    page.replaceKey("/Contents", pdf.newStream("1 0 0 rg 0 0 200 100 re f 0 0 1 rg 150 75 50 25 re f"));
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  // Turned: 100 wide, 200 tall. The crop box (the unrotated top-right quarter)
  // lands at the turned bottom-right; its own top-right corner, blue, at the
  // bottom-right corner of the rectangle.
  Bitmap bitmap(100, 200);
  CGContextDrawPDFDocument(bitmap.context(), CGRect{{0, 0}, {100, 200}}, document.get(), 1);
  CGContextFlush(bitmap.context());
  EXPECT_TRUE(near(bitmap.at(62, 75), kRed)) << hex(bitmap.at(62, 75));
  EXPECT_TRUE(near(bitmap.at(87, 12), kBlue)) << hex(bitmap.at(87, 12));
  EXPECT_EQ(bitmap.touchedOutside(CGRect{{50, 0}, {50, 100}}), 0);
}

// A multi-line text field whose value is marked UTF-16 with an odd number of
// bytes, on page 2 of two; page 1 is red. Poppler, given the file as it is,
// never returns from drawing page 2.
struct OddFieldCase {
  const char *name;
  // Puts the field on page (a widget annotation) holding the text.
  void (*place)(QPDF &pdf, QPDFObjectHandle page, QPDFObjectHandle widget, QPDFObjectHandle text);
};

const OddFieldCase kOddFieldCases[] = {
    {"WidgetOwnValue",
     [](QPDF &, QPDFObjectHandle, QPDFObjectHandle widget, QPDFObjectHandle text) { widget.replaceKey("/V", text); }},
    {"IndirectValue",
     [](QPDF &pdf, QPDFObjectHandle, QPDFObjectHandle widget, QPDFObjectHandle text) {
       widget.replaceKey("/V", pdf.makeIndirectObject(text));
     }},
    {"ValueOfTheParentField",
     [](QPDF &pdf, QPDFObjectHandle, QPDFObjectHandle widget, QPDFObjectHandle text) {
       QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Tx /Ff 4096 /T (p) >>"));
       field.replaceKey("/V", text);
       field.replaceKey("/Kids", QPDFObjectHandle::newArray({widget}));
       widget.replaceKey("/Parent", field);
       widget.removeKey("/FT");
       widget.removeKey("/T");
     }},
};

class OddFieldTest : public QuartzParamTest<OddFieldCase> {};

TEST_P(OddFieldTest, PageWithTheFieldIsDrawnAndTheOthersAsBefore) {
  std::string bytes = makePdf([](QPDF &pdf, QPDFObjectHandle catalog, QPDFObjectHandle first) {
    first.replaceKey("/Contents", pdf.newStream("1 0 0 rg 0 0 100 100 re f"));
    QPDFObjectHandle second =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100] >>"));
    pdf.addPage(second, false);
    QPDFObjectHandle widget = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 4096 /T (f) /Rect [10 10 90 40] /DA (/Helv 10 Tf 0 g) >>"));
    widget.replaceKey("/P", second);
    GetParam().place(pdf, second, widget, QPDFObjectHandle::newString(std::string("\xfe\xff\x00\x41\x00", 5)));
    second.replaceKey("/Annots", QPDFObjectHandle::newArray({widget}));
    QPDFObjectHandle field = widget.hasKey("/Parent") ? widget.getKey("/Parent") : widget;
    catalog.replaceKey("/AcroForm", QPDFObjectHandle::parse(
                                        "<< /NeedAppearances true /DA (/Helv 10 Tf 0 g) "
                                        "/DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>"));
    catalog.getKey("/AcroForm").replaceKey("/Fields", QPDFObjectHandle::newArray({field}));
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 2u);
  for (int page : {2, 1}) {
    SCOPED_TRACE(page);
    Bitmap bitmap(100, 100);
    CGContextDrawPDFDocument(bitmap.context(), CGRect{{0, 0}, {100, 100}}, document.get(), page);
    CGContextFlush(bitmap.context());
    if (page == 1) {
      EXPECT_TRUE(near(bitmap.at(50, 50), kRed)) << hex(bitmap.at(50, 50));
    } else {
      EXPECT_FALSE(bitmap.untouched());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, OddFieldTest, ::testing::ValuesIn(kOddFieldCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Poppler decodes the streams a page draws with itself: a page whose streams
// decode past the bound on one stream (256 MiB), or past 1 GiB together, or
// whose forms and images, at each of their uses, would have poppler decode
// past 1 GiB (each use weighing 4 KiB more), is not drawn at all, and
// refusing it takes no longer than decoding to the bound. Each page paints
// itself blue first, from a stream of its own.
struct BoundCase {
  const char *name;
  // Adds what the page draws besides its blue, given streams of n spaces.
  void (*build)(QPDF &pdf, QPDFObjectHandle page, QPDFObjectHandle (*spaces)(QPDF &, std::uint64_t));
  bool drawn;
};

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kPastEverything = std::uint64_t{4} << 30;

// A form that draws nothing, of `data`.
QPDFObjectHandle formOf(QPDF &pdf, QPDFObjectHandle data) {
  data.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  data.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  data.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 100 100]"));
  return data;
}

// The page's contents: its blue, then `drawing`.
void drawsAfterItsBlue(QPDF &pdf, QPDFObjectHandle page, std::vector<QPDFObjectHandle> drawing) {
  drawing.insert(drawing.begin(), pdf.newStream("0 0 1 rg 0 0 100 100 re f"));
  page.replaceKey("/Contents", QPDFObjectHandle::newArray(drawing));
}

void drawsForm(QPDF &pdf, QPDFObjectHandle page, QPDFObjectHandle form) {
  drawsAfterItsBlue(pdf, page, {pdf.newStream("/Fx Do")});
  page.replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
  page.getKey("/Resources").getKey("/XObject").replaceKey("/Fx", form);
}

const BoundCase kBoundCases[] = {
    {"AFormWithinTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) { drawsForm(pdf, page, formOf(pdf, spaces(pdf, 64 * kMiB))); },
     true},
    {"ContentPastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) { drawsAfterItsBlue(pdf, page, {spaces(pdf, kPastEverything)}); },
     false},
    {"AFormPastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       drawsForm(pdf, page, formOf(pdf, spaces(pdf, kPastEverything)));
     },
     false},
    {"AFormInsideAFormPastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       QPDFObjectHandle outer = formOf(pdf, pdf.newStream("/Fy Do"));
       outer.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
       outer.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/Fy", formOf(pdf, spaces(pdf, kPastEverything)));
       drawsForm(pdf, page, outer);
     },
     false},
    {"InheritedResourcesPastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       drawsAfterItsBlue(pdf, page, {pdf.newStream("/Fx Do")});
       QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /XObject << >> >>");
       resources.getKey("/XObject").replaceKey("/Fx", formOf(pdf, spaces(pdf, kPastEverything)));
       page.getKey("/Parent").replaceKey("/Resources", resources);
     },
     false},
    {"AnAppearancePastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       drawsAfterItsBlue(pdf, page, {});
       QPDFObjectHandle annotation = pdf.makeIndirectObject(
           QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [10 10 90 90] /AP << >> >>"));
       annotation.getKey("/AP").replaceKey("/N", formOf(pdf, spaces(pdf, kPastEverything)));
       page.replaceKey("/Annots", QPDFObjectHandle::newArray({annotation}));
     },
     false},
    {"DataBeforeAnImageFilterPastTheBound",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       QPDFObjectHandle image = spaces(pdf, kPastEverything);
       QPDFObjectHandle filters = image.getDict().getKey("/Filter");
       filters.appendItem(QPDFObjectHandle::newName("/DCTDecode"));
       image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
       image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
       image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(1));
       image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(1));
       image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
       image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
       drawsForm(pdf, page, image);
     },
     false},
    {"OneContentListedPastTheBoundTogether",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       QPDFObjectHandle part = spaces(pdf, 240 * kMiB);
       drawsAfterItsBlue(pdf, page, {part, part, part, part, part});
     },
     false},
    {"StreamsWithinTheBoundPastItTogether",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) {
       std::vector<QPDFObjectHandle> parts;
       for (int i = 0; i < 5; ++i) parts.push_back(spaces(pdf, 240 * kMiB));
       drawsAfterItsBlue(pdf, page, parts);
     },
     false},
};

// Forms that each draw the next twice, `levels` deep: the last runs 2^levels
// times though the file holds `levels` forms.
void drawsFormsTwiceOver(QPDF &pdf, QPDFObjectHandle page, int levels) {
  QPDFObjectHandle next = formOf(pdf, pdf.newStream("0 0 m 1 1 l S"));
  for (int level = 1; level < levels; ++level) {
    QPDFObjectHandle form = formOf(pdf, pdf.newStream("/F Do /F Do"));
    form.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
    form.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/F", next);
    next = form;
  }
  drawsForm(pdf, page, next);
}

// A form of 64 MiB of spaces, drawn twenty times by `use` (which draws /Fx).
void drawsFormTwentyTimes(QPDF &pdf, QPDFObjectHandle page, QPDFObjectHandle (*spaces)(QPDF &, std::uint64_t),
                          const std::string &use) {
  drawsForm(pdf, page, formOf(pdf, spaces(pdf, 64 * kMiB)));
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += use;
  page.getKey("/Contents").setArrayItem(1, pdf.newStream(twenty));
}

const BoundCase kRunCases[] = {
    {"FormsDrawingEachOtherTwiceTenLevelsDeep",
     [](QPDF &pdf, QPDFObjectHandle page, auto) { drawsFormsTwiceOver(pdf, page, 10); }, true},
    {"FormsDrawingEachOtherTwiceFortyLevelsDeep",
     [](QPDF &pdf, QPDFObjectHandle page, auto) { drawsFormsTwiceOver(pdf, page, 40); }, false},
    {"AFormWithinTheBoundDrawnTwentyTimes",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) { drawsFormTwentyTimes(pdf, page, spaces, "/Fx Do\n"); },
     false},
    {"AFormDrawnTwentyTimesByAnEscapedName",
     [](QPDF &pdf, QPDFObjectHandle page, auto spaces) { drawsFormTwentyTimes(pdf, page, spaces, "/F#78 Do "); },
     false},
};

class DrawBoundTest : public QuartzParamTest<BoundCase> {};

TEST_P(DrawBoundTest, PageIsDrawnOnlyWithinTheBound) {
  // n spaces as a stream: Flate inside Flate inside Flate past the bound, as
  // a hostile file holds them (a few hundred bytes for gigabytes), plain
  // Flate within it.
  auto spaces = [](QPDF &pdf, std::uint64_t n) {
    QPDFObjectHandle stream = pdf.newStream();
    const bool far = n == kPastEverything;
    const std::string data = far ? flate(flate(fixtures::gen::deflatedSpaces(n))) : fixtures::gen::deflatedSpaces(n);
    stream.replaceStreamData(data, QPDFObjectHandle::parse(far ? "[/FlateDecode /FlateDecode /FlateDecode]" : "[/FlateDecode]"),
                             QPDFObjectHandle::newNull());
    return stream;
  };
  const std::string bytes = makePdf([&](QPDF &pdf, QPDFObjectHandle, QPDFObjectHandle page) {
    GetParam().build(pdf, page, spaces);
  });
  DocumentHolder document = openBytes(bytes);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(100, 100);
  CGContextDrawPDFDocument(bitmap.context(), CGRect{{0, 0}, {100, 100}}, document.get(), 1);
  CGContextFlush(bitmap.context());
  if (GetParam().drawn) {
    EXPECT_TRUE(near(bitmap.at(50, 50), kBlue)) << hex(bitmap.at(50, 50));
  } else {
    EXPECT_TRUE(bitmap.untouched()) << hex(bitmap.at(50, 50));
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, DrawBoundTest, ::testing::ValuesIn(kBoundCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(FormRuns, DrawBoundTest, ::testing::ValuesIn(kRunCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DrawTest, NothingIsDrawnWithoutAnUnlockedPage) {
  REQUIRE_FIXTURES();
  DocumentHolder colors = openFixture(fixtures::kColors);
  DocumentHolder locked = openFixture(fixtures::kRc4_40);
  ASSERT_NE(colors, nullptr);
  ASSERT_NE(locked, nullptr);
  Bitmap bitmap(200, 100);
  const CGRect all{{0, 0}, {200, 100}};
  CGContextDrawPDFDocument(bitmap.context(), all, locked.get(), 1);
  for (int page : {0, -1, 6, INT32_MIN, INT32_MAX}) CGContextDrawPDFDocument(bitmap.context(), all, colors.get(), page);
  for (CGRect empty : {CGRect{{0, 0}, {0, 100}}, CGRect{{0, 0}, {200, 0}}, CGRect{{0, 0}, {NAN, 100}},
                       CGRect{{INFINITY, 0}, {200, 100}}})
    CGContextDrawPDFDocument(bitmap.context(), empty, colors.get(), 1);
  CGContextDrawPDFDocument(nullptr, all, colors.get(), 1);
  CGContextFlush(bitmap.context());
  EXPECT_TRUE(bitmap.untouched());
}

// A rectangle of negative size covers the same pixels as its standard form.
TEST_F(DrawTest, NegativeSizeRectangleIsStandardised) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kColors);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(200, 100);
  CGContextDrawPDFDocument(bitmap.context(), CGRect{{200, 100}, {-200, -100}}, document.get(), 1);
  CGContextFlush(bitmap.context());
  EXPECT_TRUE(near(bitmap.at(50, 25), kRed));
  EXPECT_TRUE(near(bitmap.at(150, 75), kYellow));
}

// Rows longer than the pixels they hold: the context keeps to the caller's stride.
TEST_F(DrawTest, PaddedRows) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kColors);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(200, 100, 13);
  ASSERT_NE(bitmap.context(), nullptr);
  CGContextDrawPDFDocument(bitmap.context(), CGRect{{0, 0}, {200, 100}}, document.get(), 1);
  CGContextFlush(bitmap.context());
  EXPECT_TRUE(near(bitmap.at(50, 25), kRed));
  EXPECT_TRUE(near(bitmap.at(150, 75), kYellow));
  EXPECT_EQ(bitmap.touchedOutside(CGRect{{0, 0}, {200, 100}}), 0);  // the padding stays
}

// Drawing goes on through a second reference; pixels are all there once the
// last reference is gone.
TEST_F(DrawTest, RetainedContextDrawsUntilItsLastRelease) {
  REQUIRE_FIXTURES();
  DocumentHolder document = openFixture(fixtures::kColors);
  ASSERT_NE(document, nullptr);
  Bitmap bitmap(200, 100);
  CGContextRef second = CGContextRetain(bitmap.context());
  EXPECT_EQ(second, bitmap.context());
  bitmap.release();
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 2u);  // the document and the context
  CGContextDrawPDFDocument(second, CGRect{{0, 0}, {200, 100}}, document.get(), 3);
  CGContextRelease(second);
  EXPECT_TRUE(near(bitmap.at(50, 75), kGreen));
}

struct ContextCase {
  const char *name;
  size_t width, height, bitsPerComponent, bytesPerRow;
  uint32_t bitmapInfo;
  bool nullData;
  bool created;
};

constexpr uint32_t kOtherByteOrder =
    uint32_t(kCGBitmapByteOrder32Host) == uint32_t(kCGBitmapByteOrder32Big) ? kCGBitmapByteOrder32Little
                                                                              : kCGBitmapByteOrder32Big;

const ContextCase kContextCases[] = {
    {"TheOneLayout", 4, 3, 8, 16, kPixelFormat, false, true},
    {"LongerRows", 4, 3, 8, 32, kPixelFormat, false, true},
    {"RowsTooShort", 4, 3, 8, 12, kPixelFormat, false, false},
    {"RowsNotWholePixels", 4, 3, 8, 18, kPixelFormat, false, false},
    {"SixteenBits", 4, 3, 16, 32, kPixelFormat, false, false},
    {"AlphaLast", 4, 3, 8, 16, 1 | kCGBitmapByteOrder32Host, false, false},
    {"OtherByteOrder", 4, 3, 8, 16, kCGImageAlphaPremultipliedFirst | kOtherByteOrder, false, false},
    {"NoPixels", 4, 3, 8, 16, kPixelFormat, true, false},
    {"HugeWidth", SIZE_MAX / 2, 1, 8, SIZE_MAX, kPixelFormat, false, false},
};

void PrintTo(const ContextCase &c, std::ostream *os) { *os << c.name; }

class ContextCreateTest : public QuartzParamTest<ContextCase> {};

TEST_P(ContextCreateTest, OnlyTheOneLayoutIsMade) {
  const ContextCase &c = GetParam();
  static uint32_t pixels[64];
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  ASSERT_NE(space, nullptr);
  ContextHolder context(CGBitmapContextCreate(c.nullData ? nullptr : pixels, c.width, c.height, c.bitsPerComponent,
                                              c.bytesPerRow, space, c.bitmapInfo));
  CGColorSpaceRelease(space);
  EXPECT_EQ(context != nullptr, c.created);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ContextCreateTest, ::testing::ValuesIn(kContextCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quartz_test
