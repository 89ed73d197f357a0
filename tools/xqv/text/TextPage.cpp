#include "TextPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Diacritics.h"
#include "GlyphNames.h"

namespace xqv_tool {

namespace {

// A gap wider than this part of the font size ends a word.
constexpr double kWordBreak = 0.1;
// A baseline this part of the font size away is another line's.
constexpr double kBaseDelta = 0.5;
// A clear gap between columns at least this many font sizes wide.
constexpr double kColumnGap = 1.5;
// A clear gap between rows wider than this part of the font size parts
// blocks (lines one after the other leave about 0.7 between their bands).
constexpr double kParagraphGap = 1.0;
// Columns narrower than this many font sizes are a table's.
constexpr double kNarrowestColumn = 8;
// A word repeated less than this part of the font size away is a repeat.
constexpr double kDuplicate = 0.2;
// Cuts deeper than this are no page's: what is left is read as it is.
constexpr int kDeepestCut = 64;

// The page turned so that text of `rotation` (quarter turns clockwise) reads left to right.
PagePoint inFrame(const PagePoint &p, int rotation) {
  switch (rotation) {
    case 1: return {p.y, -p.x};
    case 2: return {-p.x, -p.y};
    case 3: return {-p.y, p.x};
    default: return p;
  }
}
PagePoint fromFrame(const PagePoint &p, int rotation) { return inFrame(p, (4 - rotation) % 4); }

int rotationOf(const PlacedChar &c) {
  const double dx = c.end.x - c.origin.x, dy = c.end.y - c.origin.y;
  if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0 ? 0 : 2;
  return dy > 0 ? 1 : 3;
}

// The band a word's letters stand in across its line, shorter than the
// glyphs' box: neighbouring lines' boxes overlap, these do not.
double bandTop(const TextWord &w) { return w.base - 0.5 * w.size; }
double bandBottom(const TextWord &w) { return w.base; }

using WordIterator = std::vector<const TextWord *>::const_iterator;

double medianSize(WordIterator begin, WordIterator end) {
  std::vector<double> sizes;
  sizes.reserve(static_cast<size_t>(end - begin));
  for (WordIterator w = begin; w != end; ++w) sizes.push_back((*w)->size);
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(sizes.size() / 2), sizes.end());
  return sizes[sizes.size() / 2];
}

// Lines by baseline, top to bottom (a baseline more than kBaseDelta font
// sizes below the line's first starts the next), each left to right.
std::vector<TextLine> linesByBaseline(std::vector<const TextWord *> &words, double size) {
  std::stable_sort(words.begin(), words.end(), [](const TextWord *a, const TextWord *b) { return a->base < b->base; });
  std::vector<TextLine> lines;
  double lineBase = 0;
  for (const TextWord *w : words) {
    if (lines.empty() || w->base - lineBase > kBaseDelta * size) {
      lines.emplace_back();
      lineBase = w->base;
    }
    lines.back().words.push_back(w);
  }
  for (TextLine &line : lines)
    std::stable_sort(line.words.begin(), line.words.end(),
                     [](const TextWord *a, const TextWord *b) { return a->left < b->left; });
  return lines;
}

}  // namespace

int TextPage::fontIndex(const std::string &name) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == name) return static_cast<int>(i);
  fonts_.push_back(name);
  return static_cast<int>(fonts_.size() - 1);
}

void TextPage::add(const PlacedChar &c) {
  if (!std::isfinite(c.origin.x) || !std::isfinite(c.origin.y) || !std::isfinite(c.end.x) || !std::isfinite(c.end.y) ||
      !std::isfinite(c.size))
    return;
  // A glyph wholly off the page is not read, as a viewer does not show it.
  if (std::max(c.origin.x, c.end.x) < 0 || std::min(c.origin.x, c.end.x) > width_ ||
      std::max(c.origin.y, c.end.y) + c.size < 0 || std::min(c.origin.y, c.end.y) - c.size > height_)
    return;
  const int rotation = rotationOf(c);
  const PagePoint from = inFrame(c.origin, rotation), to = inFrame(c.end, rotation);
  const double size = c.size > 0 ? c.size : 1;
  if (c.space) {
    endWord();
    spaceBefore_ = true;
    return;
  }
  const double left = std::min(from.x, to.x), right = std::max(from.x, to.x);
  if (building_) {
    const double gap = from.x - current_.right;
    const bool sameLine = rotation == current_.rotation && std::fabs(from.y - current_.base) < kBaseDelta * size &&
                          std::fabs(size - current_.size) < 0.5 * std::max(size, current_.size);
    if (sameLine && c.text.size() == 1 && joinAccent(c.text[0], left, right)) return;
    if (!sameLine || gap > kWordBreak * size || gap < -0.5 * size) {
      const bool gapped = sameLine && gap > kWordBreak * size;
      endWord();
      spaceBefore_ |= gapped || !sameLine;
    }
  }
  if (!building_) {
    building_ = true;
    current_ = TextWord{};
    currentText_.clear();
    current_.left = from.x;
    current_.right = from.x;
    current_.base = from.y;
    current_.size = size;
    current_.font = c.font;
    current_.rotation = rotation;
    current_.spaceBefore = spaceBefore_;
    last_ = LastChar{};
    current_.y0 = current_.base - c.ascent * size;  // across the line, in the frame
    current_.y1 = current_.base - c.descent * size;
    spaceBefore_ = false;
  }
  currentText_ += c.text;
  current_.right = std::max(current_.right, right);
  current_.left = std::min(current_.left, left);
  last_ = LastChar{left, right, c.text.size() == 1 ? c.text[0] : 0};
}

