// The example programs, run on the real platform: on the fixture documents
// with their output checked, and on every document of the shared corpus that
// qpdf can open, where each must end normally and give back everything.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sstream>

#include "CorpusTables.h"
#include "FixtureValues.h"
#include "PlainPdf.h"
#include "ProgramRun.h"
#include "tests/support/FreshFolder.h"
#include "tests/support/HostTest.h"
#include "tests/support/JpegPixels.h"

namespace {

// The directory comes from the build as a macro. Nothing here checks that the file exists; a wrong
// name shows up as a failed run.
std::string example(const std::string &name) { return std::string(XQV_BASIC_EXAMPLES) + "/" + name + ".rbs"; }
std::string fixture(const std::string &name) { return std::string(XQV_FIXTURE_DIR) + "/" + name; }

// Runs the program inside the test process, with string streams in place of standard output and
// standard error. The same host serves the program and the test, which is how the corpus tests
// below can ask it what is still alive after a run.
Outcome runExample(host::Host &host, const std::string &name, const std::vector<std::string> &args) {
  std::ostringstream out, err;
  const int code = basic::run(host, example(name), args, out, err);
  return {code, out.str(), err.str()};
}

// The arguments with each "@name" replaced by the fixture's path.
std::vector<std::string> withFixtures(const std::vector<std::string> &args) {
  std::vector<std::string> out;
  // "@basic.pdf" becomes the fixture directory plus "/basic.pdf", while "user" passes through
  // unchanged. The test for an empty argument comes first because there is no first character to
  // look at then.
  for (const std::string &a : args) out.push_back(!a.empty() && a[0] == '@' ? fixture(a.substr(1)) : a);
  return out;
}

// The common base of the suites below. The parameterized ones add a case type to it, and
// BasicFolderJobs a folder of documents.
class BasicExamples : public PluginTest {};

// ---- the fixtures, output checked

const char *const kBasicInfo = R"(File: basic.pdf
Version: 1.4
Encrypted: no
Unlocked: yes
Printing allowed: yes
Copying allowed: yes
Pages: 3
Page 1: rotation 0
  MediaBox 0 0 612 792
  CropBox  0 0 612 792
  BleedBox 0 0 612 792
  TrimBox  0 0 612 792
  ArtBox   0 0 612 792
Page 2: rotation 90
  MediaBox 0 0 595 842
  CropBox  10 20 490 780
  BleedBox 10 20 490 780
  TrimBox  10 20 490 780
  ArtBox   10 20 490 780
Page 3: rotation 270
  MediaBox 0 0 300 400
  CropBox  0 0 300 400
  BleedBox 0 0 300 400
  TrimBox  0 0 300 400
  ArtBox   0 0 300 400
)";

// The whole output is compared, so spacing and the order of the boxes count. The four numbers of a
// box are x, y, width and height: page 2's crop box of 10 20 490 780 ends at 500 across and 800
// up. Its bleed, trim and art boxes come out equal to the crop box, not to the media box.
TEST_F(BasicExamples, InfoPrintsTheDocumentAndItsBoxes) {
  const Outcome o = runExample(host, "info", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, kBasicInfo);
}

