// Every way xqv refuses: the exit code, and one line on standard error that
// says what was wrong. Standard output stays empty.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// The table holds fixture names as views, and std::string_view does not turn into std::string by
// itself, so the name is copied here once instead of in each row that names a PDF.
std::string f(std::string_view name) { return fixture(std::string(name)); }

// One refused command line. The rows fill these members by position, so a new member goes at the
// end or every row must change with it.
struct ErrorCase {
  const char *what;
  // The arguments after the program name. An empty list is a run of xqv with nothing behind it,
  // which the first row uses.
  std::vector<std::string> args;
  int exitCode;
  // Only a part of the line, so a row can leave out the folder of a fixture or the rest of a hint.
  // Where the exact path matters, the row builds it with scratch.file().
  std::string message;  // found in the error line
};

// Empty on purpose: it gives these tests their own suite name, while run() and the scratch folder
// come from XqvTest.
class XqvErrors : public XqvTest {};

// Runs the rows one after another in one scratch folder. They are grouped by exit code, so a new
// kind of failure belongs under the comment of its code. None of them may print anything on
// standard output, not even tree with --json.
TEST_F(XqvErrors, ExitCodesAndMessages) {
  const std::string colors = f(fixtures::kColors);
  // Named but never created. The same path serves as a PDF, which gives exit 3, and as a password
  // file, which gives exit 2: a bad option value counts as a bad argument even when the cause is a
  // file.
  const std::string missing = scratch.file("missing.pdf");
  const std::string out = scratch.file("out.png");
  const std::string wrongPassword = scratch.file("wrong.txt");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the first run reads it.
  std::ofstream(wrongPassword) << "wrong\n";
  // Page errors name the page that does not exist: colors.pdf has 5 pages, so "--page 6" reports
  // 6, while "--pages 4-9" reports 9, the end of the range, and not 6. The rows with exit 1 need
  // real paths of the wrong kind: the scratch folder as a plugins folder without plugins, and
  // colors.pdf where a folder should be.
  const ErrorCase cases[] = {
      // 2: bad arguments
      {"no command", {}, 2, "no command given"},
      {"unknown command", {"show", colors}, 2, "unknown command 'show'"},
      {"no file", {"info"}, 2, "needs a PDF file"},
      {"two files", {"tree", colors, colors}, 2, "xqv tree reads one file, not 2"},
      {"unknown option", {"info", colors, "--bogus"}, 2, "unknown option --bogus"},
      {"an option of another command", {"info", colors, "--depth", "1"}, 2, "unknown option --depth for xqv info"},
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
      {"password file missing", {"info", colors, "--password-file", missing}, 2,
       "cannot read the password file " + missing + ": No such file or directory"},
      {"password file a folder", {"info", colors, "--password-file", scratch.path()}, 2, "Is a directory"},
      {"password file without end", {"info", colors, "--password-file", "/dev/zero"}, 2, "first line of over 1 MiB"},
      {"password twice", {"info", colors, "--password", "x", "--password-file", wrongPassword}, 2,
       "give only one of --password and --password-file"},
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
      {"wrong password from a file", {"info", f(fixtures::kAes128), "--password-file", wrongPassword}, 5,
       "encrypted: wrong password"},
      // 6: page out of range
      {"page past the end", {"draw", colors, "--page", "6", "-o", out}, 6, "colors.pdf: page 6 out of range 1..5"},
      {"pages past the end", {"draw", colors, "--pages", "4-9", "-o", scratch.file("p%d.png")}, 6,
       "page 9 out of range 1..5"},
      {"info pages past the end", {"info", colors, "--pages", "7"}, 6, "page 7 out of range 1..5"},
      // 1: everything else
      {"no plugins there", {"info", colors, "--plugins", scratch.path()}, 1, "no plugin"},
      {"output into a missing folder", {"draw", colors, "-o", scratch.file("none/out.png")}, 1,
       "cannot write " + scratch.file("none/out.png") + ": no such folder " + scratch.file("none")},
      {"stream into a missing folder", {"stream", colors, "--path", "/Catalog", "-o", scratch.file("none/s")}, 1,
       "no such folder " + scratch.file("none")},
      {"output into a file, not a folder", {"draw", colors, "-o", colors + "/out.png"}, 1, "colors.pdf is no folder"},
  };
  for (const ErrorCase &c : cases) {
    // Puts the row's label into each failure message below; without it a failed check would not
    // tell which row it came from.
    SCOPED_TRACE(c.what);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = r.errLines();
    // ASSERT and not EXPECT, because the next checks read lines[0], which does not exist when
    // nothing was printed. It ends the whole test, so the rows after a failing one are not run.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // compare() gives 0 only when the line begins with these five characters; a shorter line
    // compares unequal and does not throw.
    EXPECT_EQ(lines[0].compare(0, 5, "xqv: "), 0) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
  }
}

