// Writing a Picture as PNG, with cairo's writer (i686 builds only).
#include <cairo.h>

#include "NativeClasses.h"

namespace host {

void writePNG(const Surface &s, const std::string &path) {
  cairo_surface_t *surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char *>(const_cast<uint32_t *>(s.pixels.data())), CAIRO_FORMAT_ARGB32, s.width,
      s.height, s.width * 4);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw Error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace host