// Looks for pieces of the output instead of comparing all of it. Page 4 is the telling one: the
// crop box is narrower than the media box and the bleed box equals it, while the art box starts at
// x 350, past the crop box's right edge at 300, and is still printed with its own numbers.
TEST_F(BasicExamples, InfoOfBoxRules) {
  const Outcome o = runExample(host, "info", {fixture("boxes.pdf")});
  EXPECT_EQ(o.code, 0) << o.err;
  for (const char *line : {"Pages: 6\n", "Page 1: rotation 0\n  MediaBox 0 0 612 792\n",
                           "Page 4: rotation 0\n  MediaBox 0 0 400 400\n  CropBox  0 0 300 400\n"
                           "  BleedBox 0 0 300 400\n  TrimBox  50 50 50 50\n  ArtBox   350 350 50 50\n",
                           "Page 5: rotation 270\n", "Page 6: rotation 90\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "in:\n" << o.out;
}

// The examples share how they open a document, and its exit codes.
struct OpeningCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char *name;
  const char *example;
  std::vector<std::string> args;  // "@name" stands for the fixture's path
  int code;
  // Just the beginning is compared, so a row may stop after the lines that matter to it.
  const char *outStart;  // of standard output, or of standard error when the code is not 0
};

class BasicExampleOpening : public BasicExamples, public ::testing::WithParamInterface<OpeningCase> {};

// The code decides which stream is looked at: with 0 it is standard output, otherwise standard
// error, and the other one must be empty. A row that ends with another code but also prints to
// standard output would therefore fail here.
TEST_P(BasicExampleOpening, EndsWithItsCode) {
  const OpeningCase &c = GetParam();
  const Outcome o = runExample(host, c.example, withFixtures(c.args));
  EXPECT_EQ(o.code, c.code);
  // A failure's message goes to standard error, and nothing to standard output.
  const std::string &shown = c.code == 0 ? o.out : o.err;
  EXPECT_EQ(c.code == 0 ? o.err : o.out, "");
  // When the text is shorter than expected, substr returns what there is, so the comparison fails
  // with a message instead of throwing.
  EXPECT_EQ(shown.substr(0, std::string(c.outStart).size()), c.outStart) << shown;
}

// The codes the examples share: 2 for wrong arguments, 3 for a missing file or folder, 4 for a
// file that is not a PDF, 5 for a missing or wrong password. Two rows pin down which failure wins
// when there are two. The sheet's folder is missing in both, yet 0 columns ends with 2 and a wrong
// password with 5. The document whose empty user password opens it needs no password argument.
const OpeningCase kOpenings[] = {
    {"NoArguments", "info", {}, 2, "usage: info.rbs FILE.pdf [PASSWORD]\n"},
    {"NoSuchFile", "keys", {"/nonexistent-xqv/x.pdf"}, 3, "/nonexistent-xqv/x.pdf: no such file\n"},
    {"NotAPdf", "tree", {"@not-a-pdf.pdf"}, 4, XQV_FIXTURE_DIR "/not-a-pdf.pdf: not a PDF\n"},
    {"PasswordMissing", "infotext", {"@aes-256.pdf"}, 5, XQV_FIXTURE_DIR "/aes-256.pdf: encrypted: password required\n"},
    {"PasswordWrong", "info", {"@rc4-40.pdf", "nope"}, 5, XQV_FIXTURE_DIR "/rc4-40.pdf: wrong password\n"},
    {"UserPassword", "info", {"@aes-256.pdf", "user"}, 0,
     "File: aes-256.pdf\nVersion: 1.7\nEncrypted: yes\nUnlocked: yes\nPrinting allowed: no\nCopying allowed: no\n"},
    {"OwnerPassword", "infotext", {"@rc4-128.pdf", "owner"}, 0, "Title: Secret\n"},
    {"EmptyUserPassword", "infotext", {"@owner-only.pdf"}, 0, "Title: Secret\n"},
    {"ThumbnailsWithoutFolder", "thumbnails", {"@colors.pdf", "/nonexistent-xqv"}, 3,
     "/nonexistent-xqv: no such folder\n"},
    {"ContactSheetOfNoColumns", "contactsheet", {"@colors.pdf", "/nonexistent-xqv/s.jpg", "0"}, 2,
     "the columns must be a number from 1 to 100, not 0\n"},
    {"ContactSheetPasswordWrong", "contactsheet", {"@rc4-40.pdf", "/nonexistent-xqv/s.jpg", "2", "16", "nope"}, 5,
     XQV_FIXTURE_DIR "/rc4-40.pdf: wrong password\n"},
};
INSTANTIATE_TEST_SUITE_P(Examples, BasicExampleOpening, ::testing::ValuesIn(kOpenings),
                         [](const auto &info) { return std::string(info.param.name); });

// Each key is printed with the type of its value, in alphabetical order. The comparison is exact,
// so a change of that order fails the test.
TEST_F(BasicExamples, KeysListTheCatalogAndTheFirstPage) {
  const Outcome o = runExample(host, "keys", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Catalog\n  /Cycle dictionary\n  /Pages dictionary\n  /Type name\n  /XQVTest dictionary\n"
            "Page 1\n  /Contents stream\n  /MediaBox array\n  /Parent dictionary\n  /Rotate integer\n  /Type name\n");
}

// The dictionary under /Cycle leads back to itself through /Next. The second time it is met, the
// program names the path where it was first seen instead of going down again; without that the
// walk would not end.
TEST_F(BasicExamples, TreeWalksEveryObjectAndEndsCycles) {
  const Outcome o = runExample(host, "tree", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  // A search backwards that may start at position 0 at the latest finds the text there or not at
  // all, so a result of 0 means that the output begins with it.
  EXPECT_EQ(o.out.rfind("/Root dictionary\n  /Cycle dictionary\n    /Next dictionary\n"
                        "      /Next dictionary, seen at /Root/Cycle\n",
                        0),
            0u)
      << o.out;
  // Most of the pieces start with a line break followed by spaces, which ties them to the start of
  // a line and so checks the depth of the entry as well. Strings that decode as text appear in
  // parentheses, such as (Aé), and one with a zero byte appears as hexadecimal, <00410042>.
  for (const char *line :
       {"\n        /Parent dictionary, seen at /Root/Pages\n", "\n    /Int 42\n", "\n    /Neg -7\n",
        "\n    /Real 0.1\n", "\n    /True true\n", "\n    /Name /Hello\n", "\n    /EscName /A B\n",
        "\n    /Text (plain text)\n", "\n    /BOMText (Aé)\n", "\n    /ZeroByte <00410042>\n", "\n    /Ref 99\n",
        "\n    /Flate stream of 12 bytes, raw\n      /Filter /FlateDecode\n",
        "\n    /JPX stream of 14 bytes, jpeg2000\n", "\n    /Raw stream of 9 bytes, raw\n",
        "\n      [5] array of 1\n        [0] true\n", "\n/Info dictionary\n  /Author (Zoë Ångström)\n",
        "\n  /Creator (a•b)\n", "\n/ID array of 2\n  [0] <00112233445566778899AABBCCDDEEFF>\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line;
}

TEST_F(BasicExamples, InfoTextDecodesTheInformationDictionary) {
  // An entry with an empty value still gets its line, with the space after the colon, and the
  // creation date is printed as the document stores it. The accented names show that the output is
  // UTF-8.
  const Outcome o = runExample(host, "infotext", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Author: Zoë Ångström\nCreationDate: D:20240102030405Z\nCreator: a•b\nKeywords: \n"
            "Producer: xqv fixtures\nSubject: Grüße\nTitle: Basic fixture\n");
}

// The pixel at (x, y) of a PNG file as 0xAARRGGBB, or 0 when it cannot be read.
uint32_t pixelOf(const std::string &png, int x, int y, int &width, int &height) {
  // Cairo returns a surface object even when it cannot read the file, so the status tells success
  // from failure, and the surface is destroyed on both paths.
  cairo_surface_t *s = cairo_image_surface_create_from_png(png.c_str());
  uint32_t p = 0;
  // Set before the status is looked at, so that after a failed read the caller sees a size of 0 by
  // 0 and its size checks fail.
  width = height = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    const unsigned char *data = cairo_image_surface_get_data(s);
    // Guards the right and lower edges; x and y must not be negative. Rows are found through the
    // stride, since cairo may pad a row beyond width * 4 bytes.
    if (x < width && y < height)
      p = *reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(s) + x * 4);
  }
  cairo_surface_destroy(s);
  return p;
}

// The argument 40 is the length of a thumbnail's longer side: a page twice as wide as high becomes
// 40x20, one twice as high as wide 20x40, and a square one 40x40.
TEST_F(BasicExamples, ThumbnailsDrawEveryPage) {
  const FreshFolder fresh("basic-thumbnails");
  const std::string folder = fresh.path();
  const Outcome o = runExample(host, "thumbnails", {fixture("colors.pdf"), folder, "40"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "colors-001.png 40x20\ncolors-002.png 20x40\ncolors-003.png 40x20\ncolors-004.png 20x40\n"
            "colors-005.png 40x40\n");
  // Page 1 is not turned: blue and yellow above, red and green below.
  const struct {
    int x, y;
    uint32_t argb;
  } kQuadrants[] = {{10, 5, 0xFF0000FF}, {30, 5, 0xFFFFFF00}, {10, 15, 0xFFFF0000}, {30, 15, 0xFF00FF00}};
  // The picture is 40 by 20, so the colours meet at x 20 and y 10. The points lie in the middle of
  // the four quarters, away from those edges, where smoothing could mix two colours; that is why
  // exact values can be expected.
  for (const auto &q : kQuadrants) {
    int w, h;
    EXPECT_EQ(pixelOf(folder + "/colors-001.png", q.x, q.y, w, h), q.argb) << q.x << "," << q.y;
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
  }
  int w, h;
  // Called for the size it stores in w and h; the pixel itself is not used.
  pixelOf(folder + "/colors-004.png", 0, 0, w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 40);
}

// Three columns and pages 40 pixels in size. The sheet is 8 + 3 * 48 = 152 wide and 8 + 2 * 61 =
// 130 high, five pages needing two rows of three cells.
TEST_F(BasicExamples, ContactSheetOfEveryPage) {
  const FreshFolder fresh("basic-contactsheet");
  const std::string sheet = fresh.path() + "/sheet.jpg";
  const Outcome o = runExample(host, "contactsheet", {fixture("colors.pdf"), sheet, "3", "40"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "sheet.jpg 152x130, 5 pages\n");
  int w = 0, h = 0;
  const std::vector<unsigned char> rgb = jpegPixels(sheet, w, h);
  // Must end the test here, because the loop below indexes into rgb.
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(w, 152);
  EXPECT_EQ(h, 130);
  // Three cells of 48 by 61 pixels across, two rows, from (8, 8); page 1 is
  // 40 by 20 in the middle of its cell's top 40 by 40, page 5 40 by 40.
  const struct {
    // The sums keep the origin of a picture apart from the point inside it. Page 1 starts at (8,
    // 18), the 20 rows of its picture being centred in 40, which puts 10 above them. Page 5 is the
    // second cell of the second row, so it starts at 8 + 48 = 56 and 8 + 61 = 69.
    int x, y;
    int r, g, b;
  } kSpots[] = {
      {8 + 10, 18 + 5, 0, 0, 255},  {8 + 30, 18 + 5, 255, 255, 0},     // page 1: blue, yellow above
      {8 + 10, 18 + 15, 255, 0, 0}, {8 + 30, 18 + 15, 0, 255, 0},      // red, green below
      {56 + 10, 69 + 10, 0, 0, 255}, {56 + 30, 69 + 30, 255, 255, 255},  // page 5, its second row
      {2, 2, 255, 255, 255},        {150, 127, 255, 255, 255},         // the margins
  };
  for (const auto &spot : kSpots) {
    // Three bytes to a pixel, rows without padding. For the spot at (18, 23) on a sheet 152 wide
    // this is (23 * 152 + 18) * 3 = 10542.
    const unsigned char *px = &rgb[(static_cast<size_t>(spot.y) * w + spot.x) * 3];
    // JPEG is lossy, so the channels are compared with a tolerance of 40. The expected channels
    // are 0 or 255, which leaves the colours of the table far apart.
    EXPECT_NEAR(px[0], spot.r, 40) << spot.x << "," << spot.y;
    EXPECT_NEAR(px[1], spot.g, 40) << spot.x << "," << spot.y;
    EXPECT_NEAR(px[2], spot.b, 40) << spot.x << "," << spot.y;
  }
}

// ---- the examples of everyday jobs, on examples.pdf

std::string readFile(const std::string &path) {
  // A file that cannot be opened gives an empty string, so a comparison with expected contents
  // fails without a separate check. Binary mode keeps the bytes as they are, which the image and
  // attachment tests need.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An example's whole output on a fixture.
struct JobCase {
  // Used as the test's name and by PrintTo, so it has to be unique among the rows.
  const char *name;
  const char *example;
  std::vector<std::string> args;  // "@name" stands for the fixture's path
  int code;
  const char *out;
  // Rows that expect nothing on standard error leave this out, and the emptiness is still checked.
  const char *err = "";
};

void PrintTo(const JobCase &c, std::ostream *os) { *os << c.name; }

class BasicExampleJob : public BasicExamples, public ::testing::WithParamInterface<JobCase> {};

// Unlike the opening cases, both streams are compared whole, so a row can expect a code other than
// 0 together with empty output, as the search that finds nothing does.
TEST_P(BasicExampleJob, PrintsWhatTheDocumentHolds) {
  const JobCase &c = GetParam();
  const Outcome o = runExample(host, c.example, withFixtures(c.args));
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, c.err);
  EXPECT_EQ(o.code, c.code);
}

// Page sizes are those of the page as shown: 595 x 842 turned by 90 is listed as 842 x 595, and
// 842 / 72 * 25.4 gives 297 mm. An image met again on a later page is listed but not counted,
// hence 2 images in three rows. Object counts must add up: 22 + 15 + 5 + 30 + 13 + 46 = 131. The
// search ignores case beyond ASCII too, since ŁUKÁŠ finds Łukáš, and ends with 1 when nothing
// matches. Code 6 stands for a page the document does not have.
const JobCase kJobs[] = {
    {"PageSizes", "pagesizes", {"@examples.pdf"}, 0,
     "Page 1: 612 x 792 pt, 8.5 x 11 in, 215.9 x 279.4 mm, Letter\n"
     "Page 2: 842 x 595 pt, 11.69 x 8.26 in, 297 x 209.9 mm, A4, rotated 90\n"
     "Page 3: 280 x 380 pt, 3.89 x 5.28 in, 98.8 x 134.1 mm, media box 300 x 400 pt\n"},
    {"PageSizesOfBoxRules", "pagesizes", {"@boxes.pdf"}, 0,
     "Page 1: 612 x 792 pt, 8.5 x 11 in, 215.9 x 279.4 mm, Letter\n"
     "Page 2: 612 x 792 pt, 8.5 x 11 in, 215.9 x 279.4 mm, Letter\n"
     "Page 3: 612 x 792 pt, 8.5 x 11 in, 215.9 x 279.4 mm, Letter\n"
     "Page 4: 300 x 400 pt, 4.17 x 5.56 in, 105.8 x 141.1 mm, media box 400 x 400 pt\n"
     "Page 5: 792 x 612 pt, 11 x 8.5 in, 279.4 x 215.9 mm, Letter, rotated 270\n"
     "Page 6: 792 x 612 pt, 11 x 8.5 in, 279.4 x 215.9 mm, Letter, rotated 90\n"},
    {"Images", "images", {"@examples.pdf"}, 0,
     "page name width height color bpc stored bytes\n1 /Im1 8 8 DeviceRGB 8 jpeg 633\n"
     "2 /Im1 8 8 DeviceRGB 8 jpeg 633 (seen on page 1)\n2 /Im2 4 2 DeviceGray 8 raw 8\n2 images\n"},
    {"NoImages", "images", {"@colors.pdf"}, 0, "page name width height color bpc stored bytes\n0 images\n"},
    {"Fonts", "fonts", {"@examples.pdf"}, 0,
     "name type embedded subset unicode pages\nHelvetica Type1 no no no 1,2\nTimes New Roman TrueType no no no 1\n"
     "2 fonts\n"},
    {"OneFontOnEveryPage", "fonts", {"@multipage.pdf"}, 0,
     "name type embedded subset unicode pages\nHelvetica Type1 no no no 1,2,3,4,5,6,7,8,9,10,11,12\n1 fonts\n"},
    {"Outlines", "outlines", {"@examples.pdf"}, 0,
     "Chapter 1 (page 1)\n  Section 1.1 (page 2)\nChapitre 2 été (page 3)\n"},
    {"NoOutline", "outlines", {"@basic.pdf"}, 0, "(no outline)\n"},
    {"Annotations", "annotations", {"@examples.pdf"}, 0,
     "Page 1: Text [72 650 92 670] \"A note\"\nPage 1: Link [72 600 200 620] -> https://example.org/\n"
     "Page 2: Highlight [100 100 300 120] \"Żólto\"\n3 annotations\n"},
    // Counted independently with xqv tree: each container once, every other value where it appears.
    {"ObjectsByType", "objecttypes", {"@examples.pdf"}, 0,
     "dictionary 22\narray 15\nstream 5\nname 30\nstring 13\ninteger 46\ntotal 131\n"},
    {"ObjectsByTypeOfEveryKind", "objecttypes", {"@basic.pdf"}, 0,
     "dictionary 12\narray 9\nstream 11\nname 18\nstring 16\ninteger 40\nreal 2\nboolean 3\nnull 1\ntotal 112\n"},
    {"SearchTheInformationDictionary", "infosearch", {"@examples.pdf", "ŁUKÁŠ"}, 0, "Author: Zofia Łukáš\n"},
    {"SearchFindsEveryEntry", "infosearch", {"@examples.pdf", "Images"}, 0,
     "Keywords: pdf images fonts\nSubject: Fonts, images and outlines\n"},
    {"SearchFindsNothing", "infosearch", {"@examples.pdf", "nowhere"}, 1, ""},
    {"SearchAnEncryptedDocument", "infosearch", {"@aes-256.pdf", "secret", "user"}, 0, "Title: Secret\n"},
    {"ContentStream", "content", {"@examples.pdf"}, 0,
     "BT /F1 24 Tf 72 720 Td (Hello) Tj ET\nBT /F2 12 Tf 72 690 Td (World) Tj ET\nq 64 0 0 64 72 520 cm /Im1 Do Q\n"},
    {"ContentOfAnotherPage", "content", {"@examples.pdf", "3"}, 0, "0.5 g 10 10 280 380 re f\n"},
    {"PageText", "pagetext", {"@examples.pdf"}, 0, "Hello\nWorld\n"},
    {"PageTextOfAPageWithout", "pagetext", {"@examples.pdf", "3"}, 0, ""},
    {"PageTextOfNoPage", "pagetext", {"@examples.pdf", "0"}, 6, "",
     XQV_FIXTURE_DIR "/examples.pdf: no page 0 (the document has 3)\n"},
    {"ContentOfNoPage", "content", {"@examples.pdf", "4"}, 6, "",
     XQV_FIXTURE_DIR "/examples.pdf: no page 4 (the document has 3)\n"},
    {"ExtractWithoutFolder", "extractimages", {"@examples.pdf", "/nonexistent-xqv"}, 3, "",
     "/nonexistent-xqv: no such folder\n"},
    {"CaptionsWithoutFolder", "captioned", {"@examples.pdf", "/nonexistent-xqv"}, 3, "",
     "/nonexistent-xqv: no such folder\n"},
    {"CaptionsTooSmall", "captioned", {"@examples.pdf", "/tmp", "4"}, 2, "",
     "the size must be a number of pixels from 16, not 4\n"},
    {"CsvWithoutFolder", "boxescsv", {"@examples.pdf", "/nonexistent-xqv/boxes.csv"}, 3, "",
     "/nonexistent-xqv/boxes.csv: no such folder\n"},
    {"ExtractUsage", "extractimages", {"@examples.pdf"}, 2, "", "usage: extractimages.rbs FILE.pdf FOLDER [PASSWORD]\n"},
};
INSTANTIATE_TEST_SUITE_P(Examples, BasicExampleJob, ::testing::ValuesIn(kJobs),
                         [](const auto &info) { return std::string(info.param.name); });

// Five boxes for each of three pages make the 15 rows, ordered by page and then by box. The
// numbers are the stored ones: page 2 is turned by 90 and its media box is still 595 wide and 842
// high.
TEST_F(BasicExamples, BoxesCsvHasARowForEveryBoxOfEveryPage) {
  const FreshFolder fresh("basic-csv");
  const std::string folder = fresh.path();
  const Outcome o = runExample(host, "boxescsv", {fixture("basic.pdf"), folder + "/boxes.csv"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "boxes.csv: 15 boxes of 3 pages\n");
  EXPECT_EQ(readFile(folder + "/boxes.csv"),
            "page,rotation,box,x,y,width,height\n"
            "1,0,MediaBox,0,0,612,792\n1,0,CropBox,0,0,612,792\n1,0,BleedBox,0,0,612,792\n"
            "1,0,TrimBox,0,0,612,792\n1,0,ArtBox,0,0,612,792\n"
            "2,90,MediaBox,0,0,595,842\n2,90,CropBox,10,20,490,780\n2,90,BleedBox,10,20,490,780\n"
            "2,90,TrimBox,10,20,490,780\n2,90,ArtBox,10,20,490,780\n"
            "3,270,MediaBox,0,0,300,400\n3,270,CropBox,0,0,300,400\n3,270,BleedBox,0,0,300,400\n"
            "3,270,TrimBox,0,0,300,400\n3,270,ArtBox,0,0,300,400\n");
}

// The data of the stream under /Resources/XObject/NAME of a page, read through
// the host without the example.
std::string imageData(host::Host &host, int page, const char *name) {
  // Serves as a second opinion on what the example extracts: the same stream reached by direct
  // calls.
  host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(fixture("examples.pdf"))});
  // Variables the calls below fill in, each declared with the class it is to hold. They are passed
  // as arguments and read back with value(), so the lookups have to run in this order, each
  // starting from the dictionary the one before it found.
  host::Var resources("CGPDFDictionaryXQV"), objects("CGPDFDictionaryXQV"), stream("CGPDFStreamXQV"),
      format("Integer");
  const host::Value dict = doc.call("Page", {page}).call("Dictionary");
  // EXPECT is needed in this function, because GoogleTest's ASSERT macros return without a value
  // and so work just in functions returning void.
  EXPECT_TRUE(dict.call("DictionaryValue", {"Resources", resources}).toBool());
  EXPECT_TRUE(resources.value().call("DictionaryValue", {"XObject", objects}).toBool());
  EXPECT_TRUE(objects.value().call("StreamValue", {name, stream}).toBool());
  return stream.value().call("Data", {format}).bytes();
}

// The two images take different ways out. The JPEG is written as stored, 633 bytes, while the grey
// samples get a header of 11 bytes before their 4 * 2 = 8, which makes the 19 bytes reported.
TEST_F(BasicExamples, ExtractedImagesHoldTheStreamsData) {
  const FreshFolder fresh("basic-extract");
  const std::string folder = fresh.path();
  const Outcome o = runExample(host, "extractimages", {fixture("examples.pdf"), folder});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "examples-000.jpg page 1 /Im1 8x8 633 bytes\nexamples-001.pgm page 2 /Im2 4x2 19 bytes\n2 images\n");
  // The JPEG byte for byte as the stream stores it; the grey samples after a PGM header.
  const std::string jpeg = imageData(host, 1, "Im1");
  // FF D8 is the marker a JPEG file begins with; this makes sure that the data compared next
  // really is a JPEG.
  EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8");
  EXPECT_EQ(readFile(folder + "/examples-000.jpg"), jpeg);
  EXPECT_EQ(readFile(folder + "/examples-001.pgm"), "P5\n4 2\n255\n" + std::string(fixtures::kExamplesGrayImage));
  // Ties the constant used above to what the host reads from the document, so the PGM check does
  // not rest on the constant alone.
  EXPECT_EQ(imageData(host, 2, "Im2"), fixtures::kExamplesGrayImage);
}

// A document with two files in its name tree (under /Kids, one named to
// leave the folder, one of no name) and one of an annotation, none given
// twice; the program lists them all and saves them inside the folder.
TEST_F(BasicExamples, AttachmentsListedAndSavedInsideTheFolder) {
  const FreshFolder fresh("basic-attachments");
  // Writes a stream object with /Length taken from the data, so changing a text in the document
  // below cannot leave a wrong length behind.
  const auto stream = [](const std::string &data) {
    return "<< /Type /EmbeddedFile /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  // An object's number is its place in this list, counted from 1: the leaf of the name tree is 4
  // and the three files are 5, 6 and 7. Inserting an object means renumbering the references after
  // it. The second file starts with a zero byte, hence the string built with an explicit length of
  // 3.
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Kids [4 0 R] >> >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Annots [<< /Subtype /FileAttachment /Rect [0 0 1 1] "
      "/FS << /F (note.txt) /EF << /F 7 0 R >> >> >>] >>",
      "<< /Names [(a) << /F (../../up.txt) /EF << /F 5 0 R >> >> (b) << /UF () /EF << /F 6 0 R >> >>] >>",
      stream("up and out"),
      stream(std::string("\x00\x01\x02", 3)),
      stream("a note"),
  });
  const std::string file = fresh.path() + "/files.pdf";
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the example opens it.
  std::ofstream(file, std::ios::binary) << pdf;
  const std::string folder = fresh.path() + "/out";
  // The folder is made beforehand, and without it the rest of the test would say nothing, so a
  // failure ends the test.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const Outcome listed = runExample(host, "attachments", {file});
  EXPECT_EQ(listed.code, 0) << listed.err;
  // The list shows the names as the document gives them, the path upwards and the empty one
  // included; names are changed just for saving.
  EXPECT_EQ(listed.out, "3 embedded files\n1: ../../up.txt\n2: \n3: note.txt\n");
  const Outcome saved = runExample(host, "attachments", {file, "-o", folder});
  EXPECT_EQ(saved.code, 0) << saved.err;
  // The path is cut down to its last part, up.txt, and the file without a name is called after its
  // number in the list, attachment-2. The listing comes out again before the lines about saving.
  EXPECT_EQ(saved.out, listed.out + "saved up.txt, 10 bytes\nsaved attachment-2, 3 bytes\nsaved note.txt, 6 bytes\n");
  // Reading the file at this path shows that it landed in the folder and not two levels above it.
  EXPECT_EQ(readFile(folder + "/up.txt"), "up and out");
  EXPECT_EQ(readFile(folder + "/attachment-2"), std::string("\x00\x01\x02", 3));
  EXPECT_EQ(readFile(folder + "/note.txt"), "a note");
  // Again: every file is there, and none is replaced.
  const Outcome again = runExample(host, "attachments", {file, "-o", folder});
  // The refusal is reported for each of the three files, so the first one does not stop the run,
  // and the code is 1 in the end.
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, folder + "/up.txt: exists, not replaced\n" + folder + "/attachment-2: exists, not replaced\n" +
                           folder + "/note.txt: exists, not replaced\n");
}

// Destinations by name, in the catalog's /Dests and in its name tree (names
// differing only in case), through GoTo actions too; a loop ends with a line.
TEST_F(BasicExamples, OutlinesFollowNamedDestinations) {
  const FreshFolder fresh("basic-outlines");
  // Objects are numbered by their place in the list, so 3 and 4 are pages 1 and 2, and 7, 8 and 9
  // are the outline items. The /Next of 9 points back to 7, which closes the loop.
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Dests << /Old [4 0 R /Fit] >> "
      "/Names << /Dests << /Kids [6 0 R] >> >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 1 1] >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Outlines /First 7 0 R >>",
      "<< /Names [(Sec) << /D [3 0 R /Fit] >> (sec) [4 0 R /Fit]] >>",
      "<< /Title (Old) /Dest /Old /Next 8 0 R >>",
      "<< /Title (Upper) /A << /S /GoTo /D (Sec) >> /Next 9 0 R >>",
      "<< /Title (Lower) /Dest (sec) /Next 7 0 R >>",
  });
  const std::string file = fresh.path() + "/outline.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const Outcome o = runExample(host, "outlines", {file});
  EXPECT_EQ(o.code, 0);
  // Old is found in /Dests and leads to object 4, page 2. Upper asks for Sec and gets page 1,
  // Lower asks for sec and gets page 2; a lookup that ignored case would give both the same page.
  // The loop ends the listing with a line on standard output and is not treated as an error.
  EXPECT_EQ(o.out, "Old (page 2)\nUpper (page 1)\nLower (page 2)\n(the outline loops here: each item is shown once)\n");
  EXPECT_EQ(o.err, "");
}

