// xqv run: host-language programs through the built program, with their
// arguments, exit codes and the host's accounting at zero afterwards.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string text;
    int code;
    const char *errStarts;
  } cases[] = {
      {"Dim x As Integer =\n", 2, "bad.rbs:1:"},
      {"Dim d As CGPDFDocumentXQV\nPrint d.PageCount\n", 1, "bad.rbs:2: runtime error:"},
      {"Quit 7\n", 7, ""},
      {"Quit 255\n", 255, ""},
      {"Quit 0\n", 0, ""},
      // Codes the system would cut to 8 bits (256 to 0) are refused.
      {"Quit 256\n", 1, "bad.rbs:1: runtime error: Quit takes a code from 0 to 255, not 256"},
      {"Quit -1\n", 1, "bad.rbs:1: runtime error: Quit takes a code from 0 to 255, not -1"},
      {"Quit 2147483647\n", 1, "bad.rbs:1: runtime error: Quit takes a code from 0 to 255, not 2147483647"},
      {std::string("\0\n", 2), 2, "bad.rbs:1:1: error: expected a name, a number, a string or an operator, found the byte 0x00"},
  };
  for (const auto &c : cases) {
    const RunResult r = run({"run", program("bad.rbs", c.text)});
    EXPECT_EQ(r.exitCode, c.code) << c.text << r.err;
    EXPECT_NE(r.err.find(c.errStarts), std::string::npos) << r.err;
  }
  EXPECT_EQ(run({"run"}).exitCode, 2);
  EXPECT_EQ(run({"run", scratch.file("missing.rbs")}).exitCode, 2);
}

// What is no program file is refused before anything is read from it: no
// wait for a FIFO's writer, no reading of an endless device or a huge file.
TEST_F(XqvRunCommand, WhatIsNoRegularFileIsRefusedBeforeReading) {
  const std::string fifo = scratch.file("fifo.rbs");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = scratch.file("sparse.rbs");
  {
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 20 << 20), 0);
    ::close(fd);
  }
  const struct {
    std::string path, err;
    int code;
  } cases[] = {
      {fifo, fifo + ": error: cannot read the program: not a regular file\n", 2},
      {"/dev/zero", "/dev/zero: error: cannot read the program: not a regular file\n", 2},
      {scratch.path(), scratch.path() + ": error: cannot read the program: a folder, not a regular file\n", 2},
      {sparse, sparse + ": error: cannot read the program: larger than 16 MiB\n", 2},
      {program("empty.rbs", ""), "", 0},
  };
  for (const auto &c : cases) {
    const RunResult r = run({"run", c.path});
    EXPECT_EQ(r.exitCode, c.code) << c.path;
    EXPECT_EQ(r.err, c.err) << c.path;
    EXPECT_EQ(r.out, "") << c.path;
  }
}

}  // namespace
}  // namespace xqv_test
