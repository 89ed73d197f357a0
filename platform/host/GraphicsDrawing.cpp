// Drawing on a Graphics with cairo, over the picture's own pixels: colour,
// rectangles, ovals, lines and text. Coordinates are pixels from the top-left
// corner, y down; a shape covers the pixels from (x, y) to (x + w - 1, y + h - 1)
// and its edges are not smoothed; text is, and DrawString's y is its baseline.
#include <cairo.h>

#include <cmath>

#include "NativeClasses.h"
#include "Utf8.h"

namespace host {
namespace {

constexpr double kDefaultTextSize = 12;

GraphicsData &graphics(const Value &self) { return nativeData<GraphicsData>(self, "Graphics"); }

// A cairo context over the surface, in the Graphics's colour; it flushes and goes with the object.
class Canvas {
 public:
  explicit Canvas(GraphicsData &g) {
    Surface &s = *g.surface;
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(s.pixels.data()),
                                                   CAIRO_FORMAT_ARGB32, s.width, s.height, s.width * 4);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, ((g.foreColor >> 16) & 0xFF) / 255.0, ((g.foreColor >> 8) & 0xFF) / 255.0,
                         (g.foreColor & 0xFF) / 255.0);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1);
    cairo_select_font_face(cr_, g.textFont.c_str(), g.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           g.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, g.textSize > 0 ? g.textSize : kDefaultTextSize);
  }
  ~Canvas() {
    cairo_destroy(cr_);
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

void checkSize(const char *what, int32_t w, int32_t h) {
  if (w < 0 || h < 0)
    throw Error(std::string("Graphics.") + what + " of " + std::to_string(w) + " by " + std::to_string(h) + " pixels");
}

// An ellipse in the box, as a path.
void oval(cairo_t *cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Text as cairo takes it, UTF-8: a string that is not UTF-8 is taken byte by
// byte as Latin-1, so that every byte shows as some character.
std::string drawable(const Value &text) {
  const std::string bytes = text.bytes();
  if (unicode::utf8ToUtf16(bytes)) return bytes;
  std::string out;
  for (char c : bytes) unicode::appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// Four Integer arguments: x, y, width, height (or x1, y1, x2, y2).
void box(const std::vector<Value> &a, int32_t v[4]) {
  for (int i = 0; i < 4; ++i) v[i] = a[static_cast<size_t>(i)].toInt();
}

}  // namespace

void registerDrawing(ClassInfo &c) {
  addNative(c, "ForeColor as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(graphics(self).foreColor));
  });
  addNative(c, "ForeColor(Assigns value as Integer)", [](const Value &self, const std::vector<Value> &a) {
    graphics(self).foreColor = static_cast<uint32_t>(a[0].toInt()) & 0xFFFFFF;
    return Value();
  });
  addNative(c, "TextSize as Double",
            [](const Value &self, const std::vector<Value> &) { return Value::number(graphics(self).textSize); });
  // 0 stands for the default size, 12 points (one point a pixel).
  addNative(c, "TextSize(Assigns points as Double)", [](const Value &self, const std::vector<Value> &a) {
    if (!(a[0].toDouble() >= 0) || a[0].toDouble() > 10000)
      throw Error("Graphics.TextSize of " + std::to_string(a[0].toDouble()) + " points");
    graphics(self).textSize = a[0].toDouble() == 0 ? kDefaultTextSize : a[0].toDouble();
    return Value();
  });
  addNative(c, "TextFont as String",
            [](const Value &self, const std::vector<Value> &) { return newText(graphics(self).textFont, kEncodingUTF8); });
  addNative(c, "TextFont(Assigns name as String)", [](const Value &self, const std::vector<Value> &a) {
    graphics(self).textFont = a[0].bytes().empty() ? "Sans" : a[0].bytes();
    return Value();
  });
  addNative(c, "Bold as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(graphics(self).bold); });
  addNative(c, "Bold(Assigns value as Boolean)", [](const Value &self, const std::vector<Value> &a) {
    graphics(self).bold = a[0].toBool();
    return Value();
  });
  addNative(c, "Italic as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(graphics(self).italic); });
  addNative(c, "Italic(Assigns value as Boolean)", [](const Value &self, const std::vector<Value> &a) {
    graphics(self).italic = a[0].toBool();
    return Value();
  });

  addNative(c, "FillRect(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("FillRect", v[2], v[3]);
              Canvas canvas(graphics(self));
              cairo_rectangle(canvas.cr(), v[0], v[1], v[2], v[3]);
              cairo_fill(canvas.cr());
              return Value();
            });
  addNative(c, "DrawRect(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("DrawRect", v[2], v[3]);
              if (v[2] == 0 || v[3] == 0) return Value();
              Canvas canvas(graphics(self));
              cairo_rectangle(canvas.cr(), v[0] + 0.5, v[1] + 0.5, v[2] - 1, v[3] - 1);
              cairo_stroke(canvas.cr());
              return Value();
            });
  addNative(c, "FillOval(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("FillOval", v[2], v[3]);
              if (v[2] == 0 || v[3] == 0) return Value();
              Canvas canvas(graphics(self));
              oval(canvas.cr(), v[0], v[1], v[2], v[3]);
              cairo_fill(canvas.cr());
              return Value();
            });
  addNative(c, "DrawOval(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("DrawOval", v[2], v[3]);
              if (v[2] < 2 || v[3] < 2) return Value();
              Canvas canvas(graphics(self));
              oval(canvas.cr(), v[0] + 0.5, v[1] + 0.5, v[2] - 1, v[3] - 1);
              cairo_stroke(canvas.cr());
              return Value();
            });
  // Both end points are drawn.
  addNative(c, "DrawLine(x1 as Integer, y1 as Integer, x2 as Integer, y2 as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              Canvas canvas(graphics(self));
              cairo_set_line_cap(canvas.cr(), CAIRO_LINE_CAP_SQUARE);
              cairo_move_to(canvas.cr(), v[0] + 0.5, v[1] + 0.5);
              cairo_line_to(canvas.cr(), v[2] + 0.5, v[3] + 0.5);
              cairo_stroke(canvas.cr());
              return Value();
            });
  addNative(c, "DrawString(text as String, x as Integer, y as Integer)", [](const Value &self, const std::vector<Value> &a) {
    Canvas canvas(graphics(self));
    cairo_set_antialias(canvas.cr(), CAIRO_ANTIALIAS_DEFAULT);
    cairo_move_to(canvas.cr(), a[1].toInt(), a[2].toInt());
    const std::string text = drawable(a[0]);
    cairo_show_text(canvas.cr(), text.c_str());
    return Value();
  });
  addNative(c, "StringWidth(text as String) as Integer", [](const Value &self, const std::vector<Value> &a) {
    Canvas canvas(graphics(self));
    cairo_text_extents_t e;
    const std::string text = drawable(a[0]);
    cairo_text_extents(canvas.cr(), text.c_str(), &e);
    return Value::integer(static_cast<int32_t>(std::ceil(e.x_advance)));
  });
  addNative(c, "TextHeight as Integer", [](const Value &self, const std::vector<Value> &) {
    Canvas canvas(graphics(self));
    cairo_font_extents_t e;
    cairo_font_extents(canvas.cr(), &e);
    return Value::integer(static_cast<int32_t>(std::ceil(e.height)));
  });
  addNative(c, "TextAscent as Integer", [](const Value &self, const std::vector<Value> &) {
    Canvas canvas(graphics(self));
    cairo_font_extents_t e;
    cairo_font_extents(canvas.cr(), &e);
    return Value::integer(static_cast<int32_t>(std::ceil(e.ascent)));
  });
}

}  // namespace host
