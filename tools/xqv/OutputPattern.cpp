/*
 * Splits an output pattern once into the text before and after its page number, so naming a page
 * only pads the number and joins three strings.
 */
#include "OutputPattern.h"

namespace xqv_tool {

bool OutputPattern::parse(const std::string &text, OutputPattern &out, std::string &why) {
  OutputPattern p;
  p.text_ = text;
  std::string *into = &p.before_;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *into += text[i];
      continue;
    }
    size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
      *into += '%';
      i = j;
      continue;
    }
    bool zero = false;
    if (j < text.size() && text[j] == '0') {
      zero = true;
      ++j;
    }
    int width = 0;
    // One digit at most: in "%12d" the 2 stands where the d must be, so the pattern is refused.
    if (j < text.size() && text[j] >= '1' && text[j] <= '9') width = text[j++] - '0';
    if (j >= text.size() || text[j] != 'd') {
      why = "only %d (or %0Nd) and %% may stand in an output pattern";
      return false;
    }
    if (p.numbered_) {
      why = "an output pattern takes one %d";
      return false;
    }
    p.numbered_ = true;
    p.zeroPadded_ = zero;
    p.width_ = width;
    into = &p.after_;
    i = j;
  }
  // Assigned only here, so a refused text leaves out unchanged.
  out = p;
  return true;
}

std::string OutputPattern::forPage(int page) const {
  if (!numbered_) return before_;
  std::string number = std::to_string(page);
  // With "p%03d.jpg" page 7 becomes p007.jpg, while page 1234 is wider than 3 and is kept whole.
  if (static_cast<int>(number.size()) < width_)
    number.insert(0, static_cast<size_t>(width_) - number.size(), zeroPadded_ ? '0' : ' ');
  return before_ + number + after_;
}

}  // namespace xqv_tool
