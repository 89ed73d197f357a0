#include "TextForms.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xqv_tool {

namespace {

// The length of the valid UTF-8 sequence at bytes[i], or 0 when none starts there.
size_t utf8SequenceAt(const std::string &bytes, size_t i) {
  const unsigned char c = static_cast<unsigned char>(bytes[i]);
  if (c < 0x80) return 1;
  size_t length;
  uint32_t cp;
  if ((c >> 5) == 0x6) {
    length = 2;
    cp = c & 0x1F;
  } else if ((c >> 4) == 0xE) {
    length = 3;
    cp = c & 0x0F;
  } else if ((c >> 3) == 0x1E) {
    length = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
    if ((t >> 6) != 0x2) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

void appendCodePoint(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else {  // only Latin-1 reaches here
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One byte of UTF-8 text inside a JSON string: quotes, backslashes and
// control characters escaped, everything else as it is.
void appendJsonCharacter(std::string &out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      if (c < 0x20) {
        static const char kDigits[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kDigits[c >> 4], kDigits[c & 0xF]};
        out.append(escape, sizeof escape);
      } else {
        out += static_cast<char>(c);
      }
  }
}

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return value != value ? "nan" : value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";  // and never "-0"
  char text[64];
  // Integral values below 1e17 are exact in an int64, and their digits are
  // what "%.0f" prints.
  if (value == std::floor(value) && std::fabs(value) < 1e17)
    return std::string(text, std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr);
  // Quartz numbers are floats: their shortest form is at most 9 digits. For
  // them to_chars with a precision writes what "%.*g" does and from_chars
  // reads what strtod does, without either's cost.
  if (static_cast<double>(static_cast<float>(value)) == value) {
    for (int digits = 1; digits < 9; ++digits) {
      char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
      double back = 0;
      std::from_chars(text, end, back);
      if (static_cast<float>(back) == static_cast<float>(value)) return std::string(text, end);
    }
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr);
  }
  // A value that is no float gets the double's shortest form instead.
  for (int digits = 1; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) return text;
  }
  std::snprintf(text, sizeof text, "%.*g", 17, value);
  return text;
}

std::string displayUtf8(const std::string &bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8SequenceAt(bytes, i);
    if (length) {
      out.append(bytes, i, length);
      i += length;
    } else {
      appendCodePoint(out, static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return out;
}

std::string escapeForLine(const std::string &utf8, bool quoted) {
  std::string out;
  if (quoted) out += '"';
  for (const char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"':
        out += quoted ? "\\\"" : "\"";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char text[8];
          std::snprintf(text, sizeof text, "\\x%02x", c);
          out += text;
        } else {
          out += ch;
        }
    }
  }
  if (quoted) out += '"';
  return out;
}

std::string hexBytes(const std::string &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

std::string base64Bytes(const std::string &bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Written in place, four characters for three bytes: a stream's data is
  // megabytes, and one append a character was most of tree --data's time.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const unsigned char *in = reinterpret_cast<const unsigned char *>(bytes.data());
  const unsigned char *const whole = in + bytes.size() / 3 * 3;
  char *o = &out[0];
  for (; in != whole; in += 3, o += 4) {
    const uint32_t n = uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
    o[0] = kAlphabet[n >> 18];
    o[1] = kAlphabet[(n >> 12) & 63];
    o[2] = kAlphabet[(n >> 6) & 63];
    o[3] = kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() % 3;
  if (rest) {
    const uint32_t n = uint32_t{in[0]} << 16 | (rest == 2 ? uint32_t{in[1]} << 8 : 0);
    o[0] = kAlphabet[n >> 18];
    o[1] = kAlphabet[(n >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(n >> 6) & 63];
  }
  return out;
}

void appendJsonText(std::string &out, const std::string &bytes) {
  out += '"';
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    // Printable ASCII other than the quote and the backslash goes as it
    // is: a run of it in one append.
    size_t plain = i;
    while (plain < size) {
      const unsigned char p = static_cast<unsigned char>(bytes[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
      ++plain;
    }
    if (plain > i) {
      out.append(bytes, i, plain - i);
      i = plain;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      appendJsonCharacter(out, c);
      ++i;
      continue;
    }
    // Nothing at or above 0x80 is escaped: a valid sequence is kept, any
    // other byte is its Latin-1 character, as displayUtf8 makes them.
    const size_t length = utf8SequenceAt(bytes, i);
    if (length) {
      out.append(bytes, i, length);
      i += length;
    } else {
      appendCodePoint(out, c);
      ++i;
    }
  }
  out += '"';
}

std::string jsonQuoted(const std::string &utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char ch : utf8) appendJsonCharacter(out, static_cast<unsigned char>(ch));
  out += '"';
  return out;
}

bool parseInteger(const std::string &text, long long min, long long max, long long &out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char *end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || *end || v < min || v > max) return false;
  out = v;
  return true;
}

bool parsePositiveNumber(const std::string &text, double &out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char *end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno || *end || !std::isfinite(v) || v <= 0) return false;
  out = v;
  return true;
}

}  // namespace xqv_tool
