#include "UriSyntax.h"

#include <uriparser/Uri.h>

namespace cf {

namespace {

// A uriparser URI whose members are freed with it once uriparser has filled them.
class UriHolder {
 public:
  UriHolder() = default;
  ~UriHolder() {
    if (filled_) uriFreeUriMembersA(&uri_);
  }
  UriHolder(const UriHolder &) = delete;
  UriHolder &operator=(const UriHolder &) = delete;

  bool parse(const std::string &text) {
    // uriparser stops at NUL; text with one inside is no URI.
    if (text.find('\0') != std::string::npos) return false;
    const char *errorPos = nullptr;
    // On failure uriparser has already freed what it built.
    filled_ = uriParseSingleUriExA(&uri_, text.data(), text.data() + text.size(), &errorPos) == URI_SUCCESS;
    return filled_;
  }
  bool resolve(UriHolder &reference, UriHolder &base) {
    // On failure uriparser has already freed what it built.
    filled_ = uriAddBaseUriA(&uri_, &reference.uri_, &base.uri_) == URI_SUCCESS;
    return filled_;
  }
  std::optional<std::string> text() const {
    int required = 0;
    if (uriToStringCharsRequiredA(&uri_, &required) != URI_SUCCESS) return std::nullopt;
    std::string buffer(size_t(required) + 1, '\0');
    int written = 0;
    if (uriToStringA(buffer.data(), &uri_, required + 1, &written) != URI_SUCCESS) return std::nullopt;
    return std::string(buffer.c_str());
  }

 private:
  UriUriA uri_{};
  bool filled_ = false;
};

}  // namespace

bool isUriReference(const std::string &text) { return UriHolder().parse(text); }

std::optional<std::string> resolveReference(const std::string &reference, const std::string &base) {
  UriHolder relative, absoluteBase, resolved;
  if (!relative.parse(reference) || !absoluteBase.parse(base)) return std::nullopt;
  if (!resolved.resolve(relative, absoluteBase)) return std::nullopt;
  return resolved.text();
}

}  // namespace cf
