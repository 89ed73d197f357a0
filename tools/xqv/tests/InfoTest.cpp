// xqv info on the fixtures, read back line by line and held against the
// values the fixtures are known to hold.
#include <map>
#include <sstream>
#include <string>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// One page as the report shows it. The rotation starts at -1, so a page that parse() never met
// can't pass for an unrotated one.
struct PageReport {
  int rotation = -1;
  std::map<std::string, std::string> boxes;  // "MediaBox" -> "0 0 612 792"
};

// The "Label: value" lines of the report: the document's, each page's (under
// "Page N: rotation R") and the information dictionary's (under "Info:").
struct InfoReport {
  std::map<std::string, std::string> document;
  std::map<int, PageReport> pages;
  std::map<std::string, std::string> info;
  bool hasInfo = false;

  std::string doc(const std::string &label) const { return valueIn(document, label); }
  std::string entry(const std::string &key) const { return valueIn(info, key); }
  // A missing label yields a text such as "(no line Pages)" instead of an exception, so the failed
  // comparison itself names the line that was absent.
  static std::string valueIn(const std::map<std::string, std::string> &m, const std::string &key) {
    const auto found = m.find(key);
    return found == m.end() ? "(no line " + key + ")" : found->second;
  }

  // Each line is filed by its indent and the last unindented line before it. "Page 2: rotation 90"
  // opens page 2, and "  MediaBox: 0 0 612 792" after it lands in pages[2].boxes.
  static InfoReport parse(const std::string &text) {
    InfoReport r;
    std::istringstream in(text);
    std::string line;
    enum { kDocument, kPage, kInfo } section = kDocument;
    int page = 0;
    while (std::getline(in, line)) {
      // The separator is the first colon followed by a space, so a value like "D:20240601120000Z"
      // stays whole.
      const size_t colon = line.find(": ");
      const bool indented = line.compare(0, 2, "  ") == 0;
      // Any unindented line closes the page or Info block before it. The two headings below then
      // open their own section.
      if (!indented) section = kDocument;
      if (line == "Info:") {
        section = kInfo;
        r.hasInfo = true;
        continue;
      }
      // In "  MediaBox: 0 0 612 792" the colon is at 10, so the label is the 8 characters from 2
      // and the value starts at 12. A line without a separator becomes a label with an empty
      // value.
      std::string label = line.substr(indented ? 2 : 0, colon == std::string::npos ? std::string::npos
                                                                                   : colon - (indented ? 2 : 0));
      std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
      // "Page size" and "Page rot" of the summary don't match, as %d finds no digits there, so
      // they are filed as document lines.
      if (!indented && std::sscanf(line.c_str(), "Page %d: rotation", &page) == 1) {
        section = kPage;
        r.pages[page].rotation = std::stoi(line.substr(line.rfind(' ') + 1));
      } else if (indented && section == kPage) {
        r.pages[page].boxes[label] = value;
      } else if (indented && section == kInfo) {
        r.info[label] = value;
      } else {
        r.document[label] = value;
      }
    }
    return r;
  }
};

// Written as x, y, width and height, not as two corners. Default stream formatting prints a whole
// number without decimals, which is the form the report is compared in.
std::string boxText(const fixtures::Rect &r) {
  std::ostringstream s;
  s << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height;
  return s.str();
}

// True only for a file that needs a password to open: one listed with an empty user password gives
// false, and info() then passes none.
bool isEncrypted(std::string_view file) {
  for (const auto &f : fixtures::kEncryptedFiles)
    if (f.name == file) return !f.userPassword.empty();
  return false;
}

class XqvInfo : public XqvTest {
 protected:
  // Every page's boxes, with the user password when the file needs one.
  InfoReport info(std::string_view file) {
    if (!isEncrypted(file)) return infoWith(file, {"--boxes"});
    return infoWith(file, {"--boxes", "--password", std::string(fixtures::kUserPassword)});
  }
  // The checks are EXPECT, since gtest's ASSERT can't be used in a function that returns a value.
  // After a failed run the output is still parsed, and the caller's own checks report the missing
  // lines.
  InfoReport infoWith(std::string_view file, const std::vector<std::string> &extra) {
    std::vector<std::string> args{"info", fixture(std::string(file))};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return InfoReport::parse(r.out);
  }
};

TEST_F(XqvInfo, VersionEncryptionAndPageCountOfEveryFixture) {
  for (const auto &f : fixtures::kPdfFiles) {
    SCOPED_TRACE(std::string(f.name));
    const InfoReport r = info(f.name);
    EXPECT_EQ(r.doc("PDF version"), std::to_string(f.versionMajor) + "." + std::to_string(f.versionMinor));
    EXPECT_EQ(r.doc("Encrypted"), f.encrypted ? "yes" : "no");
    EXPECT_EQ(r.doc("Unlocked"), "yes");
    EXPECT_EQ(r.doc("Pages"), std::to_string(f.pages));
    EXPECT_EQ(r.pages.size(), static_cast<size_t>(f.pages));
  }
}

