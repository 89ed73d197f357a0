// xqv info --json, parsed, held against what pdfinfo says of the same
// fixtures: the version, encryption and permissions, the page count, every
// page's size, rotation and boxes, and the information dictionary's texts.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// pdfinfo's "Label:   value" lines; labels keep their inner spaces ("Page    1 size").
std::map<std::string, std::string> pdfinfoLines(const std::string &text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    lines[line.substr(0, colon)] = value;
  }
  return lines;
}

std::string pageLabel(int page, const char *what) {
  char label[40];
  std::snprintf(label, sizeof label, "Page %4d %s", page, what);
  return label;
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// "612 x 792 pts (letter)" from the JSON's {"width", "height", "name"}.
std::string sizeLine(const Json &size) {
  std::string line = number(size["width"].number()) + " x " + number(size["height"].number()) + " pts";
  if (!size["name"].isNull()) line += " (" + size["name"].string() + ")";
  return line;
}

// pdfinfo's box: the corners, two decimals each, right-aligned in 8 columns.
std::string boxLine(const Json &box) {
  const double x = box[0].number(), y = box[1].number();
  char line[80];
  std::snprintf(line, sizeof line, "%8.2f %8.2f %8.2f %8.2f", x, y, x + box[2].number(), y + box[3].number());
  std::string s = line;
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

class XqvInfoJson : public XqvTest {
 protected:
  ScratchFolder pdfinfoScratch;
};

TEST_F(XqvInfoJson, AgreesWithPdfinfo) {
  for (const auto &file : fixtures::kPdfFiles) {
    SCOPED_TRACE(std::string(file.name));
    const std::string path = fixture(std::string(file.name));
    std::vector<std::string> password;
    for (const auto &e : fixtures::kEncryptedFiles)
      if (e.name == file.name && !e.userPassword.empty()) password = {std::string(e.userPassword)};

    std::vector<std::string> args{"info", path, "--json"};
    std::vector<std::string> pdfinfo{"pdfinfo", "-box", "-f", "1", "-l", std::to_string(file.pages)};
    if (!password.empty()) {
      args.insert(args.end(), {"--password", password[0]});
      pdfinfo.insert(pdfinfo.end(), {"-upw", password[0]});
    }
    pdfinfo.push_back(path);
    const RunResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const RunResult theirs = runProgram(pdfinfo, pdfinfoScratch);
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    const std::map<std::string, std::string> expected = pdfinfoLines(theirs.out);
    auto line = [&](const std::string &label) {
      const auto found = expected.find(label);
      return found == expected.end() ? "(pdfinfo has no " + label + ")" : found->second;
    };

    const Json info = Json::parse(r.out);
    EXPECT_EQ(info["version"].string(), line("PDF version"));
    EXPECT_EQ(info["pageCount"].number(), std::stod(line("Pages")));
    const std::string encrypted = line("Encrypted");
    EXPECT_EQ(info["encrypted"].boolean(), encrypted.compare(0, 3, "yes") == 0) << encrypted;
    if (info["encrypted"].boolean()) {
      EXPECT_NE(encrypted.find(info["printingAllowed"].boolean() ? "print:yes" : "print:no"), std::string::npos)
          << encrypted;
      EXPECT_NE(encrypted.find(info["copyingAllowed"].boolean() ? "copy:yes" : "copy:no"), std::string::npos)
          << encrypted;
    }

    // pdfinfo names page 1's size on the line of each page.
    EXPECT_EQ(sizeLine(info["pageSize"]), line(pageLabel(1, "size")));
    const Json &pages = info["pages"];
    ASSERT_EQ(pages.items().size(), static_cast<size_t>(file.pages));
    for (const Json &page : pages.items()) {
      const int n = static_cast<int>(page["page"].number());
      SCOPED_TRACE("page " + std::to_string(n));
      EXPECT_EQ(sizeLine(page["size"]), line(pageLabel(n, "size")));
      EXPECT_EQ(number(page["rotation"].number()), line(pageLabel(n, "rot")));
      for (const char *box : {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"})
        EXPECT_EQ(boxLine(page[box]), line(pageLabel(n, box))) << box;
    }

    for (const char *key : {"Title", "Subject", "Keywords", "Author", "Creator", "Producer"}) {
      const auto found = expected.find(key);
      const bool ours = !info["info"].isNull() && info["info"].has(key);
      // Only where pdfinfo has the entry: of repairable.pdf it loses the whole
      // information dictionary, which the repair at opening finds.
      if (found == expected.end()) continue;
      // pdfinfo reads a UTF-8 text string's byte order mark as three letters: no oracle there.
      if (found->second.compare(0, 6, "\xc3\xaf\xc2\xbb\xc2\xbf") == 0) continue;
      ASSERT_TRUE(ours) << key;
      EXPECT_EQ(info["info"][key].string(), found->second) << key;
    }
  }
}

}  // namespace
}  // namespace xqv_test
