// xqv draw: pages, each drawn by the plugin's Graphics method into a host
// Picture that starts white, written as PNG or JPEG, whole or cut to the
// crop box.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExitCode.h"
#include "PlatformConsole.h"
#include "ImageWriter.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The host's pictures are QuickDraw ports, whose bounds are 16-bit; and a
// 32-bit process wants its pixels in one block well below its address space.
constexpr long long kMostPixelsASide = 32767;
constexpr long long kMostPixels = 100LL * 1000 * 1000;

struct ImageSize {
  long long width, height;
};

long long rounded(double v) { return std::max(1LL, std::llround(v)); }

// A side of the image as pdftocairo sizes it: every pixel the area touches,
// so an A4 page (595.28 points) at 72 dpi is 596 pixels wide. A product
// that should be whole but came out a hair above it stays whole.
long long coveringPixels(double v) { return std::max(1LL, static_cast<long long>(std::ceil(v - 1e-7))); }

// The image for an area of areaWidth x areaHeight points, as the options ask.
ImageSize imageSize(double areaWidth, double areaHeight, const DrawOptions &o) {
  if (o.width) return {o.width, coveringPixels(o.width * areaHeight / areaWidth)};
  if (o.height) return {coveringPixels(o.height * areaWidth / areaHeight), o.height};
  const double dpi = o.dpi > 0 ? o.dpi : 72.0;
  const double w = areaWidth * dpi / 72.0, h = areaHeight * dpi / 72.0;
  if (!(w < 1e12 && h < 1e12)) return {kMostPixelsASide + 1, kMostPixelsASide + 1};
  return {coveringPixels(w), coveringPixels(h)};
}

struct Rect {
  double x, y, width, height;
};

Rect rectOf(const host::Value &rect) {
  return {rect.get("X").toDouble(), rect.get("Y").toDouble(), rect.get("Width").toDouble(),
          rect.get("Height").toDouble()};
}

// How one page is drawn: the whole picture, and the area of it that is written.
struct PagePlan {
  int page = 0;
  int width = 0, height = 0;  // the picture: the media box turned by the rotation
  PixelArea area;             // what is written
};

// Where a point of the unrotated page (w x h points from its lower left
// corner) shows on the page turned clockwise by rotation: (u, v), v up.
void turned(double x, double y, double w, double h, int rotation, double &u, double &v) {
  u = x, v = y;
  if (rotation == 90) u = y, v = w - x;
  if (rotation == 180) u = w - x, v = h - y;
  if (rotation == 270) u = h - y, v = x;
}

void checkSize(long long width, long long height) {
  if (width > kMostPixelsASide || height > kMostPixelsASide || width * height > kMostPixels)
    throw Failure(ExitCode::BadArguments, "an image of " + std::to_string(width) + "x" + std::to_string(height) +
                                              " pixels is too large (at most " + std::to_string(kMostPixelsASide) +
                                              " a side and " + std::to_string(kMostPixels) + " pixels)");
}

PagePlan plan(const host::Value &doc, int n, const DrawOptions &options) {
  const Rect media = rectOf(doc.call("MediaBox", {n}));
  const int rotation = doc.call("RotationAngle", {n}).toInt();
  const bool sideways = rotation == 90 || rotation == 270;
  const double shownWidth = sideways ? media.height : media.width;
  const double shownHeight = sideways ? media.width : media.height;
  if (!(shownWidth > 0 && shownHeight > 0))
    throw Failure(ExitCode::Failed, options.file, "page " + std::to_string(n) + " has an empty media box");

  // The written area in points of the turned page, from its upper left corner.
  double left = 0, top = 0, areaWidth = shownWidth, areaHeight = shownHeight;
  if (options.box == DrawnBox::Crop) {
    const Rect crop = rectOf(doc.call("CropBox", {n}));
    double u0, v0, u1, v1;
    turned(crop.x - media.x, crop.y - media.y, media.width, media.height, rotation, u0, v0);
    turned(crop.x - media.x + crop.width, crop.y - media.y + crop.height, media.width, media.height, rotation, u1,
           v1);
    left = std::min(u0, u1);
    top = shownHeight - std::max(v0, v1);
    areaWidth = std::fabs(u1 - u0);
    areaHeight = std::fabs(v1 - v0);
    if (!(areaWidth > 0 && areaHeight > 0))
      throw Failure(ExitCode::Failed, options.file, "page " + std::to_string(n) + " has an empty crop box");
  }
  const ImageSize written = imageSize(areaWidth, areaHeight, options);
  checkSize(written.width, written.height);
  const double scaleX = written.width / areaWidth, scaleY = written.height / areaHeight;
  const ImageSize whole{rounded(shownWidth * scaleX), rounded(shownHeight * scaleY)};
  checkSize(whole.width, whole.height);

  PagePlan p;
  p.page = n;
  p.width = static_cast<int>(whole.width);
  p.height = static_cast<int>(whole.height);
  p.area.width = static_cast<int>(written.width);
  p.area.height = static_cast<int>(written.height);
  p.area.x = static_cast<int>(std::clamp<long long>(std::llround(left * scaleX), 0, p.width - p.area.width));
  p.area.y = static_cast<int>(std::clamp<long long>(std::llround(top * scaleY), 0, p.height - p.area.height));
  p.area.width = std::min(p.area.width, p.width);
  p.area.height = std::min(p.area.height, p.height);
  return p;
}