TEST_F(XqvInfo, BoxesAndRotationOfEveryPage) {
  // Reports are kept by file, so xqv runs once per file however many of its pages the table lists.
  std::map<std::string_view, InfoReport> reports;
  for (const auto &b : fixtures::kPageBoxes) {
    if (!reports.count(b.file)) reports[b.file] = info(b.file);
    SCOPED_TRACE(std::string(b.file) + " page " + std::to_string(b.page));
    // A page missing from the report is inserted here with rotation -1 and no boxes, and so fails
    // the checks below instead of throwing.
    const PageReport &p = reports[b.file].pages[b.page];
    EXPECT_EQ(p.rotation, b.rotation);
    const std::pair<const char *, fixtures::Rect> expected[] = {
        {"MediaBox", b.media}, {"CropBox", b.crop}, {"BleedBox", b.bleed}, {"TrimBox", b.trim}, {"ArtBox", b.art}};
    for (const auto &e : expected) {
      const auto found = p.boxes.find(e.first);
      ASSERT_NE(found, p.boxes.end()) << e.first;
      EXPECT_EQ(found->second, boxText(e.second)) << e.first;
    }
  }
}

// Permissions as the password that opened the document grants them.
TEST_F(XqvInfo, PermissionsFollowThePassword) {
  for (const auto &c : fixtures::kAccessCases) {
    if (!c.unlocked) continue;  // locked documents end in an error, see XqvErrors
    SCOPED_TRACE(std::string(c.file) + " with '" + std::string(c.password) + "'");
    std::vector<std::string> args;
    // Calls infoWith() because info() would supply the user password by itself. Only the None kind
    // leaves the option out; for the other kinds the password is passed even if it is empty.
    if (c.kind != fixtures::PasswordKind::None) args = {"--password", std::string(c.password)};
    const InfoReport r = infoWith(c.file, args);
    EXPECT_EQ(r.doc("Encrypted"), "yes");
    EXPECT_EQ(r.doc("Printing allowed"), c.allowsPrinting ? "yes" : "no");
    EXPECT_EQ(r.doc("Copying allowed"), c.allowsCopying ? "yes" : "no");
    EXPECT_EQ(r.doc("Pages"), std::to_string(c.pages));
  }
}

TEST_F(XqvInfo, InformationDictionaryTextsInUtf8) {
  const InfoReport r = info(fixtures::kBasic);
  ASSERT_TRUE(r.hasInfo);
  // The loop below looks up only the entries it knows, so this count is what catches an extra one
  // in the report.
  EXPECT_EQ(r.info.size(), std::size(fixtures::kBasicInfo));
  for (const auto &e : fixtures::kBasicInfo) {
    const auto found = r.info.find(std::string(e.key));
    ASSERT_NE(found, r.info.end()) << e.key;
    EXPECT_EQ(found->second, e.text) << e.key;
  }
}

TEST_F(XqvInfo, EncryptedInformationIsDecrypted) {
  for (const auto &f : fixtures::kEncryptedFiles) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(info(f.name).entry("Title"), fixtures::kSecretTitle);
  }
}

// The bundled sample, as its generator describes it.
TEST_F(XqvInfo, BundledSample) {
  // Calls run() directly, as infoWith() would look the name up through fixture().
  const RunResult result = run({"info", XQV_BUNDLED_SAMPLE_PDF, "--boxes"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  InfoReport r = InfoReport::parse(result.out);
  EXPECT_EQ(r.doc("Pages"), "4");
  EXPECT_EQ(r.pages[3].rotation, 90);
  EXPECT_EQ(r.pages[4].boxes["MediaBox"], "0 0 612 792");
  EXPECT_EQ(r.pages[4].boxes["CropBox"], "144 216 324 360");
  EXPECT_EQ(r.entry("Title"), "xqv sample");
  EXPECT_EQ(r.entry("Author"), "Zofia \xc5\x81uk\xc3\xa1\xc5\xa1");
  EXPECT_EQ(r.entry("CreationDate"), "D:20240601120000Z");
  for (const char *key : {"Subject", "Creator", "Producer"}) EXPECT_NE(r.entry(key), "") << key;
}

// By default a summary: page 1's size and rotation, no page list; --pages
// lists the pages asked for, with their boxes only under --boxes.
TEST_F(XqvInfo, SummaryAndPageSelection) {
  const InfoReport summary = infoWith(fixtures::kBasic, {});
  EXPECT_EQ(summary.doc("Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(summary.doc("Page rot"), "0");
  EXPECT_TRUE(summary.pages.empty());
  EXPECT_TRUE(summary.hasInfo);

  const InfoReport two = infoWith(fixtures::kBasic, {"--pages", "2-3"});
  // Stops the test on a wrong count, because at() below would throw for a page that isn't there.
  ASSERT_EQ(two.pages.size(), 2u);
  EXPECT_EQ(two.pages.at(2).rotation, 90);
  // Without --boxes the size is the only line under a page. It is the crop box's width and height,
  // not swapped for the rotation of 90: the crop box 10 20 490 780 below gives 490 x 780.
  EXPECT_EQ(two.pages.at(2).boxes, (std::map<std::string, std::string>{{"Size", "490 x 780 pts"}}));
  EXPECT_EQ(two.pages.at(3).rotation, 270);

  const InfoReport boxes = infoWith(fixtures::kBasic, {"--pages", "2", "--boxes"});
  ASSERT_EQ(boxes.pages.size(), 1u);
  // The five boxes and the "Size" line, which parse() files among them.
  EXPECT_EQ(boxes.pages.at(2).boxes.size(), 6u);
  EXPECT_EQ(boxes.pages.at(2).boxes.at("CropBox"), "10 20 490 780");
}

}  // namespace
}  // namespace xqv_test