bool TextPage::joinAccent(char32_t ch, double left, double right) {
  if (!last_.character || currentText_.empty()) return false;
  const bool accent = combiningMark(ch) != 0, lastAccent = combiningMark(last_.character) != 0;
  if (accent == lastAccent) return false;
  // The accent's middle over (or under) the letter: one character.
  const double middle = accent ? (left + right) / 2 : (last_.left + last_.right) / 2;
  if (accent ? !(middle >= last_.left && middle <= last_.right) : !(middle >= left && middle <= right)) return false;
  currentText_.pop_back();
  currentText_ += accent ? withAccent(last_.character, ch) : withAccent(ch, last_.character);
  current_.right = std::max(current_.right, right);
  current_.left = std::min(current_.left, left);
  last_ = LastChar{};
  return true;
}

void TextPage::endWord() {
  if (!building_) return;
  building_ = false;
  if (currentText_.empty()) return;
  TextWord w = current_;
  for (const char32_t ch : currentText_) appendUtf8(w.text, ch);
  // The same word again where it was (text drawn twice or more, a little
  // apart, to look bold) is read once.
  const size_t recent = std::min<size_t>(words_.size(), 8);
  for (size_t i = words_.size() - recent; i < words_.size(); ++i) {
    const TextWord &o = words_[i];
    if (o.rotation == w.rotation && o.text == w.text && std::fabs(o.left - w.left) < kDuplicate * w.size &&
        std::fabs(o.base - w.base) < kDuplicate * w.size)
      return;
  }
  // The box on the page: the frame's corners turned back.
  const PagePoint a = fromFrame({w.left, current_.y0}, w.rotation), b = fromFrame({w.right, current_.y1}, w.rotation);
  w.x0 = std::min(a.x, b.x);
  w.x1 = std::max(a.x, b.x);
  w.y0 = std::min(a.y, b.y);
  w.y1 = std::max(a.y, b.y);
  words_.push_back(std::move(w));
}

const std::vector<TextWord> &TextPage::words() {
  endWord();
  return words_;
}

