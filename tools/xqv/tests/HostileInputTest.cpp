// Inputs a hostile user would give: files that are no regular file, names
// that are no text, sizes past what 32-bit offsets hold, a password as long
// as a command line takes. Each run ends within its time limit, with one
// error line and its exit code, and writes nothing but what was asked for.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// A run that goes on this long is taken to hang.
constexpr int kLimitSeconds = 30;
// Refusing what cannot be a PDF takes no repair that reads it all.
constexpr int kRefusalSeconds = 10;

class XqvHostileInput : public XqvTest {};

TEST_F(XqvHostileInput, EachEndsInTimeWithOneClearLine) {
  namespace fs = std::filesystem;
  const std::string colors = fixture(std::string(fixtures::kColors));
  const std::string aes256 = fixture(std::string(fixtures::kAes256));
  const std::string fifo = scratch.file("waiting.pdf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string empty = scratch.file("empty.pdf");
  fs::copy_file(fixture(std::string(fixtures::kNotAPdf)), empty);
  fs::resize_file(empty, 0);
  const std::string oddName = scratch.file("line\nbreak \xFF\xFE.pdf");
  fs::copy_file(colors, oddName);
  const std::string large = scratch.file("large.pdf");
  const bool haveLarge = fixtures::plain::writeSparse(large, fixtures::plain::pageChain(1), (std::uint64_t{1} << 31) + 1);
  const std::string zeros = scratch.file("zeros.pdf");
  std::error_code refused;
  fs::copy_file(empty, zeros);
  fs::resize_file(zeros, (std::uint64_t{1} << 31) + 1, refused);
  const std::string out = scratch.file("out.png");
  // Linux takes no single argument longer than 128 KiB.
  const std::string longPassword(127 * 1024, 'p');

  const struct {
    const char *what;
    std::vector<std::string> args;
    int exitCode;
    std::string found;  // in the error line, or on standard output when the exit code is 0
    int limit = kLimitSeconds;
  } cases[] = {
      {"a FIFO with no writer", {"info", fifo}, 4, "waiting.pdf: not a regular file"},
      {"a FIFO, tree", {"tree", fifo, "--json"}, 4, "not a regular file"},
      {"a FIFO, draw", {"draw", fifo, "-o", out}, 4, "not a regular file"},
      {"a device that never ends", {"info", "/dev/zero"}, 4, "/dev/zero: not a regular file"},
      {"a folder", {"info", scratch.path()}, 4, "a folder, not a PDF"},
      {"an empty file", {"info", empty}, 4, "empty.pdf: an empty file, not a PDF"},
      {"a missing name with a line break", {"info", scratch.file("no\nsuch.pdf")}, 3, "no\\nsuch.pdf: no such file"},
      {"a missing name that is not UTF-8", {"info", scratch.file("caf\xE9.pdf")}, 3, "caf\xC3\xA9.pdf: no such file"},
      {"a PDF whose name is no text", {"info", oddName}, 0, "Pages: 5"},
      {"a PDF whose name is no text, draw", {"draw", oddName, "-o", out}, 0, ""},
      {"a long password, not needed", {"info", colors, "--password", longPassword}, 0, "Encrypted: no"},
      {"a long password, wrong", {"info", aes256, "--password", longPassword}, 5, "encrypted: wrong password"},
      {"a file of 2 GiB and a byte", {"info", large}, 0, "Pages: 1"},
      {"2 GiB and a byte of zeros", {"info", zeros}, 4, "zeros.pdf: not a PDF", kRefusalSeconds},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.args[1] == large && !haveLarge) || (c.args[1] == zeros && refused)) {
      std::printf("skipped: the file system refuses a sparse file of 2 GiB\n");
      continue;
    }
    std::error_code ignored;
    fs::remove(out, ignored);
    const RunResult r = run(c.args, c.limit);
    ASSERT_FALSE(r.timedOut) << "still running after " << c.limit << " s";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const bool drew = c.args[0] == "draw" && c.exitCode == 0;
    EXPECT_EQ(fs::exists(out), drew);
    if (c.exitCode == 0) {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].compare(0, 5, "xqv: "), 0) << lines[0];
    EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace xqv_test
