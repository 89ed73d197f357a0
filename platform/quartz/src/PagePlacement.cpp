#include "PagePlacement.h"

#include <cmath>

namespace quartz {

namespace {

bool isQuarterTurn(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace

double turnedWidth(const Box &box, int rotation) {
  return isQuarterTurn(rotation) ? box.height() : box.width();
}

double turnedHeight(const Box &box, int rotation) {
  return isQuarterTurn(rotation) ? box.width() : box.height();
}

cairo_matrix_t turnedBoxMatrix(const Box &box, int rotation) {
  // cairo_matrix_init(xx, yx, xy, yy, x0, y0): u = xx x + xy y + x0, v = yx x + yy y + y0.
  cairo_matrix_t m;
  switch (rotation) {
    case 90:  // u = y - y0, v = x1 - x
      cairo_matrix_init(&m, 0, -1, 1, 0, -box.y0, box.x1);
      break;
    case 180:  // u = x1 - x, v = y1 - y
      cairo_matrix_init(&m, -1, 0, 0, -1, box.x1, box.y1);
      break;
    case 270:  // u = y1 - y, v = x - x0
      cairo_matrix_init(&m, 0, 1, -1, 0, box.y1, -box.x0);
      break;
    default:  // u = x - x0, v = y - y0
      cairo_matrix_init(&m, 1, 0, 0, 1, -box.x0, -box.y0);
      break;
  }
  return m;
}

bool pageToRectMatrix(const Box &media, int rotation, const CGRect &rect, cairo_matrix_t &matrix) {
  double width = turnedWidth(media, rotation);
  double height = turnedHeight(media, rotation);
  double rectWidth = rect.size.width;
  double rectHeight = rect.size.height;
  bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rectWidth) &&
                std::isfinite(rectHeight);
  if (!finite || !(width > 0) || !(height > 0) || rectWidth == 0 || rectHeight == 0) return false;

  // A rectangle of negative size is the same area as its standardised form.
  double left = rectWidth < 0 ? rect.origin.x + rectWidth : rect.origin.x;
  double bottom = rectHeight < 0 ? rect.origin.y + rectHeight : rect.origin.y;
  cairo_matrix_t scale;
  cairo_matrix_init(&scale, std::fabs(rectWidth) / width, 0, 0, std::fabs(rectHeight) / height, left, bottom);
  cairo_matrix_t turned = turnedBoxMatrix(media, rotation);
  cairo_matrix_multiply(&matrix, &turned, &scale);  // turned first, then scale
  return true;
}

}  // namespace quartz
