// xqv draw on colors.pdf, whose pages are four opaque quadrants turned by
// their /Rotate: the PNG has the size asked for, and its pixels are the
// quadrants' colours where the rotation puts them (white where the crop box
// leaves the page out).
#include <cairo.h>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FixtureValues.h"
#include "PlainPdf.h"
#include "PngImage.h"
#include "XqvRun.h"

extern char **environ;

namespace xqv_test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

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
// The image covers every pixel the page touches, as pdftocairo sizes it: an
// A4 page of 595.28 x 841.89 points is 596 x 842 pixels at 72 dpi; a side
// that comes out whole stays so.
TEST_F(XqvDraw, ImageSizeCoversThePageAsPdftocairos) {
  const std::string a4 = scratch.file("a4.pdf");
  std::ofstream(a4, std::ios::binary) << fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] >>",
  });
  const struct {
    std::string file;
    std::vector<std::string> size;
    int width, height;
  } cases[] = {
      {a4, {}, 596, 842},
      {a4, {"--dpi", "100"}, 827, 1170},
      {a4, {"--dpi", "150"}, 1241, 1754},
      {a4, {"--dpi", "33"}, 273, 386},
      {a4, {"--width", "300"}, 300, 425},
      {a4, {"--height", "100"}, 71, 100},
      {XQV_BUNDLED_SAMPLE_PDF, {"--dpi", "150"}, 1275, 1650},
      {XQV_BUNDLED_SAMPLE_PDF, {"--dpi", "300"}, 2550, 3300},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size.empty() ? "72 dpi" : c.size[0] + " " + c.size[1]);
    const PngImage image = draw(c.file, 1, c.size);
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
  }
}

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

// The page of a fixture drawn to a file with extra options; the run must succeed.
class XqvDrawPages : public XqvDraw {
 protected:
  RunResult drawTo(const std::string &out, const std::vector<std::string> &options,
                   const std::string &file = fixture(std::string(fixtures::kColors))) {
    std::vector<std::string> args{"draw", file, "-o", out};
    args.insert(args.end(), options.begin(), options.end());
    RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no progress line: standard error is no terminal here
    return r;
  }
  std::vector<std::string> filesWritten() const {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(scratch.path())) {
      const std::string name = e.path().filename();
      if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void removeWritten() {
    for (const std::string &name : filesWritten()) std::filesystem::remove(scratch.file(name));
  }
};

// One file a page, named by the pattern, each of its page's size.
TEST_F(XqvDrawPages, PagesWithAPattern) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> files;
  } cases[] = {
      {{"--pages", "2-3,5"}, {"p02.png", "p03.png", "p05.png"}},
      {{"--pages", "all"}, {"p01.png", "p02.png", "p03.png", "p04.png", "p05.png"}},
      {{"--pages", "4-"}, {"p04.png", "p05.png"}},
      {{"--page", "2"}, {"p02.png"}},
      {{}, {"p01.png"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.files.size());
    drawTo(scratch.file("p%02d.png"), c.options);
    EXPECT_EQ(filesWritten(), c.files);
    for (const std::string &name : c.files) {
      const int page = std::stoi(name.substr(1, 2));
      const PngImage image(scratch.file(name));
      ASSERT_TRUE(image.ok()) << name;
      const bool sideways = page == 2 || page == 4;  // turned by 90 and 270
      EXPECT_EQ(image.width(), sideways ? 100 : 200) << name;
      EXPECT_EQ(image.height(), sideways ? 200 : 100) << name;
    }
    removeWritten();
  }
}

// -o - writes the same image to standard output, and no file.
TEST_F(XqvDrawPages, StandardOutput) {
  drawTo(scratch.file("page.png"), {"--page", "3"});
  const std::string file = fileBytes(scratch.file("page.png"));
  std::filesystem::remove(scratch.file("page.png"));
  EXPECT_EQ(drawTo("-", {"--page", "3"}).out, file);
  EXPECT_TRUE(filesWritten().empty());
  const std::string jpeg = drawTo("-", {"--page", "3", "--format", "jpeg"}).out;
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8");
}

// An image's pixels as RGB bytes, decoded by libjpeg-turbo.
struct JpegImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  static JpegImage read(const std::string &bytes) {
    JpegImage image;
    tjhandle decoder = tjInitDecompress();
    int subsampling = 0, colorspace = 0;
    auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (tjDecompressHeader3(decoder, data, bytes.size(), &image.width, &image.height, &subsampling, &colorspace) ==
        0) {
      image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
      if (tjDecompress2(decoder, data, bytes.size(), image.rgb.data(), image.width, 0, image.height, TJPF_RGB, 0))
        image.rgb.clear();
    }
    tjDestroy(decoder);
    return image;
  }
};

// The mean difference, per channel, between a JPEG and the PNG of the same drawing.
double meanDifference(const JpegImage &jpeg, const PngImage &png) {
  double total = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      const uint32_t p = png.pixel(x, y);
      const unsigned char *j = &jpeg.rgb[(static_cast<size_t>(y) * jpeg.width + x) * 3];
      total += std::abs(static_cast<int>((p >> 16) & 0xFF) - j[0]) + std::abs(static_cast<int>((p >> 8) & 0xFF) - j[1]) +
               std::abs(static_cast<int>(p & 0xFF) - j[2]);
    }
  return total / (3.0 * png.width() * png.height());
}

