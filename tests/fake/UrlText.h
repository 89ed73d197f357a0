// URL text: the syntax check, percent-encoding and file: URLs.
#ifndef XQV_FAKE_URL_TEXT_H
#define XQV_FAKE_URL_TEXT_H

#include <optional>
#include <string>
#include <string_view>

namespace fake::url {

bool hasScheme(std::string_view text);
// A scheme, then only characters a URL may hold (no space, no control, no
// non-ASCII byte) and a percent sign only before two hex digits.
bool isValid(std::string_view text);
// Relative text against a base URL: beside the base's last path segment.
std::string resolved(std::string_view base, std::string_view relative);

// Every byte but the unreserved ones and those a path segment keeps as they
// are becomes %XX; keepSlash keeps '/' too, for a whole path.
std::string percentEncoded(std::string_view bytes, bool keepSlash);
std::optional<std::string> percentDecoded(std::string_view text);

std::string fileURL(std::string_view absolutePath, bool isDirectory);
// The percent-decoded path of a file: URL; null for another scheme.
std::optional<std::string> filePath(std::string_view urlText);

}  // namespace fake::url

#endif
