/*
 * Tokenises the text of a CMap and turns its sections into three tables: codespace ranges, ranges
 * to characters and ranges to CIDs. read() walks the tokens once, handing a CMap named by usecmap
 * to itself one level deeper, and the outermost call sorts the two mapping tables by low end.
 * Lookups depend on that order: a string is first split with nextCode(), and the code it yields
 * then goes to cid() or unicode(), which both search backwards from the code's place. Tokens a
 * section does not expect are dropped without an error.
 */
#include "CMap.h"

#include <algorithm>

namespace xqv_tool {

namespace {

// Bounds usecmap nesting, so that a CMap naming itself, directly or through others, ends instead
// of recursing for ever: text read at depth 8 follows no further names.
constexpr int kDeepestUse = 8;
// Codes a range may cover: a range past it is damage, not a CMap.
constexpr uint32_t kWidestRange = 1u << 24;

struct Token {
  enum class Kind { End, Hex, Name, Number, Open, Close, Word, Other } kind = Kind::End;
  std::string text;  // Hex: the bytes; Name, Word: the name
  long number = 0;
};

class Tokens {
 public:
  explicit Tokens(std::string_view s) : s_(s) {}

  Token next() {
    Token t;
    skip();
    if (at_ >= s_.size()) return t;
    const char c = s_[at_];
    if (c == '<' && at_ + 1 < s_.size() && s_[at_ + 1] == '<') {
      at_ += 2;
      t.kind = Token::Kind::Other;
    } else if (c == '>' && at_ + 1 < s_.size() && s_[at_ + 1] == '>') {
      at_ += 2;
      t.kind = Token::Kind::Other;
    } else if (c == '<') {
      t.kind = Token::Kind::Hex;
      int high = -1;
      // Digits pair up across anything that is not a hex digit, so <41 4> gives the bytes 41 and
      // 40: an unpaired last digit counts as the high half.
      for (++at_; at_ < s_.size() && s_[at_] != '>'; ++at_) {
        const int v = hex(s_[at_]);
        if (v < 0) continue;
        if (high < 0) {
          high = v;
        } else {
          t.text.push_back(static_cast<char>(high * 16 + v));
          high = -1;
        }
      }
      if (high >= 0) t.text.push_back(static_cast<char>(high * 16));
      ++at_;
    } else if (c == '(') {
      t.kind = Token::Kind::Other;  // a string: the CMap's names, nothing a code maps by
      // The opening parenthesis is itself counted by the loop, so (a(b)c) goes 1, 2, 1, 0 and ends
      // at the last one; a backslash hides the character after it from the count.
      int open = 0;
      for (; at_ < s_.size(); ++at_) {
        if (s_[at_] == '\\') {
          ++at_;
        } else if (s_[at_] == '(') {
          ++open;
        } else if (s_[at_] == ')' && --open == 0) {
          ++at_;
          break;
        }
      }
    } else if (c == '[' || c == ']') {
      t.kind = c == '[' ? Token::Kind::Open : Token::Kind::Close;
      ++at_;
    } else if (c == '/') {
      t.kind = Token::Kind::Name;
      ++at_;
      t.text = word();
    } else {
      t.text = word();
      // An empty word means a delimiter no branch above takes, such as { or a lone >. It must be
      // stepped over here, or next() would return the same token without end.
      if (t.text.empty()) {
        ++at_;
        t.kind = Token::Kind::Other;
      } else if ((t.text[0] >= '0' && t.text[0] <= '9') || t.text[0] == '-') {
        t.kind = Token::Kind::Number;
        t.number = std::strtol(t.text.c_str(), nullptr, 10);
      } else {
        t.kind = Token::Kind::Word;
      }
    }
    return t;
  }

 private:
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  static bool delimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%' || white(c);
  }
  static bool white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }
  void skip() {
    while (at_ < s_.size()) {
      if (white(s_[at_])) {
        ++at_;
      } else if (s_[at_] == '%') {
        while (at_ < s_.size() && s_[at_] != '\n' && s_[at_] != '\r') ++at_;
      } else {
        break;
      }
    }
  }
  std::string word() {
    const size_t from = at_;
    while (at_ < s_.size() && !delimiter(s_[at_])) ++at_;
    return std::string(s_.substr(from, at_ - from));
  }
  std::string_view s_;
  size_t at_ = 0;
};

// Big-endian: the bytes 01 41 give 0x0141, or 321. The length is not kept, so <41> and <0041> are
// the same code to the tables; bytes after the fourth are ignored and no bytes give 0.
uint32_t codeOf(const std::string &bytes) {
  uint32_t code = 0;
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(bytes[i]);
  return code;
}

