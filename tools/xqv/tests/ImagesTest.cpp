// xqv images: the list held against pdfimages -list on the fixtures with
// images, the JSON's paths against the streams they name, page selection,
// content that no writer makes, and the command line's errors.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "Json.h"
#include "PlainPdf.h"
#include "PngImage.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

std::string f(std::string_view name) { return fixture(std::string(name)); }

std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

// A row's columns up to interp, and those after the object ID: the table's
// widths are fixed up to there, so the two parts are compared as text.
constexpr size_t kIdStart = 60, kIdEnd = 71;
std::string withoutId(const std::string &row) {
  return row.size() < kIdEnd ? row : row.substr(0, kIdStart) + row.substr(kIdEnd);
}

class XqvImages : public XqvTest {
 protected:
  RunResult pdfimages(const std::vector<std::string> &args) {
    std::vector<std::string> argv{"pdfimages"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, otherScratch);
  }

  ScratchFolder otherScratch;
};

// The files with images: every row as pdfimages prints it, but for the
// object ID, which Quartz does not give (xqv names the resource there).
// Rows pdfimages gives one object ID are the rows whose images the JSON
// gives one object number, and no others.
TEST_F(XqvImages, ListIsPdfimages) {
  if (!onPath("pdfimages")) GTEST_SKIP() << "no pdfimages (poppler-utils) on PATH";
  for (const std::string &file : {f(fixtures::kImages), f(fixtures::kExamples), f(fixtures::kBasic),
                                  std::string(XQV_BUNDLED_SAMPLE_PDF)}) {
    SCOPED_TRACE(file);
    const RunResult ours = run({"images", file, "--list"});
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    EXPECT_EQ(ours.err, "");
    const RunResult theirs = pdfimages({"-list", file});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    const std::vector<std::string> a = lines(ours.out), b = lines(theirs.out);
    ASSERT_EQ(a.size(), b.size()) << ours.out << "\n---\n" << theirs.out;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(withoutId(a[i]), withoutId(b[i])) << "row " << i;

    const RunResult json = run({"images", file, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const Json parsed = Json::parse(json.out);
    const Json &rows = parsed["images"];
    ASSERT_EQ(rows.items().size() + 2, b.size());
    for (size_t i = 0; i < rows.items().size(); ++i)
      for (size_t j = 0; j < i; ++j) {
        const Json &x = rows[i], &y = rows[j];
        if (x["type"].string() != "image" || y["type"].string() != "image" || x["inline"].boolean() ||
            y["inline"].boolean())
          continue;
        const std::string idX = b[i + 2].substr(kIdStart, kIdEnd - kIdStart), idY = b[j + 2].substr(kIdStart, kIdEnd - kIdStart);
        EXPECT_EQ(idX == idY, x["object"].number() == y["object"].number()) << "rows " << j << " and " << i;
      }
  }
}

// What the fixture draws, without pdfimages: the drawing order, the forms'
// matrices in the resolution, masks after their images, inline images,
// annotations' appearances.
TEST_F(XqvImages, JsonRowsOfTheFixture) {
  const RunResult r = run({"images", f(fixtures::kImages), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["file"].string(), f(fixtures::kImages));
  const Json &rows = doc["images"];
  ASSERT_EQ(rows.items().size(), 22u);
  const struct {
    size_t row;
    int page;
    const char *type, *color, *name, *path;
    double xppi, yppi;
    double size;
  } cases[] = {
      {0, 1, "image", "rgb", "Rgb", "/Catalog/Pages/Kids/0/Resources/XObject/Rgb", 3, 3, 33},
      {1, 1, "smask", "gray", "Rgb", "/Catalog/Pages/Kids/0/Resources/XObject/Rgb/SMask", 3, 3, 8},
      {2, 1, "image", "rgb", "Rgb", "/Catalog/Pages/Kids/0/Resources/XObject/Rgb", 9, 9, 33},
      {11, 1, "stencil", "-", "Stencil", "/Catalog/Pages/Kids/0/Resources/XObject/Stencil", 7, 7, 3},
      {13, 1, "mask", "-", "Masked", "/Catalog/Pages/Kids/0/Resources/XObject/Masked/Mask", 7, 7, 2},
      // Inside the form: its /Matrix [2 0 0 3 0 0] under the page's, then its own cm.
      {15, 1, "image", "gray", "Im9", "/Catalog/Pages/Kids/0/Resources/XObject/Fm1/Resources/XObject/Im9", 11, 7, 9},
      // Page 2 inherits the resources from the page tree's root.
      {18, 2, "image", "rgb", "Rgb", "/Catalog/Pages/Resources/XObject/Rgb", 3, 3, 33},
      // Annotations' appearances, their box mapped onto their rectangle;
      // the one /AS picks of two; none of the hidden one.
      {20, 2, "image", "gray", "Im", "/Catalog/Pages/Kids/1/Annots/0/AP/N/Resources/XObject/Im", 2, 4, 9},
      {21, 2, "image", "rgb", "Im", "/Catalog/Pages/Kids/1/Annots/1/AP/N/On/Resources/XObject/Im", 29, 14, 633},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    const Json &row = rows[c.row];
    EXPECT_EQ(row["num"].number(), static_cast<double>(c.row));
    EXPECT_EQ(row["page"].number(), c.page);
    EXPECT_EQ(row["type"].string(), c.type);
    EXPECT_EQ(row["color"].string(), c.color);
    EXPECT_EQ(row["name"].string(), c.name);
    EXPECT_EQ(row["path"].string(), c.path);
    EXPECT_EQ(row["xppi"].number(), c.xppi);
    EXPECT_EQ(row["yppi"].number(), c.yppi);
    EXPECT_EQ(row["size"].number(), c.size);
    EXPECT_FALSE(row["inline"].boolean());
  }
  for (const size_t i : {16u, 17u}) {
    const Json &row = rows[i];
    EXPECT_TRUE(row["inline"].boolean());
    EXPECT_TRUE(row["name"].isNull());
    EXPECT_TRUE(row["path"].isNull());
  }
  EXPECT_EQ(rows[16]["width"].number(), 4);
  EXPECT_EQ(rows[16]["color"].string(), "rgb");
  EXPECT_EQ(rows[17]["color"].string(), "gray");
  // One image, drawn three times, whatever resources name it; its soft mask is an object of its own.
  EXPECT_EQ(rows[0]["object"].number(), 1);
  EXPECT_EQ(rows[2]["object"].number(), 1);
  EXPECT_EQ(rows[18]["object"].number(), 1);
  EXPECT_EQ(rows[1]["object"].number(), 2);
  EXPECT_TRUE(rows[16]["object"].isNull());
  EXPECT_EQ(rows[0]["ratio"].number(), 137.5);
  EXPECT_TRUE(rows[13]["ratio"].isNull());  // a mask of 4 pixels has no whole byte of samples
}

// Every path the JSON gives is a stream xqv stream finds, of the row's size.
TEST_F(XqvImages, PathsNameTheStreams) {
  const RunResult r = run({"images", f(fixtures::kImages), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json parsed = Json::parse(r.out);
  for (const Json &row : parsed["images"].items()) {
    if (row["inline"].boolean()) continue;
    const std::string path = row["path"].string();
    const RunResult tree = run({"tree", f(fixtures::kImages), "--path", path + "/Length"});
    ASSERT_EQ(tree.exitCode, 0) << path << ": " << tree.err;
    EXPECT_EQ(tree.out, path + "/Length: integer " + std::to_string(static_cast<int>(row["size"].number())) + "\n");
  }
}

TEST_F(XqvImages, PagesSelectAndNumberFromZero) {
  const RunResult r = run({"images", f(fixtures::kImages), "--pages", "2", "--list"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].substr(0, 27), "   2     0 image       4   ");
  EXPECT_EQ(rows[3].substr(0, 27), "   2     1 smask       4   ");

  const RunResult none = run({"images", f(fixtures::kImages), "--pages", "2", "--json"});
  ASSERT_EQ(none.exitCode, 0);
  const RunResult out = run({"images", f(fixtures::kImages), "--pages", "3", "--list"});
  EXPECT_EQ(out.exitCode, 6);
  EXPECT_EQ(out.out, "");
  // A document without images: the header alone, an empty list.
  const RunResult empty = run({"images", f(fixtures::kBoxes), "--json"});
  ASSERT_EQ(empty.exitCode, 0);
  const Json parsed = Json::parse(empty.out);
  EXPECT_TRUE(parsed["images"].items().empty());
}

// Content no writer makes: an inline image without EI, arrays nested far
// deeper than anything reads, two forms that draw each other, names that
// name nothing, operators short of operands, Q without q. Each ends, and
// what can be drawn is listed.
TEST_F(XqvImages, ContentNoWriterMakes) {
  const std::string image =
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 2 >>\n"
      "stream\nab\nendstream";
  const std::string formA =
      "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /B 6 0 R /Im 4 0 R >> >>"
      " /Length 14 >>\nstream\n/Im Do /B Do  \nendstream";
  const std::string formB =
      "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /A 5 0 R >> >> /Length 5 >>\n"
      "stream\n/A Do\nendstream";
  const std::string content = "Q Q 1 2 cm /Missing Do 72 0 0 72 0 0 cm /A Do " + std::string(100000, '[') +
                              " /Im Do " + std::string(100000, ']') + " q 2 0 0 2 0 0 cm /Im Do Q BI /W 2 /H 1 ID ab";
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 7 0 R"
      " /Resources << /XObject << /A 5 0 R /Im 4 0 R >> >> >>",
      image,
      formA,
      formB,
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  });
  const RunResult r = run({"images", write("hostile.pdf", pdf), "--json"}, 60);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json parsed = Json::parse(r.out);
  const Json &rows = parsed["images"];
  // Im in form A; A again through B is not drawn; Im at twice the scale; the inline image.
  ASSERT_EQ(rows.items().size(), 3u) << r.out;
  EXPECT_EQ(rows[0]["path"].string(), "/Catalog/Pages/Kids/0/Resources/XObject/A/Resources/XObject/Im");
  EXPECT_EQ(rows[0]["xppi"].number(), 2);
  EXPECT_EQ(rows[1]["path"].string(), "/Catalog/Pages/Kids/0/Resources/XObject/Im");
  EXPECT_EQ(rows[1]["xppi"].number(), 1);
  EXPECT_TRUE(rows[2]["inline"].boolean());
}

// Operands no operator here reads, passed over up to the next operator:
// strings holding brackets and escaped parentheses, hex strings, numbers
// no number is made of, arrays and dictionaries inside each other. The cm
// after them is read whole, and the image is drawn at its scale.
TEST_F(XqvImages, OperandsPassedOver) {
  const std::string content =
      "[(a]b) <5D3E> 1.5.3 -2 [(nested (paren\\) ) ) 3 +-4] << /K [1] >> ] TJ"
      " << /MCID 0 /S (>>]) /A [1 << /B 2 >> 2] >> BDC 2 0 0 4 0 0 cm EMC (x\\\\) Tj /Im Do";
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R"
      " /Resources << /XObject << /Im 4 0 R >> >> >>",
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 2 >>\n"
      "stream\nab\nendstream",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  });
  const RunResult r = run({"images", write("operands.pdf", pdf), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json parsed = Json::parse(r.out);
  const Json &rows = parsed["images"];
  ASSERT_EQ(rows.items().size(), 1u) << r.out;
  EXPECT_EQ(rows[0]["xppi"].number(), 72);
  EXPECT_EQ(rows[0]["yppi"].number(), 18);
}

// One image and its soft mask drawn on three pages, its colour space a name
// that each page's resources give: the same objects in every row, the
// colour as each page names it.
TEST_F(XqvImages, ImageDrawnAgainTakesEachPagesNames) {
  const std::string pages[] = {
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R"
      " /Resources << /XObject << /Im 4 0 R >> /ColorSpace << /CS0 [/ICCBased 7 0 R] >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R"
      " /Resources << /XObject << /Im 4 0 R >> /ColorSpace << /CS0 /DeviceGray >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R"
      " /Resources << /XObject << /Im 4 0 R >> /ColorSpace << /CS0 /DeviceCMYK >> >> >>",
  };
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 8 0 R 9 0 R] /Count 3 >>",
      pages[0],
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /CS0 /BitsPerComponent 8"
      " /SMask 5 0 R /Length 2 >>\nstream\nab\nendstream",
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 2 >>\n"
      "stream\ncd\nendstream",
      "<< /Length 25 >>\nstream\n72 0 0 72 0 0 cm /Im Do Q\nendstream",
      "<< /N 3 /Length 0 >>\nstream\n\nendstream",
      pages[1],
      pages[2],
  });
  const RunResult r = run({"images", write("again.pdf", pdf), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json parsed = Json::parse(r.out);
  const Json &rows = parsed["images"];
  const char *const kColours[] = {"icc", "gray", "cmyk"};
  ASSERT_EQ(rows.items().size(), 6u) << r.out;
  for (size_t page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    const Json &image = rows[2 * page], &mask = rows[2 * page + 1];
    EXPECT_EQ(image["page"].number(), page + 1);
    EXPECT_EQ(image["color"].string(), kColours[page]);
    EXPECT_EQ(image["comp"].number(), page == 1 ? 1 : page == 0 ? 3 : 4);
    EXPECT_EQ(image["object"].number(), 1);
    EXPECT_EQ(mask["type"].string(), "smask");
    EXPECT_EQ(mask["color"].string(), "gray");
    EXPECT_EQ(mask["path"].string(), image["path"].string() + "/SMask");
    EXPECT_EQ(mask["object"].number(), 2);
  }
}

// One form drawn at every use, as pdfimages lists it: twice from the page,
// through the appearances of two annotations (a rectangle of reals among
// them), with a form inside it; not through the two hidden annotations (an
// integer flag and a real one). The same image is one object in every row.
TEST_F(XqvImages, SharedFormsAtEveryUse) {
  const std::string form = "/Im Do /G Do";
  const std::string content = "q 72 0 0 72 0 0 cm /F Do Q q 144 0 0 144 0 0 cm /F Do Q";
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 7 0 R"
      " /Resources << /XObject << /F 5 0 R >> >> /Annots [8 0 R 9 0 R 10 0 R 11 0 R] >>",
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 2 >>\n"
      "stream\nab\nendstream",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im 4 0 R /G 6 0 R >> >>"
      " /Length " + std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Matrix [0.5 0 0 0.5 0 0]"
      " /Resources << /XObject << /Im 4 0 R >> >> /Length 6 >>\nstream\n/Im Do\nendstream",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Annot /Subtype /Square /Rect [0 0 72 72] /AP << /N 5 0 R >> >>",
      "<< /Type /Annot /Subtype /Square /F 4 /Rect [10.5 0 154.5 144.0] /AP << /N 5 0 R >> >>",
      "<< /Type /Annot /Subtype /Square /F 2 /Rect [0 0 72 72] /AP << /N 5 0 R >> >>",
      "<< /Type /Annot /Subtype /Square /F 2.0 /Rect [0 0 72 72] /AP << /N 5 0 R >> >>",
  });
  const RunResult r = run({"images", write("shared.pdf", pdf), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json parsed = Json::parse(r.out);
  const Json &rows = parsed["images"];
  const std::string page = "/Catalog/Pages/Kids/0/Resources/XObject/F/Resources/XObject/";
  const std::string annot = "/Catalog/Pages/Kids/0/Annots/";
  const struct {
    std::string path;
    double xppi, yppi;
  } kRows[] = {
      {page + "Im", 2, 1},
      {page + "G/Resources/XObject/Im", 4, 2},
      {page + "Im", 1, 0.5},
      {page + "G/Resources/XObject/Im", 2, 1},
      {annot + "0/AP/N/Resources/XObject/Im", 2, 1},
      {annot + "0/AP/N/Resources/XObject/G/Resources/XObject/Im", 4, 2},
      {annot + "1/AP/N/Resources/XObject/Im", 1, 0.5},
      {annot + "1/AP/N/Resources/XObject/G/Resources/XObject/Im", 2, 1},
  };
  ASSERT_EQ(rows.items().size(), std::size(kRows)) << r.out;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["path"].string(), kRows[i].path);
    EXPECT_EQ(rows[i]["xppi"].number(), kRows[i].xppi);
    EXPECT_EQ(rows[i]["yppi"].number(), kRows[i].yppi);
    EXPECT_EQ(rows[i]["object"].number(), 1);
  }
}