// Fonts of a form the page draws (a form naming itself read once), a
// subset's name, a CFF program and a ToUnicode map.
TEST_F(BasicExamples, FontsOfFormsSubsetsAndUnicode) {
  const FreshFolder fresh("basic-fonts");
  // Takes the dictionary entries as well as the data, because the streams below differ in theirs;
  // /Length is added from the size of the data.
  const auto stream = [](const std::string &dictionary, const std::string &data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  // Counted from 1, object 4 is the form, 5 and 6 are the fonts, 7 is the descriptor, 8 the
  // ToUnicode map and 9 the font program. The font 6 can be reached just through the form's own
  // resources, and the form lists itself under /XObject, so a reader that did not remember the
  // forms it had seen would go round for ever.
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /Font << /F1 5 0 R >> "
      "/XObject << /X1 4 0 R >> >> >>",
      stream("/Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F2 6 0 R >> /XObject << /X1 4 0 R >> >>", ""),
      "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Sub /ToUnicode 8 0 R /FontDescriptor 7 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDE+NotSub >>",
      "<< /Type /FontDescriptor /FontFile3 9 0 R >>",
      stream("", ""),
      stream("/Subtype /Type1C", "cff"),
  });
  const std::string file = fresh.path() + "/fonts.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const Outcome o = runExample(host, "fonts", {file});
  EXPECT_EQ(o.code, 0) << o.err;
  // A subset is told by exactly six capital letters before the plus sign: ABCDEF+Sub counts as
  // one, ABCDE+NotSub with five does not. The type Type1/Type1C joins the font's subtype with that
  // of its embedded program, and the presence of /ToUnicode is enough for a yes, its stream being
  // empty here.
  EXPECT_EQ(o.out, "name type embedded subset unicode pages\nABCDEF+Sub Type1/Type1C yes yes yes 1\n"
                   "ABCDE+NotSub Type1 no no no 1\n2 fonts\n");
}

