/*
 * Follows the text-showing operators of a page and places each glyph on the page as shown.
 * PageText::text picks the font through TextFonts, applies TJ's adjustments to the text matrix and
 * hands each string to show(), which decodes it, adds one PlacedChar a glyph to the TextPage and
 * moves the matrix on. The matrix lives in the caller's TextObject, so each string starts where
 * the last one ended. PageFrame turns user space into shown coordinates.
 */
#include "PageText.h"

#include <cmath>

#include "ContentLimits.h"

namespace xqv_tool {

// The fonts are held by pointer, so a reference returned here stays valid as the map grows. All
// nil fonts share one TextFont.
const TextFont &TextFonts::of(const Document &document, const host::Value &font) {
  if (font.isNil()) {
    if (!missing_) missing_ = std::make_unique<TextFont>(document, host::Value());
    return *missing_;
  }
  std::unique_ptr<TextFont> &kept = fonts_[document.calls.handle(NodeType::Dictionary, font)];
  if (!kept) kept = std::make_unique<TextFont>(document, font);
  return *kept;
}

// Flips y first, then turns clockwise: on a 612 by 792 page rotated by 90, the bottom left corner
// (0, 0) lands at the top left.
PagePoint PageFrame::shown(double ux, double uy) const {
  const double x = ux - this->x, y = this->y + height - uy;  // from the top left, y down
  switch (rotation) {
    case 90: return {height - y, x};
    case 180: return {width - x, height - y};
    case 270: return {y, width - x};
    default: return {x, y};
  }
}

PageFrame pageFrame(const Document &document, int page) {
  const PdfCalls::Page &calls = document.calls.page;
  PageFrame f;
  const host::Value crop = calls.boxes[1].call(document.value(), {page});
  if (!crop.isNil()) {
    f.x = calls.x.call(crop).toDouble();
    f.y = calls.y.call(crop).toDouble();
    f.width = calls.width.call(crop).toDouble();
    f.height = calls.height.call(crop).toDouble();
  }
  const int rotation = calls.rotationAngle.call(document.value(), {page}).toInt();
  // Brings any angle to a quarter turn from 0 to 270: -90 becomes 270, 450 becomes 90 and 100
  // becomes 90.
  f.rotation = ((rotation % 360) + 360) % 360 / 90 * 90;
  return f;
}

void PageText::text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state,
                    TextObject &object, PageDrawing &drawing) {
  const bool showsString = op == "Tj" || op == "'" || op == "\"";
  if (!showsString && op != "TJ") return;
  if (operands.empty()) return;
  if (characters_ >= limits::kMostCharacters) {
    drawing.warn(std::string("shows more than ") + limits::kMostCharactersText + " characters; the rest are not read");
    return;
  }
  const TextFont &font = fonts_.of(document_, drawing.resourceDictionary("Font", state.text.font));
  // The string is the last operand, also for the double quote operator, whose two spacing numbers
  // come before it.
  const Operand &last = operands.back();
  if (showsString) {
    if (last.kind == Operand::Kind::String) show(last.text, font, state, object);
    return;
  }
  if (last.kind != Operand::Kind::Array) return;
  const TextState &t = state.text;
  for (const Operand &item : last.items) {
    if (item.kind == Operand::Kind::String) {
      show(item.text, font, state, object);
    } else if (item.isNumber() && std::isfinite(item.number)) {
      // A positive number moves back: -250 at size 12 moves 3 units forward. Horizontal scaling
      // applies only to horizontal text.
      const double move = -item.number / 1000 * t.fontSize;
      const Matrix step = font.vertical() ? Matrix{1, 0, 0, 1, 0, move} : Matrix{1, 0, 0, 1, move * t.horizontalScaling / 100, 0};
      object.matrix = step.then(object.matrix);
      // A wide adjustment parts words as a space does: the gap says so.
    }
  }
}

void PageText::show(const std::string &bytes, const TextFont &font, const GraphicsState &state, TextObject &object) {
  const TextState &t = state.text;
  const double scale = t.horizontalScaling / 100;
  font.glyphs(bytes, glyphs_);
  const int fontIndex = page_.fontIndex(font.name());
  for (const Glyph &g : glyphs_) {
    // The limit is tested here too, since a single string can pass it; the next operator that
    // shows text then gives the warning.
    if (++characters_ > limits::kMostCharacters) return;
    // Applied left to right: font size, scaling and rise, then the text matrix, then the page's
    // matrix.
    const Matrix rendering = Matrix{t.fontSize * scale, 0, 0, t.fontSize, 0, t.rise}.then(object.matrix).then(state.ctm);
    PlacedChar c;
    const double ux = rendering.e, uy = rendering.f;
    c.origin = frame_.shown(ux, uy);
    if (font.vertical()) {
      c.end = frame_.shown(ux + rendering.c * -g.advance, uy + rendering.d * -g.advance);
    } else {
      c.end = frame_.shown(ux + rendering.a * g.advance, uy + rendering.b * g.advance);
    }
    // The length of one em's upright after all the matrices, so scaled or rotated text gives its
    // real size.
    c.size = std::sqrt(rendering.c * rendering.c + rendering.d * rendering.d);
    c.ascent = font.ascent();
    c.descent = font.descent();
    c.font = fontIndex;
    // A no-break space parts words as a space does.
    c.space = g.wordSpace || (g.text.size() == 1 && (g.text[0] == U' ' || g.text[0] == 0xA0));
    if (g.text.empty()) {
      // The glyph keeps its place on the page even when its text is unknown.
      c.text.assign(1, U'\uFFFD');
      ++unmapped_;
    } else {
      c.text = g.text;
    }
    page_.add(c);
    // Spacing is left out of c.end above, so it shows as a gap between characters. An advance of
    // 0.5 at size 12 with spacing 1 moves the matrix by 7, before scaling.
    const double spacing = t.charSpacing + (g.wordSpace ? t.wordSpacing : 0);
    if (font.vertical()) {
      object.matrix = Matrix{1, 0, 0, 1, 0, -g.advance * t.fontSize + spacing}.then(object.matrix);
    } else {
      object.matrix = Matrix{1, 0, 0, 1, (g.advance * t.fontSize + spacing) * scale, 0}.then(object.matrix);
    }
  }
}

}  // namespace xqv_tool
