/*
 * Walks the program text once, from front to back, and turns it into tokens that carry their line
 * and column. The main loop picks a scanner by the next one or two characters; the scanner notes
 * where its token begins, moves the position past it and pushes the result. Position, line and
 * column are shared by the scanners, so they have to move together through the two stepping
 * methods. A character that fits no scanner, or a literal that is malformed or breaks off, ends
 * the work with a ParseError.
 */
#include "Lexer.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "ParseError.h"

namespace basic {

// Folds only the token's side, so lowerWord must already be lower case. Both have to end together:
// neither "re" nor "remark" matches "rem".
bool Token::isWord(const char *lowerWord) const {
  if (kind != TokenKind::Word) return false;
  size_t i = 0;
  for (; i < text.size() && lowerWord[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerWord[i]) return false;
  return i == text.size() && lowerWord[i] == '\0';
}

std::string Token::describe() const {
  switch (kind) {
    case TokenKind::Word:
    case TokenKind::Symbol: return "'" + text + "'";
    case TokenKind::Integer:
    case TokenKind::Double: return "the number " + text;
    case TokenKind::String: return "the string \"" + text + "\"";
    case TokenKind::Newline: return "the end of the line";
    case TokenKind::End: return "the end of the file";
  }
  return "?";
}

namespace {

// The cast is needed here and below: a byte above 0x7F can be a negative char, for which the
// cctype functions are undefined.
bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigitIn(char c, int base) {
  if (base == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  return c >= '0' && c < '0' + base;
}

// Good for one run: the text is borrowed and must outlive the object, and run() moves the tokens
// out.
class Lexer {
 public:
  explicit Lexer(const std::string &text) : text_(text) {}

  std::vector<Token> run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
        advance();
      } else if (c == '\n' || c == '\r') {
        push(TokenKind::Newline, "");
        newline();
      } else if (c == '\'' || (c == '/' && peek(1) == '/')) {
        skipComment();
      } else if (c == '_' && !isWordChar(peek(1))) {
        // Has to be tested before isWordStart, which accepts '_' too: "_x" is a word, while a '_'
        // with no word character after it joins lines.
        continuation();
      } else if (isWordStart(c)) {
        word();
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
        decimal();
      } else if (c == '&') {
        based();
      } else if (c == '"') {
        string();
      } else {
        symbol();
      }
    }
    // Added even when the text already ends with a line end, so the last line is closed by a
    // Newline in either case.
    push(TokenKind::Newline, "");
    push(TokenKind::End, "");
    return std::move(tokens_);
  }

 private:
  // Gives '\0' past the end, so a scanner can look ahead without a bounds test of its own; '\0' is
  // no digit and ends the digit loops.
  char peek(size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

  // Columns count characters: UTF-8 continuation bytes do not start one.
  void advance() {
    if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) ++column_;
    ++pos_;
  }
  void newline() {
    // CR LF is one line end; a lone CR or a lone LF is one as well.
    if (text_[pos_] == '\r' && peek(1) == '\n') ++pos_;
    ++pos_;
    ++line_;
    column_ = 1;
  }

  // The scanner already stands past its token, so the place saved by begin() is used; Newline and
  // End have no begin() and take the current one. The reference returned lets number() and
  // decimal() fill in the value, and holds only until the next push.
  Token &push(TokenKind kind, std::string text) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.line = startLine_;
    t.column = startColumn_;
    if (kind == TokenKind::Newline || kind == TokenKind::End) {
      t.line = line_;
      t.column = column_;
    }
    tokens_.push_back(std::move(t));
    return tokens_.back();
  }

  void begin() {
    start_ = pos_;
    startLine_ = line_;
    startColumn_ = column_;
  }

