// Drawing on a Graphics, over the picture's own pixels: colour, rectangles,
// ovals, lines and text. Coordinates are pixels from the top-left corner, y
// down; a shape covers the pixels from (x, y) to (x + w - 1, y + h - 1) and
// its edges are not smoothed; text is, and DrawString's y is its baseline.
// The drawing itself is cairo's, in a module loaded on the first call that
// draws or measures (CanvasEngine.h).
#include <algorithm>
#include <cmath>

#include "CanvasEngine.h"
#include "NativeClasses.h"
#include "SiblingModule.h"
#include "Utf8.h"

// Defined where the engine is linked into the program rather than loaded.
extern "C" __attribute__((weak)) const host::CanvasEngine *xqvHostCanvasEngine(void);

namespace host {
namespace {

constexpr double kDefaultTextSize = 12;

GraphicsData &graphics(const Value &self) { return nativeData<GraphicsData>(self, "Graphics"); }

const CanvasEngine *loadCanvas() {
  // Linked in where the host's objects are (its tests); else the module.
  if (&xqvHostCanvasEngine) return xqvHostCanvasEngine();
  auto entry = reinterpret_cast<decltype(&xqvHostCanvasEngine)>(xqv::siblingModuleEntry(
      reinterpret_cast<const void *>(&loadCanvas), "libxqv_host_canvas.so", XQV_HOST_CANVAS_ENTRY));
  return entry ? entry() : nullptr;
}

// The engine, loaded once; a Graphics cannot draw without it.
const CanvasEngine &canvas() {
  static const CanvasEngine *const engine = loadCanvas();
  if (!engine) throw Error("Graphics cannot draw: libxqv_host_canvas.so beside libxqv_host.so cannot be loaded");
  return *engine;
}

// The picture and settings of g, for one call.
CanvasPen pen(GraphicsData &g) {
  Surface &s = *g.surface;
  return CanvasPen{s.pixels.data(), s.width, s.height, g.foreColor,
                   g.textSize > 0 ? g.textSize : kDefaultTextSize, g.bold, g.italic, g.textFont.c_str()};
}

void shape(const Value &self, CanvasShape kind, const int32_t v[4]) {
  GraphicsData &g = graphics(self);
  canvas().drawShape(pen(g), kind, v);
}

void checkSize(const char *what, int32_t w, int32_t h) {
  if (w < 0 || h < 0)
    throw Error(std::string("Graphics.") + what + " of " + std::to_string(w) + " by " + std::to_string(h) + " pixels");
}

// Text as the engine takes it, UTF-8: a string that is not UTF-8 is taken byte by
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

// DrawPicture's arguments after the picture: x, y, then as many of the
// destination's width and height and the source's x, y, width and height as
// given, the rest as REALbasic defaults them (the whole picture, unscaled).
void drawPicture(const Value &self, const std::vector<Value> &a) {
  if (a[0].isNil()) throw Error("NilObjectException: Graphics.DrawPicture of a Nil Picture");
  const std::shared_ptr<Surface> from = nativeData<PictureData>(a[0], "Picture").surface;
  const int32_t given[8] = {0, 0, from->width, from->height, 0, 0, from->width, from->height};
  int32_t v[8];
  for (size_t i = 0; i < 8; ++i) v[i] = i + 1 < a.size() ? a[i + 1].toInt() : given[i];
  checkSize("DrawPicture", v[2], v[3]);
  if (v[6] < 0 || v[7] < 0)
    throw Error("Graphics.DrawPicture of a source " + std::to_string(v[6]) + " by " + std::to_string(v[7]) + " pixels");
  // The part of the source inside the picture, and where that part goes.
  const double scaleX = v[6] ? static_cast<double>(v[2]) / v[6] : 0, scaleY = v[7] ? static_cast<double>(v[3]) / v[7] : 0;
  const int64_t left = std::max<int64_t>(v[4], 0), top = std::max<int64_t>(v[5], 0);
  const int64_t right = std::min<int64_t>(int64_t(v[4]) + v[6], from->width);
  const int64_t bottom = std::min<int64_t>(int64_t(v[5]) + v[7], from->height);
  if (v[2] == 0 || v[3] == 0 || right <= left || bottom <= top) return;
  const int32_t part[4] = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                           static_cast<int32_t>(bottom - top)};
  const double to[4] = {v[0] + (left - v[4]) * scaleX, v[1] + (top - v[5]) * scaleY, part[2] * scaleX, part[3] * scaleY};
  GraphicsData &g = graphics(self);
  // A picture drawn on itself is read from a copy of its pixels.
  std::vector<uint32_t> copy;
  const uint32_t *pixels = from->pixels.data();
  if (from == g.surface) {
    copy = from->pixels;
    pixels = copy.data();
  }
  canvas().drawPicture(pen(g), pixels, from->width, part, to);
}

}  // namespace

