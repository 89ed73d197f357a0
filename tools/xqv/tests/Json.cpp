/*
 * Turns JSON text into a tree of Json values and gives checked access to it. The parser makes one
 * pass over the text with a single position: document() handles the containers and their commas,
 * and hands the rest to scalar(), string() and number(), each of which leaves the position just
 * after what it read. Malformed text, a value read as the wrong kind and a missing member or item
 * all throw JsonError. Parsing and destruction both avoid recursion, so depth of nesting doesn't
 * use up the call stack.
 */
#include "Json.h"

#include <cstdlib>

#include "Utf8.h"

namespace xqv_test {

class JsonParser {
 public:
  explicit JsonParser(const std::string &text) : text_(text) {}

  // Iterative, with the open arrays and objects on a stack of their own, so
  // that nesting as deep as kDeepest parses.
  Json document() {
    Json root;
    std::vector<Json *> open;  // each points into its parent's items or members, which stay put while it is open
    // The value to be filled next: the root at first, then whatever child() appended last.
    Json *slot = &root;
    for (;;) {
      space();
      const char c = peek();
      if (c == '{' || c == '[') {
        if (open.size() >= kDeepest) fail("nesting too deep");
        ++at_;
        slot->kind_ = c == '{' ? Json::Kind::Object : Json::Kind::Array;
        space();
        // An empty container is complete at once and never goes on the stack. This is the one
        // place where a closing bracket may come instead of a first value.
        if (peek() != (c == '{' ? '}' : ']')) {
          open.push_back(slot);
          slot = child(*slot);
          continue;
        }
        ++at_;
      } else {
        scalar(*slot);
      }
      // A value is complete: the next one of its container, or the end of containers.
      for (;;) {
        if (open.empty()) {
          space();
          if (at_ != text_.size()) fail("text after the document");
          return root;
        }
        Json &container = *open.back();
        space();
        if (peek() == ',') {
          ++at_;
          // A comma commits to another value, so trailing commas are refused: "[1,]" fails in
          // number() with "expected a value", and an object fails on the missing key's quote.
          slot = child(container);
          break;
        }
        expect(container.kind_ == Json::Kind::Object ? '}' : ']');
        // The closed container is itself a complete value, so the loop goes round again for its
        // parent. In "[[1]]" both brackets are taken here before the empty stack ends the parse.
        open.pop_back();
      }
    }
  }

 private:
  static constexpr size_t kDeepest = 1 << 20;

  [[noreturn]] void fail(const std::string &what) const {
    throw JsonError("JSON: " + what + " at byte " + std::to_string(at_));
  }
  // Gives '\0' at the end of the text, which no token accepts, so callers can test for a character
  // without checking bounds first.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }
  void word(const char *w) {
    for (const char *p = w; *p; ++p) expect(*p);
  }

  // A new last member (after its key and colon) or item of the container.
  Json *child(Json &container) {
    if (container.kind_ == Json::Kind::Array) {
      container.items_.emplace_back();
      return &container.items_.back();
    }
    space();
    std::string key = string();
    space();
    expect(':');
    // Repeated keys are all kept, in the order of the text; a lookup by key returns the first.
    container.members_.emplace_back(std::move(key), Json());
    return &container.members_.back().second;
  }

  void scalar(Json &v) {
    switch (peek()) {
      case '"':
        v.kind_ = Json::Kind::String;
        v.string_ = string();
        break;
      case 't':
        word("true");
        v.kind_ = Json::Kind::Boolean;
        v.boolean_ = true;
        break;
      case 'f':
        word("false");
        v.kind_ = Json::Kind::Boolean;
        break;
      // Null stores nothing, and false above stores only its kind: the slot is newly made, so the
      // defaults of a new Json stand for both.
      case 'n': word("null"); break;
      default:
        v.kind_ = Json::Kind::Number;
        v.number_ = number();
    }
  }