void TextPage::cut(std::vector<const TextWord *> &all, size_t from, size_t to, int depth, std::vector<TextBlock> &out) {
  if (from >= to) return;
  // The part is cut where it lies in `all`: its pieces are ranges of it,
  // each sorted in place, so that no level holds a copy of the words.
  const auto begin = all.begin() + static_cast<long>(from), end = all.begin() + static_cast<long>(to);
  const double size = medianSize(begin, end);
  if (depth < kDeepestCut && to - from > 1) {
    // Columns: clear gaps across the whole part, left to right.
    std::sort(begin, end, [](const TextWord *a, const TextWord *b) { return a->left < b->left; });
    std::vector<size_t> columnStarts;
    double reach = all[from]->right;
    for (size_t i = from + 1; i < to; ++i) {
      if (all[i]->left - reach > kColumnGap * size) columnStarts.push_back(i);
      reach = std::max(reach, all[i]->right);
    }
    // Columns of text, each wide enough for lines of words; narrower ones
    // are a table's, read row by row.
    if (!columnStarts.empty()) {
      size_t first = from;
      double narrowest = 1e300;
      for (size_t k = 0; k <= columnStarts.size(); ++k) {
        const size_t last = k < columnStarts.size() ? columnStarts[k] : to;
        double right = all[first]->right;
        for (size_t i = first; i < last; ++i) right = std::max(right, all[i]->right);
        narrowest = std::min(narrowest, right - all[first]->left);
        first = last;
      }
      if (narrowest < kNarrowestColumn * size) columnStarts.clear();
    }
    if (!columnStarts.empty()) {
      columnStarts.push_back(to);
      size_t first = from;
      for (const size_t last : columnStarts) {
        cut(all, first, last, depth + 1, out);
        first = last;
      }
      return;
    }
    // Rows: the widest clear gaps across the part, top to bottom.
    std::sort(begin, end, [](const TextWord *a, const TextWord *b) { return bandTop(*a) < bandTop(*b); });
    std::vector<std::pair<size_t, double>> gaps;
    double bottom = bandBottom(*all[from]), widest = 0;
    for (size_t i = from + 1; i < to; ++i) {
      const double gap = bandTop(*all[i]) - bottom;
      if (gap > 0) {
        gaps.emplace_back(i, gap);
        widest = std::max(widest, gap);
      }
      bottom = std::max(bottom, bandBottom(*all[i]));
    }
    // Gaps no wider than lines set one after the other leave are no cut:
    // the lines are one block.
    if (widest > kParagraphGap * size) {
      size_t first = from;
      for (const auto &gap : gaps) {
        if (gap.second < widest * 0.8) continue;
        cut(all, first, gap.first, depth + 1, out);
        first = gap.first;
      }
      cut(all, first, to, depth + 1, out);
      return;
    }
  }
  // A block: lines by baseline, top to bottom, each left to right.
  std::vector<const TextWord *> words(begin, end);
  TextBlock block;
  block.lines = linesByBaseline(words, size);
  out.push_back(std::move(block));
}

std::vector<const TextWord *> TextPage::turned(int rotation) {
  words();
  std::vector<const TextWord *> out;
  for (const TextWord &w : words_)
    if (w.rotation == rotation) out.push_back(&w);
  return out;
}

std::vector<TextBlock> TextPage::blocks() {
  std::vector<TextBlock> out;
  for (int rotation = 0; rotation < 4; ++rotation) {
    std::vector<const TextWord *> words = turned(rotation);
    cut(words, 0, words.size(), 0, out);
  }
  return out;
}

std::vector<TextLine> TextPage::physicalLines() {
  std::vector<TextLine> lines;
  for (int rotation = 0; rotation < 4; ++rotation) {
    std::vector<const TextWord *> words = turned(rotation);
    if (words.empty()) continue;
    for (TextLine &line : linesByBaseline(words, medianSize(words.begin(), words.end()))) lines.push_back(std::move(line));
  }
  return lines;
}

std::string lineText(const TextLine &line) {
  std::string text;
  const TextWord *previous = nullptr;
  for (const TextWord *w : line.words) {
    if (previous && (w->spaceBefore || w->left - previous->right > kWordBreak * w->size || w->left < previous->left))
      text.push_back(' ');
    text += w->text;
    previous = w;
  }
  return text;
}

}  // namespace xqv_tool

namespace xqv_tool {

namespace {

// The hyphen at the end of `text` (-, U+2010 or a soft hyphen) after a letter: its length in bytes, or 0.
size_t endingHyphen(const std::string &text) {
  size_t n = 0;
  if (text.size() >= 2 && text.back() == '-') n = 1;
  for (const char *h : {"\u2010", "\u00AD"}) {
    const size_t length = std::char_traits<char>::length(h);
    if (text.size() > length && text.compare(text.size() - length, length, h) == 0) n = length;
  }
  if (!n || text.size() <= n) return 0;
  const unsigned char before = static_cast<unsigned char>(text[text.size() - n - 1]);
  return before >= 0x80 || std::isalpha(before) ? n : 0;
}

}  // namespace

std::string blockText(const TextBlock &block) {
  std::string out;
  size_t skip = 0;  // the next line's words already joined to this one
  for (size_t i = 0; i < block.lines.size(); ++i) {
    TextLine line;
    line.words.assign(block.lines[i].words.begin() + static_cast<long>(skip), block.lines[i].words.end());
    skip = 0;
    if (line.words.empty()) continue;
    std::string text = lineText(line);
    const size_t hyphen = endingHyphen(line.words.back()->text);
    if (hyphen && i + 1 < block.lines.size() && !block.lines[i + 1].words.empty()) {
      text.resize(text.size() - hyphen);
      text += block.lines[i + 1].words.front()->text;
      skip = 1;
    }
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace xqv_tool
