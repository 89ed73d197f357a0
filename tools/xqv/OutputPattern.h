// The -o of draw: a file name, "-" for standard output, or a pattern with one
// printf-like page number ("page-%d.png", "p%03d.jpg"; "%%" is a percent
// sign). The pattern is read here, never handed to printf.
#pragma once

#include <string>

namespace xqv_tool {

class OutputPattern {
 public:
  // False, with the reason, when the text has a conversion other than one
  // %d (with an optional 0 flag and a width up to 9) or a second %d.
  static bool parse(const std::string &text, OutputPattern &out, std::string &why);

  bool isStandardOutput() const { return text_ == "-"; }
  bool numbered() const { return numbered_; }
  const std::string &text() const { return text_; }
  std::string forPage(int page) const;  // the file name of one page

 private:
  std::string text_;
  std::string before_, after_;  // around the number ("%%" already one '%')
  bool numbered_ = false;
  bool zeroPadded_ = false;
  int width_ = 0;
};

}  // namespace xqv_tool
