/*
 * Finds and reads the CMap and CID table files under the poppler data folder. Names come from
 * PDFs, so each is checked by plainName before it becomes part of a path. Files that are absent,
 * empty or too large all come back as an empty string, which the callers take as not installed.
 */
#include "PredefinedCMaps.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace xqv_tool {

namespace {

const char kPopplerData[] = "/usr/share/poppler";
// The largest of Debian's CMaps is under 1 MiB: more is no CMap of theirs.
constexpr std::streamoff kLargestFile = 8 << 20;

// A name a PDF gives stays a name: no folder, no parent, nothing hidden.
bool plainName(const std::string &name) {
  if (name.empty() || name.size() > 127 || name[0] == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '+';
    if (!ok) return false;
  }
  return true;
}

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which the size test below turns into an empty result.
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kLargestFile) return "";
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(&text[0], size);
  return in ? text : "";
}

}  // namespace

std::string predefinedCMap(const std::string &name) {
  if (!plainName(name)) return "";
  const std::string folder = std::string(kPopplerData) + "/cMap";
  DIR *dir = opendir(folder.c_str());
  if (!dir) return "";
  std::string text;
  // A CMap's name does not tell its collection, so each collection's folder is tried until one
  // gives a file with text.
  while (const dirent *entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    text = fileText(folder + "/" + entry->d_name + "/" + name);
    if (!text.empty()) break;
  }
  closedir(dir);
  return text;
}

bool predefinedCMapInstalled(const std::string &collection, const std::string &name) {
  if (!plainName(collection) || !plainName(name)) return false;
  const std::string path = std::string(kPopplerData) + "/cMap/" + collection + "/" + name;
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts as installed.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const std::vector<char32_t> &collectionUnicode(const std::string &collection) {
  static std::map<std::string, std::unique_ptr<std::vector<char32_t>>> read;
  std::unique_ptr<std::vector<char32_t>> &table = read[collection];
  if (table) return *table;
  // The empty table is stored before anything is read, so a failed lookup is remembered too. The
  // pointer keeps returned references valid as the map grows.
  table = std::make_unique<std::vector<char32_t>>();
  if (!plainName(collection)) return *table;
  std::istringstream lines(fileText(std::string(kPopplerData) + "/cidToUnicode/" + collection));
  std::string line;
  while (std::getline(lines, line)) {
    const unsigned long c = std::strtoul(line.c_str(), nullptr, 16);
    // The line's position is the CID, so every line must add an entry, even one without a number:
    // if the third line is 20ac, CID 2 is U+20AC.
    table->push_back(c <= 0x10FFFF ? static_cast<char32_t>(c) : 0);
  }
  return *table;
}

}  // namespace xqv_tool
