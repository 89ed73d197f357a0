#include "ColorsLayout.h"

#include <cmath>

namespace real {
namespace {

bool inside(const fixtures::Rect &r, double x, double y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

Pixel opaque(double red, double green, double blue) {
  auto level = [](double v) { return static_cast<Pixel>(std::lround(v * 255)); };
  return 0xFF000000u | level(red) << 16 | level(green) << 8 | level(blue);
}

}  // namespace

ColorsLayout::ColorsLayout(int page, const fixtures::Rect &rect) : rect_(rect) {
  for (const fixtures::PageBoxes &b : fixtures::kPageBoxes)
    if (b.file == fixtures::kColors && b.page == page) boxes_ = &b;
}

std::optional<Pixel> ColorsLayout::colorAt(double x, double y) const {
  if (!boxes_ || !inside(rect_, x, y)) return std::nullopt;
  const fixtures::Rect &media = boxes_->media;
  const int rotation = boxes_->rotation;
  const bool quarter = rotation == 90 || rotation == 270;
  // (u, v): the point in the turned media box, from its bottom-left corner.
  const double u = (x - rect_.x) / rect_.width * (quarter ? media.height : media.width);
  const double v = (y - rect_.y) / rect_.height * (quarter ? media.width : media.height);
  // Back to unrotated page space: a clockwise turn by 90 takes the page's
  // bottom-left corner to the top-left.
  double px = u, py = v;
  switch (rotation) {
    case 90: px = media.width - v, py = u; break;
    case 180: px = media.width - u, py = media.height - v; break;
    case 270: px = v, py = media.height - u; break;
    default: break;
  }
  px += media.x;
  py += media.y;
  if (!inside(boxes_->crop, px, py)) return std::nullopt;
  for (const fixtures::Quadrant &q : fixtures::kColorQuadrants)
    if (inside(q.area, px, py)) return opaque(q.red, q.green, q.blue);
  return std::nullopt;
}

}  // namespace real