// The pictures share one size whatever the shape of the page: 40 plus a margin of 8 on both sides
// gives 56 across, and 10 rows for the caption make 66 down.
TEST_F(BasicExamples, CaptionedThumbnailsOnWhite) {
  const FreshFolder fresh("basic-captioned");
  const std::string folder = fresh.path();
  const Outcome o = runExample(host, "captioned", {fixture("colors.pdf"), folder, "40"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "colors-001.png 56x66\ncolors-002.png 56x66\ncolors-003.png 56x66\ncolors-004.png 56x66\n"
            "colors-005.png 56x66\n");
  int w, h;
  // Page 1 (40 by 20) in the middle of the picture's top 56 by 56, framed in grey, white around;
  // the caption in 9 points under it.
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 0, 0, w, h), 0xFFFFFFFFu);
  EXPECT_EQ(w, 56);
  EXPECT_EQ(h, 66);
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 55, 65, w, h), 0xFFFFFFFFu);
  // The page picture starts at (8, 18): 8 is the margin, and (56 - 20) / 2 = 18 centres its 20
  // rows. The added numbers are the place inside the page.
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 8 + 10, 18 + 5, w, h), 0xFF0000FFu);   // blue, top left
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 8 + 30, 18 + 15, w, h), 0xFF00FF00u);  // green, bottom right
  // The column just left of the page, which starts at x 8.
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 7, 20, w, h), 0xFF808080u);            // the frame
  EXPECT_EQ(pixelOf(folder + "/colors-001.png", 20, 10, w, h), 0xFFFFFFFFu);           // above the page
  // The caption: dark pixels in the band under the page, none right of it.
  int dark = 0;
  // The page ends at row 18 + 20 = 38, so from row 48 on neither it nor its frame can add to the
  // count, and what is dark there belongs to the caption.
  for (int y = 48; y < 66; ++y)
    for (int x = 0; x < 56; ++x) {
      const uint32_t p = pixelOf(folder + "/colors-001.png", x, y, w, h);
      // The low byte is the blue channel, which is enough to tell dark text from white paper.
      if ((p & 0xFF) < 0x80) ++dark;
    }
  // A low bound instead of an exact count, since the number of dark pixels depends on the font and
  // on how its edges are smoothed.
  EXPECT_GT(dark, 10);
}

