// Several files in one run, as a batch job gives them: each file's report
// as it would be alone (one JSON document a line with --json), a file that
// fails is its one error line while the others go on, and the exit code is
// the highest of theirs.
#include <sstream>
#include <string>
#include <vector>

#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

class XqvManyFiles : public XqvTest {};

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(XqvManyFiles, EachFileAsAloneAndTheWorstExitCode) {
  const std::string sample = XQV_BUNDLED_SAMPLE_PDF, colors = fixture("colors.pdf"), missing = scratch.file("gone.pdf");
  const RunResult alone = run({"info", colors}), aloneJson = run({"info", colors, "--json"});
  ASSERT_EQ(alone.exitCode, 0);

  // The reports one after the other, a blank line between.
  const RunResult text = run({"info", sample, missing, colors});
  EXPECT_EQ(text.exitCode, 3);
  EXPECT_EQ(text.err, "xqv: " + missing + ": no such file\n");
  EXPECT_EQ(text.out, run({"info", sample}).out + "\n" + alone.out);

  // One document a line, each the same as alone.
  const RunResult json = run({"info", "--json", colors, sample, colors});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const std::vector<std::string> lines = linesOf(json.out);
  ASSERT_EQ(lines.size(), 3u) << json.out;
  EXPECT_EQ(Json::parse(lines[1])["file"].string(), sample);
  EXPECT_EQ(Json::parse(lines[0])["pageCount"].number(), Json::parse(aloneJson.out)["pageCount"].number());
  EXPECT_EQ(lines[0], lines[2]);

  // The images of each, named by their file; the worst code wins.
  const RunResult images = run({"images", "--list", sample, fixture("not-a-pdf.pdf"), colors});
  EXPECT_EQ(images.exitCode, 4);
  EXPECT_EQ(images.errLines().size(), 1u) << images.err;
  EXPECT_EQ(images.out.find("File: " + sample + "\npage   num"), 0u) << images.out;
  EXPECT_NE(images.out.find("\n\nFile: " + colors + "\npage   num"), std::string::npos) << images.out;
  const RunResult imagesJson = run({"images", "--json", sample, colors});
  ASSERT_EQ(imagesJson.exitCode, 0);
  EXPECT_EQ(linesOf(imagesJson.out).size(), 2u);
}

TEST_F(XqvManyFiles, CommandsOfOneFileSayHowMany) {
  const std::string sample = XQV_BUNDLED_SAMPLE_PDF;
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"tree", sample, sample}, "xqv tree reads one file, not 2"},
      {{"draw", sample, sample, "-o", "x.png"}, "xqv draw reads one file, not 2"},
      {{"images", sample, sample, "-o", "img"}, "xqv images -o reads one file, not 2 (--list and --json read several)"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "xqv: " + c.error + " (see xqv --help)\n");
  }
}

}  // namespace
}  // namespace xqv_test
