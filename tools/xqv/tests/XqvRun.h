// Running the built xqv program as a user does, and the base of every test
// that does: each run adds --accounting, and the test ends by checking that
// every run left the host with no live objects or strings and no host errors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xqv_test {

struct RunResult {
  int exitCode = -1;   // -1: no normal exit (a signal)
  std::string out;     // standard output
  std::string err;     // standard error, without the accounting lines
  std::string accountingLine;
  bool timedOut = false;  // killed when its time ran out
  std::vector<std::string> errLines() const;  // err split at '\n', no empty last line
};

// A folder that exists for the life of the object and is removed with it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string fixture(const std::string &name);  // a path inside XQV_FIXTURE_DIR
std::string fileBytes(const std::string &path);  // "" when it cannot be read

// Runs another program (found on PATH) with its output in files of the
// folder, waiting for it to end; the accounting line stays empty.
RunResult runProgram(const std::vector<std::string> &argv, const ScratchFolder &folder);
std::string xqvProgram();                      // XQV_BINARY_DIR "/xqv"
// Whether `program` is an executable in a folder of PATH (a peer tool a test
// compares with, skipped without it).
bool onPath(const std::string &program);

class XqvTest : public ::testing::Test {
 protected:
  // Runs xqv --accounting with args, waiting for it to end; given a limit,
  // for at most that many seconds, and then kills it.
  RunResult run(std::vector<std::string> args, int limitSeconds = 0);
  // Writes `bytes` as the scratch folder's file `name`; its path.
  std::string write(const std::string &name, const std::string &bytes);
  void TearDown() override;

  ScratchFolder scratch;

 private:
  struct Run {
    std::string args;
    std::string accountingLine;
  };
  std::vector<Run> runs_;
};

}  // namespace xqv_test