// ---- jobs over a folder of documents, and two documents compared

// A folder as a user's would be: two documents, an encrypted one, a file
// named .pdf that is none, another file and a folder.
class BasicFolderJobs : public BasicExamples {
 protected:
  // The base is set up before the folder is filled and the clock is fixed. A fixture missing from
  // the build's directory makes copy_file throw, which fails the test at this point.
  void SetUp() override {
    BasicExamples::SetUp();
    for (const char *name : {"examples.pdf", "boxes.pdf", "aes-256.pdf"})
      std::filesystem::copy_file(std::string(XQV_FIXTURE_DIR) + "/" + name, folder() + "/" + name);
    std::ofstream(folder() + "/broken.pdf") << "not a PDF\n";
    std::ofstream(folder() + "/notes.txt") << "notes\n";
    std::filesystem::create_directory(folder() + "/sub");
    // The report by author prints the time of its run, so it can be compared as text just with a
    // fixed clock.
    host.fixClock(1767225600);  // 2026-01-01 00:00:00 UTC
  }
  void TearDown() override {
    // Goes back to the system clock before the base class tears down.
    host.useSystemClock();
    BasicExamples::TearDown();
  }
  const std::string &folder() const { return fresh_.path(); }

 private:
  // Belongs to the fixture object, which GoogleTest makes anew for each test, so what one test
  // writes into the folder is not there for the next.
  FreshFolder fresh_{"basic-folder-jobs"};
};

