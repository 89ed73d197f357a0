// RFC 3986 references read and resolved by this stand-in itself, for builds
// where uriparser is not at hand; it judges as UriSyntax.h says uriparser
// does, which a test checks where both are built.
#ifndef XQV_CF_URI_GRAMMAR_H
#define XQV_CF_URI_GRAMMAR_H

#include <optional>
#include <string>

namespace cf::rfc3986 {

bool isUriReference(const std::string &text);
std::optional<std::string> resolveReference(const std::string &reference, const std::string &base);

}  // namespace cf::rfc3986

#endif