void registerDrawing(ClassInfo &c) {
  // DrawPicture image, x, y[, destWidth, destHeight[, sourceX, sourceY[, sourceWidth, sourceHeight]]]:
  // REALbasic's optional parameters, as overloads of 3 to 9 parameters.
  static const char *const kParams[] = {"image as Picture", "x as Integer", "y as Integer",
                                        "destWidth as Integer", "destHeight as Integer", "sourceX as Integer",
                                        "sourceY as Integer", "sourceWidth as Integer", "sourceHeight as Integer"};
  std::string params;
  for (size_t n = 0; n < 9; ++n) {
    params += (n ? ", " : "") + std::string(kParams[n]);
    if (n >= 2) addNative(c, "DrawPicture(" + params + ")", [](const Value &self, const std::vector<Value> &a) {
      drawPicture(self, a);
      return Value();
    });
  }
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
              shape(self, CanvasShape::FillRect, v);
              return Value();
            });
  addNative(c, "DrawRect(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("DrawRect", v[2], v[3]);
              if (v[2] == 0 || v[3] == 0) return Value();
              shape(self, CanvasShape::DrawRect, v);
              return Value();
            });
  addNative(c, "FillOval(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("FillOval", v[2], v[3]);
              if (v[2] == 0 || v[3] == 0) return Value();
              shape(self, CanvasShape::FillOval, v);
              return Value();
            });
  addNative(c, "DrawOval(x as Integer, y as Integer, width as Integer, height as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              checkSize("DrawOval", v[2], v[3]);
              if (v[2] < 2 || v[3] < 2) return Value();
              shape(self, CanvasShape::DrawOval, v);
              return Value();
            });
  // Both end points are drawn.
  addNative(c, "DrawLine(x1 as Integer, y1 as Integer, x2 as Integer, y2 as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              int32_t v[4];
              box(a, v);
              shape(self, CanvasShape::Line, v);
              return Value();
            });
  addNative(c, "DrawString(text as String, x as Integer, y as Integer)", [](const Value &self, const std::vector<Value> &a) {
    GraphicsData &g = graphics(self);
    const std::string text = drawable(a[0]);
    canvas().drawText(pen(g), text.c_str(), a[1].toInt(), a[2].toInt());
    return Value();
  });
  addNative(c, "StringWidth(text as String) as Integer", [](const Value &self, const std::vector<Value> &a) {
    GraphicsData &g = graphics(self);
    const std::string text = drawable(a[0]);
    return Value::integer(static_cast<int32_t>(std::ceil(canvas().textAdvance(pen(g), text.c_str()))));
  });
  addNative(c, "TextHeight as Integer", [](const Value &self, const std::vector<Value> &) {
    double height, ascent;
    canvas().fontExtents(pen(graphics(self)), &height, &ascent);
    return Value::integer(static_cast<int32_t>(std::ceil(height)));
  });
  addNative(c, "TextAscent as Integer", [](const Value &self, const std::vector<Value> &) {
    double height, ascent;
    canvas().fontExtents(pen(graphics(self)), &height, &ascent);
    return Value::integer(static_cast<int32_t>(std::ceil(ascent)));
  });
}

}  // namespace host
