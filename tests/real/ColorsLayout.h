// Where the colours of colors.pdf land when a page is drawn into a rectangle,
// worked out from the fixture's description alone: the media box, turned
// clockwise by the page's rotation, stretched onto the rectangle on each axis
// on its own, and only what lies inside the crop box drawn.
#pragma once

#include <cstdint>
#include <optional>

#include "FixtureValues.h"

namespace real {

// Premultiplied ARGB, as a Picture's pixels hold it.
using Pixel = uint32_t;

class ColorsLayout {
 public:
  // A page of colors.pdf drawn into rect; a number without a page draws nothing.
  ColorsLayout(int page, const fixtures::Rect &rect);

  // The opaque colour at the point (x, y), measured from the picture's
  // bottom-left corner; nothing when the page draws nothing there.
  std::optional<Pixel> colorAt(double x, double y) const;

 private:
  const fixtures::PageBoxes *boxes_ = nullptr;
  fixtures::Rect rect_;
};

}  // namespace real