// The same folder goes through several examples. A document that cannot be opened does not stop
// foldersizes: it is named on standard error and the code becomes 1. The encryption report still
// lists the locked document, as not opened, and leaves out broken.pdf, hence 3 documents. With the
// password "user" just the opened column changes.
TEST_F(BasicFolderJobs, ReportOnEveryDocumentOfTheFolder) {
  const std::string tab = "\t";
  const struct {
    const char *example;
    std::vector<std::string> args;  // "%" stands for the folder
    int code;
    std::string out, err;
  } kCases[] = {
      {"foldersizes", {"%", "%/sizes.csv"}, 1, "",
       "aes-256.pdf: encrypted: password required\nbroken.pdf: not a PDF\n"},
      {"encryption", {"%"}, 0,
       "file\tversion\tencrypted\topened\tprint\tcopy\naes-256.pdf\t1.7\tyes\tno\tno\tno\n"
       "boxes.pdf\t1.4\tno\tyes\tyes\tyes\nexamples.pdf\t1.4\tno\tyes\tyes\tyes\n",
       "1 of 3 documents encrypted\n"},
      {"encryption", {"%", "user"}, 0,
       "file\tversion\tencrypted\topened\tprint\tcopy\naes-256.pdf\t1.7\tyes\tyes\tno\tno\n"
       "boxes.pdf\t1.4\tno\tyes\tyes\tyes\nexamples.pdf\t1.4\tno\tyes\tyes\tyes\n",
       "1 of 3 documents encrypted\n"},
      {"encryption", {"%/sub/none"}, 3, "", "%/sub/none: no such folder\n"},
      {"foldersizes", {"%"}, 2, "", "usage: foldersizes.rbs FOLDER OUT.csv\n"},
  };
  for (const auto &c : kCases) {
    std::vector<std::string> args;
    // "%/sizes.csv" becomes the folder's path plus "/sizes.csv"; the sign counts just as the first
    // character of an argument.
    for (std::string a : c.args) args.push_back(a[0] == '%' ? folder() + a.substr(1) : a);
    std::string err = c.err;
    // Replaces the sign wherever it stands in the expected message, until none is left. The
    // folder's own path must therefore hold no '%', or the loop would not end.
    for (size_t at; (at = err.find('%')) != std::string::npos;) err.replace(at, 1, folder());
    const Outcome o = runExample(host, c.example, args);
    EXPECT_EQ(o.out, c.out) << c.example;
    EXPECT_EQ(o.err, err) << c.example;
    EXPECT_EQ(o.code, c.code) << c.example;
  }
  // Reads what the first case wrote: six rows for boxes.pdf and three for examples.pdf, although
  // that run ended with 1. The sizes here are not turned with the page: page 2 of examples.pdf is
  // 595 by 842 with its rotation of 90 beside it, where the pagesizes example swaps the two.
  EXPECT_EQ(readFile(folder() + "/sizes.csv"),
            "file,page,rotation,width_pt,height_pt,width_mm,height_mm\n"
            "boxes.pdf,1,0,612,792,215.9,279.4\nboxes.pdf,2,0,612,792,215.9,279.4\n"
            "boxes.pdf,3,0,612,792,215.9,279.4\nboxes.pdf,4,0,300,400,105.8,141.1\n"
            "boxes.pdf,5,270,612,792,215.9,279.4\nboxes.pdf,6,90,612,792,215.9,279.4\n"
            "examples.pdf,1,0,612,792,215.9,279.4\nexamples.pdf,2,90,595,842,209.9,297\n"
            "examples.pdf,3,0,280,380,98.8,134.1\n");
}

