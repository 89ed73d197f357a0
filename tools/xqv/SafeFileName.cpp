#include "SafeFileName.h"

namespace xqv_tool {

namespace {

constexpr size_t kLongestName = 255;  // bytes, as Linux file systems take them

// The bytes of `s` up to `size`, not ending inside a UTF-8 sequence.
std::string cutAtCharacter(const std::string &s, size_t size) {
  if (s.size() <= size) return s;
  while (size > 0 && (static_cast<unsigned char>(s[size]) & 0xC0) == 0x80) --size;
  return s.substr(0, size);
}

// stem and extension ("report" and ".pdf"; a leading dot is no extension's).
void splitExtension(const std::string &name, std::string &stem, std::string &extension) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    stem = name;
    extension.clear();
    return;
  }
  stem = name.substr(0, dot);
  extension = name.substr(dot);
}

// `stem` + `extension` within the longest name, the stem shortened first.
std::string joined(const std::string &stem, const std::string &extension) {
  if (extension.size() >= kLongestName / 2) return cutAtCharacter(stem + extension, kLongestName);
  return cutAtCharacter(stem, kLongestName - extension.size()) + extension;
}

}  // namespace

std::string safeFileName(const std::string &utf8, const std::string &fallback) {
  const size_t slash = utf8.find_last_of("/\\");
  std::string name;
  for (const char c : slash == std::string::npos ? utf8 : utf8.substr(slash + 1)) {
    const unsigned char u = static_cast<unsigned char>(c);
    name += u < 0x20 || u == 0x7F ? '_' : c;
  }
  if (name.empty() || name == "." || name == "..") return fallback;
  std::string stem, extension;
  splitExtension(name, stem, extension);
  return joined(stem, extension);
}

std::string distinctFileName(const std::string &name, const std::set<std::string> &taken) {
  if (!taken.count(name)) return name;
  std::string stem, extension;
  splitExtension(name, stem, extension);
  if (extension.size() >= kLongestName / 2) {
    stem = name;
    extension.clear();
  }
  for (int n = 2;; ++n) {
    // The number is never cut off: the stem is.
    const std::string suffix = "-" + std::to_string(n);
    const std::string candidate =
        cutAtCharacter(stem, kLongestName - extension.size() - suffix.size()) + suffix + extension;
    if (!taken.count(candidate)) return candidate;
  }
}

}  // namespace xqv_tool
