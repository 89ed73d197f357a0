/*
 * Scans a Type 1 program's clear text for its encoding, taking either the standard table or the
 * entries of an array, without running any PostScript.
 */
#include "Type1Encoding.h"

#include <cstdlib>
#include <string>

namespace xqv_tool {

namespace {

bool white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

}  // namespace

bool type1Encoding(std::string_view program, GlyphNames &names) {
  const size_t eexec = program.find("eexec");
  if (eexec != std::string_view::npos) program = program.substr(0, eexec);
  const size_t at = program.find("/Encoding");
  // Here `names` is left as it was; a false return from the end of the function leaves it emptied.
  if (at == std::string_view::npos) return false;
  std::string_view rest = program.substr(at + 9);
  size_t i = 0;
  while (i < rest.size() && white(rest[i])) ++i;
  if (rest.substr(i, 16) == "StandardEncoding") {
    names = encodingNames(BaseEncoding::Standard, Operand());
    return true;
  }
  // Words one by one: "dup" CODE "/name" "put", up to "def" or "readonly".
  names = GlyphNames{};
  std::string_view words[4];
  bool any = false;
  while (i < rest.size()) {
    while (i < rest.size() && white(rest[i])) ++i;
    const size_t from = i;
    while (i < rest.size() && !white(rest[i])) ++i;
    const std::string_view word = rest.substr(from, i - from);
    if (word.empty()) break;
    if (word == "def" || word == "readonly") break;
    // The last four words slide through, so "dup 65 /A put" fills the window exactly when "put"
    // arrives, and names[65] becomes "A".
    words[0] = words[1];
    words[1] = words[2];
    words[2] = words[3];
    words[3] = word;
    if (word == "put" && words[0] == "dup" && words[2].size() > 1 && words[2][0] == '/') {
      const std::string number(words[1]);
      char *end = nullptr;
      const long code = std::strtol(number.c_str(), &end, 10);
      // The whole word must be a decimal number, so "8#101" is passed over; the range check keeps
      // the index inside the 256 codes.
      if (end && *end == '\0' && code >= 0 && code < 256) {
        names[static_cast<size_t>(code)] = std::string(words[2].substr(1));
        any = true;
      }
    }
  }
  return any;
}

}  // namespace xqv_tool