std::string drawn(host::Host &host, const host::Value &doc, const PagePlan &p, const DrawOptions &options) {
  const host::Value picture = host.picture(p.width, p.height);
  host::Host::fill(picture, kOpaqueWhite);  // the page draws over white, not transparency
  {
    const host::Value graphics = picture.call("Graphics");
    const host::Value rect =
        host.newObject("CGRectXQV", {0.0, 0.0, static_cast<double>(p.width), static_cast<double>(p.height)});
    graphics.call("DrawCGPDFDocumentXQV", {doc, rect, p.page});
  }
  // The plugin draws nothing it cannot; the platform's console says so.
  const std::string refused = pageRefusal(p.page);
  if (!refused.empty())
    throw Failure(ExitCode::Failed, options.file, "page " + std::to_string(p.page) + ": not drawn: " + refused);
  const int quality = options.quality ? options.quality : kDefaultJpegQuality;
  return encodeImage(host::Host::pixels(picture), p.area, options.format, quality);
}

}  // namespace

void runDraw(host::Host &host, const DrawOptions &options) {
  const OutputPattern &output = options.outputPattern;
  // A pattern's names wait for the page numbers; its folder is known now.
  if (output.numbered())
    checkOutputFolder(output.forPage(1));
  else
    checkOutput(output.forPage(1));
  const host::Value doc = openDocument(host, options.file, options.password);
  const int pageCount = doc.get("PageCount").toInt();
  const std::vector<PageRange> firstPage{PageRange{1, 1}};
  const std::vector<int> pages = selectedPages(options.pages.empty() ? firstPage : options.pages, pageCount,
                                               options.file);
  if (pages.empty()) throw Failure(ExitCode::PageOutOfRange, options.file, "no pages");
  if (pages.size() > 1 && output.isStandardOutput())
    throw Failure(ExitCode::BadArguments, "-o - writes one page, not " + std::to_string(pages.size()));
  if (pages.size() > 1 && !output.numbered())
    throw Failure(ExitCode::BadArguments, "drawing " + std::to_string(pages.size()) +
                                              " pages needs -o with %d for the page number (page-%d.png)");

  // Every page is measured, and its file's place checked, before any is
  // drawn: a size or a target refused leaves nothing written.
  std::vector<PagePlan> plans;
  for (const int n : pages) plans.push_back(plan(doc, n, options));
  for (const PagePlan &p : plans) checkOutput(output.forPage(p.page));

  const bool progress = plans.size() > 1 && ::isatty(STDERR_FILENO);
  for (size_t i = 0; i < plans.size(); ++i) {
    const std::string name = output.forPage(plans[i].page);
    if (progress)
      std::cerr << "\rxqv: drawing page " << plans[i].page << " (" << i + 1 << " of " << plans.size() << ") to "
                << name << "\x1b[K" << std::flush;
    try {
      writeOutput(name, drawn(host, doc, plans[i], options));
    } catch (...) {
      if (progress) std::cerr << '\n';  // the error's line starts on a line of its own
      throw;
    }
  }
  if (progress) std::cerr << "\rxqv: drew " << plans.size() << " pages\x1b[K\n";
}

}  // namespace xqv_tool
