// What a page inherits, read one way by every command: from the nodes whose
// /Kids list it, up the page tree, as pdfimages (poppler) and qpdf read it,
// whatever the page's /Parent names. images, stream --resource and stream
// --path name the same image at the same path.
#include <regex>
#include <string>
#include <tuple>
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

// A page's place in the tree and what it inherits come from the way down to
// it by the nodes' /Count, in a process that asks for that page alone or for
// all in order; where the way down does not lead to the page the plugin gives,
// from a walk of the tree. Every page draws image Im1 from the resources of
// the node that lists it.
TEST_F(XqvPageTree, EachPagePlacedWhereTheTreeListsIt) {
  const struct {
    const char *what;
    std::string shape;
    std::vector<std::tuple<std::size_t, std::string, std::string>> edits;
    int pages;  // those a walk finds
  } cases[] = {
      {"uneven", "[p[pp[p]]p]", {}, 5},
      {"deep", "[[[[p]]]pp]", {}, 3},
      {"wide", "[pppppppp]", {}, 8},
      {"wide nodes", "[[ppp][ppp][ppp]]", {}, 9},
      // Walked on opening, by the plugin and by xqv.
      {"root without /Count", "[p[pp]p]", {{2, "/Count 4", ""}}, 4},
      // The plugin walks when it meets page 2; xqv's way down finds the page all the same.
      {"a page without /Type", "[ppp]", {{4, "/Type /Page", ""}}, 3},
      // Found out going down to page 2, which the walk finds in the root.
      {"a node listing the root", "[[p]p]",
       {{3, "/Kids [4 0 R", "/Kids [4 0 R 2 0 R"}, {3, "/Count 1", "/Count 3"}, {2, "/Count 2", "/Count 4"}}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::plain::PageTree tree = fixtures::plain::pageTreeOf(c.shape);
    for (const auto &[object, from, to] : c.edits) ASSERT_TRUE(fixtures::plain::replaceIn(tree.objects, object, from, to));
    const std::string content = std::to_string(tree.objects.size() + 1) + " 0 R";
    const std::string image = std::to_string(tree.objects.size() + 2) + " 0 R";
    for (std::string &object : tree.objects) {
      if (object.find(" /Tag ") != std::string::npos)
        object.insert(object.size() - 3, " /MediaBox [0 0 100 100] /Contents " + content);
      else if (object.rfind("<< /Type /Pages", 0) == 0 || object.find("/Kids") != std::string::npos)
        object.insert(2, " /Resources << /XObject << /Im1 " + image + " >> >>");
    }
    tree.objects.push_back(kContent);
    tree.objects.push_back(grayImage(2));
    const std::string file = write("tree.pdf", fixtures::plain::plainPdfOf(tree.objects));
    for (int n = 1; n <= c.pages; ++n) {
      SCOPED_TRACE("page " + std::to_string(n));
      const std::string &path = tree.paths[static_cast<size_t>(n - 1)];
      const std::string image = tree.parents[static_cast<size_t>(n - 1)] + "/Resources/XObject/Im1";
      const RunResult placed = run({"tree", file, "--page", std::to_string(n), "--depth", "0"});
      EXPECT_EQ(placed.exitCode, 0) << placed.err;
      EXPECT_EQ(placed.out.substr(0, path.size() + 1), path + ":") << placed.out;
      const RunResult inherited = run({"stream", file, "--page", std::to_string(n), "--resource", "Im1", "--info"});
      EXPECT_EQ(inherited.exitCode, 0) << inherited.err;
      EXPECT_EQ(inherited.out, image + ": raw, 4 bytes\n");
    }
    // All pages in one process, in order.
    const RunResult listed = run({"images", file, "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const Json rows = Json::parse(listed.out)["images"];
    ASSERT_EQ(rows.items().size(), static_cast<size_t>(c.pages)) << listed.out;
    for (int n = 1; n <= c.pages; ++n)
      EXPECT_EQ(rows[static_cast<size_t>(n - 1)]["path"].string(),
                tree.parents[static_cast<size_t>(n - 1)] + "/Resources/XObject/Im1")
          << "page " << n;
  }
}

}  // namespace
}  // namespace xqv_test
