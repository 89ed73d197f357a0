// How deep a page tree may go: the reader of the page tree goes down one
// nested call per level, so a tree deeper than 1,000 levels is damaged here
// and never read; up to that, it opens as any other, and its pages inherit
// from its root.
#include <string>

#include "PlainPdf.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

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
    DocumentHolder document = openBytes(fixtures::plain::pageChain(c.levels, c.entry).whole());
    if (!c.opens) {
      EXPECT_EQ(document, nullptr);
      continue;
    }
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document.get()), 1u);
    CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 1);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(CGPDFPageGetDictionary(page), nullptr);
    // Inherited from the top of the tree, however deep the page lies.
    const CGRect media = CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    EXPECT_EQ(media.size.width, 200);
    EXPECT_EQ(media.size.height, 100);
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
