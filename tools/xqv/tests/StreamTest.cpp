// xqv stream: one stream's bytes, held against what qpdf's own tool gives for
// the same object, and the errors of paths that name no stream.
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

std::string f(std::string_view name) { return fixture(std::string(name)); }

class XqvStream : public XqvTest {
 protected:
  RunResult qpdf(const std::vector<std::string> &args) {
    std::vector<std::string> argv{"qpdf"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, qpdfScratch);
  }

  // The number of the object that `pattern` (one group) finds in qpdf's
  // showing of `object` ("trailer" or a number).
  std::string objectNumber(const std::string &file, const std::string &object, const std::string &pattern) {
    const RunResult r = qpdf({"--show-object=" + object, file});
    std::smatch m;
    if (!std::regex_search(r.out, m, std::regex(pattern))) {
      ADD_FAILURE() << pattern << " not in " << r.out;
      return "0";
    }
    return m[1];
  }

  // A key of the catalog's /XQVTest dictionary in basic.pdf.
  std::string testObject(const std::string &key) {
    const std::string basic = f(fixtures::kBasic);
    const std::string root = objectNumber(basic, "trailer", "/Root ([0-9]+) 0 R");
    return objectNumber(basic, root, "/" + key + " ([0-9]+) 0 R");
  }

  ScratchFolder qpdfScratch;
};

// The bytes written are qpdf's decoded bytes. For data whose last filter is
// DCT the plugin gives the JPEG file itself: qpdf's stored (raw) bytes, since
// its --filtered-stream-data decodes JPEG down to pixels.
TEST_F(XqvStream, BytesAreQpdfs) {
  const std::string basic = f(fixtures::kBasic);
  std::string sampleImage;
  {
    const RunResult pages = qpdf({"--show-pages", "--with-images", XQV_BUNDLED_SAMPLE_PDF});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pages.out, m, std::regex("/Im1: ([0-9]+) 0 R"))) << pages.out;
    sampleImage = m[1];
  }
  const struct {
    const char *what;
    std::string file;
    std::vector<std::string> select;
    std::string object;
    const char *qpdfData;
    const char *format;
  } cases[] = {
      {"Flate", basic, {"--path", "/Catalog/XQVTest/Flate"}, testObject("Flate"), "--filtered-stream-data", "raw"},
      {"unfiltered", basic, {"--path", "/Catalog/XQVTest/Raw"}, testObject("Raw"), "--filtered-stream-data", "raw"},
      {"empty", basic, {"--path", "/Catalog/XQVTest/EmptyStream"}, testObject("EmptyStream"),
       "--filtered-stream-data", "raw"},
      {"JPEG", basic, {"--path", "/Catalog/XQVTest/JPEG"}, testObject("JPEG"), "--raw-stream-data", "jpeg"},
      // Flate over DCT: the same JPEG file, once inflated.
      {"Flate over JPEG", basic, {"--path", "/Catalog/XQVTest/FlateJPEG"}, testObject("JPEG"), "--raw-stream-data",
       "jpeg"},
      {"JPX", basic, {"--path", "/Catalog/XQVTest/JPX"}, testObject("JPX"), "--raw-stream-data", "jpeg2000"},
      {"image by page and name", XQV_BUNDLED_SAMPLE_PDF, {"--page", "2", "--resource", "Im1"}, sampleImage,
       "--filtered-stream-data", "raw"},
      {"image by path", XQV_BUNDLED_SAMPLE_PDF, {"--path", "/Catalog/Pages/Kids/1/Resources/XObject/Im1"},
       sampleImage, "--filtered-stream-data", "raw"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult expected = qpdf({"--show-object=" + c.object, c.qpdfData, c.file});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    const std::string out = scratch.file("stream.bin");
    std::vector<std::string> args{"stream", c.file, "-o", out};
    args.insert(args.end(), c.select.begin(), c.select.end());
    const RunResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fileBytes(out), expected.out);
    const std::string size = std::to_string(expected.out.size()) + (expected.out.size() == 1 ? " byte" : " bytes");
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(std::string(": ") + c.format + ", " + size), std::string::npos) << r.err;

    // The same bytes on standard output; --info goes to standard error then.
    args[3] = "-";
    args.push_back("--info");
    const RunResult piped = run(args);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, expected.out);
    EXPECT_NE(piped.err.find(c.format), std::string::npos) << piped.err;
  }
}

