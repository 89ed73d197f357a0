// The host's drawing on a Graphics, in a module of its own on cairo
// (libxqv_host_canvas.so beside libxqv_host.so), so that only a program that
// draws on a Picture maps cairo and what it loads.
#pragma once

#include <cstdint>

namespace host {

// What one drawing call draws on and with: the picture's pixels (premultiplied
// ARGB words, rows of width words) and the Graphics's settings.
struct CanvasPen {
  uint32_t *pixels;
  int width, height;
  uint32_t foreColor;  // &hRRGGBB
  double textSize;     // points, one a pixel
  bool bold, italic;
  const char *textFont;
};

enum class CanvasShape { FillRect, DrawRect, FillOval, DrawOval, Line };

// Coordinates are pixels from the top-left corner, y down. Shapes are drawn
// without smoothing, text with; a shape's box is x, y, width, height (a
// line's, x1, y1, x2, y2), already checked. Text is UTF-8. None throws.
struct CanvasEngine {
  void (*drawShape)(const CanvasPen &pen, CanvasShape shape, const int32_t box[4]);
  void (*drawText)(const CanvasPen &pen, const char *text, int32_t x, int32_t baseline);
  double (*textAdvance)(const CanvasPen &pen, const char *text);
  void (*fontExtents)(const CanvasPen &pen, double *height, double *ascent);
  // The part from of a picture (the same words as a pen's, rows of
  // fromWidth words), a box x, y, width, height inside it, over the box to,
  // scaled to fill it and filtered where it is scaled; neither box is empty.
  void (*drawPicture)(const CanvasPen &pen, const uint32_t *fromPixels, int fromWidth, const int32_t from[4],
                      const double to[4]);
};

}  // namespace host

// The module's one export: its table, valid while the process lives.
#define XQV_HOST_CANVAS_ENTRY "xqvHostCanvasEngine"
extern "C" const host::CanvasEngine *xqvHostCanvasEngine(void);
