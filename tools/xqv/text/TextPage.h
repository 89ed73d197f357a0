// The text of one page as positioned characters, made into words, lines
// and blocks in reading order. Words are built as the characters come: a
// space character, a gap wider than a tenth of the font size, a move back,
// a new baseline or a new direction ends one. The page is then cut, as
// long as it can be, at the widest clear gaps — between columns first, then
// between rows — and what cannot be cut further is a block of lines by
// baseline, each line's words left to right. Text in each of the four
// directions is read in its own frame, upright text first.
#pragma once

#include <string>
#include <vector>

namespace xqv_tool {

// A point on the page as shown: from the top left of the crop box turned by
// the page's rotation, y down, in points.
struct PagePoint {
  double x = 0, y = 0;
};

struct PlacedChar {
  std::u32string text;
  PagePoint origin;    // where the glyph starts on the baseline
  PagePoint end;       // where its advance ends on the baseline
  double size = 0;     // the font size on the page
  double ascent = 0.95, descent = -0.35;  // of the size
  int font = 0;        // the index of its font's name (TextPage::fontName)
  bool space = false;  // a space character: it ends the word, and is no part of it
};

struct TextWord {
  std::string text;                 // UTF-8
  double x0, y0, x1, y1;            // its box on the page as shown, y down
  double size;
  int font;
  // In the word's own frame: where it lies along and across the line.
  double left, right, base;
  int rotation;
  bool spaceBefore = false;         // a space character or a gap came before it
};

struct TextLine {
  std::vector<const TextWord *> words;
};

struct TextBlock {
  std::vector<TextLine> lines;
};

class TextPage {
 public:
  TextPage(double width, double height) : width_(width), height_(height) {}

  int fontIndex(const std::string &name);
  const std::string &fontName(int index) const { return fonts_[static_cast<size_t>(index)]; }

  void add(const PlacedChar &c);
  // The words of the page, in the order they were shown.
  const std::vector<TextWord> &words();
  // The blocks in reading order.
  std::vector<TextBlock> blocks();
  // Lines by baseline across the whole page, top to bottom (for a layout kept as on the page).
  std::vector<TextLine> physicalLines();

  double width() const { return width_; }
  double height() const { return height_; }

 private:
  struct Building;
  void endWord();
  void cut(std::vector<const TextWord *> &all, size_t from, size_t to, int depth, std::vector<TextBlock> &out);
  // The words of one direction.
  std::vector<const TextWord *> turned(int rotation);

  double width_, height_;
  std::vector<std::string> fonts_;
  std::vector<TextWord> words_;
  // The word being built, in its frame.
  bool building_ = false;
  bool spaceBefore_ = false;
  TextWord current_{};
  std::u32string currentText_;
  // The word's last character (0: of more than one code point, or none)
  // and where it lies along the line: an accent drawn over it joins it.
  struct LastChar {
    double left = 0, right = 0;
    char32_t character = 0;
  } last_;
  // Joins an accent to the letter before it, or a letter to the accent
  // before it, where one lies over the other; false when they do not.
  bool joinAccent(char32_t c, double left, double right);
};

// The line's words as text: a space between words a space or a gap parts.
std::string lineText(const TextLine &line);
// The block's lines, each ended by a line end; a word broken by a hyphen at
// a line's end is joined again at that end (as pdftotext does), the hyphen
// gone.
std::string blockText(const TextBlock &block);

}  // namespace xqv_tool
