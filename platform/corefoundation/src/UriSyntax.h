// RFC 3986 syntax as uriparser judges it.
#ifndef XQV_CF_URI_SYNTAX_H
#define XQV_CF_URI_SYNTAX_H

#include <optional>
#include <string>

namespace cf {

// A URI or a relative reference, in full (nothing left over).
bool isUriReference(const std::string &text);

// reference resolved against an absolute base (RFC 3986, 5.2); nullopt when the
// base has no scheme or either text is no URI reference.
std::optional<std::string> resolveReference(const std::string &reference, const std::string &base);

}  // namespace cf

#endif
