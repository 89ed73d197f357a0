// Inputs a hostile user would give: files that are no regular file, names
// that are no text, sizes past what 32-bit offsets hold, a password as long
// as a command line takes. Each run ends within its time limit, with one
// error line and its exit code, and writes nothing but what was asked for.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DeflatedSpaces.h"
#include "FixtureValues.h"
#include "PlainPdf.h"
#include "XqvRun.h"

extern char **environ;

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
  // A PDF written at the end of 3 GiB of zeros (a hole), its offsets
  // counting from its own header.
  const std::string atEnd = scratch.file("at-end.pdf");
  const bool haveAtEnd = [&] {
    const std::string pdf = fixtures::plain::pageChain(1).whole();
    const int fd = ::open(atEnd.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::pwrite(fd, pdf.data(), pdf.size(), off_t{3} << 30) == static_cast<ssize_t>(pdf.size());
    if (fd >= 0) ::close(fd);
    return written;
  }();
  // A page whose contents list one Flate stream of 1 GiB of spaces sixteen
  // times: 6.6 MB that the drawing engine would decode to 16 GiB.
  const std::string bomb = scratch.file("bomb.pdf");
  {
    fixtures::plain::PlainPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 100] >>");
    std::string contents;
    for (int i = 0; i < 16; ++i) contents += " 4 0 R";
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents [" + contents + " ] >>");
    const std::string spaces = fixtures::gen::deflatedSpaces(std::uint64_t{1} << 30);
    pdf.add("<< /Length " + std::to_string(spaces.size()) + " /Filter /FlateDecode >>\nstream\n" + spaces +
            "\nendstream");
    std::ofstream(bomb, std::ios::binary) << pdf.whole();
  }
  // Forms that each draw the next twice, 31 levels deep: 2^31 runs of the last.
  const std::string forms = scratch.file("forms.pdf");
  {
    fixtures::plain::PlainPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 100] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /F 5 0 R >> >> >>");
    auto stream = [](const std::string &extra, const std::string &data) {
      return "<< " + extra + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    pdf.add(stream("", "/F Do"));
    const int kLevels = 31;
    for (int level = 0; level < kLevels; ++level) {
      const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 200 100]";
      if (level + 1 < kLevels)
        pdf.add(stream(form + " /Resources << /XObject << /F " + std::to_string(6 + level) + " 0 R >> >>", "/F Do /F Do"));
      else
        pdf.add(stream(form, "0 0 m 1 1 l S"));
    }
    std::ofstream(forms, std::ios::binary) << pdf.whole();
  }
  // The plugins, the PDF one cut short (a copy interrupted).
  const std::string cutPlugins = scratch.file("cut-plugins");
  fs::create_directory(cutPlugins);
  for (const char *name : {"XQVPDF.so", "XQVSiblings.so"})
    fs::copy_file(std::string(XQV_BINARY_DIR) + "/Plugins/" + name, cutPlugins + "/" + name);
  fs::resize_file(cutPlugins + "/XQVPDF.so", 4096);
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
      {"a PDF after 3 GiB of zeros", {"info", atEnd}, 4, "at-end.pdf: not a PDF", kRefusalSeconds},
      // The platform does not draw such a page, and says why: no image is written.
      {"a page of streams that decode to 16 GiB", {"draw", bomb, "--dpi", "20", "-o", out}, 1,
       "bomb.pdf: page 1: not drawn: drawing it would decode past the bound", kRefusalSeconds},
      {"forms that draw each other twice, 31 levels deep", {"draw", forms, "-o", out}, 1,
       "page 1: not drawn: drawing it would decode past the bound", kRefusalSeconds},
      {"a plugin cut short", {"--plugins", cutPlugins, "info", colors}, 1,
       "cannot load plugin " + cutPlugins + "/XQVPDF.so: the file is cut short"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.args[1] == large && !haveLarge) || (c.args[1] == zeros && refused) || (c.args[1] == atEnd && !haveAtEnd)) {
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

// A file cut short while tree reads it: the streams past the cut read as
// undecodable, and a run that said nothing would pass them off as empty.
// xqv looks at the file again once it has read it, and names it. The run
// writes to a pipe that is left full, so that it waits, with most streams
// still unread, while the file is cut.
TEST_F(XqvHostileInput, AFileCutShortWhileReadIsAnErrorNamingIt) {
  const int kStreams = 20000;
  fixtures::plain::PlainPdf pdf;
  pdf.add("<< /Type /Catalog /Pages 2 0 R /Streams 4 0 R >>");
  pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 100] >>");
  pdf.add("<< /Type /Page /Parent 2 0 R >>");
  std::string list = "[";
  for (int i = 0; i < kStreams; ++i) list += " " + std::to_string(5 + i) + " 0 R";
  pdf.add(list + " ]");
  for (int i = 0; i < kStreams; ++i) {
    const std::string data = "the data of stream " + std::to_string(i) + "\n";
    pdf.add("<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "endstream");
  }
  const std::string file = scratch.file("cut.pdf");
  const std::string whole = pdf.whole();
  std::ofstream(file, std::ios::binary) << whole;

  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const std::string errPath = scratch.file("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv{xqvProgram(), "--accounting", "tree", file, "--json", "--data"};
  std::vector<char *> args;
  for (std::string &a : argv) args.push_back(&a[0]);
  args.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);

  // Reads up to `most` bytes of the output (all of it for none), for at most
  // the time limit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
  std::size_t read = 0;
  auto readOutput = [&](std::size_t most) {
    char chunk[4096];
    while (most == 0 || read < most) {
      pollfd ready{output[0], POLLIN, 0};
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (::poll(&ready, 1, 100) <= 0) continue;
      const ssize_t n = ::read(output[0], chunk, sizeof chunk);
      if (n <= 0) return n == 0;
      read += static_cast<std::size_t>(n);
    }
    return true;
  };
  const bool started = readOutput(64 * 1024);
  ::truncate(file.c_str(), static_cast<off_t>(whole.size() / 3));
  const bool ended = started && readOutput(0);
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(output[0]);
  ASSERT_TRUE(ended) << "still running after " << kLimitSeconds << " s";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::vector<std::string> lines;
  std::ifstream err(errPath);
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);  // the error, then the accounting
  EXPECT_EQ(lines[0], "xqv: " + file + ": changed while it was read");
  EXPECT_EQ(lines[1].compare(0, 53, "xqv: accounting: live objects 0, live strings 0, obje"), 0) << lines[1];
}

}  // namespace
}  // namespace xqv_test
