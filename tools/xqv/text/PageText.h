// The characters a page shows, heard through PageDrawing (the page's
// content, its forms and its annotations' appearances) and placed on the
// page as shown: each glyph of Tj, TJ, ' and " with the font its Tf names in
// the resources in force, moved by its width, the character and word
// spacing, the horizontal scaling and TJ's adjustments.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "PageDrawing.h"
#include "TextFont.h"
#include "TextPage.h"

namespace xqv_tool {

// The fonts read, by their dictionary's handle: kept from page to page.
class TextFonts {
 public:
  const TextFont &of(const Document &document, const host::Value &font);

 private:
  std::map<int32_t, std::unique_ptr<TextFont>> fonts_;
  std::unique_ptr<TextFont> missing_;  // for a name the resources do not give
};

// Where a page's default user space lies on the page as shown.
struct PageFrame {
  double x = 0, y = 0, width = 0, height = 0;  // the crop box
  int rotation = 0;                            // 0, 90, 180, 270
  double shownWidth() const { return rotation % 180 ? height : width; }
  double shownHeight() const { return rotation % 180 ? width : height; }
  PagePoint shown(double ux, double uy) const;
};

PageFrame pageFrame(const Document &document, int page);

class PageText : public DrawingListener {
 public:
  PageText(const Document &document, TextFonts &fonts, const PageFrame &frame, TextPage &page)
      : document_(document), fonts_(fonts), frame_(frame), page_(page) {}

  void image(const DrawnImage &, PageDrawing &) override {}
  void inlineImage(const InlineImage &, const Matrix &, PageDrawing &) override {}
  bool full() const override { return false; }
  bool wantsText() const override { return true; }
  void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state, TextObject &object,
            PageDrawing &drawing) override;

  // Codes shown that map to no character (each given as U+FFFD).
  long long unmapped() const { return unmapped_; }

 private:
  void show(const std::string &bytes, const TextFont &font, const GraphicsState &state, TextObject &object);

  const Document &document_;
  TextFonts &fonts_;
  const PageFrame &frame_;
  TextPage &page_;
  std::vector<Glyph> glyphs_;
  long long unmapped_ = 0;
  size_t characters_ = 0;  // shown on the page so far
};

}  // namespace xqv_tool
