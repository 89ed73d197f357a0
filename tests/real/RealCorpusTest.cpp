// The shared corpus's good files, written by others, opened through the
// plugin: page counts as qpdf's tool gave them, every page's boxes and
// rotation read, and the object tree walked three levels deep. Nothing may
// crash, and every file leaves nothing alive behind it.
#include <cmath>
#include <string>

#include "../support/HostTest.h"
#include "CorpusTables.h"
#include "FixtureDocuments.h"
#include "TreeWalk.h"

namespace {

using host::Value;

constexpr const char *kBoxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

struct Box {
  double x, y, width, height;
};

Box boxOf(const Value &rect) {
  return {rect.get("X").toDouble(), rect.get("Y").toDouble(), rect.get("Width").toDouble(),
          rect.get("Height").toDouble()};
}

void expectPages(const Value &doc, int pages) {
  for (int number = 1; number <= pages; ++number) {
    SCOPED_TRACE("page " + std::to_string(number));
    const Value page = doc.call("Page", {number});
    ASSERT_FALSE(page.isNil());
    EXPECT_EQ(page.call("PageNumber").toInt(), number);
    for (const char *name : kBoxes) {
      const Value fromPage = page.call(name), fromDocument = doc.call(name, {number});
      ASSERT_FALSE(fromPage.isNil() || fromDocument.isNil()) << name;
      const Box a = boxOf(fromPage), b = boxOf(fromDocument);
      EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.width) && std::isfinite(a.height))
          << name;
      EXPECT_GE(a.width, 0) << name;
      EXPECT_GE(a.height, 0) << name;
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) << name;
    }
    const int rotation = page.call("RotationAngle", {number}).toInt();
    EXPECT_TRUE(rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270) << rotation;
    EXPECT_EQ(doc.call("RotationAngle", {number}).toInt(), rotation);
  }
}

class RealCorpus : public PluginTest {};

TEST_F(RealCorpus, GoodFilesOpenCountWalkAndLeaveNothingBehind) {
  const std::string corpus = real::corpusDir();
  if (!real::isDirectory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::vector<real::OracleRow> oracle = real::readOracle(corpus + "/oracle.tsv");
  ASSERT_FALSE(oracle.empty());
  int opened = 0;
  for (const real::OracleRow &row : oracle) {
    if (row.file.rfind("good/", 0) != 0 || !row.runnable()) continue;
    SCOPED_TRACE(row.file);
    {
      const Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(corpus + "/" + row.file)});
      if (doc.isNil()) {
        ADD_FAILURE() << "did not open";
        continue;
      }
      ++opened;
      const int pages = doc.get("PageCount").toInt();
      // qpdf's tool reports the page tree's /Count, which a damaged tree can get
      // wrong; the page count is checked where it and pdfinfo agree.
      if (row.qpdfPages == row.pdfinfoPages) {
        EXPECT_EQ(pages, row.qpdfPages);
      }
      expectPages(doc, pages);
      real::TreeWalk tree(3);
      tree.document(doc);
      EXPECT_NE(tree.at("Catalog"), nullptr);
      real::expectConsistent(tree, row.file);
    }
    EXPECT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(host.liveStrings(), 0);
    EXPECT_EQ(platformLiveObjects(), 0);
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
