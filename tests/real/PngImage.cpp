/*
 * Decodes the file into a cairo surface, checks it and copies its rows into one packed vector;
 * each early return hands back an image of zero size.
 */
#include "PngImage.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace real {

PngImage readPng(const std::string &path) {
  PngImage image;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
  // A failed load still gives a surface, one in an error state, so the status is tested, not the
  // pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return image;
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  // The copy below takes four bytes per pixel.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return image;
  cairo_surface_flush(surface.get());
  image.width = cairo_image_surface_get_width(surface.get());
  image.height = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char *data = cairo_image_surface_get_data(surface.get());
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    uint32_t *row = &image.pixels[static_cast<size_t>(y) * image.width];
    // Cairo may pad its rows, so the source advances by stride and the target by width.
    std::memcpy(row, data + static_cast<size_t>(y) * stride, static_cast<size_t>(image.width) * 4);
    // RGB24 leaves the top byte undefined.
    if (format == CAIRO_FORMAT_RGB24)
      for (int x = 0; x < image.width; ++x) row[x] |= 0xFF000000u;
  }
  return image;
}

}  // namespace real
