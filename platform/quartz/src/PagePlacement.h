// Where a page goes when it is drawn: the affine maps from a page's default
// user space (unrotated, y up) to the space of a box turned by the page's
// rotation, and on into a caller's rectangle.
#ifndef XQV_QUARTZ_PAGE_PLACEMENT_H
#define XQV_QUARTZ_PAGE_PLACEMENT_H

#include <cairo.h>

#include "CoreGraphics.h"
#include "PageBoxes.h"

namespace quartz {

// Width and height of box once turned by rotation (swapped at 90 and 270).
double turnedWidth(const Box &box, int rotation);
double turnedHeight(const Box &box, int rotation);

// Page space to the turned box: its bottom-left corner at the origin, y up,
// one unit a point. Turning is clockwise, as viewers show /Rotate: at 90 the
// unrotated bottom-left corner ends at the top-left.
cairo_matrix_t turnedBoxMatrix(const Box &box, int rotation);

// Page space to rect: the media box, turned, scaled on each axis alone to
// fill rect. False when either has no area.
bool pageToRectMatrix(const Box &media, int rotation, const CGRect &rect, cairo_matrix_t &matrix);

}  // namespace quartz

#endif
