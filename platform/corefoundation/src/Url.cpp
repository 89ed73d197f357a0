/*
 * Makes URL objects out of text that has passed the RFC 3986 check and turns them back into
 * absolute text or a file path. Creation registers a string object first and then the URL that
 * keeps it. Absolute text comes from climbing the chain of bases and resolving on the way back
 * down, and a file path is cut and decoded from that text or from the URL's own.
 */
#include "Url.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "PercentEncoding.h"
#include "Registry.h"
#include "UriSyntax.h"

namespace cf {

namespace {

bool equalsIgnoringCase(const std::string &text, const char *lowercase) {
  size_t i = 0;
  for (; i < text.size() && lowercase[i]; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != lowercase[i]) return false;
  }
  return i == text.size() && lowercase[i] == '\0';
}

std::string workingDirectory() {
  std::string buffer(256, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    // ERANGE only means the buffer is too small, so it doubles from 256 and tries again; other
    // errors are thrown.
    if (errno != ERANGE) throw std::system_error(errno, std::generic_category(), "getcwd");
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.c_str());
}

}  // namespace

Ref<Url> Url::create(std::string text, Url *base) {
  if (!isUriReference(text)) return {};
  // Widening byte by byte is right only because accepted text is ASCII. It must happen before text
  // is moved into the URL below.
  Ref<String> string = Ref<String>::adopt(
      Registry::instance().adopt(std::make_unique<String>(std::u16string(text.begin(), text.end()), false, 0)));
  std::unique_ptr<Url> url(new Url(std::move(text), std::move(string), Ref<Url>::retain(base)));
  return Ref<Url>::adopt(Registry::instance().adopt(std::move(url)));
}

std::string Url::fileUrlText(std::string path, bool isDirectory) {
  if (path.empty() || path[0] != '/') {
    std::string directory = workingDirectory();
    // In the root directory getcwd gives "/", which must not become "//".
    if (directory.back() != '/') directory.push_back('/');
    path = directory + path;
  }
  if (isDirectory && path.back() != '/') path.push_back('/');
  return "file://" + percentEncodePath(path, true);
}

std::optional<std::string> Url::absoluteText() const {
  if (!base_) return text_;
  std::optional<std::string> baseText = base_.get()->absoluteText();
  if (!baseText) return std::nullopt;
  return resolveReference(text_, *baseText);
}

std::optional<std::string> Url::fileSystemPath(bool resolveAgainstBase) const {
  std::optional<std::string> absolute = resolveAgainstBase ? absoluteText() : text_;
  if (!absolute) return std::nullopt;
  const std::string &text = *absolute;
  size_t colon = text.find(':');
  if (colon == std::string::npos || !equalsIgnoringCase(text.substr(0, colon), "file")) return std::nullopt;
  std::string rest = text.substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  if (rest.compare(0, 2, "//") == 0) {
    size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return std::nullopt;
    std::string authority = rest.substr(2, slash - 2);
    if (!authority.empty() && !equalsIgnoringCase(authority, "localhost")) return std::nullopt;
    path = rest.substr(slash);
  } else if (!rest.empty() && rest[0] == '/') {
    path = rest;
  } else {
    return std::nullopt;
  }
  // Segment by segment: a %2F stands for a '/' inside a name, which no file
  // can have, and must not become a separator that names something else.
  std::string decoded;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    // On the last segment slash is npos, so the count is huge and substr clamps it to the rest of
    // the path.
    std::optional<std::string> segment = percentDecode(std::string_view(path).substr(start, slash - start));
    if (!segment || segment->find_first_of(std::string("\0/", 2)) != std::string::npos) return std::nullopt;
    decoded += *segment;
    if (slash == std::string::npos) return decoded;
    decoded.push_back('/');
    start = slash + 1;
  }
}

}  // namespace cf
