// Percent-encoding of path bytes for URL text (RFC 3986, 3.3).
#ifndef XQV_CF_PERCENT_ENCODING_H
#define XQV_CF_PERCENT_ENCODING_H

#include <optional>
#include <string>
#include <string_view>

namespace cf {

// Keeps the characters a path segment may hold as they are (unreserved,
// sub-delims, ':' and '@'), and '/' too when keepSlash; every other byte
// becomes %XX.
std::string percentEncodePath(std::string_view bytes, bool keepSlash);

// nullopt for a '%' not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace cf

#endif