  // The character at `at` for a message: quoted when it can be read, else its
  // byte in hex (a control character, a byte that is not UTF-8).
  std::string shown(size_t at) const {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text_[i]); };
    const unsigned char c = byte(at);
    // The lead byte tells the length of the UTF-8 sequence. Bytes 0x80 to 0xC1 cannot lead one,
    // and a missing continuation byte sets the length to 0, which also ends the loop. So C3 A9 is
    // quoted as one character, but C3 before a blank is shown as "the byte 0xC3".
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (c >= 0x80 && c < 0xC2) length = 0;
    for (size_t i = 1; i < length; ++i)
      if (at + i >= text_.size() || (byte(at + i) & 0xC0) != 0x80) length = 0;
    if (length == 0 || c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      return std::string("the byte 0x") + kHex[c >> 4] + kHex[c & 15];
    }
    return "'" + text_.substr(at, length) + "'";
  }

  // Reports the current position. Errors about a literal as a whole throw ParseError themselves,
  // with the place where it began.
  [[noreturn]] void fail(const std::string &expected, const std::string &found) const {
    throw ParseError(line_, column_, expected, found);
  }

  void skipComment() {
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') advance();
  }

  // '_' then nothing but blanks or a comment: the line goes on on the next one.
  void continuation() {
    advance();
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) advance();
    if (pos_ < text_.size() && (text_[pos_] == '\'' || (text_[pos_] == '/' && peek(1) == '/'))) skipComment();
    if (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
      fail("the end of the line after '_'", shown(pos_));
    // No Newline token is pushed, which is what joins the two lines; the line count still goes up.
    if (pos_ < text_.size()) newline();
  }

  void word() {
    begin();
    while (pos_ < text_.size() && isWordChar(text_[pos_])) advance();
    const std::string w = text_.substr(start_, pos_ - start_);
    Token probe;
    probe.kind = TokenKind::Word;
    probe.text = w;
    // Known only once the whole word is read. The rest of the line is dropped and no token comes
    // of it; the line end is left for run().
    if (probe.isWord("rem")) {
      skipComment();
      return;
    }
    push(TokenKind::Word, w);
  }

  // digits is what gets converted, without the & prefix; written is the spelling the token keeps
  // for messages. errno is cleared first because strtoull sets it on overflow but does not reset
  // it.
  void number(const std::string &digits, int base, const std::string &written) {
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
    if (base == 10) {
      // 2147483647 is still an Integer and 2147483648 becomes a Double, as does a number too long
      // for 64 bits, which shows in errno.
      if (errno == 0 && v <= static_cast<unsigned long long>(std::numeric_limits<int32_t>::max())) {
        push(TokenKind::Integer, written).integer = static_cast<int32_t>(v);
      } else {
        push(TokenKind::Double, written).number = std::strtod(digits.c_str(), nullptr);
      }
      return;
    }
    // &h, &o and &b literals are the 32 bits they spell: &hFFFFFFFF is -1.
    if (errno != 0 || v > 0xFFFFFFFFull) throw ParseError(startLine_, startColumn_, "a literal of 32 bits", written);
    push(TokenKind::Integer, written).integer = static_cast<int32_t>(static_cast<uint32_t>(v));
  }

  void decimal() {
    begin();
    bool fraction = false;
    while (std::isdigit(static_cast<unsigned char>(peek(0)))) advance();
    // The point belongs to the number only when a digit follows: "5.x" gives 5, '.' and x. For
    // ".5" the loop above has read nothing and the number starts here.
    if (peek(0) == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))) {
      fraction = true;
      advance();
      while (std::isdigit(static_cast<unsigned char>(peek(0)))) advance();
    }
    // Looks past the sign before taking the 'e': "2e-3" is one Double, while "2e" and "2e+" give
    // the Integer 2 and leave the 'e' to start a word.
    if ((peek(0) == 'e' || peek(0) == 'E') &&
        (std::isdigit(static_cast<unsigned char>(peek(1))) ||
         ((peek(1) == '+' || peek(1) == '-') && std::isdigit(static_cast<unsigned char>(peek(2)))))) {
      fraction = true;
      advance();
      if (peek(0) == '+' || peek(0) == '-') advance();
      while (std::isdigit(static_cast<unsigned char>(peek(0)))) advance();
    }
    const std::string written = text_.substr(start_, pos_ - start_);
    if (fraction) {
      push(TokenKind::Double, written).number = std::strtod(written.c_str(), nullptr);
    } else {
      number(written, 10, written);
    }
  }

  void based() {
    begin();
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(peek(1))));
    // &cRRGGBB is a colour: the Integer &hRRGGBB.
    const int base = kind == 'h' || kind == 'c' ? 16 : kind == 'o' ? 8 : kind == 'b' ? 2 : 0;
    if (!base) fail("&h, &o, &b or &c", "'&'");
    if (kind == 'c') {
      advance();
      advance();
      const size_t digitsAt = pos_;
      while (pos_ < text_.size() && isDigitIn(text_[pos_], 16)) advance();
      // Shorter or longer runs are refused: &cFF8000 gives 16744448, &cFFF is an error.
      if (pos_ - digitsAt != 6)
        throw ParseError(startLine_, startColumn_, "six hexadecimal digits of a colour",
                         "'" + text_.substr(start_, pos_ - start_) + "'");
      number(text_.substr(digitsAt, 6), 16, text_.substr(start_, pos_ - start_));
      return;
    }
    advance();
    advance();
    const size_t digitsAt = pos_;
    while (pos_ < text_.size() && isDigitIn(text_[pos_], base)) advance();
    if (pos_ == digitsAt) fail(base == 16 ? "a hexadecimal digit" : base == 8 ? "an octal digit" : "a binary digit",
                               pos_ < text_.size() ? "'" + std::string(1, text_[pos_]) + "'" : "the end of the file");
    number(text_.substr(digitsAt, pos_ - digitsAt), base, text_.substr(start_, pos_ - start_));
  }

  void string() {
    begin();
    advance();
    std::string value;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
        fail("'\"' to end the string", pos_ >= text_.size() ? "the end of the file" : "the end of the line");
      if (text_[pos_] == '"') {
        // A doubled quote stands for one, so "a""b" holds a"b. This must be tested before the
        // quote is taken as the end.
        if (peek(1) == '"') {
          value += '"';
          advance();
          advance();
          continue;
        }
        advance();
        break;
      }
      value += text_[pos_];
      advance();
    }
    push(TokenKind::String, value);
  }

  void symbol() {
    begin();
    static const char *const kTwo[] = {"<>", "<=", ">="};
    // Pairs go first, or "<=" would come out as '<' and '='.
    for (const char *s : kTwo) {
      if (text_[pos_] == s[0] && peek(1) == s[1]) {
        advance();
        advance();
        push(TokenKind::Symbol, s);
        return;
      }
    }
    static const std::string kOne = "=<>+-*/\\^(),.";
    if (kOne.find(text_[pos_]) == std::string::npos) fail("a name, a number, a string or an operator", shown(pos_));
    const std::string s(1, text_[pos_]);
    advance();
    push(TokenKind::Symbol, s);
  }

  const std::string &text_;
  size_t pos_ = 0, start_ = 0;
  int line_ = 1, column_ = 1, startLine_ = 1, startColumn_ = 1;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(const std::string &text) { return Lexer(text).run(); }

}  // namespace basic
