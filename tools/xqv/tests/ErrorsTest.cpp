// Every way xqv refuses: the exit code, and one line on standard error that
// says what was wrong. Standard output stays empty.
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

std::string f(std::string_view name) { return fixture(std::string(name)); }

struct ErrorCase {
  const char *what;
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // found in the error line
};

class XqvErrors : public XqvTest {};

TEST_F(XqvErrors, ExitCodesAndMessages) {
  const std::string colors = f(fixtures::kColors);
  const std::string missing = scratch.file("missing.pdf");
  const std::string out = scratch.file("out.png");
  const ErrorCase cases[] = {
      // 2: bad arguments
      {"no command", {}, 2, "no command given"},
      {"unknown command", {"show", colors}, 2, "unknown command 'show'"},
      {"no file", {"info"}, 2, "needs a PDF file"},
      {"two files", {"info", colors, colors}, 2, "reads one file, not 2"},
      {"unknown option", {"info", colors, "--bogus"}, 2, "unknown option --bogus"},
      {"an option of another command", {"info", colors, "--json"}, 2, "unknown option --json"},
      {"option without its value", {"info", colors, "--password"}, 2, "--password needs a value"},
      {"flag with a value", {"tree", colors, "--json=yes"}, 2, "--json takes no value"},
      {"negative depth", {"tree", colors, "--depth", "-1"}, 2, "--depth wants an integer"},
      {"depth not a number", {"tree", colors, "--depth", "two"}, 2, "--depth wants an integer"},
      {"draw without output", {"draw", colors, "--page", "1"}, 2, "needs -o OUT.png"},
      {"page not a number", {"draw", colors, "--page", "1x", "-o", out}, 2, "--page wants an integer"},
      {"zero width", {"draw", colors, "-o", out, "--width", "0"}, 2, "--width wants an integer from 1"},
      {"two sizes", {"draw", colors, "-o", out, "--width", "10", "--height", "10"}, 2, "only one of"},
      {"dpi not a number", {"draw", colors, "-o", out, "--dpi", "fast"}, 2, "--dpi wants a positive number"},
      {"image too large", {"draw", colors, "-o", out, "--dpi", "100000"}, 2, "too large"},
      // 3: no such file
      {"missing file", {"info", missing}, 3, missing + ": no such file"},
      {"missing file, tree", {"tree", missing, "--json"}, 3, missing + ": no such file"},
      {"missing file, draw", {"draw", missing, "-o", out}, 3, missing + ": no such file"},
      // 4: not a PDF
      {"a text file", {"info", f(fixtures::kNotAPdf)}, 4, "not-a-pdf.pdf: not a PDF"},
      {"a folder", {"tree", XQV_FIXTURE_DIR}, 4, "not a PDF"},
      // A page tree deeper than a reader here accepts is damaged.
      {"deep page tree, info", {"info", f(fixtures::kDeepPages)}, 4, "deep-pages.pdf: not a PDF"},
      {"deep page tree, tree", {"tree", f(fixtures::kDeepPages)}, 4, "deep-pages.pdf: not a PDF"},
      {"deep page tree, tree --json", {"tree", f(fixtures::kDeepPages), "--json"}, 4, "not a PDF"},
      {"deep page tree, draw", {"draw", f(fixtures::kDeepPages), "-o", out}, 4, "not a PDF"},
      // 5: password
      {"no password", {"info", f(fixtures::kRc4_40)}, 5, "rc4-40.pdf: encrypted: password required"},
      {"no password, tree", {"tree", f(fixtures::kAes256)}, 5, "encrypted: password required"},
      {"wrong password", {"info", f(fixtures::kAes128), "--password", "wrong"}, 5, "encrypted: wrong password"},
      {"wrong password, draw", {"draw", f(fixtures::kRc4_128), "--password=wrong", "-o", out}, 5, "wrong password"},
      // 6: page out of range
      {"page 0", {"draw", colors, "--page", "0", "-o", out}, 6, "colors.pdf: page 0 out of range 1..5"},
      {"page past the end", {"draw", colors, "--page", "6", "-o", out}, 6, "page 6 out of range 1..5"},
      {"negative page", {"draw", colors, "--page", "-1", "-o", out}, 6, "page -1 out of range 1..5"},
      // 1: everything else
      {"no plugins there", {"info", colors, "--plugins", scratch.path()}, 1, "no plugin"},
      {"unwritable output", {"draw", colors, "-o", scratch.file("none/out.png")}, 1, "cannot write"},
  };
  for (const ErrorCase &c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].compare(0, 5, "xqv: "), 0) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
  }
}

// What does not fail: help, an explicit plugins folder, passwords not needed.
TEST_F(XqvErrors, SuccessfulEdges) {
  const std::string colors = f(fixtures::kColors);
  const struct {
    const char *what;
    std::vector<std::string> args;
    std::string output;  // found on standard output
  } cases[] = {
      {"help", {"--help"}, "usage: xqv [--accounting] COMMAND"},
      {"help of a command", {"draw", "--help"}, "usage: xqv draw"},
      {"help among other options", {"tree", "--help", "--depth", "1"}, "usage: xqv tree"},
      {"plugins folder given", {"info", colors, "--plugins", std::string(XQV_BINARY_DIR) + "/Plugins"}, "Pages: 5"},
      {"owner-only without password", {"info", f(fixtures::kOwnerOnly)}, "Printing allowed: no"},
      {"owner password", {"info", f(fixtures::kOwnerOnly), "--password", "owner"}, "Printing allowed: yes"},
      // Quartz takes any password for a document that is open already.
      {"owner-only, wrong password", {"info", f(fixtures::kOwnerOnly), "--password", "wrong"},
       "Printing allowed: no"},
      {"password of a plain file is not asked for", {"info", colors, "--password", "any"}, "Encrypted: no"},
      {"a file after --", {"info", "--", colors}, "Pages: 5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace xqv_test
