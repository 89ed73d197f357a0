// xqv draw on colors.pdf, whose pages are four opaque quadrants turned by
// their /Rotate: the PNG has the size asked for, and its pixels are the
// quadrants' colours where the rotation puts them (white where the crop box
// leaves the page out).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// A PNG file's pixels as cairo reads them: ARGB words, top row first.
class PngImage {
 public:
  explicit PngImage(const std::string &path)
      : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
  bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }
  uint32_t pixel(int x, int y) const {
    const unsigned char *row =
        cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
    const uint32_t p = reinterpret_cast<const uint32_t *>(row)[x];
    // An image without alpha reads as RGB24, whose top byte is undefined.
    return cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_RGB24 ? p | 0xFF000000 : p;
  }

 private:
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t *)> surface_;
};

uint32_t argb(double r, double g, double b) {
  auto level = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  return 0xFF000000 | level(r) << 16 | level(g) << 8 | level(b);
}

bool near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 3)
      return false;
  return true;
}

std::string hex(uint32_t v) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// Where a point of the unrotated page (w x h points) lands on the page as
// shown, turned clockwise by rotation: (u, v), v up from the bottom edge.
void turned(double x, double y, double w, double h, int rotation, double &u, double &v) {
  u = x;
  v = y;
  if (rotation == 90) {
    u = y;
    v = w - x;
  } else if (rotation == 180) {
    u = w - x;
    v = h - y;
  } else if (rotation == 270) {
    u = h - y;
    v = x;
  }
}

class XqvDraw : public XqvTest {
 protected:
  PngImage draw(const std::string &file, int page, const std::vector<std::string> &options) {
    const std::string out = scratch.file("page" + std::to_string(page) + ".png");
    std::vector<std::string> args{"draw", file, "--page", std::to_string(page), "-o", out};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    return PngImage(out);
  }
};

TEST_F(XqvDraw, ColorQuadrantsLandWhereTheRotationPutsThem) {
  const struct {
    int page;
    std::vector<std::string> size;
    int width, height;
  } cases[] = {
      {1, {}, 200, 100},
      {2, {}, 100, 200},
      {3, {}, 200, 100},
      {4, {}, 100, 200},
      {5, {}, 200, 100},
      {1, {"--width", "400"}, 400, 200},
      {2, {"--width", "50"}, 50, 100},
      {3, {"--height", "50"}, 100, 50},
      {4, {"--dpi", "144"}, 200, 400},
      {5, {"--dpi", "36"}, 100, 50},
      {2, {"--height", "301"}, 151, 301},  // 150.5 rounds away from zero
  };
  const std::string colors = fixture(std::string(fixtures::kColors));
  for (const auto &c : cases) {
    std::string options;
    for (const std::string &o : c.size) options += " " + o;
    SCOPED_TRACE("page " + std::to_string(c.page) + options);
    const PngImage image = draw(colors, c.page, c.size);
    ASSERT_TRUE(image.ok());
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);

    int rotation = -1;
    fixtures::Rect media{}, crop{};
    for (const auto &b : fixtures::kPageBoxes) {
      if (b.file != fixtures::kColors || b.page != c.page) continue;
      rotation = b.rotation;
      media = b.media;
      crop = b.crop;
    }
    ASSERT_GE(rotation, 0);
    const bool sideways = rotation == 90 || rotation == 270;
    const double shownWidth = sideways ? media.height : media.width;
    const double shownHeight = sideways ? media.width : media.height;

    for (const auto &q : fixtures::kColorQuadrants) {
      // Three points well inside each quadrant, away from its edges.
      for (const double at : {0.25, 0.5, 0.75}) {
        const double x = q.area.x + q.area.width * at, y = q.area.y + q.area.height * (1 - at);
        double u, v;
        turned(x, y, media.width, media.height, rotation, u, v);
        const int px = static_cast<int>(u * c.width / shownWidth);
        const int py = static_cast<int>((shownHeight - v) * c.height / shownHeight);
        const bool cropped = x > crop.x + crop.width || y > crop.y + crop.height;
        const uint32_t expected = cropped ? kWhite : argb(q.red, q.green, q.blue);
        const uint32_t actual = image.pixel(px, py);
        EXPECT_TRUE(near(actual, expected)) << q.name << " at page point (" << x << ", " << y << "), pixel (" << px
                                            << ", " << py << "): " << hex(actual) << ", expected " << hex(expected);
      }
    }
  }
}

// A real page of the bundled sample, turned by 90: its arrow (drawn upwards on
// the page, in 0.8 0 0) points right in the picture.
TEST_F(XqvDraw, BundledSampleTurnedPage) {
  const PngImage image = draw(XQV_BUNDLED_SAMPLE_PDF, 3, {});
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 792);
  EXPECT_EQ(image.height(), 612);
  // Page point (306, 380), inside the arrow's shaft, shows at (380, 612 - 306).
  EXPECT_TRUE(near(image.pixel(380, 306), argb(0.8, 0, 0))) << hex(image.pixel(380, 306));
  // Near its tip, page point (306, 505), further right.
  EXPECT_TRUE(near(image.pixel(505, 306), argb(0.8, 0, 0))) << hex(image.pixel(505, 306));
}

TEST_F(XqvDraw, EncryptedPageWithPassword) {
  const PngImage image =
      draw(fixture(std::string(fixtures::kAes256)), 2, {"--password", std::string(fixtures::kUserPassword)});
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 612);
  EXPECT_EQ(image.height(), 792);
}

}  // namespace
}  // namespace xqv_test
