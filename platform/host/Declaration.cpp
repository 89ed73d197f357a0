/*
 * Turns declaration text into records with a single left-to-right pass and no separate token list.
 * A Parser keeps one position in the text; its small readers skip blanks, consume what they
 * recognize and advance that position, or throw an Error built from it. Type names go through
 * typeNamed, which internedType also uses to build shared, permanent Type objects. Both parse
 * functions demand that the whole text is consumed.
 */
#include "Declaration.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

namespace host {

namespace {

// Names are ASCII: folding needs no locale, and an out-of-line tolower per
// letter was most of a call's name lookup.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool asciiDigit(char c) { return c >= '0' && c <= '9'; }
// Digits count as letters here; word() is what refuses them in first place.
bool wordLetter(char c) { return asciiDigit(c) || c == '_' || (asciiLower(c) >= 'a' && asciiLower(c) <= 'z'); }

}  // namespace

std::string lower(std::string s) {
  for (char &c : s) c = asciiLower(c);
  return s;
}

std::string Type::name() const {
  switch (kind) {
    case Kind::Nil: return "nothing";
    case Kind::Integer: return "Integer";
    case Kind::Boolean: return "Boolean";
    case Kind::Double: return "Double";
    case Kind::String: return "String";
    case Kind::Object: return className;
  }
  return "?";
}

// Any name outside the four built-in ones becomes an object type with its spelling kept, without
// checking that such a class exists: "INTEGER" gives Kind::Integer, "Picture" gives Kind::Object
// with className "Picture".
Type typeNamed(std::string_view name) {
  if (sameName(name, "integer")) return {Kind::Integer, {}};
  if (sameName(name, "boolean")) return {Kind::Boolean, {}};
  if (sameName(name, "double")) return {Kind::Double, {}};
  if (sameName(name, "string")) return {Kind::String, {}};
  return {Kind::Object, std::string(name)};
}

// The lookup is by exact bytes, so "Integer" and "integer" get separate entries with equal kinds.
const Type &internedType(std::string_view name) {
  // Never destroyed: variables of static storage may outlive everything else.
  // Few spellings exist (a program's type names): a scan finds one, and the
  // last one found for a length and first letter is asked first.
  using Entry = std::pair<std::string, Type>;
  // Entries are held by pointer so that growing the vector moves none of them; the returned
  // references and the pointers in recent depend on that.
  static auto *types = new std::vector<std::unique_ptr<Entry>>;
  static const Entry *recent[64] = {};
  // "String" gives 6 * 7 + 83 = 125, and 125 & 63 is slot 61. Names sharing a slot merely replace
  // each other there, which costs a scan, because the full name is compared before a hit counts.
  const size_t slot = (name.size() * 7 + (name.empty() ? 0u : static_cast<unsigned char>(name[0]))) & 63;
  if (const Entry *e = recent[slot]; e && e->first.size() == name.size() && e->first == name) return e->second;
  for (const auto &t : *types)
    if (t->first.size() == name.size() && t->first == name) return (recent[slot] = t.get())->second;
  types->push_back(std::make_unique<Entry>(std::string(name), typeNamed(name)));
  return (recent[slot] = types->back().get())->second;
}

namespace {

// Holds a reference to the text, and word() returns views into it, so the caller's string must
// outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string &text) : text_(text) {}

  Declaration declaration() {
    Declaration d;
    d.text = text_;
    d.name = identifier("a method name");
    skipSpace();
    if (peek() == '(') {
      ++pos_;
      skipSpace();
      if (peek() != ')') {
        for (;;) {
          d.params.push_back(param());
          skipSpace();
          // After a comma the loop reads another parameter unconditionally, so "F(a As Integer,)"
          // fails, while "F()" never enters the loop.
          if (peek() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      }
      expect(')');
    }
    skipSpace();
    // Anything left after the name or parameter list must be a result clause; with nothing left,
    // result keeps its default.
    if (!atEnd()) {
      keyword("as");
      d.result = typeNamed(word("a type name"));
    }
    end();
    return d;
  }

  Constant constant() {
    Constant c;
    c.name = identifier("a constant name");
    skipSpace();
    expect('=');
    skipSpace();
    const size_t start = pos_;
    if (peek() == '-' || peek() == '+') ++pos_;
    while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
    // A lone sign moves pos_ past start, so the last consumed character must also be a digit:
    // "k=-" fails here, "k = -12" yields -12.
    if (pos_ == start || !std::isdigit(static_cast<unsigned char>(text_[pos_ - 1]))) fail("an integer value");
    c.value = static_cast<int32_t>(std::strtol(text_.substr(start, pos_ - start).c_str(), nullptr, 10));
    end();
    return c;
  }

 private:
  Param param() {
    Param p;
    // One modifier at most is taken, and the next word is then the name whatever it says. "ByRef
    // Assigns x As Integer" therefore names the parameter Assigns and fails at x, where "as" is
    // due.
    std::string_view name = word("a parameter name");
    if (sameName(name, "byref")) {
      p.byRef = true;
      name = word("a parameter name");
    } else if (sameName(name, "byval")) {
      name = word("a parameter name");
    } else if (sameName(name, "assigns")) {
      p.assigns = true;
      name = word("a parameter name");
    }
    p.name = name;
    keyword("as");
    p.type = typeNamed(word("a type name"));
    return p;
  }

  void keyword(const char *kw) {
    skipSpace();
    const size_t at = pos_;
    if (!sameName(word(), kw)) {
      // Stepping back makes the error point at the start of the wrong word: "Foo(a Integer)"
      // reports column 7, the I.
      pos_ = at;
      fail("'", kw, "'");
    }
  }

  // Every plugin's declarations are parsed as it loads: what is expected is
  // spelled out only when it is missing.
  std::string identifier(const char *what) { return std::string(word(what)); }

  // The identifier at pos_, within text_; empty (pos_ left) where none is.
  std::string_view word(const char *what = nullptr) {
    skipSpace();
    const size_t start = pos_;
    while (!atEnd() && wordLetter(peek())) ++pos_;
    if (pos_ == start || asciiDigit(text_[start])) {
      pos_ = start;
      if (what) fail(what);
      return {};
    }
    return std::string_view(text_).substr(start, pos_ - start);
  }

  void expect(char c) {
    skipSpace();
    if (peek() != c) {
      const char quoted[] = {'\'', c, '\'', '\0'};
      fail(quoted);
    }
    ++pos_;
  }
  void end() {
    skipSpace();
    if (!atEnd()) fail("the end of the declaration");
  }
  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++pos_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The zero character at the end matches no expected character, so callers compare without
  // checking bounds first.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  [[noreturn]] void fail(const char *expected, const char *more = "", const char *rest = "") const {
    throw Error("cannot parse declaration \"" + text_ + "\": expected " + expected + more + rest + " at column " +
                std::to_string(pos_ + 1));
  }

  const std::string &text_;
  size_t pos_ = 0;
};

}  // namespace

Declaration parseDeclaration(const std::string &text) { return Parser(text).declaration(); }
Constant parseConstant(const std::string &text) { return Parser(text).constant(); }

}  // namespace host
