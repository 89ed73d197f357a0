/*
 * Looks up a value in the flat key, value list of a dictionary or stream; the first match wins.
 */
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

}  // namespace xqv_tool
