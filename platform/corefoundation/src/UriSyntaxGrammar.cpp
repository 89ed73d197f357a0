// UriSyntax.h on this stand-in's own reading of references, where uriparser
// is not built.
#include "UriGrammar.h"
#include "UriSyntax.h"

namespace cf {

bool isUriReference(const std::string &text) { return rfc3986::isUriReference(text); }

std::optional<std::string> resolveReference(const std::string &reference, const std::string &base) {
  return rfc3986::resolveReference(reference, base);
}

}  // namespace cf