std::set<std::string> filesIn(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// images.pdf written out, against pdfimages -png -j -jp2: the same files by
// name, JPEG files byte for byte, PNG files pixel for pixel (xqv writes grey
// as RGB), CMYK included. Where poppler converts colour by its colour
// management (an ICC profile, Lab) the pixels differ by design, and Lab is
// not written. pdfimages also reads a byte more into the ASCIIHex inline
// image than its data holds.
TEST_F(XqvImages, FilesArePdfimages) {
  if (!onPath("pdfimages")) GTEST_SKIP() << "no pdfimages (poppler-utils) on PATH";
  ScratchFolder ours, theirs;
  const std::string file = f(fixtures::kImages);
  const RunResult r = run({"images", file, "-o", ours.file("img")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errLines(), (std::vector<std::string>{
                              "xqv: " + file + ": image 14 (page 1, Lab): not written: a Lab colour space cannot be written as PNG",
                              "xqv: " + file + ": 1 of 22 images not written"}));
  const RunResult p = runProgram({"pdfimages", "-png", "-j", "-jp2", file, theirs.file("img")}, otherScratch);
  ASSERT_EQ(p.exitCode, 0) << p.err;

  std::set<std::string> expected = filesIn(theirs.path());
  expected.erase("img-014.png");
  ASSERT_EQ(filesIn(ours.path()), expected);
  const std::set<std::string> differByDesign{"img-008.png", "img-017.png"};
  for (const std::string &name : expected) {
    SCOPED_TRACE(name);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) {
      EXPECT_EQ(fileBytes(ours.file(name)), fileBytes(theirs.file(name)));
      continue;
    }
    const PngImage a(ours.file(name)), b(theirs.file(name));
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    if (differByDesign.count(name)) continue;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) EXPECT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
  }
}