// What does not fail: help, an explicit plugins folder, passwords not needed.
TEST_F(XqvErrors, SuccessfulEdges) {
  // Five pages and no encryption, which the rows below rely on: "Pages: 5", "Encrypted: no", and a
  // second page that is rotated.
  const std::string colors = f(fixtures::kColors);
  // The first line only, its line end (\n or \r\n) not part of the password.
  const std::string userPassword = scratch.file("user.txt"), ownerPassword = scratch.file("owner.txt");
  // The second line is there to be ignored: if the whole file were taken as the password, the
  // AES-128 fixture would not open and the row expecting "Pages: 2" would fail.
  std::ofstream(userPassword) << fixtures::kUserPassword << "\nsecond line\n";
  // If the \r stayed in the password, it would no longer be the owner's. The owner-only fixture
  // opens all the same with a wrong password, so the mistake would show only as "Printing allowed:
  // no" where the row wants yes.
  std::ofstream(ownerPassword) << fixtures::kOwnerPassword << "\r\n";
  // No exit code here, since each row must end with 0. The output is again a part of what is
  // printed, so other lines may change without touching the table.
  const struct {
    const char *what;
    std::vector<std::string> args;
    std::string output;  // found on standard output
  } cases[] = {
      {"help", {"--help"}, "usage: xqv [options] COMMAND"},
      {"version", {"--version"}, "xqv version "},
      {"version after a command", {"info", "--version"}, "xqv version "},
      {"options before the command", {"--password", "x", "info", colors}, "Encrypted: no"},
      {"options on both sides", {"--pages=2", "info", colors, "--boxes"}, "Page 2: rotation 90"},
      {"help of a command", {"draw", "--help"}, "usage: xqv draw"},
      {"help among other options", {"tree", "--help", "--depth", "1"}, "usage: xqv tree"},
      {"plugins folder given", {"info", colors, "--plugins", std::string(XQV_BINARY_DIR) + "/Plugins"}, "Pages: 5"},
      {"owner-only without password", {"info", f(fixtures::kOwnerOnly)}, "Printing allowed: no"},
      {"owner password", {"info", f(fixtures::kOwnerOnly), "--password", "owner"}, "Printing allowed: yes"},
      // Quartz takes any password for a document that is open already.
      {"owner-only, wrong password", {"info", f(fixtures::kOwnerOnly), "--password", "wrong"},
       "Printing allowed: no"},
      {"password of a plain file is not asked for", {"info", colors, "--password", "any"}, "Encrypted: no"},
      {"password from a file", {"info", f(fixtures::kAes128), "--password-file", userPassword}, "Pages: 2"},
      {"owner password from a file", {"info", f(fixtures::kOwnerOnly), "--password-file=" + ownerPassword},
       "Printing allowed: yes"},
      {"password from standard input", {"info", colors, "--password-file", "-"}, "Encrypted: no"},
      {"a file after --", {"info", "--", colors}, "Pages: 5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A password that was not needed, or was wrong for a document open without one, must not even
    // cause a warning.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  }
}

// Command lines built to hurt: numbers at their limits and past them, junk
// after numbers, options given twice, outputs that cannot be named. Each is
// one line and exit 2, before anything is drawn or written.
TEST_F(XqvErrors, HostileCommandLinesWriteNothing) {
  const std::string colors = f(fixtures::kColors);
  // Rows with --pages take the pattern, so that the page list is what gets refused. With a plain
  // name a valid list such as 1-2 is refused for lacking %d, which has its own row.
  const std::string png = scratch.file("out.png"), pattern = scratch.file("p%d.png");
  // The size rows keep two limits apart: a width of 32768 fails the range of the option, while
  // 32767 passes it and is refused for the pixels it leads to, 32767 x 16384 = 536,854,528. The
  // same split holds for --dpi, where 1e308 is a valid number but too large, and inf and nan are
  // no numbers at all.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"draw", colors, "-o", png, "--width", "32768"}, "--width wants an integer from 1 to 32767"},
      {{"draw", colors, "-o", png, "--height", "-5"}, "--height wants an integer from 1 to 32767"},
      {{"draw", colors, "-o", png, "--width", "32767"}, "too large"},  // 32767x16384 pixels
      {{"draw", colors, "-o", png, "--height", "32767", "--page", "2"}, "too large"},
      {{"draw", colors, "-o", png, "--width", "10abc"}, "--width wants an integer"},
      {{"draw", colors, "-o", png, "--width", "99999999999999999999"}, "--width wants an integer"},
      {{"draw", colors, "-o", png, "--dpi", "1e308"}, "too large"},
      {{"draw", colors, "-o", png, "--dpi", "0"}, "--dpi wants a positive number"},
      {{"draw", colors, "-o", png, "--dpi", "-72"}, "--dpi wants a positive number"},
      {{"draw", colors, "-o", png, "--dpi", "inf"}, "--dpi wants a positive number"},
      {{"draw", colors, "-o", png, "--dpi", "nan"}, "--dpi wants a positive number"},
      {{"draw", colors, "-o", png, "--dpi", "72dpi"}, "--dpi wants a positive number"},
      {{"draw", colors, "-o", scratch.file("out.jpg"), "--quality", "0"}, "--quality wants an integer from 1 to 100"},
      {{"draw", colors, "-o", scratch.file("out.jpg"), "--quality", "101"}, "--quality wants an integer"},
      {{"draw", colors, "-o", scratch.file("out.jpg"), "--quality", "75%"}, "--quality wants an integer"},
      {{"draw", colors, "-o", png, "--quality", "50"}, "--quality is for JPEG output only"},
      {{"draw", colors, "-o", png, "--page", "-1"}, "--page wants an integer from 1"},
      {{"draw", colors, "-o", png, "--page", "0"}, "--page wants an integer from 1"},
      {{"draw", colors, "-o", png, "--page", "1.5"}, "--page wants an integer"},
      {{"draw", colors, "-o", pattern, "--pages", "0"}, "--pages wants pages such as 1-3,7"},
      {{"draw", colors, "-o", pattern, "--pages", "3-1"}, "--pages wants pages"},
      {{"draw", colors, "-o", pattern, "--pages", "1,,2"}, "--pages wants pages"},
      {{"draw", colors, "-o", pattern, "--pages", ""}, "--pages wants pages"},
      {{"draw", colors, "-o", pattern, "--pages", "-3"}, "--pages wants pages"},
      {{"draw", colors, "-o", pattern, "--pages", "1-2x"}, "--pages wants pages"},
      {{"draw", colors, "-o", pattern, "--pages", "+1"}, "--pages wants pages"},
      {{"tree", colors, "--depth", "-1"}, "--depth wants an integer from 0"},
      {{"tree", colors, "--depth", "3 "}, "--depth wants an integer"},
      {{"draw", colors, "-o", png, "--width", "10", "--width", "20"}, "--width given twice"},
      {{"draw", colors, "-o", png, "--output", scratch.file("b.png")}, "--output given twice"},
      {{"draw", colors, "-o", png, "--page", "1", "--pages", "2"}, "only one of --page and --pages"},
      {{"--password", "a", "info", colors, "--password", "b"}, "--password given twice"},
      {{"tree", colors, "--json", "--json"}, "--json given twice"},
      {{"draw", colors, "-o", scratch.file("out.gif")}, "cannot tell the image format"},
      {{"draw", colors, "-o", scratch.file("out")}, "cannot tell the image format"},
      {{"draw", colors, "-o", scratch.file(".png")}, "cannot tell the image format"},
      {{"draw", colors, "-o", scratch.file("p%s.png")}, "only %d"},
      {{"draw", colors, "-o", scratch.file("p%n.png")}, "only %d"},
      {{"draw", colors, "-o", scratch.file("p%d-%d.png"), "--pages", "1-2"}, "one %d"},
      {{"draw", colors, "-o", scratch.file("p%10d.png")}, "only %d"},
      {{"draw", colors, "-o", png, "--pages", "1-2"}, "needs -o with %d"},
      {{"draw", colors, "-o", "-", "--pages", "all"}, "-o - writes one page, not 5"},
      {{"draw", colors, "-o", png, "--box", "trim"}, "--box wants media or crop"},
      {{"draw", colors, "-o", png, "--format", "gif"}, "--format wants png or jpeg"},
      {{"stream", colors, "-o", png, "--path", "/Catalog", "--page", "1"}, "needs --path PATH, or --page N"},
      {{"stream", colors, "-o", png, "--page", "1"}, "needs both --page N and --resource NAME"},
      {{"stream", colors, "-o", png, "--path", "Catalog"}, "--path wants a path such as /Catalog/Pages"},
      {{"stream", colors, "--path", "/Catalog"}, "needs -o OUT"},
      {{"--json", "stream", colors, "--path", "/Catalog", "--info"}, "unknown option --json for xqv stream"},
      {{"--depth", "1"}, "no command given"},
  };
  for (const auto &c : cases) {
    // The command line itself is the label of the row. An empty argument, as in the row with an
    // empty --pages, shows only as a space at the end.
    std::string shown;
    for (const std::string &a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = r.errLines();
    // Guards lines[0] below, and ends the test at the first row that prints no line or more than
    // one.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    // Looked through after each row and not once at the end, so the label names the command that
    // wrote the file. Nothing is removed between rows, so a stray file fails the later rows too;
    // the first one reported is the culprit. This test must not put files of its own into the
    // scratch folder, as the two tests above do.
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path())) {
      // The path turns into std::string without a call to string(), which works where paths are
      // made of char, as on Linux.
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "stdout" || name == "stderr") << name << " was written";
    }
  }
}

}  // namespace
}  // namespace xqv_test
