/*
 * Cuts a rectangle out of a drawn picture and hands it to the PNG or JPEG encoder, turning an
 * encoder's host::Error into a Failure with ExitCode::Failed.
 */
#include "ImageWriter.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "ExitCode.h"
#include "JpegEncoding.h"
#include "PngEncoding.h"

namespace xqv_tool {

namespace {

std::string png(const host::Picture &picture, const PixelArea &area) {
  // The picture is opaque: a PNG without an alpha channel.
  try {
    // No pixels are copied here: the pointer is to the area's first pixel and the picture's full
    // width is the step between rows. In a picture 100 wide, an area at x 5, y 2 starts at pixel
    // 205.
    return host::encodePNG(&picture.pixels[static_cast<size_t>(area.y) * picture.width + area.x], area.width,
                           area.height, static_cast<size_t>(picture.width), false);
  } catch (const host::Error &e) {
    throw Failure(ExitCode::Failed, e.what());
  }
}

std::string jpeg(const host::Picture &picture, const PixelArea &area, int quality) {
  try {
    return host::encodeJPEG(&picture.pixels[static_cast<size_t>(area.y) * picture.width + area.x], area.width,
                            area.height, static_cast<size_t>(picture.width), quality);
  } catch (const host::Error &e) {
    throw Failure(ExitCode::Failed, e.what());
  }
}

}  // namespace

std::string encodeImage(const host::Picture &picture, const PixelArea &area, ImageFormat format, int quality) {
  return format == ImageFormat::Jpeg ? jpeg(picture, area, quality) : png(picture, area);
}

}  // namespace xqv_tool
