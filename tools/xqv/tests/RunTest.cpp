// xqv run: host-language programs through the built program, with their
// arguments, exit codes and the host's accounting at zero afterwards.
#include <fstream>

#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvRunCommand : public XqvTest {
 protected:
  std::string program(const std::string &name, const std::string &text) {
    const std::string path = scratch.file(name);
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(XqvRunCommand, RunsAProgramWithItsArgumentsAgainstThePlugins) {
  const std::string p = program("pages.rbs",
                                "Dim doc As CGPDFDocumentXQV = CGOpenPDFDocumentXQV(GetFolderItem(Args(1)))\n"
                                "Print Str(doc.PageCount) + \" \" + Args(2)\n"
                                "Dim name As String\n"
                                "If doc.Catalog.NameValue(\"Type\", name) Then Print name\n");
  const RunResult r = run({"run", p, fixture("basic.pdf"), "--json"});  // options after the program are its own
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "3 --json\nCatalog\n");
}

TEST_F(XqvRunCommand, ExitCodesOfErrorsAndQuit) {
  const struct {
    const char *text;
    int code;
    const char *errStarts;
  } cases[] = {
      {"Dim x As Integer =\n", 2, "bad.rbs:1:"},
      {"Dim d As CGPDFDocumentXQV\nPrint d.PageCount\n", 1, "bad.rbs:2: runtime error:"},
      {"Quit 7\n", 7, ""},
  };
  for (const auto &c : cases) {
    const RunResult r = run({"run", program("bad.rbs", c.text)});
    EXPECT_EQ(r.exitCode, c.code) << c.text << r.err;
    EXPECT_NE(r.err.find(c.errStarts), std::string::npos) << r.err;
  }
  EXPECT_EQ(run({"run"}).exitCode, 2);
  EXPECT_EQ(run({"run", scratch.file("missing.rbs")}).exitCode, 2);
}

}  // namespace
}  // namespace xqv_test