  // The grammar is checked here because strtod alone would also take forms such as hex or "inf". A
  // leading zero ends the integer part, so in "012" the 1 is left over and document() refuses it.
  // An exponent too large, as in "1e999", isn't an error but gives infinity.
  double number() {
    const size_t start = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++at_;
    } else {
      fail("expected a value");
    }
    if (peek() == '.') {
      ++at_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected a digit after '.'");
      while (peek() >= '0' && peek() <= '9') ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!(peek() >= '0' && peek() <= '9')) fail("expected an exponent");
      while (peek() >= '0' && peek() <= '9') ++at_;
    }
    return std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
  }

  unsigned hex4() {
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<unsigned>(c - 'A' + 10);
      else
        fail("expected four hex digits");
      ++at_;
    }
    return v;
  }

  // Checks the UTF-8 sequence at the current byte and copies it.
  void utf8Sequence(std::string &out) {
    const unsigned char c = static_cast<unsigned char>(peek());
    // The lead byte's high bits give the length, and the mask below keeps its payload. For C3 A1
    // the length is 2, C3 & 1F is 3, and (3 << 6) | 21 makes E1.
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!length || at_ + length > text_.size()) fail("invalid UTF-8");
    unsigned cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char t = static_cast<unsigned char>(text_[at_ + k]);
      if ((t >> 6) != 2) fail("invalid UTF-8");
      cp = (cp << 6) | (t & 0x3F);
    }
    // Indexed by length: the smallest code point that needs so many bytes. It refuses overlong
    // forms, such as C0 80, which decodes to 0 but takes two bytes.
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail("invalid UTF-8");
    out.append(text_, at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
  }

  std::string string() {
    expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) fail("control character in a string");
      if (c != '\\') {
        utf8Sequence(out);
        continue;
      }
      ++at_;
      const char e = peek();
      ++at_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            expect('\\');
            expect('u');
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("unpaired surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            fail("unpaired surrogate");
          }
          unicode::appendUtf8(out, cp);
          break;
        }
        default:
          // The position is already past the escape letter; stepping back makes the error name
          // that letter's byte.
          --at_;
          fail("unknown escape");
      }
    }
  }

  const std::string &text_;
  size_t at_ = 0;
};

Json Json::parse(const std::string &text) { return JsonParser(text).document(); }

// Children are moved out to a list before they go, so a deep document is
// taken apart without a call per level.
Json::~Json() {
  // This ends the recursion: takeChildren() has emptied each value of the list below by the time
  // its own destructor runs.
  if (items_.empty() && members_.empty()) return;
  std::vector<Json> pending;
  auto takeChildren = [&pending](Json &j) {
    for (Json &item : j.items_) pending.push_back(std::move(item));
    for (auto &member : j.members_) pending.push_back(std::move(member.second));
    j.items_.clear();
    j.members_.clear();
  };
  takeChildren(*this);
  while (!pending.empty()) {
    // Taken out of the list first, because takeChildren() appends to pending and may reallocate
    // it, which would leave a reference to its last element dangling.
    Json last = std::move(pending.back());
    pending.pop_back();
    takeChildren(last);
  }
}

namespace {
const char *kindName(Json::Kind k) {
  // Indexed by the value of Json::Kind, so the names must follow the order of its enumerators.
  static const char *const names[] = {"null", "boolean", "number", "string", "array", "object"};
  return names[static_cast<int>(k)];
}
void want(const Json &v, Json::Kind k) {
  if (v.kind() != k) throw JsonError(std::string("JSON: wanted ") + kindName(k) + ", found " + kindName(v.kind()));
}
}  // namespace

bool Json::boolean() const {
  want(*this, Kind::Boolean);
  return boolean_;
}
double Json::number() const {
  want(*this, Kind::Number);
  return number_;
}
const std::string &Json::string() const {
  want(*this, Kind::String);
  return string_;
}
const std::vector<Json> &Json::items() const {
  want(*this, Kind::Array);
  return items_;
}
const std::vector<std::pair<std::string, Json>> &Json::members() const {
  want(*this, Kind::Object);
  return members_;
}

// Unlike the lookup by key, this answers false for a value that isn't an object instead of
// throwing.
bool Json::has(const std::string &key) const {
  if (kind_ != Kind::Object) return false;
  for (const auto &m : members_)
    if (m.first == key) return true;
  return false;
}

const Json &Json::operator[](const std::string &key) const {
  // members() throws first if this isn't an object. The reference returned points into the tree
  // and lasts only as long as the tree does.
  for (const auto &m : members())
    if (m.first == key) return m.second;
  throw JsonError("JSON: no member \"" + key + "\"");
}

const Json &Json::operator[](size_t index) const {
  if (index >= items().size()) throw JsonError("JSON: no item " + std::to_string(index));
  return items_[index];
}

}  // namespace xqv_test
