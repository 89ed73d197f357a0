// Pages by number on small page trees written for the purpose, as host code
// asks for them: the count, then each page, in order, backwards and from the
// middle out. On a sound tree every order finds the pages a walk of the tree
// finds, whatever its shape; on an unsound one the count is the root's /Count
// until a page's lookup shows the tree wrong, and from then on what the walk
// finds, passing over a node that lists itself or an ancestor.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "PlainPdf.h"

namespace {

using host::Value;

using Tree = fixtures::plain::PageTree;
using fixtures::plain::pageTreeOf;

// One object's text changed: `from` replaced by `to` (object numbers from 1).
struct Edit {
  std::size_t object;
  std::string from, to;
};

void apply(Tree &tree, const std::vector<Edit> &edits) {
  for (const Edit &e : edits)
    ASSERT_TRUE(fixtures::plain::replaceIn(tree.objects, e.object, e.from, e.to)) << e.from << " in " << e.object;
}

class RealPageTree : public PluginTest {
 protected:
  Value open(const Tree &tree) {
    const Value provider = host.newObject(
        "CGDataProviderXQV", {host.string(fixtures::plain::plainPdfOf(tree.objects), host::kEncodingUnknown)});
    return host.call("CGOpenPDFDocumentXQV", {provider});
  }
  // The page's /Tag; 0 for no page, -1 for a page without a dictionary or tag.
  static int tagOf(const Value &doc, int number) {
    const Value page = doc.call("Page", {number});
    if (page.isNil()) return 0;
    const Value dictionary = page.call("Dictionary");
    host::Var tag("Integer");
    if (dictionary.isNil() || !dictionary.call("IntegerValue", {"Tag", tag}).toBool()) return -1;
    return tag.value().toInt();
  }
};

// The orders host code may take pages in: 1 to n, n to 1, and from the middle out.
std::vector<std::vector<int>> ordersOf(int count) {
  std::vector<int> forward;
  for (int n = 1; n <= count; ++n) forward.push_back(n);
  std::vector<int> backward(forward.rbegin(), forward.rend());
  std::vector<int> middleOut;
  for (int step = 0; static_cast<int>(middleOut.size()) < count; ++step) {
    const int low = (count + 1) / 2 - step, high = (count + 1) / 2 + step + 1;
    if (low >= 1) middleOut.push_back(low);
    if (high <= count) middleOut.push_back(high);
  }
  return {forward, backward, middleOut};
}

TEST_F(RealPageTree, SoundTreesOfEveryShapeGiveTheWalksPagesInAnyOrder) {
  const std::string wide = "[" + std::string(40, 'p') + "]";
  const std::string deep = std::string(30, '[') + "p" + std::string(30, ']');
  const std::string deepest = std::string(1000, '[') + "pp" + std::string(1000, ']');
  const struct {
    const char *what;
    std::string shape;
  } cases[] = {
      {"one page", "[p]"},
      {"no page", "[]"},
      {"only empty nodes", "[[][]]"},
      {"wide", wide},
      {"deep", deep},
      {"1,000 levels", deepest},
      {"uneven", "[p[pp[p]]p[[p]p]p]"},
      {"empty nodes among the pages", "[[]p[[]]p[]]"},
      {"wide nodes under wide nodes", "[[pppp][pppp][pppp][pppp]pp[pppp]]"},
      {"deep on one side", "[p[p[p[p[p[pp]]]]]p]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Tree tree = pageTreeOf(c.shape);
    const int count = static_cast<int>(tree.tags.size());
    for (const std::vector<int> &order : ordersOf(count)) {
      SCOPED_TRACE("first page asked: " + (order.empty() ? std::string("none") : std::to_string(order[0])));
      const Value doc = open(tree);
      ASSERT_FALSE(doc.isNil());
      EXPECT_EQ(doc.get("PageCount").toInt(), count);
      for (int n : order) {
        EXPECT_EQ(tagOf(doc, n), tree.tags[static_cast<std::size_t>(n - 1)]) << "page " << n;
        // Inherited from the root, however deep the page lies.
        EXPECT_EQ(doc.call("MediaBox", {n}).call("Width").toDouble(), 200) << "page " << n;
      }
      for (int outside : {0, -1, count + 1}) EXPECT_EQ(tagOf(doc, outside), 0) << "page " << outside;
      EXPECT_EQ(doc.get("PageCount").toInt(), count);
    }
  }
}

// What a node holds, its pages inherit on the way down: the nearest one.
TEST_F(RealPageTree, AttributesInheritedThroughTheNodesOnTheWay) {
  Tree tree = pageTreeOf("[p[pp[p]]p]");  // objects: 2 root, 3 page, 4 node, 5 6 pages, 7 node, 8 page, 9 page
  apply(tree, {{4, "/Type /Pages", "/Type /Pages /Rotate 90 /MediaBox [0 0 300 100]"},
               {7, "/Type /Pages", "/Type /Pages /Rotate 180"},
               {6, "/Type /Page", "/Type /Page /Rotate 270"}});
  const struct {
    int page;
    int rotation;
    double width;
  } want[] = {{1, 0, 200}, {2, 90, 300}, {3, 270, 300}, {4, 180, 300}, {5, 0, 200}};
  for (const std::vector<int> &order : ordersOf(5)) {
    const Value doc = open(tree);
    ASSERT_FALSE(doc.isNil());
    for (int n : order) {
      const auto &w = want[n - 1];
      EXPECT_EQ(doc.call("RotationAngle", {n}).toInt(), w.rotation) << "page " << n;
      EXPECT_EQ(doc.call("MediaBox", {n}).call("Width").toDouble(), w.width) << "page " << n;
      const Value page = doc.call("Page", {n});
      ASSERT_FALSE(page.isNil());
      EXPECT_EQ(page.call("RotationAngle", {0}).toInt(), w.rotation) << "page " << n;
    }
  }
}

// Unsound trees, their pages asked for in order from the first: the count
// first said, each page's tag (0: no page, -1: a page without a /Tag), and
// the count after.
TEST_F(RealPageTree, UnsoundTreesAnswerFromTheWalkOnceFoundOut) {
  const std::string tooDeep = "[p" + std::string(1001, '[') + "p" + std::string(1001, ']') + "]";
  const struct {
    const char *what;
    std::string shape;
    std::vector<Edit> edits;
    int countFirst;
    std::vector<int> tags;
    int countAfter;
  } cases[] = {
      // As pdfinfo and mutool count it, until page 4 is looked for.
      {"root's /Count one too many", "[ppp]", {{2, "/Count 3", "/Count 4"}}, 4, {1, 2, 3, 0}, 3},
      {"root's /Count far too many", "[ppp]", {{2, "/Count 3", "/Count 2000000"}}, 2000000, {1, 2, 3, 0}, 3},
      // Found out in the node: the walk finds page 3 where the root's count put it.
      {"a node's /Count one too many", "[[pp][pp]]", {{3, "/Count 2", "/Count 3"}, {2, "/Count 4", "/Count 5"}},
       5, {1, 2, 3, 4, 0}, 4},
      // The first pages, as the root counts them: the last page is never asked for.
      {"root's /Count one too few", "[pppp]", {{2, "/Count 4", "/Count 3"}}, 3, {1, 2, 3}, 3},
      // A node says fewer pages than its kids hold: the root's count is what a reader goes by.
      {"a node's /Count one too few", "[[ppp]p]", {{3, "/Count 3", "/Count 2"}}, 4, {1, 2, 3, 4}, 4},
      // qpdf's reading: a kid without /Kids is a page, given its /Type.
      {"a page without /Type", "[ppp]", {{4, "/Type /Page", ""}}, 3, {1, 2, 3}, 3},
      {"a kid that is no dictionary", "[ppp]", {{4, "<< /Type /Page /Parent 2 0 R /Tag 2 >>", "7"}}, 3, {1, -1, 3}, 3},
      {"a node without /Type", "[p[pp]]", {{4, "/Type /Pages", ""}}, 3, {1, 2, 3}, 3},
      {"root without /Count", "[ppp]", {{2, "/Count 3", ""}}, 3, {1, 2, 3}, 3},
      {"a node without /Count", "[[pp]p]", {{3, "/Count 2", ""}}, 3, {1, 2, 3}, 3},
      {"a /Count that is no integer", "[[pp]p]", {{3, "/Count 2", "/Count 2.0"}}, 3, {1, 2, 3}, 3},
      {"a negative /Count", "[p[pp]]", {{4, "/Count 2", "/Count -2"}}, 3, {1, 2, 3}, 3},
      // Loops, passed over as poppler does: the root listing itself after
      // its page (a /Count that counts it and one that does not), and a node
      // listing the root.
      {"root lists itself, /Count without it", "[pp]", {{2, "/Kids [3 0 R 4 0 R", "/Kids [3 0 R 2 0 R 4 0 R"}}, 2,
       {1, 2}, 2},
      {"root lists itself, counted", "[pp]", {{2, "/Kids [3 0 R 4 0 R", "/Kids [3 0 R 2 0 R 4 0 R"}, {2, "/Count 2", "/Count 4"}},
       4, {1, 2, 0, 0}, 2},
      {"a node lists the root", "[[p]p]", {{3, "/Kids [4 0 R", "/Kids [4 0 R 2 0 R"}, {3, "/Count 1", "/Count 3"},
        {2, "/Count 2", "/Count 4"}}, 4, {1, 2, 0, 0}, 2},
      // A loop whose counts add up on the way down to page 1: found out
      // there, on opening.
      {"root and node listing each other", "[[p]]", {{3, "/Kids [4 0 R", "/Kids [2 0 R"}}, 0, {}, 0},
      // Deeper than the bound away from page 1: passed over when found.
      {"1,001 levels below page 2", tooDeep, {}, 2, {1, 0}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree = pageTreeOf(c.shape);
    apply(tree, c.edits);
    const Value doc = open(tree);
    ASSERT_FALSE(doc.isNil());
    EXPECT_EQ(doc.get("PageCount").toInt(), c.countFirst);
    const int asked = std::min<int>(c.countFirst, static_cast<int>(c.tags.size()));
    for (int n = 1; n <= asked; ++n) EXPECT_EQ(tagOf(doc, n), c.tags[static_cast<std::size_t>(n - 1)]) << "page " << n;
    EXPECT_EQ(doc.get("PageCount").toInt(), c.countAfter);
  }
}

// A page found by a /Count that proves wrong later: once the walk numbers the
// pages, the document gives the walk's page, and the page object host code
// took before still works.
TEST_F(RealPageTree, PagesTakenBeforeTheTreeIsFoundOut) {
  Tree tree = pageTreeOf("[ppppp]");
  apply(tree, {{2, "/Count 5", "/Count 6"}});
  const Value doc = open(tree);
  ASSERT_FALSE(doc.isNil());
  // Counted from the end by the root's /Count: page 5 is the fourth kid, page 6 the fifth.
  const Value early = doc.call("Page", {5});
  ASSERT_FALSE(early.isNil());
  EXPECT_EQ(tagOf(doc, 5), 4);
  EXPECT_EQ(tagOf(doc, 6), 5);
  // Page 3, counted from the first kid, reads the last kid not read yet:
  // the root's kids come to 5 pages.
  EXPECT_EQ(tagOf(doc, 3), 3);
  EXPECT_EQ(doc.get("PageCount").toInt(), 5);
  EXPECT_EQ(tagOf(doc, 5), 5);
  EXPECT_EQ(tagOf(doc, 6), 0);
  EXPECT_EQ(early.call("PageNumber").toInt(), 5);
  host::Var tag("Integer");
  EXPECT_TRUE(early.call("Dictionary").call("IntegerValue", {"Tag", tag}).toBool());
  EXPECT_EQ(tag.value().toInt(), 4);
}

}  // namespace
