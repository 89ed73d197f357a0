// xqv outline: the items in a viewer's order with their levels, open or
// closed, and the page each leads to however its destination is given
// (a page, a page's number, a name in /Dests or in the name tree, a GoTo
// action); an outline that loops is shown once with one warning.
#include <algorithm>
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvOutline : public XqvTest {};

// Three pages (objects 3, 4, 5) and an outline of `items` (objects from 8),
// whose entries name each other by their index in the list as #0, #1, ...
std::string outlinePdf(const std::vector<std::string> &items, const std::string &first) {
  const int base = 8;
  auto resolved = [&](std::string body) {
    for (size_t at; (at = body.find('#')) != std::string::npos;) {
      size_t end = at + 1;
      while (end < body.size() && isdigit(static_cast<unsigned char>(body[end]))) ++end;
      body.replace(at, end - at, std::to_string(base + std::stoi(body.substr(at + 1, end - at - 1))) + " 0 R");
    }
    return body;
  };
  std::vector<std::string> o = {
      "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R /Dests << /Old [4 0 R /Fit] >> /Names << /Dests 7 0 R >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 1 1] >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Page /Parent 2 0 R >>",
      resolved("<< /Type /Outlines /First " + first + " >>"),
      "<< /Names [(alpha) << /D [3 0 R /Fit] >> (zeta) [5 0 R /XYZ 0 0 0]] >>",
  };
  for (const std::string &item : items) o.push_back(resolved(item));
  return fixtures::plain::plainPdfOf(o);
}

TEST_F(XqvOutline, ItemsWithTheirPages) {
  const std::string file = write("outline.pdf", outlinePdf({
      "<< /Title (Explicit) /Dest [4 0 R /XYZ 0 0 0] /Next #1 >>",  // 0
      "<< /Title <FEFF00C90074006500200031> /First #2 /Count 2 /Next #5 >>",  // 1: UTF-16
      "<< /Title (By number) /Dest [2 /Fit] /Next #3 >>",  // 2
      "<< /Title (Old name) /Dest /Old /Next #4 >>",  // 3
      "<< /Title (Tree name) /Dest (zeta) >>",  // 4
      "<< /Title (Closed) /Count -1 /First #6 /Next #7 /A << /S /GoTo /D (alpha) >> >>",  // 5
      "<< /Title (Hidden kid) /A << /S /URI /URI (http://example.org) >> >>",  // 6
      "<< /Dest (nowhere) /Next #8 >>",  // 7: untitled, a name that names nothing
      "<< /Title (Line\\nbreak) /Dest [99 /Fit] >>",  // 8: past the last page
  }, "#0"));
  const RunResult r = run({"outline", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Explicit (page 2)\n"
            "\xC3\x89te 1\n"
            "  By number (page 3)\n"
            "  Old name (page 2)\n"
            "  Tree name (page 3)\n"
            "Closed (page 1) [closed]\n"
            "  Hidden kid\n"
            "(untitled) (no page)\n"
            "Line\\nbreak (no page)\n");
  EXPECT_EQ(r.err, "");

  const RunResult json = run({"outline", "--json", file});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json items = Json::parse(json.out)["outline"];
  ASSERT_EQ(items.items().size(), 9u);
  EXPECT_EQ(items[2]["level"].number(), 2);
  EXPECT_EQ(items[4]["named"].string(), "zeta");
  EXPECT_FALSE(items[5]["open"].boolean());
  EXPECT_TRUE(items[5]["kids"].boolean());
  EXPECT_TRUE(items[6]["page"].isNull());
  EXPECT_TRUE(items[7]["title"].isNull());
  EXPECT_EQ(items[8]["title"].string(), "Line\nbreak");

  // qpdf, where it is installed, gives the same titles and pages.
  if (!onPath("qpdf")) return;
  const RunResult peer = runProgram({"qpdf", "--json", "--json-key=outlines", file}, scratch);
  ASSERT_TRUE(peer.exitCode == 0 || peer.exitCode == 3) << peer.err;  // 3: warnings
  const Json outlines = Json::parse(peer.out)["outlines"];
  std::vector<std::pair<std::string, int>> theirs;
  std::vector<const Json *> stack;
  for (size_t i = outlines.items().size(); i-- > 0;) stack.push_back(&outlines[i]);
  while (!stack.empty()) {
    const Json &item = *stack.back();
    stack.pop_back();
    const Json &page = item["destpageposfrom1"];
    theirs.emplace_back(item["title"].string(), page.isNull() ? 0 : static_cast<int>(page.number()));
    for (size_t i = item["kids"].items().size(); i-- > 0;) stack.push_back(&item["kids"][i]);
  }
  ASSERT_EQ(theirs.size(), items.items().size());
  for (size_t i = 0; i < theirs.size(); ++i) {
    SCOPED_TRACE(theirs[i].first);
    if (!items[i]["title"].isNull()) {
      EXPECT_EQ(items[i]["title"].string(), theirs[i].first);
    }
    // qpdf takes no page from a page's number (2), nor from a named
    // destination that is a dictionary with /D (5).
    if (i != 2 && i != 5) {
      EXPECT_EQ(items[i]["page"].isNull() ? 0 : static_cast<int>(items[i]["page"].number()), theirs[i].second);
    }
  }
}

TEST_F(XqvOutline, LoopsShownOnceWithOneWarning) {
  const struct {
    const char *name;
    std::vector<std::string> items;
    std::string out;
  } cases[] = {
      {"a sibling back to the first", {"<< /Title (A) /Next #1 >>", "<< /Title (B) /Next #0 >>"}, "A\nB\n"},
      {"a kid that is its parent", {"<< /Title (A) /First #0 /Next #1 >>", "<< /Title (B) /First #1 /Next #0 >>"},
       "A\nB\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write("loop.pdf", outlinePdf(c.items, "#0"));
    const RunResult r = run({"outline", file}, 60);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "xqv: " + file + ": the outline loops: an item is reached again; each is shown once\n");
  }
  // No outline at all: nothing, and no error.
  const std::string none = write("none.pdf", fixtures::plain::plainPdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                                                                          "<< /Type /Pages /Kids [] /Count 0 >>"}));
  const RunResult r = run({"outline", none});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(run({"outline", none, "--json"}).out, "{\n  \"file\": \"" + none + "\",\n  \"outline\": []\n}\n");
}

TEST_F(XqvOutline, DeepOutlineBounded) {
  std::vector<std::string> items;
  const int levels = 300;
  for (int i = 0; i < levels; ++i)
    items.push_back("<< /Title (L" + std::to_string(i) + ")" + (i + 1 < levels ? " /First #" + std::to_string(i + 1) : "") + " >>");
  const std::string file = write("deep.pdf", outlinePdf(items, "#0"));
  const RunResult r = run({"outline", file}, 60);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 256);
  EXPECT_EQ(r.err, "xqv: " + file + ": the outline is more than 256 levels deep; the deeper items are not shown\n");
}

}  // namespace
}  // namespace xqv_test
