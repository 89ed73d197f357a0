// The spellings users bring from the tools they know: pdfinfo's and
// pdftocairo's -f and -l for the first and last page, pdftocairo's -r for
// the resolution, and --page N wherever --pages is taken.
#include <string>
#include <vector>

#include "XqvRun.h"

namespace xqv_test {
namespace {

// Runs xqv on the bundled sample and judges it by exit code, standard output and standard error.
// One test pairs two spellings of a command and wants the same result from both; the other gives
// bad arguments and wants the exact complaint. Both walk a table, so a new case is a new row.
class XqvCommandLine : public XqvTest {};

TEST_F(XqvCommandLine, PeersSpellingsSelectTheSamePages) {
  const std::string sample = XQV_BUNDLED_SAMPLE_PDF;
  // A missing end leaves the range open on that side: -f 3 alone equals 3-, and -l 2 alone equals
  // 1-2.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> same;  // the same command in xqv's own words
  } cases[] = {
      {{"info", sample, "-f", "2", "-l", "3"}, {"info", sample, "--pages", "2-3"}},
      {{"info", sample, "-f", "3", "--boxes"}, {"info", sample, "--pages", "3-", "--boxes"}},
      {{"info", sample, "-l", "2", "--json"}, {"info", sample, "--pages", "1-2", "--json"}},
      {{"info", sample, "--page", "4"}, {"info", sample, "--pages", "4"}},
      {{"images", sample, "--page", "2", "--list"}, {"images", sample, "--pages", "2", "--list"}},
      {{"images", sample, "-f", "2", "-l", "2", "--json"}, {"images", sample, "--pages", "2", "--json"}},
      {{"draw", sample, "-f", "2", "-l", "2", "-r", "10", "-o", "-"}, {"draw", sample, "--pages", "2", "--dpi", "10", "-o", "-"}},
  };
  for (const auto &c : cases) {
    // Reads args[2] and args[3], so each row needs at least four arguments.
    SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + c.args[3]);
    const RunResult theirs = run(c.args), ours = run(c.same);
    // Two runs failing alike would otherwise pass as equal, so the reference must succeed first; a
    // failure here also skips the remaining rows.
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    EXPECT_EQ(theirs.exitCode, 0) << theirs.err;
    // EXPECT_TRUE keeps a mismatch from printing both outputs, which for the draw row are image
    // bytes.
    EXPECT_TRUE(theirs.out == ours.out);
    EXPECT_EQ(theirs.err, ours.err);
  }
}

TEST_F(XqvCommandLine, SelectionsThatContradictEachOtherAreRefused) {
  const std::string sample = XQV_BUNDLED_SAMPLE_PDF;
  const struct {
    std::vector<std::string> args;
    // The message without the program's prefix and the closing hint, which the comparison below
    // adds.
    std::string error;
  } cases[] = {
      {{"info", sample, "-f", "3", "-l", "2"}, "the first page (-f 3) is after the last (-l 2)"},
      {{"info", sample, "--pages", "1", "-f", "2"}, "give only one of --pages, --page and -f or -l"},
      {{"images", sample, "--list", "--page", "1", "--pages", "2"}, "give only one of --page and --pages"},
      {{"draw", sample, "-r", "0", "-o", "x.png"}, "-r wants a positive number, not '0'"},
      {{"draw", sample, "-r", "10", "--dpi", "10", "-o", "x.png"}, "--dpi given twice"},
      {{"info", sample, "-f", "0"}, "-f wants an integer from 1 to 2147483647, not '0'"},
      {{"tree", sample, "-f", "1"}, "unknown option -f for xqv tree"},
      {{"completion", "zsh"}, "xqv completion makes bash's: xqv completion bash"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    SCOPED_TRACE(c.error);
    EXPECT_EQ(r.exitCode, 2);
    // Compares the whole of standard error, so an additional warning or a second line fails too.
    EXPECT_EQ(r.err, "xqv: " + c.error + " (see xqv --help)\n");
  }
}

}  // namespace
}  // namespace xqv_test
