/*
 * Checks, joins and escapes URL text as plain strings, and turns absolute paths into file: URLs
 * and back. Building a file URL percent-encodes the path, and reading one strips the scheme and
 * host and then decodes the remainder, so the two undo each other apart from the slash added for a
 * directory. The functions that can meet malformed escapes answer null or false and do not repair
 * them.
 */
#include "UrlText.h"

#include <cctype>
#include <cstring>

namespace fake::url {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Only for characters isHex has accepted.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

bool keptInSegment(unsigned char c) {
  // The zero test is needed because strchr also finds the terminator of its string. A percent sign
  // is not in the set, so it is itself encoded, as %25.
  return std::isalnum(c) || (c != 0 && std::strchr("-._~!$&'()*+,;=:@", c) != nullptr);
}

}  // namespace

bool hasScheme(std::string_view text) {
  size_t colon = text.find(':');
  // A colon in first place would leave an empty scheme.
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool isValid(std::string_view text) {
  if (!hasScheme(text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
    // Both digits must lie inside the text, so "%4" at the very end is refused.
    if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
  }
  return true;
}

std::string resolved(std::string_view base, std::string_view relative) {
  size_t slash = base.rfind('/');
  std::string out(base.substr(0, slash == std::string_view::npos ? base.size() : slash + 1));
  if (slash == std::string_view::npos) out += '/';
  out += relative;
  return out;
}

std::string percentEncoded(std::string_view bytes, bool keepSlash) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char byte : bytes) {
    auto c = static_cast<unsigned char>(byte);
    if (keptInSegment(c) || (keepSlash && c == '/')) {
      out += byte;
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
    out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
    // Steps over both digits. The decoded byte is not looked at again, so "%2541" gives "%41" and
    // not "A".
    i += 2;
  }
  return out;
}

std::string fileURL(std::string_view absolutePath, bool isDirectory) {
  std::string out = "file://" + percentEncoded(absolutePath, true);
  if (isDirectory && out.back() != '/') out += '/';
  return out;
}

std::optional<std::string> filePath(std::string_view urlText) {
  // Guards the indexing of the first five characters below.
  if (urlText.size() < 5) return std::nullopt;
  for (size_t i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(urlText[i])) != "file:"[i]) return std::nullopt;
  std::string_view rest = urlText.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t pathStart = rest.find('/');
    if (pathStart == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, pathStart);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(pathStart);
  }
  // Also reached by the form without a host part, such as "file:/a.pdf"; a relative path is
  // refused.
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  return percentDecoded(rest);
}

}  // namespace fake::url
