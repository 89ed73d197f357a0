// The fixtures read by this reader and by Debian's pdfinfo (poppler, no code
// in common with qpdf): page count, page boxes, rotation and encryption must
// agree, so the generator and the reader cannot share one mistake unseen.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// Describes each fixture PDF twice, once from the text pdfinfo prints and once through the CGPDF
// calls, and compares the two. The test is skipped unless the shell finds the tool. readPdfinfo
// builds the command, has run collect its output and sorts the lines into a PdfinfoReport. The
// test then opens the same file, unlocks it if it has a user password, and checks the page count
// before it walks the pages.
bool havePdfinfo() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

// Reads until the pipe ends. If the command cannot be started the result is empty, just as for a
// command that prints nothing.
std::string run(const std::string &command) {
  std::string output;
  if (std::FILE *pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    pclose(pipe);
  }
  return output;
}

struct PdfinfoReport {
  // No document has this count, so if pdfinfo printed no "Pages:" line the page count check fails
  // before any page is compared.
  int pages = -1;
  bool encrypted = false;
  bool printing = true, copying = true;
  std::map<std::pair<int, std::string>, CGRect> boxes;  // (page, "MediaBox") -> box
  std::map<int, int> rotations;
};

// Lines such as "Pages:  3", "Encrypted:  yes (print:no copy:yes ...)",
// "Page    2 rot:   90", "Page    2 CropBox:   10.00  20.00  500.00  800.00".
PdfinfoReport readPdfinfo(const std::string &path, int pages, const std::string &password) {
  // With a page range pdfinfo prints the boxes and the rotation of each page in it, on lines that
  // carry the page number.
  std::string command = "pdfinfo -box -f 1 -l " + std::to_string(pages);
  if (!password.empty()) command += " -upw '" + password + "'";
  command += " '" + path + "' 2>/dev/null";
  PdfinfoReport report;
  std::istringstream lines(run(command));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "Pages:") {
      words >> report.pages;
    } else if (first == "Encrypted:") {
      std::string answer;
      words >> answer;
      report.encrypted = answer == "yes";
      // Searched for in the whole line, so a permission counts as granted unless it is denied; the
      // line of an unencrypted file leaves both true.
      report.printing = line.find("print:no") == std::string::npos;
      report.copying = line.find("copy:no") == std::string::npos;
    } else if (first == "Page") {
      // If no number follows "Page", the read fails, what stays empty and the line is passed over.
      int page = 0;
      std::string what;
      words >> page >> what;
      if (what == "rot:") {
        words >> report.rotations[page];
      } else if (what.size() > 4 && what.compare(what.size() - 4, 4, "Box:") == 0) {
        // pdfinfo gives two corners, CGRect wants origin and size: 10 20 500 800 becomes origin
        // (10, 20) and size 490 by 780.
        double x1, y1, x2, y2;
        if (words >> x1 >> y1 >> x2 >> y2)
          report.boxes[{page, what.substr(0, what.size() - 1)}] =
              CGRect{{CGFloat(x1), CGFloat(y1)}, {CGFloat(x2 - x1), CGFloat(y2 - y1)}};
      }
    }
  }
  return report;
}

class PdfinfoCrossCheckTest : public QuartzParamTest<fixtures::PdfFile> {};

TEST_P(PdfinfoCrossCheckTest, AgreesWithPdfinfo) {
  REQUIRE_FIXTURES();
  if (!havePdfinfo()) GTEST_SKIP() << "pdfinfo not installed";
  const fixtures::PdfFile &file = GetParam();
  // Stays empty for a file not listed as encrypted, and then neither pdfinfo nor the reader is
  // given a password.
  std::string password;
  for (const auto &encrypted : fixtures::kEncryptedFiles)
    if (encrypted.name == file.name) password = std::string(encrypted.userPassword);
  std::string path = fixturePath(file.name);
  PdfinfoReport theirs = readPdfinfo(path, file.pages, password);

  DocumentHolder document = openFixture(file.name);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CGPDFDocumentIsEncrypted(document.get()), theirs.encrypted);
  if (!password.empty()) {
    ASSERT_TRUE(CGPDFDocumentUnlockWithPassword(document.get(), password.c_str()));
  }
  // Fatal, because the loop below runs to pdfinfo's count and asks this document for each of those
  // pages.
  ASSERT_EQ(static_cast<int>(CGPDFDocumentGetNumberOfPages(document.get())), theirs.pages);
  if (file.encrypted) {
    // pdfinfo states the permissions stored in the file, which the user
    // password is held to.
    EXPECT_EQ(CGPDFDocumentAllowsPrinting(document.get()), theirs.printing);
    EXPECT_EQ(CGPDFDocumentAllowsCopying(document.get()), theirs.copying);
  }

  const std::pair<CGPDFBox, const char *> kinds[] = {{kCGPDFMediaBox, "MediaBox"}, {kCGPDFCropBox, "CropBox"},
                                                     {kCGPDFBleedBox, "BleedBox"}, {kCGPDFTrimBox, "TrimBox"},
                                                     {kCGPDFArtBox, "ArtBox"}};
  for (int number = 1; number <= theirs.pages; ++number) {
    CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), number);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CGPDFPageGetRotationAngle(page), theirs.rotations[number]) << "page " << number;
    for (const auto &[box, name] : kinds) {
      // Looked up with find, since operator[] would quietly add an empty box for one that pdfinfo
      // did not report.
      auto found = theirs.boxes.find({number, name});
      ASSERT_NE(found, theirs.boxes.end()) << name << " of page " << number;
      CGRect ours = CGPDFPageGetBoxRect(page, box);
      const CGRect &expected = found->second;
      // The boxes are printed with two decimals, so a corner can be off by 0.005 and a width, the
      // difference of two corners, by 0.01.
      EXPECT_NEAR(ours.origin.x, expected.origin.x, 0.01) << name << " of page " << number;
      EXPECT_NEAR(ours.origin.y, expected.origin.y, 0.01) << name << " of page " << number;
      EXPECT_NEAR(ours.size.width, expected.size.width, 0.01) << name << " of page " << number;
      EXPECT_NEAR(ours.size.height, expected.size.height, 0.01) << name << " of page " << number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PdfinfoCrossCheckTest, ::testing::ValuesIn(fixtures::kPdfFiles),
                         [](const auto &info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so a.pdf becomes a_pdf; file names must still differ after
                           // that.
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace quartz_test
