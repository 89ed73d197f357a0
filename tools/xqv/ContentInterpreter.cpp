#include "ContentInterpreter.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ContentLimits.h"
#include "document/ColourSpace.h"

namespace xqv_tool {

namespace {

// Each byte's class, looked up: the interpreter asks for every byte of the content.
enum : unsigned char { kRegular = 0, kWhite = 1, kDelimiter = 2 };
struct ByteClasses {
  constexpr ByteClasses() : of{} {
    for (unsigned char c : {'\0', '\t', '\n', '\f', '\r', ' '}) of[c] = kWhite;
    for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) of[c] = kDelimiter;
  }
  unsigned char of[256];
};
constexpr ByteClasses kClasses;

bool isWhite(unsigned char c) { return kClasses.of[c] == kWhite; }
bool isDelimiter(unsigned char c) { return kClasses.of[c] == kDelimiter; }
bool isRegular(unsigned char c) { return kClasses.of[c] == kRegular; }

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Nested arrays and dictionaries deeper than this are read as null: a
// content stream has no business nesting them at all beyond a few levels.
constexpr int kDeepestNesting = 64;

class Interpreter {
 public:
  Interpreter(const std::string &content, const Matrix &start, ContentListener &listener)
      : s_(content), listener_(listener), text_(listener.wantsText()) {
    state_.ctm = start;
  }

  void run() {
    std::vector<Operand> operands;
    while (true) {
      skipWhite();
      if (at_ >= s_.size()) return;
      const unsigned char c = s_[at_];
      if (c == ']' || c == '>' || c == '}' || c == ')' || c == '{') {
        ++at_;  // stray: nothing to close
        continue;
      }
      if (isRegular(c) && !startsNumber()) {
        const size_t from = at_;
        const std::string_view word = keyword();
        if (!isLiteral(word)) {
          perform(word, operands);
          operands.clear();
          continue;
        }
        at_ = from;  // an operand: read below
      }
      Operand o;
      readObject(o, 0, text_);  // only text operators need a string's bytes or a container's items
      // An operator takes at most a few operands: a run of thousands of
      // them (a damaged stream) keeps only the last ones.
      if (operands.size() >= 64) operands.erase(operands.begin());
      operands.push_back(std::move(o));
    }
  }

 private:
  void skipWhite() {
    while (at_ < s_.size()) {
      const unsigned char c = s_[at_];
      if (isWhite(c)) {
        ++at_;
      } else if (c == '%') {
        while (at_ < s_.size() && s_[at_] != '\n' && s_[at_] != '\r') ++at_;
      } else {
        return;
      }
    }
  }

  bool startsNumber() const {
    const unsigned char c = s_[at_];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  }

  // A number as PDF writes them: a sign, digits, a point, digits (no
  // exponent). What else stands in the same token is passed over.
  double number() {
    bool negative = false;
    while (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) negative ^= s_[at_++] == '-';
    double value = 0, scale = 0;
    for (; at_ < s_.size() && isRegular(s_[at_]); ++at_) {
      const char c = s_[at_];
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (scale) scale *= 10;
      } else if (c == '.' && !scale) {
        scale = 1;
      } else {
        while (at_ < s_.size() && isRegular(s_[at_])) ++at_;
        break;
      }
    }
    if (scale > 1) value /= scale;
    return negative ? -value : value;
  }

  // The keyword at at_, a view into the content.
  std::string_view keyword() {
    const size_t from = at_;
    while (at_ < s_.size() && isRegular(s_[at_])) ++at_;
    return std::string_view(s_).substr(from, at_ - from);
  }

  static bool isLiteral(std::string_view word) { return word == "true" || word == "false" || word == "null"; }

