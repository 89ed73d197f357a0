/*
 * Builds the name an FSSpec holds for an object and finds the object again from it. specName()
 * tries the plain conversion first and falls back on a name carrying the inode number;
 * entryWithShortName() can't decode that name, so it computes the short name of each candidate in
 * the directory until one matches. Both directions must therefore go through the same shortName()
 * and fileNumber().
 */
#include "ShortName.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Paths.h"

namespace carbon {
namespace {

constexpr size_t kShortNameMax = 31;
constexpr size_t kExtensionMax = 5;  // the dot included

// The number of bytes of the UTF-8 sequence that starts at lead; a byte that
// starts none stands alone.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The Mac Roman bytes of the characters of text that have one, and whether
// every character had one.
std::string macRomanPart(const std::string &text, bool &whole) {
  whole = true;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // A sequence cut off by the end of text is clipped to the bytes left, so i never passes the
    // end.
    const size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::optional<Str63> one = toStr63(text.substr(i, n));
    if (one && (*one)[0] == 1) {
      out.push_back(static_cast<char>((*one)[1]));
    } else {
      whole = false;
    }
    i += n;
  }
  return out;
}

std::optional<uint64_t> fileNumber(const std::string &path) {
  struct stat st;
  // lstat, not stat: a symbolic link is numbered as itself, not as its target.
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_ino);
}

Str63 shortName(const std::string &name, uint64_t number) {
  std::string stem = name, extension;
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension, so ".profile" is all stem.
  if (dot != std::string::npos && dot > 0) {
    bool whole = false;
    std::string macExtension = macRomanPart(name.substr(dot), whole);
    if (whole && macExtension.size() <= kExtensionMax) {
      stem = name.substr(0, dot);
      extension = macExtension;
    }
  }
  bool whole = false;
  std::string shortened = macRomanPart(stem, whole);
  char tag[24];
  std::snprintf(tag, sizeof tag, "#%llX", static_cast<unsigned long long>(number));
  // Can't underflow: the tag is at most '#' and 16 digits, the extension 5 bytes, which leaves 9.
  // With "#2F4A1" and ".pdf" the stem gets 31 - 6 - 4 = 21 bytes.
  const size_t room = kShortNameMax - std::strlen(tag) - extension.size();
  if (shortened.size() > room) shortened.resize(room);
  shortened += tag + extension;
  Str63 str63{};
  str63[0] = static_cast<unsigned char>(shortened.size());
  std::memcpy(str63.data() + 1, shortened.data(), shortened.size());
  return str63;
}

struct DirectoryCloser {
  void operator()(DIR *d) const { closedir(d); }
};

}  // namespace

std::optional<Str63> specName(const std::string &directory, const std::string &name) {
  if (std::optional<Str63> own = toStr63(name)) return own;
  std::optional<uint64_t> number = fileNumber(join(directory, name));
  if (!number) return std::nullopt;
  return shortName(name, *number);
}

std::optional<std::string> entryWithShortName(const std::string &directory, const Str63 &name) {
  // Every shortened name contains '#', so other names are refused without reading the directory.
  if (!std::memchr(name.data() + 1, '#', name[0])) return std::nullopt;
  std::unique_ptr<DIR, DirectoryCloser> dir(opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  while (const dirent *entry = readdir(dir.get())) {
    const std::string candidate = entry->d_name;
    // An entry that converts whole goes by its own name in specName(), so it must not match here.
    if (candidate == "." || candidate == ".." || toStr63(candidate)) continue;
    std::optional<uint64_t> number = fileNumber(join(directory, candidate));
    // Compares all 64 bytes, so the bytes after the name must be zero in the caller's array, as
    // they are in shortName()'s.
    if (number && shortName(candidate, *number) == name) return candidate;
  }
  return std::nullopt;
}

}  // namespace carbon
