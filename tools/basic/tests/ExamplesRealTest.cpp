// The example programs, run on the real platform: on the fixture documents
// with their output checked, and on every document of the shared corpus that
// qpdf can open, where each must end normally and give back everything.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sstream>

#include "CorpusTables.h"
#include "ProgramRun.h"
#include "tests/support/HostTest.h"

namespace {

std::string example(const std::string &name) { return std::string(XQV_BASIC_EXAMPLES) + "/" + name + ".rbs"; }
std::string fixture(const std::string &name) { return std::string(XQV_FIXTURE_DIR) + "/" + name; }

Outcome runExample(host::Host &host, const std::string &name, const std::vector<std::string> &args) {
  std::ostringstream out, err;
  const int code = basic::run(host, example(name), args, out, err);
  return {code, out.str(), err.str()};
}

// A new empty folder under the test's temporary folder, of this process
// alone: builds and suites that run at the same time share that folder.
std::string freshFolder(const std::string &leaf) {
  const std::string path = ::testing::TempDir() + "xqv-basic-" + leaf + "-" + std::to_string(::getpid());
  const std::string clear = "rm -rf '" + path + "'";
  if (std::system(clear.c_str()) != 0 || ::mkdir(path.c_str(), 0755) != 0) ADD_FAILURE() << "cannot make " << path;
  return path;
}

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

TEST_F(BasicExamples, InfoPrintsTheDocumentAndItsBoxes) {
  const Outcome o = runExample(host, "info", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, kBasicInfo);
}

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
  const char *name;
  const char *example;
  std::vector<std::string> args;  // "@name" stands for the fixture's path
  int code;
  const char *outStart;  // of standard output, or of standard error when the code is not 0
};

class BasicExampleOpening : public BasicExamples, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(BasicExampleOpening, EndsWithItsCode) {
  const OpeningCase &c = GetParam();
  std::vector<std::string> args;
  for (const std::string &a : c.args) args.push_back(a[0] == '@' ? fixture(a.substr(1)) : a);
  const Outcome o = runExample(host, c.example, args);
  EXPECT_EQ(o.code, c.code);
  // A failure's message goes to standard error, and nothing to standard output.
  const std::string &shown = c.code == 0 ? o.out : o.err;
  EXPECT_EQ(c.code == 0 ? o.err : o.out, "");
  EXPECT_EQ(shown.substr(0, std::string(c.outStart).size()), c.outStart) << shown;
}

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
};
INSTANTIATE_TEST_SUITE_P(Examples, BasicExampleOpening, ::testing::ValuesIn(kOpenings),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BasicExamples, KeysListTheCatalogAndTheFirstPage) {
  const Outcome o = runExample(host, "keys", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Catalog\n  /Cycle dictionary\n  /Pages dictionary\n  /Type name\n  /XQVTest dictionary\n"
            "Page 1\n  /Contents stream\n  /MediaBox array\n  /Parent dictionary\n  /Rotate integer\n  /Type name\n");
}

TEST_F(BasicExamples, TreeWalksEveryObjectAndEndsCycles) {
  const Outcome o = runExample(host, "tree", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out.rfind("/Root dictionary\n  /Cycle dictionary\n    /Next dictionary\n"
                        "      /Next dictionary, seen at /Root/Cycle\n",
                        0),
            0u)
      << o.out;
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
  const Outcome o = runExample(host, "infotext", {fixture("basic.pdf")});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "Author: Zoë Ångström\nCreationDate: D:20240102030405Z\nCreator: a•b\nKeywords: \n"
            "Producer: xqv fixtures\nSubject: Grüße\nTitle: Basic fixture\n");
}

// The pixel at (x, y) of a PNG file as 0xAARRGGBB, or 0 when it cannot be read.
uint32_t pixelOf(const std::string &png, int x, int y, int &width, int &height) {
  cairo_surface_t *s = cairo_image_surface_create_from_png(png.c_str());
  uint32_t p = 0;
  width = height = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    const unsigned char *data = cairo_image_surface_get_data(s);
    if (x < width && y < height)
      p = *reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(s) + x * 4);
  }
  cairo_surface_destroy(s);
  return p;
}

TEST_F(BasicExamples, ThumbnailsDrawEveryPage) {
  const std::string folder = freshFolder("thumbnails");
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
  for (const auto &q : kQuadrants) {
    int w, h;
    EXPECT_EQ(pixelOf(folder + "/colors-001.png", q.x, q.y, w, h), q.argb) << q.x << "," << q.y;
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
  }
  int w, h;
  pixelOf(folder + "/colors-004.png", 0, 0, w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 40);
}

// ---- the corpus: every document qpdf opens, with the password it needs

struct CorpusFile {
  std::string path, password;
};

// The files of oracle.tsv that qpdf checks as ok or with warnings, with the
// password of MANIFEST.tsv that opens them.
std::vector<CorpusFile> corpusFiles(const std::string &corpus) {
  std::map<std::string, std::string> passwords;
  for (const real::ManifestRow &row : real::readManifest(corpus + "/MANIFEST.tsv")) passwords[row.file] = row.password();
  std::vector<CorpusFile> files;
  for (const real::OracleRow &row : real::readOracle(corpus + "/oracle.tsv"))
    if (row.qpdfCheck == "ok" || row.qpdfCheck == "warnings") files.push_back({row.file, passwords[row.file]});
  return files;
}

class BasicExamplesOnCorpus : public BasicExamples, public ::testing::WithParamInterface<const char *> {};

TEST_P(BasicExamplesOnCorpus, EndsNormallyAndGivesEverythingBack) {
  const std::string corpus = std::string(XQV_SHARED_DIR) + "/corpus";
  struct stat st;
  if (::stat((corpus + "/oracle.tsv").c_str(), &st) != 0) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string name = GetParam();
  const std::string folder = name == "thumbnails" ? freshFolder("corpus") : "";
  const std::vector<CorpusFile> files = corpusFiles(corpus);
  ASSERT_FALSE(files.empty());
  for (const CorpusFile &file : files) {
    std::vector<std::string> args{corpus + "/" + file.path};
    if (name == "thumbnails") {
      args.push_back(folder);
      args.push_back("16");
    }
    if (!file.password.empty()) args.push_back(file.password);
    const Outcome o = runExample(host, name, args);
    EXPECT_EQ(o.code, 0) << file.path << ":\n" << o.out << o.err;
    EXPECT_EQ(o.err, "") << file.path;
    EXPECT_EQ(host.liveObjects(), 0) << file.path;
    EXPECT_EQ(host.liveStrings(), 0) << file.path;
    EXPECT_EQ(platformLiveObjects(), 0) << file.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BasicExamplesOnCorpus,
                         ::testing::Values("info", "keys", "tree", "infotext", "thumbnails"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