  // One object at at_ (not a keyword other than true, false, null). Without
  // `keep`, a string's bytes and a container's items are passed over, not
  // kept: the same bytes are read either way.
  void readObject(Operand &o, int depth, bool keep) {
    skipWhite();
    if (at_ >= s_.size()) return;
    const unsigned char c = s_[at_];
    if (c == '/') {
      ++at_;
      o.kind = Operand::Kind::Name;
      while (at_ < s_.size() && isRegular(s_[at_])) {
        if (s_[at_] == '#' && at_ + 2 < s_.size() && hexValue(s_[at_ + 1]) >= 0 && hexValue(s_[at_ + 2]) >= 0) {
          o.text.push_back(static_cast<char>(hexValue(s_[at_ + 1]) * 16 + hexValue(s_[at_ + 2])));
          at_ += 3;
        } else {
          o.text.push_back(s_[at_++]);
        }
      }
    } else if (c == '(') {
      o.kind = Operand::Kind::String;
      literalString(keep ? &o.text : nullptr);
    } else if (c == '<' && at_ + 1 < s_.size() && s_[at_ + 1] == '<') {
      at_ += 2;
      o.kind = Operand::Kind::Dictionary;
      container(o, ">>", depth, keep);
    } else if (c == '<') {
      ++at_;
      o.kind = Operand::Kind::String;
      hexString(keep ? &o.text : nullptr);
    } else if (c == '[') {
      ++at_;
      o.kind = Operand::Kind::Array;
      container(o, "]", depth, keep);
    } else if (startsNumber()) {
      o.kind = Operand::Kind::Number;
      o.number = number();
    } else if (isRegular(c)) {
      const std::string_view word = keyword();
      if (word == "true" || word == "false") {
        o.kind = Operand::Kind::Boolean;
        o.boolean = word == "true";
      }
    } else {
      ++at_;  // a delimiter out of place
    }
  }

  // Items up to `end` ("]" or ">>"); a keyword inside ends nothing and is passed over.
  void container(Operand &o, const char *end, int depth, bool keep) {
    const size_t endLength = end[1] ? 2 : 1;
    while (true) {
      skipWhite();
      if (at_ >= s_.size()) return;
      if (s_[at_] == end[0] && (endLength == 1 || (at_ + 1 < s_.size() && s_[at_ + 1] == end[1]))) {
        at_ += endLength;
        return;
      }
      const unsigned char c = s_[at_];
      if (c == ']' || c == '>' || c == ')' || c == '{' || c == '}') {
        ++at_;
        continue;
      }
      if (depth >= kDeepestNesting) {
        skipObject();
        continue;
      }
      if (!keep && startsNumber()) {
        // A number is its run of regular bytes (as number() reads it): passed over.
        while (at_ < s_.size() && isRegular(s_[at_])) ++at_;
        continue;
      }
      Operand item;
      readObject(item, depth + 1, keep);
      if (keep) o.items.push_back(std::move(item));
    }
  }

  void skipObject() {
    Operand ignored;
    if (s_[at_] == '[' || s_[at_] == '<') {
      // Count brackets only: the contents are not kept.
      int open = 0;
      do {
        const unsigned char c = s_[at_];
        if (c == '(') {
          literalString(nullptr);
          continue;
        }
        if (c == '[' || c == '<') ++open;
        if (c == ']' || c == '>') --open;
        ++at_;
      } while (at_ < s_.size() && open > 0);
      return;
    }
    readObject(ignored, kDeepestNesting, false);
  }

  // A literal string's bytes into `out` (passed over when null).
  void literalString(std::string *out) {
    const char *const data = s_.data();
    const size_t size = s_.size();
    size_t at = at_ + 1;
    int open = 1;
    while (at < size) {
      const char c = data[at++];
      if (c == '\\') {
        if (at < size) {
          if (out) {
            at = escape(at, *out);
          } else {
            ++at;  // only the string's end matters here
          }
        }
        continue;
      }
      if (c == '(') ++open;
      if (c == ')' && --open == 0) break;
      if (out) out->push_back(c);
    }
    at_ = at;
  }

  // The escape whose character (after the backslash) is at `at`, decoded
  // into `out`: \n \r \t \b \f, up to three octal digits, a line end
  // continuing the string (nothing), any other character as itself. Where
  // the escape ends.
  size_t escape(size_t at, std::string &out) const {
    const char c = s_[at];
    switch (c) {
      case 'n': out.push_back('\n'); return at + 1;
      case 'r': out.push_back('\r'); return at + 1;
      case 't': out.push_back('\t'); return at + 1;
      case 'b': out.push_back('\b'); return at + 1;
      case 'f': out.push_back('\f'); return at + 1;
      case '\r': return at + 1 < s_.size() && s_[at + 1] == '\n' ? at + 2 : at + 1;
      case '\n': return at + 1;
      default: break;
    }
    if (c >= '0' && c <= '7') {
      int value = 0, digits = 0;
      while (digits < 3 && at < s_.size() && s_[at] >= '0' && s_[at] <= '7') {
        value = value * 8 + (s_[at++] - '0');
        ++digits;
      }
      out.push_back(static_cast<char>(value & 0xFF));
      return at;
    }
    out.push_back(c);
    return at + 1;
  }

