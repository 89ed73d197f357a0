// How deep a page tree may go: the reader of the page tree goes down one
// nested call per level, so a tree deeper than 1,000 levels is damaged here
// and never read; up to that, it opens as any other.
#include <cstdio>
#include <string>
#include <vector>

#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

// One page under a chain of `levels` /Pages nodes, each the only kid of the
// one above, the top with the media box. The catalog's /Pages names chain
// node `entry` (1 the top, `levels` the lowest), which readers climb from
// by /Parent.
std::string chainPdf(std::size_t levels, std::size_t entry) {
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  auto object = [&](const std::string &body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  // 1: the catalog; 2 .. levels+1: the chain; levels+2: the page.
  object("<< /Type /Catalog /Pages " + std::to_string(entry + 1) + " 0 R >>");
  for (std::size_t n = 2; n <= levels + 1; ++n)
    object("<< /Type /Pages /Kids [" + std::to_string(n + 1) + " 0 R] /Count 1" +
           (n == 2 ? std::string(" /MediaBox [0 0 200 100]") : " /Parent " + std::to_string(n - 1) + " 0 R") + " >>");
  object("<< /Type /Page /Parent " + std::to_string(levels + 1) + " 0 R >>");
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  char entryLine[32];
  for (std::size_t offset : offsets) {
    std::snprintf(entryLine, sizeof entryLine, "%010zu 00000 n \n", offset);
    out += entryLine;
  }
  return out + "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

using PageTreeDepthTest = QuartzTest;

TEST_F(PageTreeDepthTest, TreesUpTo1000LevelsOpenDeeperOnesAreDamaged) {
  const struct {
    const char *what;
    std::size_t levels;
    std::size_t entry;
    bool opens;
  } cases[] = {
      {"one level", 1, 1, true},
      {"1,000 levels", 1000, 1, true},
      {"1,001 levels", 1001, 1, false},
      {"30,000 levels", 30000, 1, false},
      // The catalog naming a node inside the tree: the tree is read from its
      // top all the same, and so is its depth.
      {"1,000 levels entered at the bottom", 1000, 1000, true},
      {"1,001 levels entered at the bottom", 1001, 1001, false},
      {"30,000 levels entered half way", 30000, 15000, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    DocumentHolder document = openBytes(chainPdf(c.levels, c.entry));
    if (!c.opens) {
      EXPECT_EQ(document, nullptr);
      continue;
    }
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
    CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 1);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(CGPDFPageGetDictionary(page), nullptr);
  }
}

TEST_F(PageTreeDepthTest, DeepFixtureIsNoPdfByUrlAndByProvider) {
  REQUIRE_FIXTURES();
  auto url = fileURL(fixturePath(fixtures::kDeepPages));
  EXPECT_EQ(DocumentHolder(CGPDFDocumentCreateWithURL(url.get())), nullptr);
  EXPECT_EQ(openFixture(fixtures::kDeepPages), nullptr);
}

}  // namespace
}  // namespace quartz_test