TEST_F(BasicFolderJobs, DocumentsByAuthorWithTheDayOfTheReport) {
  const Outcome o = runExample(host, "byauthor", {folder()});
  // Documents without an author come first, under a heading of their own. A document is listed by
  // its title and, lacking one, by its file name. The locked and the broken file are left out
  // without a message, as the empty standard error below shows.
  EXPECT_EQ(o.out, "Documents by author in " + std::filesystem::path(folder()).filename().string() +
                       ", 2026-01-01 00:00:00\n(no author)\n  boxes.pdf (6 pages)\nZofia Łukáš\n"
                       "  Examples fixture (3 pages)\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
}

// The codes follow those of the diff tool at first: 0 with no output for equal documents, 1 for
// differences. A missing file gives 3, as in the other examples.
TEST_F(BasicExamples, TwoDocumentsCompared) {
  const Outcome same = runExample(host, "comparedocs", withFixtures({"@examples.pdf", "@examples.pdf"}));
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.code, 0);
  const Outcome differ = runExample(host, "comparedocs", withFixtures({"@examples.pdf", "@boxes.pdf"}));
  // Left of the bar is the first document, right of it the second, and an entry that one of them
  // lacks is left blank. Page 1 agrees and gets no line, and pages 4 to 6, which just the second
  // document has, show up in the page count alone.
  EXPECT_EQ(differ.out,
            "pages: 3 | 6\npage 2 media box: 0 0 595 842 | 0 0 612 792\npage 2 crop box: 0 0 595 842 | 0 0 612 792\n"
            "page 2 rotation: 90 | 0\npage 3 media box: 0 0 300 400 | 0 0 612 792\n"
            "page 3 crop box: 10 10 280 380 | 0 0 612 792\nTitle: Examples fixture | \nAuthor: Zofia Łukáš | \n"
            "Subject: Fonts, images and outlines | \nKeywords: pdf images fonts | \nProducer: xqv fixtures | \n");
  EXPECT_EQ(differ.err, "");
  EXPECT_EQ(differ.code, 1);
  const Outcome missing = runExample(host, "comparedocs", withFixtures({"@examples.pdf", "/nonexistent-xqv.pdf"}));
  EXPECT_EQ(missing.err, "/nonexistent-xqv.pdf: no such file\n");
  EXPECT_EQ(missing.code, 3);
}

