// How xqv writes values as text: numbers in their shortest exact form, bytes
// as UTF-8 for display, hex and base64.
#pragma once

#include <cstdint>
#include <string>

namespace xqv_tool {

// A Quartz number (single precision, delivered widened to a double) in the
// fewest digits that read back as the same single-precision value; integral
// values without a fraction or exponent. "0.1" rather than "0.100000001".
std::string formatNumber(double value);

// Bytes as UTF-8 text: valid UTF-8 sequences are kept, and every other byte is
// taken as the Latin-1 character of the same number, so any byte string gives
// valid UTF-8 ("caf\xE9" becomes "café").
std::string displayUtf8(const std::string &bytes);

// The same text with control characters, backslashes and (when quoted) double
// quotes written as C escapes, for one-line display.
std::string escapeForLine(const std::string &utf8, bool quoted);

// A file name as messages show it: any bytes, on one line.
inline std::string shown(const std::string &path) { return escapeForLine(displayUtf8(path), false); }

// A JSON string of UTF-8 text (displayUtf8 makes any bytes so), quotes included.
std::string jsonQuoted(const std::string &utf8);
// jsonQuoted(displayUtf8(bytes)) appended to out, in one pass.
void appendJsonText(std::string &out, const std::string &bytes);

std::string hexBytes(const std::string &bytes);     // lower case, two digits a byte
std::string base64Bytes(const std::string &bytes);  // RFC 4648, with padding

// Strict parsing of command-line numbers: the whole text, in range.
bool parseInteger(const std::string &text, long long min, long long max, long long &out);
bool parsePositiveNumber(const std::string &text, double &out);

}  // namespace xqv_tool
