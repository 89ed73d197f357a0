// What a page inherits, read one way by every command: from the nodes whose
// /Kids list it, up the page tree, as pdfimages (poppler) and qpdf read it,
// whatever the page's /Parent names. images, stream --resource and stream
// --path name the same image at the same path.
#include <regex>
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// An image of side x side gray pixels, its data `side * side` bytes.
std::string grayImage(int side) {
  const std::string data(static_cast<size_t>(side * side), 'x');
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " + std::to_string(side) +
         " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + std::to_string(data.size()) + " >>\nstream\n" +
         data + "\nendstream";
}

const std::string kDrawing = "q 50 0 0 50 0 0 cm /Im1 Do Q";
const std::string kContent =
    "<< /Length " + std::to_string(kDrawing.size()) + " >>\nstream\n" + kDrawing + "\nendstream";

class XqvPageTree : public XqvTest {
 protected:
  ScratchFolder otherScratch;
};

TEST_F(XqvPageTree, InheritedFromTheNodeThatListsThePage) {
  const struct {
    const char *what;
    std::vector<std::string> objects;
    std::string path;  // of the image page 1 draws
    int side;
  } cases[] = {
      // The page's /Parent is a node no /Kids lists, with resources of its own.
      {"parent not in the tree",
       {"<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /Im1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 100 100] /Contents 7 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 /Resources << /XObject << /Im1 6 0 R >> >> >>", grayImage(2), grayImage(3),
        kContent},
       "/Catalog/Pages/Resources/XObject/Im1",
       2},
      // The page's /Parent is the other node of the tree, which lists another page.
      {"parent another node of the tree",
       {"<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 /Resources << /XObject << /Im1 7 0 R >> >> >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 1 /Resources << /XObject << /Im1 8 0 R >> >> >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 100 100] /Contents 9 0 R >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 100 100] /Contents 9 0 R >>", grayImage(2), grayImage(3),
        kContent},
       "/Catalog/Pages/Kids/0/Resources/XObject/Im1",
       2},
      // The page's own resources go before every node's.
      {"own resources",
       {"<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /Im1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R"
        " /Resources << /XObject << /Im1 4 0 R >> >> >>",
        grayImage(3), grayImage(2), kContent},
       "/Catalog/Pages/Kids/0/Resources/XObject/Im1",
       3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("tree.pdf", fixtures::plain::plainPdfOf(c.objects));
    const std::string described = c.path + ": raw, " + std::to_string(c.side * c.side) + " bytes\n";

    const RunResult listed = run({"images", file, "--json", "--pages", "1"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const Json rows = Json::parse(listed.out)["images"];
    ASSERT_EQ(rows.items().size(), 1u) << listed.out;
    EXPECT_EQ(rows[0]["path"].string(), c.path);
    EXPECT_EQ(rows[0]["width"].number(), c.side);
    EXPECT_EQ(rows[0]["height"].number(), c.side);

    for (const std::vector<std::string> &select :
         {std::vector<std::string>{"--page", "1", "--resource", "Im1"}, std::vector<std::string>{"--path", c.path}}) {
      std::vector<std::string> args{"stream", file, "--info"};
      args.insert(args.end(), select.begin(), select.end());
      const RunResult stream = run(args);
      EXPECT_EQ(stream.exitCode, 0) << select[0] << ": " << stream.err;
      EXPECT_EQ(stream.out, described) << select[0];
    }

    if (!onPath("pdfimages")) continue;  // the rest is pdfimages' word on it
    const RunResult theirs = runProgram({"pdfimages", "-list", file}, otherScratch);
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(theirs.out, m, std::regex(R"(\n\s*1\s+0\s+image\s+(\d+)\s+(\d+))"))) << theirs.out;
    EXPECT_EQ(m[1], std::to_string(c.side));
    EXPECT_EQ(m[2], std::to_string(c.side));
  }
}

}  // namespace
}  // namespace xqv_test