// A destination string: UTF-16BE, surrogate pairs joined; a lone
// surrogate or odd byte is U+FFFD.
std::u32string utf16(const std::string &bytes) {
  std::u32string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t u = (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D835 DC00 gives 0x10000 + (0x35 << 10) + 0, which is U+1D400. The extra step of
        // 2 with the loop's own passes all four bytes.
        out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out.push_back(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (bytes.size() == 1) out.push_back(static_cast<unsigned char>(bytes[0]));  // a byte given for a character
  return out;
}

}  // namespace

// The section is the state: words switch it, other tokens gather in held until they complete an
// entry, which is appended to what earlier calls left.
void CMap::read(std::string_view text, const Loader &load, int depth) {
  Tokens tokens(text);
  Token previous;
  enum class Section { None, Codespace, BfChar, BfRange, CidChar, CidRange } section = Section::None;
  std::vector<Token> held;  // the section's tokens since its last entry
  while (true) {
    Token t = tokens.next();
    if (t.kind == Token::Kind::End) break;
    if (t.kind == Token::Kind::Word) {
      const std::string &w = t.text;
      if (w == "begincodespacerange") section = Section::Codespace;
      else if (w == "beginbfchar") section = Section::BfChar;
      else if (w == "beginbfrange") section = Section::BfRange;
      else if (w == "begincidchar") section = Section::CidChar;
      else if (w == "begincidrange" || w == "beginnotdefrange") section = Section::CidRange;
      else if (w.compare(0, 3, "end") == 0) section = Section::None;
      else if (w == "usecmap" && previous.kind == Token::Kind::Name && depth < kDeepestUse && load) {
        // The used CMap's entries go in at this point, ahead of those still to come, so for ranges
        // with the same low end this CMap's own later ones win.
        const std::string used = load(previous.text);
        if (!used.empty()) read(used, load, depth + 1);
      } else if (w == "def" && held.size() >= 2 && held[held.size() - 2].kind == Token::Kind::Name &&
                 held[held.size() - 2].text == "WMode") {
        // Outside a section held keeps the last two tokens, so for "/WMode 1 def" it is the name
        // and the number. A value other than 1 clears the flag again, even if a used CMap had set
        // it.
        vertical_ = held.back().kind == Token::Kind::Number && held.back().number == 1;
      }
      held.clear();
      previous = t;
      continue;
    }
    previous = t;
    if (section == Section::None) {
      held.push_back(t);
      if (held.size() > 2) held.erase(held.begin());
      continue;
    }
    if (t.kind == Token::Kind::Open) {
      // bfrange's array of destinations: the strings up to ]
      std::vector<std::u32string> each;
      for (Token item = tokens.next(); item.kind != Token::Kind::Close && item.kind != Token::Kind::End;
           item = tokens.next())
        if (item.kind == Token::Kind::Hex) each.push_back(utf16(item.text));
      if (section == Section::BfRange && held.size() == 2 && held[0].kind == Token::Kind::Hex &&
          held[1].kind == Token::Kind::Hex) {
        const uint32_t low = codeOf(held[0].text), high = codeOf(held[1].text);
        if (low <= high && high - low < kWidestRange) {
          // <10> <13> with two strings becomes the range 10 to 11: codes without a string stay
          // unmapped, and strings past the range are dropped. unicode() indexes each by code - low
          // and relies on the high end matching the size.
          each.resize(std::min<size_t>(each.size(), high - low + 1));
          unicodes_.push_back(UnicodeRange{low, low + static_cast<uint32_t>(each.size()) - 1, {}, std::move(each)});
          // Without strings the high end would be low - 1, so the entry is removed at once.
          if (unicodes_.back().each.empty()) unicodes_.pop_back();
          sorted_ = false;
        }
      }
      held.clear();
      continue;
    }
    held.push_back(t);
    const size_t need = section == Section::BfRange || section == Section::CidRange ? 3 : 2;
    if (held.size() < need) continue;
    const Token &a = held[0], &b = held[1], &c = held.size() > 2 ? held[2] : held[1];
    if (section == Section::Codespace) {
      held.erase(held.begin(), held.begin() + 2);  // pairs: the third token starts the next
      if (a.kind != Token::Kind::Hex || b.kind != Token::Kind::Hex || a.text.size() != b.text.size() ||
          a.text.empty() || a.text.size() > 4)
        continue;
      Codespace range{a.text.size(), {}, {}};
      for (size_t i = 0; i < range.bytes; ++i) {
        range.low[i] = static_cast<uint8_t>(a.text[i]);
        range.high[i] = static_cast<uint8_t>(b.text[i]);
      }
      codespaces_.push_back(range);
      continue;
    }
    if (section == Section::BfChar && a.kind == Token::Kind::Hex && b.kind == Token::Kind::Hex) {
      const uint32_t code = codeOf(a.text);
      unicodes_.push_back(UnicodeRange{code, code, utf16(b.text), {}});
      sorted_ = false;
    } else if (section == Section::BfChar && a.kind == Token::Kind::Hex && b.kind == Token::Kind::Name) {
      // A glyph name as the destination: rare, and not a character by itself.
    } else if (section == Section::BfRange && a.kind == Token::Kind::Hex && b.kind == Token::Kind::Hex &&
               c.kind == Token::Kind::Hex) {
      const uint32_t low = codeOf(a.text), high = codeOf(b.text);
      if (low <= high && high - low < kWidestRange && !c.text.empty()) {
        unicodes_.push_back(UnicodeRange{low, high, utf16(c.text), {}});
        sorted_ = false;
      }
    } else if (section == Section::CidChar && a.kind == Token::Kind::Hex && b.kind == Token::Kind::Number &&
               b.number >= 0) {
      const uint32_t code = codeOf(a.text);
      cids_.push_back(CidRange{code, code, static_cast<uint32_t>(b.number)});
      sorted_ = false;
    } else if (section == Section::CidRange && a.kind == Token::Kind::Hex && b.kind == Token::Kind::Hex &&
               c.kind == Token::Kind::Number && c.number >= 0) {
      const uint32_t low = codeOf(a.text), high = codeOf(b.text);
      if (low <= high) cids_.push_back(CidRange{low, high, static_cast<uint32_t>(c.number)});
      sorted_ = false;
    }
    held.clear();
  }
  if (depth == 0) sort();
}

// A further read() that adds entries clears sorted_, and the stable sort then keeps older entries
// ahead of newer ones with the same low end.
void CMap::sort() {
  if (sorted_) return;
  // Where ranges overlap the one read last wins: a stable sort by the low
  // end, looked up from the back, finds the last one read first.
  std::stable_sort(unicodes_.begin(), unicodes_.end(),
                   [](const UnicodeRange &a, const UnicodeRange &b) { return a.low < b.low; });
  std::stable_sort(cids_.begin(), cids_.end(), [](const CidRange &a, const CidRange &b) { return a.low < b.low; });
  sorted_ = true;
}

// Tries one byte first, then up to four. With ranges 00-7F and 8140-9FFC, the bytes 81 45 fail as
// one byte and match as two, giving 0x8145; 81 20 match neither and give 0x81 as a single byte. at
// must not lie beyond the end, as left is unsigned; at the end itself the result is 0.
size_t CMap::nextCode(std::string_view bytes, size_t at, uint32_t &code, size_t fallback) const {
  const size_t left = bytes.size() - at;
  size_t shortest = 0;
  for (size_t n = 1; n <= 4 && n <= left; ++n) {
    for (const Codespace &range : codespaces_) {
      if (range.bytes != n) continue;
      if (!shortest) shortest = n;
      bool inside = true;
      // Each byte has bounds of its own, so 8FFD is outside 8140-9FFC, though as a number it lies
      // between them.
      for (size_t i = 0; i < n && inside; ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes[at + i]);
        inside = b >= range.low[i] && b <= range.high[i];
      }
      if (inside) {
        code = codeOf(std::string(bytes.substr(at, n)));
        return n;
      }
    }
  }
  // No range holds it: as many bytes as the shortest range takes.
  size_t n = shortest ? shortest : fallback;
  if (!n) n = 1;
  n = std::min(n, left);
  code = codeOf(std::string(bytes.substr(at, n)));
  return n;
}

