#include "ContentOperand.h"

namespace xqv_tool {

const Operand &Operand::entry(const char *key, const char *abbreviation) const {
  static const Operand kNull;
  if (kind != Kind::Dictionary && kind != Kind::Stream) return kNull;
  // Stepping by pairs, the bound skips a last key without value.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    const std::string &k = items[i].text;
    if (k == key || (*abbreviation && k == abbreviation)) return items[i + 1];
  }
  return kNull;
}

int Operand::integer(int otherwise) const {
  // A cast of a double past an int's range is undefined: such numbers are no integer here.
  if (kind != Kind::Number || !(number > -2147483649.0 && number < 2147483648.0)) return otherwise;
  return static_cast<int>(number);
}

}  // namespace xqv_tool
