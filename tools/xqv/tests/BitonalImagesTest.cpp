// xqv stream and xqv images -o on CCITT fax and JBIG2 images: the samples
// as the plugin decodes them, and PNG files with pdfimages -png's pixels.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BitonalFixtures.h"
#include "PlainPdf.h"
#include "PngImage.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

using namespace fixtures::bitonal;

// Builds an image object of 100 by 6 one-bit gray samples. `parameters` goes in right after the
// filter's name, so it has to bring its own leading blank and key, as " /DecodeParms ..." does.
// The data may hold any byte, since /Length comes from the string's size.
std::string image(const std::string &filter, const std::string &parameters, const std::string &data) {
  return "<< /Type /XObject /Subtype /Image /Width 100 /Height 6 /ColorSpace /DeviceGray /BitsPerComponent 1"
         " /Filter /" + filter + parameters + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

class XqvBitonalImages : public XqvTest {
 protected:
  // Binary mode keeps the image bytes as they are. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before its path is returned.
  std::string write(const std::string &name, const std::string &bytes) {
    const std::string path = scratch.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(XqvBitonalImages, StreamAndImagesGiveTheSamples) {
  // Draws /C and then /J, objects 5 and 6 below, so the fax image becomes i-000.png and the JBIG2
  // one i-001.png.
  const std::string content = "q 100 0 0 6 0 0 cm /C Do /J Do Q";
  const std::string path = write(
      "bitonal.pdf", fixtures::plain::plainPdfOf({
                         "<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R"
                         " /Resources << /XObject << /C 5 0 R /J 6 0 R >> >> >>",
                         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                         image("CCITTFaxDecode", " /DecodeParms << /K -1 /Columns 100 >>", kWideG4),
                         image("JBIG2Decode", "", kWidePage),
                     }));
  // Both images show kWide, but the raw samples expected of them are built with a different last
  // argument. The PNG files further down must have the same pixels for both.
  const struct {
    const char *resource;
    std::string samples;
  } streams[] = {{"C", samples(kWide, false, false)}, {"J", samples(kWide, false, true)}};
  for (const auto &s : streams) {
    SCOPED_TRACE(s.resource);
    const RunResult r = run({"stream", path, "--page", "1", "--resource", s.resource, "-o", scratch.file("data")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fileBytes(scratch.file("data")), s.samples);
  }

  ScratchFolder out;
  const RunResult r = run({"images", path, "-o", out.file("i")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char *name : {"i-000.png", "i-001.png"}) {
    SCOPED_TRACE(name);
    const PngImage png(out.file(name));
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), 100);
    ASSERT_EQ(png.height(), 6);
    // A '#' in kWide is an opaque black pixel and anything else an opaque white one, whichever
    // filter the image came through.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 100; ++x)
        EXPECT_EQ(png.pixel(x, y), kWide[y][x] == '#' ? 0xff000000u : 0xffffffffu) << x << "," << y;
  }
}

// The corpus's CCITT and JBIG2 images, as pdfimages -list finds them, written
// by both programs: every pixel alike.
TEST_F(XqvBitonalImages, CorpusImagesArePdfimagesPixels) {
  const std::string corpus = std::string(XQV_SHARED_DIR) + "/corpus";
  struct stat st {};
  // Without the corpus or pdfimages there is nothing to compare with, so the test is skipped
  // rather than failed.
  if (::stat((corpus + "/MANIFEST.tsv").c_str(), &st) != 0) GTEST_SKIP() << "no corpus at " << corpus;
  if (::access("/usr/bin/pdfimages", X_OK) != 0) GTEST_SKIP() << "no pdfimages (poppler-utils)";
  // The corpus files known to hold such images; pdfimages says which of
  // their images they are.
  const char *files[] = {"numeric-and-string-1.pdf", "numeric-and-string-2.pdf",
                         "pikepdf-ccitt-endofline-true.pdf", "pikepdf-jbig2.pdf", "pikepdf-jbig2global.pdf",
                         "pikepdf-sandwich.pdf"};
  // Counts the images compared over all the files. Files that aren't in the corpus are passed
  // over, and if none is left the test ends as skipped instead of passing without a check.
  int compared = 0;
  for (const char *name : files) {
    SCOPED_TRACE(name);
    const std::string file = corpus + "/good/" + name;
    if (::stat(file.c_str(), &st) != 0) continue;
    ScratchFolder ours, theirs;
    const RunResult list = runProgram({"pdfimages", "-list", file}, theirs);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    std::vector<int> numbers;
    std::stringstream rows(list.out);
    std::string row;
    while (std::getline(rows, row)) {
      std::stringstream fields(row);
      std::vector<std::string> f;
      for (std::string field; fields >> field;) f.push_back(field);
      // Field 8 of a row is the encoding and field 1 the image's number. The heading has "enc" in
      // that place and the dashed rule is a single field, so neither gets as far as stoi.
      if (f.size() > 8 && (f[8] == "ccitt" || f[8] == "jbig2")) numbers.push_back(std::stoi(f[1]));
    }
    EXPECT_FALSE(numbers.empty());
    const RunResult mine = run({"images", file, "-o", ours.file("i")});
    // Only this message is checked, not the exit code; the images that matter are compared one by
    // one below.
    EXPECT_EQ(mine.err.find("cannot be decoded"), std::string::npos) << mine.err;
    ASSERT_EQ(runProgram({"pdfimages", "-png", file, theirs.file("i")}, theirs).exitCode, 0);
    for (int number : numbers) {
      char png[16];
      // Both programs number their files alike, padded to three digits: image 7 is i-007.png in
      // either folder.
      std::snprintf(png, sizeof png, "i-%03d.png", number);
      SCOPED_TRACE(png);
      const PngImage a(ours.file(png)), b(theirs.file(png));
      ASSERT_TRUE(a.ok() && b.ok());
      ASSERT_EQ(a.width(), b.width());
      ASSERT_EQ(a.height(), b.height());
      // Differences are added up so that a bad image gives one failure with a count, not one per
      // pixel. The sizes were asserted equal first, so every x and y lies inside both images.
      long differing = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
      EXPECT_EQ(differing, 0);
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "none of the files is in the corpus";
}

}  // namespace
}  // namespace xqv_test
