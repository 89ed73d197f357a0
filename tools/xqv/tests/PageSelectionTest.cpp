// Page selections on a document without pages: every page of it is none, so
// the commands that go over pages report an empty document, while a page
// named by number is still out of range.
#include <fstream>
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvPageSelection : public XqvTest {
 protected:
  std::string emptyDocument() {
    const std::string path = scratch.file("no-pages.pdf");
    std::ofstream(path, std::ios::binary) << fixtures::plain::plainPdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
    });
    return path;
  }
};

TEST_F(XqvPageSelection, EveryPageOfADocumentWithoutPagesIsNone) {
  const std::string file = emptyDocument();
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string found;  // on standard output for exit 0, else in the error line
  } cases[] = {
      {{"info", file}, 0, "Pages: 0"},
      {{"info", file, "--boxes"}, 0, "Pages: 0"},
      {{"info", file, "--pages", "all"}, 0, "Pages: 0"},
      {{"info", file, "--pages", "1-"}, 0, "Pages: 0"},
      {{"info", file, "--json"}, 0, "\"pages\": []"},
      {{"images", file, "--list"}, 0, "page   num  type"},
      {{"images", file, "--json"}, 0, "\"images\": []"},
      {{"images", file, "-o", scratch.file("img")}, 0, ""},
      {{"info", file, "--pages", "1"}, 6, "no-pages.pdf: page 1 out of range 1..0"},
      {{"info", file, "--pages", "2-"}, 6, "no-pages.pdf: page 2 out of range 1..0"},
      {{"draw", file, "-o", scratch.file("page.png")}, 6, "page 1 out of range 1..0"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    std::string line;
    for (size_t i = 2; i < c.args.size(); ++i) line += " " + c.args[i];
    SCOPED_TRACE(c.args[0] + line);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
    } else {
      ASSERT_EQ(r.errLines().size(), 1u) << r.err;
      EXPECT_NE(r.err.find(c.found), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace xqv_test