// ---- the corpus: every document qpdf opens, with the password it needs

struct CorpusFile {
  std::string path, password;
};

// The files of oracle.tsv that qpdf checks as ok or with warnings, with the
// password of MANIFEST.tsv that opens them.
std::vector<CorpusFile> corpusFiles(const std::string &corpus) {
  // Filled from the manifest first, so that the loop over the oracle's rows can look a password up
  // by file name.
  std::map<std::string, std::string> passwords;
  for (const real::ManifestRow &row : real::readManifest(corpus + "/MANIFEST.tsv")) passwords[row.file] = row.password();
  std::vector<CorpusFile> files;
  // A file the manifest does not mention gets an empty password, because operator[] adds an empty
  // string for a key it does not find; the corpus test then passes no password for it.
  for (const real::OracleRow &row : real::readOracle(corpus + "/oracle.tsv"))
    if (row.qpdfCheck == "ok" || row.qpdfCheck == "warnings") files.push_back({row.file, passwords[row.file]});
  return files;
}

// The parameter is the name of an example, so a failure in the test report tells which program it
// was; the files are looped over inside the test.
class BasicExamplesOnCorpus : public BasicExamples, public ::testing::WithParamInterface<const char *> {};

// The folder jobs over the corpus's folder of documents qpdf reads: every
// file reported or named as unreadable, and everything given back.
TEST_F(BasicExamples, FolderJobsOverTheCorpus) {
  const std::string good = std::string(XQV_SHARED_DIR) + "/corpus/good";
  struct stat st;
  // The corpus may be absent from a machine, and then the test is skipped rather than failed.
  if (::stat(good.c_str(), &st) != 0) GTEST_SKIP() << "no corpus at " << good;
  const FreshFolder fresh("basic-corpus-folder-jobs");
  // The first string of a run is the example, the others are its arguments.
  const std::vector<std::vector<std::string>> kRuns = {
      {"foldersizes", good, fresh.path() + "/sizes.csv"}, {"byauthor", good}, {"encryption", good}};
  for (const auto &run : kRuns) {
    const Outcome o = runExample(host, run[0], {run.begin() + 1, run.end()});
    // A code of 1 is accepted, because that is how a folder job ends when some document could not
    // be read; anything above it means that the job itself failed.
    EXPECT_LE(o.code, 1) << run[0] << ":\n" << o.err;
    // foldersizes writes its results to the CSV file and may print nothing, so it is left out of
    // this check.
    EXPECT_FALSE(o.out.empty() && run[0] != "foldersizes") << run[0];
    // Asked after each run and not once at the end, so that something left alive is put down to
    // the example that left it.
    EXPECT_EQ(host.liveObjects(), 0) << run[0];
    EXPECT_EQ(host.liveStrings(), 0) << run[0];
    EXPECT_EQ(platformLiveObjects(), 0) << run[0];
  }
}

TEST_P(BasicExamplesOnCorpus, EndsNormallyAndGivesEverythingBack) {
  const std::string corpus = std::string(XQV_SHARED_DIR) + "/corpus";
  struct stat st;
  if (::stat((corpus + "/oracle.tsv").c_str(), &st) != 0) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string name = GetParam();
  const FreshFolder fresh("basic-corpus-" + name);
  const std::string folder = fresh.path();
  // What each example takes between the file and the password.
  const std::map<std::string, std::vector<std::string>> kMiddle = {
      {"thumbnails", {folder, "16"}}, {"captioned", {folder, "16"}}, {"extractimages", {folder}},
      {"boxescsv", {folder + "/boxes.csv"}}, {"content", {"1"}}, {"contactsheet", {folder + "/sheet.jpg", "4", "16"}},
      {"pagetext", {"1"}}};
  // An example that is not in the map takes the file and then the password, with nothing between
  // them.
  const auto middle = kMiddle.find(name);
  const std::vector<CorpusFile> files = corpusFiles(corpus);
  // Without this, an oracle read as empty would let the loop run zero times and the test pass.
  ASSERT_FALSE(files.empty());
  for (const CorpusFile &file : files) {
    // The order matters to the examples: first the file, then what the map gives, then the
    // password. For thumbnails that makes file, folder, 16, password.
    std::vector<std::string> args{corpus + "/" + file.path};
    if (middle != kMiddle.end()) args.insert(args.end(), middle->second.begin(), middle->second.end());
    // Its second argument is another document, so it gets no password, not even for a file that
    // has one in the manifest.
    if (name == "comparedocs") {
      args.push_back(args[0]);  // each document against itself: the same
    } else if (!file.password.empty()) {
      args.push_back(file.password);
    }
    const Outcome o = runExample(host, name, args);
    // A document without pages has no page 1 to show the content of.
    if ((name == "content" || name == "pagetext") && o.code == 6 &&
        o.err.find("(the document has 0)") != std::string::npos)
      continue;
    // EXPECT lets the loop go on to the next document, and the path in the message tells which one
    // failed.
    EXPECT_EQ(o.code, 0) << file.path << ":\n" << o.out << o.err;
    EXPECT_EQ(o.err, "") << file.path;
    // The three counts must be back at zero after each document, so one that leaves something
    // alive would also fail those that follow; look at the first failure.
    EXPECT_EQ(host.liveObjects(), 0) << file.path;
    EXPECT_EQ(host.liveStrings(), 0) << file.path;
    EXPECT_EQ(platformLiveObjects(), 0) << file.path;
  }
}

// A new example is added here by its name, and also in the map of the test above when it takes
// arguments between the file and the password. The names end up in the test names, so they may
// hold letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Corpus, BasicExamplesOnCorpus,
                         ::testing::Values("info", "keys", "tree", "infotext", "thumbnails", "pagesizes",
                                           "boxescsv", "images", "fonts", "outlines", "annotations",
                                           "objecttypes", "captioned", "content", "extractimages", "attachments",
                                           "contactsheet", "pagetext", "comparedocs"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