  // A hex string's bytes into `out` (passed over when null).
  void hexString(std::string *out) {
    int high = -1;
    while (at_ < s_.size()) {
      const unsigned char c = s_[at_++];
      if (c == '>') break;
      const int v = hexValue(c);
      if (v < 0) continue;
      if (high < 0) {
        high = v;
      } else {
        if (out) out->push_back(static_cast<char>(high * 16 + v));
        high = -1;
      }
    }
    if (high >= 0 && out) out->push_back(static_cast<char>(high * 16));
  }

  void perform(std::string_view op, const std::vector<Operand> &operands) {
    // Most operators are none of these: ruled out by their length first.
    if (op.size() > 2) return;
    if (op == "q") {
      if (saved_.size() < limits::kDeepestSavedStates) {
        saved_.push_back(state_);
      } else if (unsaved_++ == 0) {
        listener_.warn("graphics states nested deeper than " + std::to_string(limits::kDeepestSavedStates) +
                      " (q); the transformations made deeper are undone only at that depth");
      }
    } else if (op == "Q") {
      if (unsaved_ > 0) {
        --unsaved_;
      } else if (!saved_.empty()) {
        state_ = std::move(saved_.back());
        saved_.pop_back();
      }
    } else if (op == "cm") {
      Matrix m;
      if (matrixOf(operands, m)) state_.ctm = m.then(state_.ctm);
    } else if (op == "Do") {
      if (!operands.empty() && operands.back().kind == Operand::Kind::Name)
        listener_.drawXObject(operands.back().text, state_.ctm);
    } else if (op == "BI") {
      inlineImage();
    } else if (text_) {
      textOperator(op, operands);
    }
  }

  // The last six operands as a matrix; false when they are not six numbers.
  static bool matrixOf(const std::vector<Operand> &operands, Matrix &out) {
    if (operands.size() < 6) return false;
    double m[6];
    for (size_t i = 0; i < 6; ++i) {
      const Operand &o = operands[operands.size() - 6 + i];
      if (!o.isNumber()) return false;
      m[i] = o.number;
    }
    out = Matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
    return true;
  }

  // The last `count` operands' numbers into `out`; false when they are not numbers.
  static bool numbers(const std::vector<Operand> &operands, size_t count, double *out) {
    if (operands.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
      const Operand &o = operands[operands.size() - count + i];
      if (!o.isNumber()) return false;
      out[i] = o.number;
    }
    return true;
  }

  // Td's move: the line matrix translated, the text matrix made the same.
  void moveLine(double tx, double ty) {
    textObject_.lineMatrix = Matrix{1, 0, 0, 1, tx, ty}.then(textObject_.lineMatrix);
    textObject_.matrix = textObject_.lineMatrix;
  }

  void textOperator(std::string_view op, const std::vector<Operand> &operands) {
    static constexpr std::string_view kText[] = {"BT", "ET", "Tc", "Tw", "Tz", "TL", "Tf", "Tr",
                                                 "Ts", "Td", "TD", "Tm", "T*", "Tj", "TJ", "'", "\""};
    bool known = false;
    for (const std::string_view t : kText) known |= op == t;
    if (!known) return;
    TextState &t = state_.text;
    double v[2];
    if (op == "BT") {
      textObject_ = TextObject{};
    } else if (op == "Tc" && numbers(operands, 1, v)) {
      t.charSpacing = v[0];
    } else if (op == "Tw" && numbers(operands, 1, v)) {
      t.wordSpacing = v[0];
    } else if (op == "Tz" && numbers(operands, 1, v)) {
      t.horizontalScaling = v[0];
    } else if (op == "TL" && numbers(operands, 1, v)) {
      t.leading = v[0];
    } else if (op == "Ts" && numbers(operands, 1, v)) {
      t.rise = v[0];
    } else if (op == "Tr" && numbers(operands, 1, v)) {
      t.render = static_cast<int>(v[0]);
    } else if (op == "Tf") {
      if (operands.size() >= 2 && operands[operands.size() - 2].kind == Operand::Kind::Name &&
          operands.back().isNumber()) {
        t.font = operands[operands.size() - 2].text;
        t.fontSize = operands.back().number;
      }
    } else if ((op == "Td" || op == "TD") && numbers(operands, 2, v)) {
      if (op == "TD") t.leading = -v[1];
      moveLine(v[0], v[1]);
    } else if (op == "Tm") {
      Matrix m;
      if (matrixOf(operands, m)) textObject_.matrix = textObject_.lineMatrix = m;
    } else if (op == "T*" || op == "'") {
      moveLine(0, -t.leading);
    } else if (op == "\"") {
      const size_t n = operands.size();  // aw ac string
      if (n >= 3 && operands[n - 3].isNumber() && operands[n - 2].isNumber()) {
        t.wordSpacing = operands[n - 3].number;
        t.charSpacing = operands[n - 2].number;
      }
      moveLine(0, -t.leading);
    }
    listener_.text(op, operands, state_, textObject_);
  }

