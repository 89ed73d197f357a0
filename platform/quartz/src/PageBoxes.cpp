#include "PageBoxes.h"

#include <algorithm>
#include <optional>
#include <set>

namespace quartz {

namespace {

// The nearest value of key on the page or one of its ancestors, up to the
// root of the deepest tree a document may have. A /Parent loop ends the walk
// at the first node met twice.
std::optional<QPDFObjectHandle> inherited(QPDFObjectHandle node, const std::string &key) {
  std::set<QPDFObjGen> seen;
  for (std::size_t level = 0; level <= kMaxPageTreeDepth && node.isDictionary(); ++level) {
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second) break;
    if (node.hasKey(key)) return node.getKey(key);
    node = node.getKey("/Parent");
  }
  return std::nullopt;
}

std::optional<QPDFObjectHandle> own(QPDFObjectHandle page, const std::string &key) {
  if (page.isDictionary() && page.hasKey(key)) return page.getKey(key);
  return std::nullopt;
}

std::optional<Box> asBox(std::optional<QPDFObjectHandle> value) {
  if (!value || !value->isArray() || value->getArrayNItems() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = value->getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    v[i] = item.getNumericValue();
  }
  return Box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

// Clamped corner by corner, so a box lying outside the media box shrinks to
// an empty box on its edge rather than disappearing.
Box within(const Box &box, const Box &media) {
  auto clamp = [](double v, double low, double high) { return std::min(std::max(v, low), high); };
  return Box{clamp(box.x0, media.x0, media.x1), clamp(box.y0, media.y0, media.y1),
             clamp(box.x1, media.x0, media.x1), clamp(box.y1, media.y0, media.y1)};
}

int rotationOf(std::optional<QPDFObjectHandle> value) {
  if (!value || !value->isInteger()) return 0;
  long long degrees = value->getIntValue() % 360;
  if (degrees < 0) degrees += 360;
  return degrees % 90 == 0 ? static_cast<int>(degrees) : 0;
}

}  // namespace

PageBoxes readPageBoxes(QPDFObjectHandle page) {
  PageBoxes boxes;
  boxes.media = asBox(inherited(page, "/MediaBox")).value_or(Box{0, 0, 612, 792});
  boxes.crop = within(asBox(inherited(page, "/CropBox")).value_or(boxes.media), boxes.media);
  // Bleed, trim and art boxes are not inheritable: only the page's own count.
  boxes.bleed = within(asBox(own(page, "/BleedBox")).value_or(boxes.crop), boxes.media);
  boxes.trim = within(asBox(own(page, "/TrimBox")).value_or(boxes.crop), boxes.media);
  boxes.art = within(asBox(own(page, "/ArtBox")).value_or(boxes.crop), boxes.media);
  boxes.rotation = rotationOf(inherited(page, "/Rotate"));
  return boxes;
}

}  // namespace quartz
