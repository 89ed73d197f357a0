// xqv draw: one page, drawn by the plugin's Graphics method into a host Picture
// that starts white, written as PNG.
#include <algorithm>
#include <cmath>
#include <string>

#include "Commands.h"
#include "ExitCode.h"
#include "OpenDocument.h"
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

// The picture for a page of pageWidth x pageHeight points (already turned by
// its rotation), as the options ask.
ImageSize imageSize(double pageWidth, double pageHeight, const Options &o) {
  if (o.width) return {o.width, rounded(o.width * pageHeight / pageWidth)};
  if (o.height) return {rounded(o.height * pageWidth / pageHeight), o.height};
  const double scale = (o.dpi > 0 ? o.dpi : 72.0) / 72.0;
  const double w = pageWidth * scale, h = pageHeight * scale;
  if (!(w < 1e12 && h < 1e12)) return {kMostPixelsASide + 1, kMostPixelsASide + 1};
  return {rounded(w), rounded(h)};
}

}  // namespace

void runDraw(host::Host &host, const Options &options) {
  const host::Value doc = openDocument(host, options.file, options.password);
  const int pages = doc.get("PageCount").toInt();
  const int n = options.page;
  if (n < 1 || n > pages)
    throw Failure(ExitCode::PageOutOfRange, options.file + ": page " + std::to_string(n) + " out of range 1.." +
                                                std::to_string(pages));

  double pageWidth, pageHeight;
  {
    const host::Value media = doc.call("MediaBox", {n});
    pageWidth = media.get("Width").toDouble();
    pageHeight = media.get("Height").toDouble();
  }
  const int rotation = doc.call("RotationAngle", {n}).toInt();
  if (rotation == 90 || rotation == 270) std::swap(pageWidth, pageHeight);
  if (!(pageWidth > 0 && pageHeight > 0))
    throw Failure(ExitCode::Failed, options.file + ": page " + std::to_string(n) + " has an empty media box");

  const ImageSize size = imageSize(pageWidth, pageHeight, options);
  if (size.width > kMostPixelsASide || size.height > kMostPixelsASide || size.width * size.height > kMostPixels)
    throw Failure(ExitCode::BadArguments, "an image of " + std::to_string(size.width) + "x" +
                                              std::to_string(size.height) + " pixels is too large (at most " +
                                              std::to_string(kMostPixelsASide) + " a side and " +
                                              std::to_string(kMostPixels) + " pixels)");
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);

  const host::Value picture = host.picture(w, h);
  host::Host::fill(picture, kOpaqueWhite);  // the page draws over white, not transparency
  {
    const host::Value graphics = picture.call("Graphics");
    const host::Value rect = host.newObject("CGRectXQV", {0.0, 0.0, static_cast<double>(w), static_cast<double>(h)});
    graphics.call("DrawCGPDFDocumentXQV", {doc, rect, n});
  }
  try {
    picture.call("Save", {host.folderItem(options.output)});
  } catch (const host::Error &e) {
    throw Failure(ExitCode::Failed, e.what());
  }
}

}  // namespace xqv_tool
