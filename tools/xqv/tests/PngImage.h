// A PNG file read back with cairo, for tests that check written images.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace xqv_test {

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

}  // namespace xqv_test
