// Pages drawn through the Graphics method into a host Picture, read back pixel
// by pixel: colors.pdf against where its colours must land, a locked document,
// and a page of multipage.pdf against poppler's own pdftocairo.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "../support/HostTest.h"
#include "ColorsLayout.h"
#include "FixtureDocuments.h"
#include "PngImage.h"

namespace {

using host::Value;
using real::Pixel;

// What nothing draws: a valid premultiplied colour that no page holds.
constexpr Pixel kUntouched = 0x80402010;

std::string hex(Pixel p) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", p);
  return text;
}

int channelDistance(Pixel a, Pixel b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// A Picture filled with kUntouched, drawn into by host code.
class Canvas {
 public:
  Canvas(host::Host &host, int width, int height, Pixel fill = kUntouched)
      : host_(host), picture_(host.picture(width, height)) {
    host::Host::fill(picture_, fill);
  }
  void draw(const Value &doc, const fixtures::Rect &r, int page) {
    const Value rect = host_.newObject("CGRectXQV", {r.x, r.y, r.width, r.height});
    picture_.call("Graphics").call("DrawCGPDFDocumentXQV", {doc, rect, page});
  }
  host::Picture pixels() const { return host::Host::pixels(picture_); }
  int changed(Pixel from = kUntouched) const {
    const host::Picture p = pixels();
    int n = 0;
    for (int i = 0; i < p.width * p.height; ++i) n += p.pixels[i] != from;
    return n;
  }

 private:
  host::Host &host_;
  Value picture_;
};

struct ColorsCase {
  const char *name;
  int page;
  int width, height;    // of the picture
  fixtures::Rect rect;  // from the picture's bottom-left corner
};

const ColorsCase kColorsCases[] = {
    {"unrotated, filling the picture", 1, 200, 100, {0, 0, 200, 100}},
    {"placed from the bottom-left", 1, 300, 200, {40, 20, 200, 100}},
    {"at half size", 1, 120, 70, {10, 10, 100, 50}},
    {"stretched to another aspect", 1, 120, 160, {10, 10, 100, 140}},
    {"rotated 90", 2, 140, 240, {20, 30, 100, 200}},
    {"rotated 90, stretched", 2, 220, 120, {10, 10, 200, 100}},
    {"rotated 180", 3, 240, 140, {20, 30, 200, 100}},
    {"rotated 270", 4, 140, 240, {20, 30, 100, 200}},
    {"cropped to the left half", 5, 240, 140, {20, 20, 200, 100}},
    {"page 0", 0, 100, 60, {0, 0, 100, 50}},
    {"a page past the last", 6, 100, 60, {0, 0, 100, 50}},
};

class RealDrawing : public PluginTest {};

// Every pixel whose neighbourhood holds one expected colour is checked: the
// colour there, or the untouched fill outside what the page draws. Pixels on
// an edge between colours are left to anti-aliasing.
TEST_F(RealDrawing, ColorsPagesLandWhereTheirRectanglesAndRotationsPutThem) {
  const Value doc = real::openFixture(host, fixtures::kColors);
  ASSERT_FALSE(doc.isNil());
  for (const ColorsCase &c : kColorsCases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(host, c.width, c.height);
    canvas.draw(doc, c.rect, c.page);
    const real::ColorsLayout layout(c.page, c.rect);
    const host::Picture p = canvas.pixels();
    int wrong = 0, checked = 0;
    std::ostringstream firstWrong;
    for (int row = 0; row < p.height; ++row)
      for (int column = 0; column < p.width; ++column) {
        const double x = column + 0.5, y = p.height - row - 0.5;  // the pixel's centre, y up
        const auto want = layout.colorAt(x, y);
        bool uniform = true;
        for (auto [dx, dy] : {std::pair{2.0, 0.0}, {-2.0, 0.0}, {0.0, 2.0}, {0.0, -2.0}})
          uniform = uniform && layout.colorAt(x + dx, y + dy) == want;
        if (!uniform) continue;
        ++checked;
        const Pixel got = p.pixel(column, row);
        const bool ok = want ? channelDistance(got, *want) <= 2 : got == kUntouched;
        if (!ok && wrong++ < 4)
          firstWrong << " (" << column << "," << row << ") " << hex(got) << " for " << (want ? hex(*want) : "untouched");
      }
    EXPECT_GT(checked, p.width * p.height / 2);
    EXPECT_EQ(wrong, 0) << "pixels, column and row from the top:" << firstWrong.str();
  }
}

// Until a password unlocks it, a document draws nothing; then its page appears.
TEST_F(RealDrawing, ALockedDocumentDrawsNothingUntilUnlocked) {
  for (const fixtures::EncryptedFile &file : fixtures::kEncryptedFiles) {
    if (file.userPassword.empty()) continue;
    SCOPED_TRACE(std::string(file.name));
    const Value doc = real::openFixture(host, file.name);
    ASSERT_FALSE(doc.isNil());
    Canvas canvas(host, 153, 198);
    canvas.draw(doc, {0, 0, 153, 198}, 1);
    EXPECT_EQ(canvas.changed(), 0);
    ASSERT_TRUE(doc.call("UnlockWithPassword", {std::string(file.userPassword)}).toBool());
    canvas.draw(doc, {0, 0, 153, 198}, 1);
    EXPECT_GT(canvas.changed(), 0);
  }
}

// A scratch folder of its own, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = ::testing::TempDir() + "xqv-real-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

bool havePdftocairo() { return std::system("command -v pdftocairo >/dev/null 2>&1") == 0; }

// Drawn at 36 dpi onto white, as pdftocairo renders a page (white paper, the
// same size), the two pictures agree pixel by pixel within a small tolerance.
TEST_F(RealDrawing, MultipagePagesMatchPdftocairo) {
  if (!havePdftocairo()) GTEST_SKIP() << "pdftocairo is not installed";
  constexpr int kDpi = 36, kWidth = 612 * kDpi / 72, kHeight = 792 * kDpi / 72;
  constexpr int kTolerance = 6;
  const ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string pdf = real::fixturePath(fixtures::kMultipage);
  const Value doc = real::openFixture(host, fixtures::kMultipage);
  ASSERT_FALSE(doc.isNil());
  for (int page : {1, 7, 12}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string out = scratch.path() + "/page" + std::to_string(page);
    const std::string command = "pdftocairo -png -r " + std::to_string(kDpi) + " -f " + std::to_string(page) +
                                " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const real::PngImage reference = real::readPng(out + ".png");
    ASSERT_EQ(reference.width, kWidth);
    ASSERT_EQ(reference.height, kHeight);

    Canvas canvas(host, kWidth, kHeight, 0xFFFFFFFF);
    canvas.draw(doc, {0, 0, kWidth, kHeight}, page);
    const host::Picture p = canvas.pixels();
    int wrong = 0, worst = 0;
    std::ostringstream firstWrong;
    for (int row = 0; row < kHeight; ++row)
      for (int column = 0; column < kWidth; ++column) {
        const int d = channelDistance(p.pixel(column, row), reference.pixel(column, row));
        worst = std::max(worst, d);
        if (d > kTolerance && wrong++ < 4)
          firstWrong << " (" << column << "," << row << ") " << hex(p.pixel(column, row)) << " for "
                     << hex(reference.pixel(column, row));
      }
    EXPECT_EQ(wrong, 0) << "worst channel difference " << worst << ";" << firstWrong.str();
    EXPECT_GT(canvas.changed(0xFFFFFFFF), 0);  // the page is not blank paper
  }
}

}  // namespace