// What the plugin gives as it is stored, and what it cannot decode: a JPEG
// 2000 image is written as its bytes, a JBIG2 one and a damaged Flate one
// are each one line, and the images after them are still written.
TEST_F(XqvImages, StoredAndUndecodableImages) {
  auto image = [](const std::string &filter, const std::string &data) {
    return "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8"
           " /Filter /" + filter + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  const std::string content = "q 2 0 0 1 0 0 cm /J Do /B Do /F Do /G Do Q";
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R"
      " /Resources << /XObject << /J 5 0 R /B 6 0 R /F 7 0 R /G 8 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      image("JPXDecode", "not really jpx"),
      image("JBIG2Decode", "jbig2 bytes"),
      image("FlateDecode", "not flate"),
      image("ASCIIHexDecode", "00ff>"),
  });
  const std::string path = write("stored.pdf", pdf);
  ScratchFolder out;
  const RunResult r = run({"images", path, "-o", out.file("i")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errLines(), (std::vector<std::string>{
                              "xqv: " + path + ": image 1 (page 1, B): not written: its JBIG2 data cannot be decoded",
                              "xqv: " + path + ": image 2 (page 1, F): not written: its data cannot be decoded",
                              "xqv: " + path + ": 2 of 4 images not written"}));
  EXPECT_EQ(filesIn(out.path()), (std::set<std::string>{"i-000.jp2", "i-003.png"}));
  EXPECT_EQ(fileBytes(out.file("i-000.jp2")), "not really jpx");
  const PngImage gray(out.file("i-003.png"));
  ASSERT_TRUE(gray.ok());
  EXPECT_EQ(gray.pixel(0, 0), 0xff000000u);
  EXPECT_EQ(gray.pixel(1, 0), 0xffffffffu);
}

