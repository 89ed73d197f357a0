// A font as reading text needs it, read once from its dictionary: how a
// string splits into codes, each code's characters (the /ToUnicode CMap
// first; then a simple font's glyph names by its encoding, or a composite
// font's CID through its character collection), and each code's advance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FontWidths.h"
#include "CMap.h"
#include "document/Document.h"
#include "document/Matrix.h"

namespace xqv_tool {

struct Glyph {
  std::u32string text;   // empty: the code maps to no character
  double advance = 0;    // in text space, for a font size of 1
  bool wordSpace = false;  // a one-byte code 32, which Tw widens
};

class TextFont {
 public:
  // `font` is a font dictionary; nil makes a font of one-byte codes with
  // the standard encoding and Helvetica's widths.
  TextFont(const Document &document, const host::Value &font);

  void glyphs(std::string_view bytes, std::vector<Glyph> &out) const;
  const std::string &name() const { return name_; }  // /BaseFont without a subset's tag
  bool vertical() const { return vertical_; }
  // The glyphs' height above and below the baseline, for a font size of 1.
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }

 private:
  void readSimple(const Document &document, const host::Value &font, const std::string &subtype);
  void readComposite(const Document &document, const host::Value &font);
  void readDescriptor(const Document &document, const host::Value &descriptor);

  std::string name_;
  bool composite_ = false, vertical_ = false;
  double ascent_ = 0.95, descent_ = -0.35;
  int flags_ = 0;
  bool hasToUnicode_ = false;
  CMap toUnicode_;
  // Simple fonts
  std::array<std::u32string, 256> simpleText_;
  std::array<double, 256> simpleWidths_{};
  double widthScale_ = 0.001;  // glyph space to text space (a Type 3 font's matrix)
  // Composite fonts
  bool identity_ = true;
  CMap encoding_;
  std::unique_ptr<CidWidths> cidWidths_;
  const std::vector<char32_t> *collection_ = nullptr;
};

}  // namespace xqv_tool