namespace {

// The last entry read whose range holds `code`, of those sorted by their low end.
template <class Entry>
const Entry *holding(const std::vector<Entry> &entries, uint32_t code) {
  // Finds the first entry starting after code. Those before it start at or below code, so only
  // their high end needs a test: with 10-50 and 20-30, code 25 gets the second and 40 steps back
  // to the first.
  auto it = std::upper_bound(entries.begin(), entries.end(), code,
                             [](uint32_t c, const Entry &e) { return c < e.low; });
  // Overlaps are rare: a few entries back is as far as any real CMap needs.
  for (int step = 0; it != entries.begin() && step < 64; ++step) {
    --it;
    if (code <= it->high) return &*it;
  }
  return nullptr;
}

}  // namespace

bool CMap::cid(uint32_t code, uint32_t &out) const {
  const CidRange *range = holding(cids_, code);
  if (!range) return false;
  out = range->cid + (code - range->low);
  return true;
}

bool CMap::unicode(uint32_t code, std::u32string &out) const {
  const UnicodeRange *range = holding(unicodes_, code);
  if (!range) return false;
  if (!range->each.empty()) {
    out += range->each[code - range->low];
    return true;
  }
  std::u32string text = range->start;
  if (text.empty()) return false;
  // Only the last character counts up: with low 0x20 and start "fa", code 0x22 gives "fc".
  text.back() += code - range->low;
  out += text;
  return true;
}

}  // namespace xqv_tool
