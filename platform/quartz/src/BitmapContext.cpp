/*
 * Wraps a caller's pixel memory in a cairo surface and drawing context, and enters the result in
 * the registry under its kind. The reference count starts at one, and dropping the last reference
 * destroys the wrapper and both cairo objects. The device colour space is likewise known by its
 * registry entry.
 */
#include "BitmapContext.h"

#include <climits>
#include <memory>

namespace quartz {

BitmapContext *BitmapContext::create(void *pixels, std::size_t width, std::size_t height, std::size_t bytesPerRow) {
  // These limits keep the int casts below, and four bytes times width, from overflowing.
  if (!pixels || width > INT_MAX / 4 || height > INT_MAX || bytesPerRow > INT_MAX) return nullptr;
  // Padding is allowed: width 100 needs at least 400 bytes. A row of 402 passes here, but cairo
  // rejects it as misaligned.
  if (bytesPerRow < 4 * width) return nullptr;
  cairo_surface_t *surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char *>(pixels), CAIRO_FORMAT_ARGB32,
                                          static_cast<int>(width), static_cast<int>(height), static_cast<int>(bytesPerRow));
  // Cairo reports failure through an error object, not null, so it still needs destroying.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t *cairo = cairo_create(surface);
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Owned until registration succeeds, so a throw from add frees it.
  std::unique_ptr<BitmapContext> context(new BitmapContext(surface, cairo, static_cast<int>(height)));
  Registry::instance().add(context.get(), kKind, context.get());
  return context.release();
}

BitmapContext::BitmapContext(cairo_surface_t *surface, cairo_t *cairo, int height)
    : surface_(surface), cairo_(cairo), height_(height) {
  resetMatrix();
}

BitmapContext::~BitmapContext() {
  Registry::instance().remove(this);
  cairo_destroy(cairo_);
  cairo_surface_flush(surface_);
  cairo_surface_destroy(surface_);
}

void BitmapContext::release() {
  if (--references_ == 0) delete this;
}

void BitmapContext::resetMatrix() {
  cairo_matrix_t quartz;
  // Device y is height minus y: at height 100, y 0 maps to 100 and y 100 to 0.
  cairo_matrix_init(&quartz, 1, 0, 0, -1, 0, height_);  // y up from the bottom row
  cairo_set_matrix(cairo_, &quartz);
}

namespace {

struct DeviceRGB {
  DeviceRGB() { Registry::instance().add(this, Kind::ColorSpace, this); }
};

DeviceRGB &theDeviceRGB() {
  static DeviceRGB *space = new DeviceRGB;  // lives as long as the process
  return *space;
}

}  // namespace

CGColorSpaceRef deviceRGB() { return reinterpret_cast<CGColorSpaceRef>(&theDeviceRGB()); }

bool isDeviceRGB(CGColorSpaceRef space) {
  return Registry::instance().find(space, Kind::ColorSpace) != nullptr;
}

}  // namespace quartz
