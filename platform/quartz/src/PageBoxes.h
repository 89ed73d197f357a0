// A page's boxes and rotation as the page tree defines them: MediaBox,
// CropBox and Rotate inherited from the page's ancestors; each box read only
// when it is four numbers; defaults (US Letter, then the media box, then the
// crop box) for the rest; every box inside the media box.
#ifndef XQV_QUARTZ_PAGE_BOXES_H
#define XQV_QUARTZ_PAGE_BOXES_H

#include <cstddef>

#include <qpdf/QPDFObjectHandle.hh>

namespace quartz {

// The deepest page tree a document may have: its root this many levels above
// its deepest page. Deeper trees are damaged (see Document.cpp).
constexpr std::size_t kMaxPageTreeDepth = 1000;

// Normalised corners: x0 <= x1, y0 <= y1.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

struct PageBoxes {
  Box media, crop, bleed, trim, art;
  int rotation = 0;  // 0, 90, 180 or 270, clockwise
};

PageBoxes readPageBoxes(QPDFObjectHandle page);

}  // namespace quartz

#endif