  // After BI: the dictionary up to ID, the data, and EI.
  void inlineImage() {
    InlineImage image;
    image.dictionary.kind = Operand::Kind::Dictionary;
    while (true) {
      skipWhite();
      if (at_ >= s_.size()) return;
      if (isRegular(s_[at_]) && !startsNumber()) {
        const size_t from = at_;
        const std::string_view word = keyword();
        if (word == "ID") break;
        if (word == "EI") return;  // no data: nothing drawn
        if (!isLiteral(word)) continue;
        at_ = from;
      }
      Operand o;
      readObject(o, 0, true);
      image.dictionary.items.push_back(std::move(o));
    }
    if (image.dictionary.items.size() % 2) image.dictionary.items.pop_back();
    // One white-space byte ends ID; the data follows.
    if (at_ < s_.size() && isWhite(s_[at_])) ++at_;
    const size_t start = at_;
    const long long length = unfilteredLength(image.dictionary);
    size_t search = start;
    bool known = false;
    if (length >= 0 && start + static_cast<unsigned long long>(length) <= s_.size()) {
      // Unfiltered data has the length its dictionary gives; the EI after it
      // may follow some stray bytes.
      image.data = s_.substr(start, static_cast<size_t>(length));
      search = start + static_cast<size_t>(length);
      known = true;
    }
    // Filtered data ends before the first EI that stands as a word of its own.
    while (true) {
      const size_t found = s_.find("EI", search);
      if (found == std::string::npos) {
        if (!known) image.data = s_.substr(start);
        at_ = s_.size();
        break;
      }
      const bool before = found == start || (known && found == search) || isWhite(s_[found - 1]);
      const bool after = found + 2 == s_.size() || isWhite(s_[found + 2]) || isDelimiter(s_[found + 2]);
      if (before && after) {
        if (!known) {
          size_t dataEnd = found;
          if (dataEnd > start && isWhite(s_[dataEnd - 1])) --dataEnd;
          image.data = s_.substr(start, dataEnd - start);
        }
        at_ = found + 2;
        break;
      }
      search = found + 1;
    }
    listener_.drawInlineImage(image, state_.ctm);
  }

  // The length of an unfiltered inline image's data, from its dictionary;
  // -1 when it is filtered or the dictionary does not tell.
  long long unfilteredLength(const Operand &d) {
    const Operand &filter = d.entry("Filter", "F");
    if (filter.kind == Operand::Kind::Name || (filter.kind == Operand::Kind::Array && !filter.items.empty())) return -1;
    const long long width = d.entry("Width", "W").integer(0), height = d.entry("Height", "H").integer(0);
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20)) return -1;
    const Operand &mask = d.entry("ImageMask", "IM");
    long long components = 1, bits = 1;
    if (!(mask.kind == Operand::Kind::Boolean && mask.boolean)) {
      components = colourSpaceComponents(d.entry("ColorSpace", "CS"), &listener_);
      bits = d.entry("BitsPerComponent", "BPC").integer(0);
    }
    // No colour space has more than 32 components: more is no length to go by.
    if (components <= 0 || components > 32 || bits <= 0 || bits > 16) return -1;
    return height * ((width * components * bits + 7) / 8);
  }

  const std::string &s_;
  ContentListener &listener_;
  const bool text_;  // the listener hears text operators
  size_t at_ = 0;
  GraphicsState state_;
  TextObject textObject_;
  std::vector<GraphicsState> saved_;
  size_t unsaved_ = 0;  // q's past the deepest saved state, not yet closed by their Q
};

}  // namespace

int colourSpaceComponents(const Operand &space, ContentListener *named) {
  const ColourSpace c = colourSpaceOf(space);
  // A name of no family with components is a resource's.
  if (c.components == 0 && space.kind == Operand::Kind::Name && named) return named->colourSpaceComponents(space.text);
  return c.components;
}

void interpretContent(const std::string &content, const Matrix &start, ContentListener &listener) {
  Interpreter(content, start, listener).run();
}

}  // namespace xqv_tool
