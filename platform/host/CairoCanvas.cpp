// The host's drawing on a Graphics with cairo, over the picture's own pixels:
// the module behind CanvasEngine.h.
#include <cairo.h>

#include <cmath>

#include "CanvasEngine.h"

namespace host {
namespace {

// A cairo context over the pixels, in the pen's colour; it flushes and goes with the object.
class Canvas {
 public:
  // The surface draws straight into the caller's pixels, which must outlive the canvas and lie in
  // rows of exactly width * 4 bytes. The colour is taken apart by bytes, red highest: 0xFF8000
  // gives 1.0, about 0.5 and 0.
  explicit Canvas(const CanvasPen &pen) {
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pen.pixels), CAIRO_FORMAT_ARGB32,
                                                   pen.width, pen.height, pen.width * 4);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, ((pen.foreColor >> 16) & 0xFF) / 255.0, ((pen.foreColor >> 8) & 0xFF) / 255.0,
                         (pen.foreColor & 0xFF) / 255.0);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1);
    cairo_select_font_face(cr_, pen.textFont, pen.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           pen.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, pen.textSize);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    // Pending drawing must reach the pixels before the surface goes, since the caller reads them
    // directly.
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;
  cairo_t *cr() const { return cr_; }

 private:
  cairo_surface_t *surface_;
  cairo_t *cr_;
};

// An ellipse in the box, as a path.
void oval(cairo_t *cr, double x, double y, double w, double h) {
  // The path keeps its shape after the restore, but the scale is gone by the time the caller
  // strokes, so the outline is one pixel wide all round.
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Each call has a canvas of its own, so the line cap set for one shape does not carry over to the
// next.
void drawShape(const CanvasPen &pen, CanvasShape shape, const int32_t v[4]) {
  Canvas canvas(pen);
  cairo_t *cr = canvas.cr();
  switch (shape) {
    case CanvasShape::FillRect:
      cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
      cairo_fill(cr);
      break;
    case CanvasShape::DrawRect:
      // The line lies half to each side of its path. A box 10 wide at 0 has its path from 0.5 to
      // 9.5, and the stroke covers 0 to 10, inside the box.
      cairo_rectangle(cr, v[0] + 0.5, v[1] + 0.5, v[2] - 1, v[3] - 1);
      cairo_stroke(cr);
      break;
    case CanvasShape::FillOval:
      oval(cr, v[0], v[1], v[2], v[3]);
      cairo_fill(cr);
      break;
    case CanvasShape::DrawOval:
      oval(cr, v[0] + 0.5, v[1] + 0.5, v[2] - 1, v[3] - 1);
      cairo_stroke(cr);
      break;
    case CanvasShape::Line:  // both end points are drawn
      // The square cap adds half a pixel at each end: from 2 to 5 the path runs 2.5 to 5.5 and
      // covers pixels 2 through 5.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      cairo_move_to(cr, v[0] + 0.5, v[1] + 0.5);
      cairo_line_to(cr, v[2] + 0.5, v[3] + 0.5);
      cairo_stroke(cr);
      break;
  }
}

void drawText(const CanvasPen &pen, const char *text, int32_t x, int32_t baseline) {
  Canvas canvas(pen);
  cairo_set_antialias(canvas.cr(), CAIRO_ANTIALIAS_DEFAULT);
  cairo_move_to(canvas.cr(), x, baseline);
  cairo_show_text(canvas.cr(), text);
}

double textAdvance(const CanvasPen &pen, const char *text) {
  Canvas canvas(pen);
  cairo_text_extents_t e;
  cairo_text_extents(canvas.cr(), text, &e);
  // The advance is how far the pen moves, so spaces at the end count, as they would not in the
  // inked width.
  return e.x_advance;
}

void fontExtents(const CanvasPen &pen, double *height, double *ascent) {
  Canvas canvas(pen);
  cairo_font_extents_t e;
  cairo_font_extents(canvas.cr(), &e);
  *height = e.height;
  *ascent = e.ascent;
}

void drawPicture(const CanvasPen &pen, const uint32_t *fromPixels, int fromWidth, const int32_t from[4],
                 const double to[4]) {
  Canvas canvas(pen);
  cairo_t *cr = canvas.cr();
  // The part alone, so that a scaled part's edges take nothing from the
  // pixels beside it; cairo only reads it.
  const uint32_t *first = fromPixels + static_cast<size_t>(from[1]) * static_cast<size_t>(fromWidth) + from[0];
  cairo_surface_t *source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char *>(const_cast<uint32_t *>(first)), CAIRO_FORMAT_ARGB32, from[2], from[3],
      fromWidth * 4);
  cairo_rectangle(cr, to[0], to[1], to[2], to[3]);
  cairo_clip(cr);
  cairo_translate(cr, to[0], to[1]);
  cairo_scale(cr, to[2] / from[2], to[3] / from[3]);
  cairo_set_source_surface(cr, source, 0, 0);
  // Edges keep their colour when scaled, instead of fading into nothing
  // past the part drawn; a scaled picture is averaged, not sampled.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_surface_destroy(source);
}

const CanvasEngine theEngine = {drawShape, drawText, textAdvance, fontExtents, drawPicture};

}  // namespace
}  // namespace host

// C linkage and default visibility let the function be found by its plain name. The table is
// static, so the caller does not free it.
extern "C" __attribute__((visibility("default"))) const host::CanvasEngine *xqvHostCanvasEngine(void) {
  return &host::theEngine;
}