// JPEG output decodes to the PNG's picture within JPEG's loss; a lower
// quality loses more and takes fewer bytes.
TEST_F(XqvDrawPages, JpegMatchesThePng) {
  const std::string sample = XQV_BUNDLED_SAMPLE_PDF;
  drawTo(scratch.file("page.png"), {"--page", "1"}, sample);
  const PngImage png(scratch.file("page.png"));
  ASSERT_TRUE(png.ok());
  const struct {
    std::string name;
    std::vector<std::string> options;
    double mostDifference;
  } cases[] = {
      {"page.jpg", {}, 3.0},
      {"page.JPEG", {"--quality", "95"}, 1.5},
      {"page.jpeg", {"--quality", "5"}, 12.0},
  };
  std::vector<size_t> sizes;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options{"--page", "1"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    drawTo(scratch.file(c.name), options, sample);
    const std::string bytes = fileBytes(scratch.file(c.name));
    sizes.push_back(bytes.size());
    const JpegImage jpeg = JpegImage::read(bytes);
    ASSERT_EQ(jpeg.width, png.width());
    ASSERT_EQ(jpeg.height, png.height());
    ASSERT_FALSE(jpeg.rgb.empty());
    const double difference = meanDifference(jpeg, png);
    EXPECT_LT(difference, c.mostDifference);
    EXPECT_GT(difference, 0.0);  // JPEG, really: some loss
  }
  EXPECT_LT(sizes[2], sizes[0]);
  EXPECT_LT(sizes[0], sizes[1]);
}

// --box crop writes the crop box's area of the same drawing, pixel for
// pixel, also on a turned page.
TEST_F(XqvDrawPages, CropBoxIsACutOfThePage) {
  const struct {
    std::string file;
    int page;
    std::vector<std::string> size;
    int x, y, width, height;  // the crop box's area in the whole drawing
  } cases[] = {
      // The sample's page 4 is cropped to 144 216 324 360 of US Letter.
      {XQV_BUNDLED_SAMPLE_PDF, 4, {}, 144, 216, 324, 360},
      {XQV_BUNDLED_SAMPLE_PDF, 4, {"--dpi", "144"}, 288, 432, 648, 720},
      // basic.pdf page 2: crop 10 20 490 780 of 595 x 842, turned by 90.
      {fixture(std::string(fixtures::kBasic)), 2, {}, 20, 10, 780, 490},
      // --width sets the width of what is written.
      {fixture(std::string(fixtures::kColors)), 5, {"--width", "50"}, 0, 0, 50, 50},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file + " page " + std::to_string(c.page));
    std::vector<std::string> options{"--page", std::to_string(c.page)};
    if (c.size.empty() || c.size[0] == "--dpi") options.insert(options.end(), c.size.begin(), c.size.end());
    drawTo(scratch.file("whole.png"), options, c.file);
    options.push_back("--box");
    options.push_back("crop");
    if (!c.size.empty() && c.size[0] == "--width") options.insert(options.end(), c.size.begin(), c.size.end());
    drawTo(scratch.file("crop.png"), options, c.file);
    const PngImage whole(scratch.file("whole.png")), crop(scratch.file("crop.png"));
    ASSERT_TRUE(whole.ok() && crop.ok());
    ASSERT_EQ(crop.width(), c.width);
    ASSERT_EQ(crop.height(), c.height);
    if (!c.size.empty() && c.size[0] == "--width") {
      // Only the crop box's area, drawn at the scale that gives that width: no white.
      for (int y = 0; y < crop.height(); y += 7)
        for (int x = 0; x < crop.width(); x += 7) EXPECT_NE(crop.pixel(x, y), kWhite) << x << ", " << y;
      continue;
    }
    int differing = 0;
    for (int y = 0; y < crop.height(); ++y)
      for (int x = 0; x < crop.width(); ++x) differing += crop.pixel(x, y) != whole.pixel(c.x + x, c.y + y);
    EXPECT_EQ(differing, 0);
  }
}

// With standard error on a terminal, a progress line while several pages are
// drawn, ended by a newline; none for one page.
TEST_F(XqvDrawPages, ProgressOnATerminal) {
  const struct {
    const char *pages;
    bool progress;
  } cases[] = {{"1-3", true}, {"2", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pages);
    int terminal = -1, side = -1;
    ASSERT_EQ(openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    std::string program = xqvProgram(), command = "draw", file = fixture(std::string(fixtures::kColors)),
                option = "--pages", pages = c.pages, o = "-o", out = scratch.file("t%d.png");
    char *argv[] = {&program[0], &command[0], &file[0], &option[0], &pages[0], &o[0], &out[0], nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(side);
    std::string shown;
    char buffer[512];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
    ::close(terminal);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    if (c.progress) {
      EXPECT_NE(shown.find("drawing page 3 (3 of 3)"), std::string::npos) << shown;
      EXPECT_NE(shown.find("drew 3 pages"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    removeWritten();
  }
}

}  // namespace
}  // namespace xqv_test
