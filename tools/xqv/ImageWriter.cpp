#include "ImageWriter.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "ExitCode.h"

namespace xqv_tool {

namespace {

cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string png(const host::Picture &picture, const PixelArea &area) {
  // The picture is opaque: RGB24 writes a PNG without an alpha channel.
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t *)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width, area.height), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw Failure(ExitCode::Failed, "cannot make a PNG image of " + std::to_string(area.width) + "x" +
                                        std::to_string(area.height) + " pixels");
  cairo_surface_flush(surface.get());
  unsigned char *rows = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < area.height; ++y)
    std::memcpy(rows + static_cast<size_t>(y) * stride, &picture.pixels[(area.y + y) * picture.width + area.x],
                static_cast<size_t>(area.width) * 4);
  cairo_surface_mark_dirty(surface.get());
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface.get(), appendTo, &bytes) != CAIRO_STATUS_SUCCESS)
    throw Failure(ExitCode::Failed, "cannot encode the PNG image");
  return bytes;
}

std::string jpeg(const host::Picture &picture, const PixelArea &area, int quality) {
  std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
  if (!encoder) throw Failure(ExitCode::Failed, "cannot start the JPEG encoder");
  // ARGB words: B G R A in memory on a little-endian machine, A R G B on a big-endian one.
  const uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  const int layout = first == 1 ? TJPF_BGRX : TJPF_XRGB;
  const auto *start = reinterpret_cast<const unsigned char *>(&picture.pixels[area.y * picture.width + area.x]);
  unsigned char *out = nullptr;
  unsigned long size = 0;
  // Chroma halved both ways, as libjpeg's defaults and pdftocairo do.
  const int failed = tjCompress2(encoder.get(), start, area.width, picture.width * 4, area.height, layout, &out, &size,
                                 TJSAMP_420, quality, 0);
  std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(out, tjFree);
  if (failed) throw Failure(ExitCode::Failed, std::string("cannot encode the JPEG image: ") + tjGetErrorStr2(encoder.get()));
  return std::string(reinterpret_cast<const char *>(out), size);
}

}  // namespace

std::string encodeImage(const host::Picture &picture, const PixelArea &area, ImageFormat format, int quality) {
  return format == ImageFormat::Jpeg ? jpeg(picture, area, quality) : png(picture, area);
}

}  // namespace xqv_tool