TEST_F(XqvImages, OutputErrors) {
  const RunResult dash = run({"images", f(fixtures::kImages), "-o", "-"});
  EXPECT_EQ(dash.exitCode, 2);
  const RunResult missing = run({"images", f(fixtures::kImages), "-o", scratch.file("no/such/img")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.errLines().size(), 1u) << missing.err;
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.file("no")));
  // The pages chosen, numbered from 0 as the list numbers them.
  ScratchFolder out;
  const RunResult page2 = run({"images", f(fixtures::kImages), "--pages", "2", "-o", out.file("p")});
  ASSERT_EQ(page2.exitCode, 0) << page2.err;
  EXPECT_EQ(filesIn(out.path()), (std::set<std::string>{"p-000.png", "p-001.png", "p-002.png", "p-003.jpg"}));
}

TEST_F(XqvImages, CommandLineErrors) {
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"images", f(fixtures::kImages)}, 2},
      {{"images", f(fixtures::kImages), "--list", "-o", scratch.file("x")}, 2},
      {{"images", f(fixtures::kImages), "--list", "--pages", "0"}, 2},
      {{"images", "--list"}, 2},
      {{"images", scratch.file("missing.pdf"), "--list"}, 3},
      {{"images", f(fixtures::kNotAPdf), "--list"}, 4},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.back() << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errLines().size(), 1u) << r.err;
  }
  const RunResult help = run({"images", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.compare(0, 17, "usage: xqv images"), 0) << help.out;
}

}  // namespace
}  // namespace xqv_test
