// A Core Foundation URL: its text (valid RFC 3986, so ASCII) and the URL it is
// relative to, if any. The text is also kept as a string object, which the
// URL lends out.
#ifndef XQV_CF_URL_H
#define XQV_CF_URL_H

#include <optional>
#include <string>

#include "Object.h"
#include "Ref.h"
#include "String.h"

namespace cf {

class Url final : public Object {
 public:
  static constexpr Kind kKind = Kind::Url;

  // New (the caller holds the one reference), or empty when text is no URI
  // reference. The URL keeps a reference to base.
  static Ref<Url> create(std::string text, Url *base);

  // The URL of an absolute or relative path (relative ones are taken from the
  // working directory): file:///..., percent-encoded, '/' last for a directory.
  static std::string fileUrlText(std::string path, bool isDirectory);

  const std::string &text() const { return text_; }
  String *string() const { return string_.get(); }  // borrowed: valid while the URL lives
  Url *base() const { return base_.get(); }         // borrowed: valid while the URL lives

  // The text resolved against the bases (RFC 3986, 5.2); nullopt when the
  // outermost base is itself relative.
  std::optional<std::string> absoluteText() const;

  // The percent-decoded path of a file: URL (file:///p, file://localhost/p or
  // file:/p); nullopt for other URLs or a path that cannot be a file's.
  std::optional<std::string> fileSystemPath(bool resolveAgainstBase) const;

 private:
  Url(std::string text, Ref<String> string, Ref<Url> base)
      : Object(kKind), text_(std::move(text)), string_(std::move(string)), base_(std::move(base)) {}

  const std::string text_;
  Ref<String> string_;
  Ref<Url> base_;
};

}  // namespace cf

#endif