// Data the plugin cannot decode: qpdf's tool gives no bytes either (and says
// so); xqv refuses with exit 1 and writes nothing, not even an empty file.
TEST_F(XqvStream, UndecodableDataWritesNothing) {
  const std::string basic = f(fixtures::kBasic);
  for (const char *key : {"BadFlate", "Unknown"}) {
    SCOPED_TRACE(key);
    const RunResult expected = qpdf({"--show-object=" + testObject(key), "--filtered-stream-data", basic});
    EXPECT_NE(expected.exitCode, 0);
    EXPECT_EQ(expected.out, "");

    const std::string out = scratch.file(std::string(key) + ".bin");
    const RunResult r = run({"stream", basic, "--path", std::string("/Catalog/XQVTest/") + key, "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot be decoded"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(out).good()) << out << " was written";

    const RunResult piped = run({"stream", basic, "--path", std::string("/Catalog/XQVTest/") + key, "-o", "-"});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.out, "");
  }
}

TEST_F(XqvStream, InfoDescribesTheStreamOnStandardOutput) {
  const RunResult r = run({"stream", f(fixtures::kBasic), "--path", "/Catalog/XQVTest/JPEG", "--info"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.compare(0, 29, "/Catalog/XQVTest/JPEG: jpeg, "), 0) << r.out;
}

// Paths and resources that name no stream: exit 7 (6 for a page past the
// end), one line naming what was not found, nothing written.
TEST_F(XqvStream, WhatNamesNoStream) {
  const std::string basic = f(fixtures::kBasic);
  const std::string out = scratch.file("none.bin");
  const struct {
    std::vector<std::string> select;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--path", "/Catalog/XQVTest/Missing"}, 7, "/Catalog/XQVTest/Missing: no such object"},
      {{"--path", "/Catalog/XQVTest/Int"}, 7, "/Catalog/XQVTest/Int: an integer, not a stream"},
      {{"--path", "/Catalog/XQVTest/Int/Deeper"}, 7, "/Catalog/XQVTest/Int/Deeper: no such object"},
      {{"--path", "/Catalog/Pages"}, 7, "a dictionary, not a stream"},
      {{"--path", "/Catalog/Pages/Kids/3"}, 7, "has 3 items, no item 3"},
      {{"--path", "/Catalog/Pages/Kids/x"}, 7, "no item x"},
      {{"--path", "/Catalog/Pages/Kids/-1"}, 7, "no item -1"},
      {{"--path", "/Catalog/Bad~2Escape"}, 7, "with ~0 for ~ and ~1 for /"},
      {{"--path", "/Catalog//Pages"}, 7, "no such object"},
      {{"--path", "/Trailer"}, 7, "the roots are /Catalog, /Info and /ID"},
      // A key with a byte that is no UTF-8 is named as its Latin-1 letter.
      {{"--path", "/Catalog/XQVTest/K\xc3\xa9y"}, 7, "an integer, not a stream"},
      {{"--page", "1", "--resource", "Im1"}, 7, "page 1 resource Im1: no such object"},
      {{"--page", "1", "--resource", "Font/F9"}, 7, "page 1 resource Font/F9: no such object (the page has no resources)"},
      {{"--page", "4", "--resource", "Im1"}, 6, "page 4 out of range 1..3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.select[1]);
    std::vector<std::string> args{"stream", basic, "-o", out};
    args.insert(args.end(), c.select.begin(), c.select.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(out).good());
  }
}


// Resources a page inherits from the page tree, and the page's own first.
TEST_F(XqvStream, InheritedResources) {
  const std::string file = scratch.file("inherited.pdf");
  std::ofstream(file, std::ios::binary) << fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100]"
      " /Resources << /XObject << /Im1 5 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im1 6 0 R >> >> >>",
      "<< /Length 9 >>\nstream\ninherited\nendstream",
      "<< /Length 3 >>\nstream\nown\nendstream",
  });
  const struct {
    const char *page;
    std::string bytes, path;
  } cases[] = {
      {"1", "inherited", "/Catalog/Pages/Resources/XObject/Im1"},
      {"2", "own", "/Catalog/Pages/Kids/1/Resources/XObject/Im1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    const RunResult r = run({"stream", file, "--page", c.page, "--resource", "Im1", "-o", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.bytes);
    EXPECT_EQ(r.err, "xqv: " + c.path + ": raw, " + std::to_string(c.bytes.size()) + " bytes\n");
  }
}

}  // namespace
}  // namespace xqv_test
