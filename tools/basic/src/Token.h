// The tokens of a program's text.
#pragma once

#include <cstdint>
#include <string>

namespace basic {

enum class TokenKind {
  Word,     // a name or a keyword, as written
  Integer,  // a literal that fits 32 bits
  Double,   // a literal with a fraction or exponent, or too large for 32 bits
  String,   // text holds the literal's bytes, "" already undoubled
  Symbol,   // = <> < > <= >= + - * / \ ^ ( ) , .
  Newline,  // the end of a line (a '_' continuation joins lines without one)
  End       // the end of the text
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  int32_t integer = 0;
  double number = 0;
  int line = 1, column = 1;

  bool isWord(const char *lowerWord) const;  // case-insensitive
  bool isSymbol(const char *symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  std::string describe() const;  // as a message names it: 'Then', "text", the end of the line
};

}  // namespace basic
