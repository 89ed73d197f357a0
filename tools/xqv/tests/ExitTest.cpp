// How a run of xqv ends. Without --accounting, every command but run ends
// as soon as its output is flushed, leaving what it opened to the system: what it prints, its exit code and its errors are the
// same as when it tears everything down (--accounting), and output it cannot
// write is still a failure.
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvExit : public XqvTest {};

TEST_F(XqvExit, EndingAtOnceChangesNoResult) {
  const std::string basic = fixture(std::string(fixtures::kBasic));
  const std::string encrypted = fixture(std::string(fixtures::kOwnerOnly));
  const std::vector<std::vector<std::string>> cases = {
      {"info", basic},
      {"info", basic, "--json", "--boxes"},
      {"info", encrypted, "--password", "wrong"},
      {"tree", basic, "--json"},
      {"tree", basic, "--path", "/Catalog/Pages/Kids/9"},
      {"classes", "CGPDFDocumentXQV"},
      {"images", fixture(std::string(fixtures::kImages)), "--list"},
      {"images", fixture(std::string(fixtures::kImages)), "--json"},
      {"images", basic, "--pages", "9", "--list"},
      {"images", fixture(std::string(fixtures::kImages)), "-o", scratch.file("image")},
      {"draw", basic, "--pages", "2", "-o", scratch.file("page.png")},
      {"draw", basic, "-o", scratch.file("no-such-folder/page.png")},
      {"info", fixture(std::string(fixtures::kNotAPdf))},
      {"info", scratch.file("missing.pdf")},
      {"stream", basic, "--page", "1", "--resource", "F1", "-o", scratch.file("f1.bin")},
      {"--version"},
  };
  for (const std::vector<std::string> &args : cases) {
    std::string shown;
    for (const std::string &a : args) shown += " " + a;
    SCOPED_TRACE("xqv" + shown);
    const RunResult torn = run(args);
    std::vector<std::string> argv = {xqvProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult ended = runProgram(argv, scratch);
    EXPECT_EQ(ended.exitCode, torn.exitCode);
    EXPECT_EQ(ended.out, torn.out);
    EXPECT_EQ(ended.err, torn.err);
  }
}

TEST_F(XqvExit, OutputThatCannotBeWrittenFailsEitherWay) {
  const std::string basic = fixture(std::string(fixtures::kBasic));
  for (const char *accounting : {"", " --accounting"}) {
    SCOPED_TRACE(accounting);
    const RunResult r =
        runProgram({"sh", "-c", "exec \"$0\"" + std::string(accounting) + " info \"$1\" >/dev/full", xqvProgram(), basic},
                   scratch);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("xqv: cannot write the output"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace xqv_test
