// Every failure about a file is one line that names it as the line can show
// it: a newline in the name escaped, bytes that are not UTF-8 as their
// Latin-1 characters, whichever command failed and why; a file that is no
// PDF with the reason the platform gave.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvFailureLines : public XqvTest {};

TEST_F(XqvFailureLines, EveryCommandNamesTheFileOnOneLine) {
  const std::string name = scratch.file("line\nbreak \xFF\xFE.pdf");
  std::filesystem::copy_file(XQV_BUNDLED_SAMPLE_PDF, name);
  const std::string notPdf = scratch.file("not\ta pdf\x80.pdf");
  std::ofstream(notPdf) << "plain text, not a PDF\n";
  const std::string missing = scratch.file("gone\n.pdf");
  // A trailer that names no catalog: why it is refused comes from qpdf,
  // through the platform's console.
  const std::string rootless = scratch.file("rootless.pdf");
  std::ofstream(rootless, std::ios::binary)
      << "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Size 2 >>\n%%EOF\n";
  // The names as the line shows them.
  const std::string shown = "line\\nbreak \xC3\xBF\xC3\xBE.pdf";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string found;  // after the name
  } cases[] = {
      {{"info", name, "--pages", "9"}, 6, shown + ": page 9 out of range 1..4"},
      {{"info", name, "--json", "--pages", "5-"}, 6, shown + ": page 5 out of range 1..4"},
      {{"tree", name, "--path", "/Catalog/Nope"}, 7, shown + ": /Catalog/Nope: no such object"},
      {{"tree", name, "--page", "9"}, 6, shown + ": page 9 out of range 1..4"},
      {{"draw", name, "--pages", "9", "-o", scratch.file("p.png")}, 6, shown + ": page 9 out of range 1..4"},
      {{"stream", name, "--path", "/Catalog/Pages", "--info"}, 7, shown + ": /Catalog/Pages: a dictionary, not a stream"},
      {{"stream", name, "--page", "1", "--resource", "No\nSuch", "--info"}, 7,
       shown + ": page 1 resource No\\nSuch: no such object"},
      {{"stream", name, "--path", "/Catalog/Odd\nKey", "--info"}, 7, shown + ": /Catalog/Odd\\nKey: no such object"},
      {{"images", name, "--pages", "9", "--list"}, 6, shown + ": page 9 out of range 1..4"},
      {{"info", notPdf}, 4, "not\\ta pdf\xC2\x80.pdf: not a PDF (neither obj nor trailer occurs in it)"},
      {{"info", rootless}, 4, "rootless.pdf: not a PDF (qpdf: unable to find /Root dictionary)"},
      {{"images", missing, "--list"}, 3, "gone\\n.pdf: no such file"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.found);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.found), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace xqv_test
