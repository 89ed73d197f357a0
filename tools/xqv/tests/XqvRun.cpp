/*
 * Starts a program with its output sent to files of a scratch folder, waits for it, and reads the
 * files back into a RunResult. XqvTest::run() puts --accounting in front, moves the accounting
 * lines out of the error text and records them, and TearDown() checks the records once the test
 * body is over. The scratch folder belongs to the test and is reused by its runs.
 */
#include "XqvRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace xqv_test {

namespace {

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string joined(const std::vector<std::string> &args) {
  std::string s;
  for (const std::string &a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// The lines --accounting adds, taken out of the error text.
void splitAccounting(RunResult &r) {
  // Rebuilds the error text with a line end after every line kept, even if the last had none. A
  // "still alive" or "host error" line is appended to the accounting line, which makes it fail the
  // match in TearDown().
  std::string rest, line;
  size_t start = 0;
  while (start < r.err.size()) {
    size_t end = r.err.find('\n', start);
    if (end == std::string::npos) end = r.err.size();
    line = r.err.substr(start, end - start);
    if (line.compare(0, 16, "xqv: accounting:") == 0)
      r.accountingLine = line;
    else if (line.compare(0, 16, "xqv: still alive") == 0 || line.compare(0, 15, "xqv: host error") == 0)
      r.accountingLine += " | " + line;
    else
      rest += line + "\n";
    start = end + 1;
  }
  r.err = rest;
}

}  // namespace

std::vector<std::string> RunResult::errLines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = std::string(XQV_BINARY_DIR) + "/xqv-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
  if (!::mkdtemp(&pattern[0])) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code form reports failure without throwing, as a destructor must not let an
  // exception out.
  std::filesystem::remove_all(path_, ignored);
}

std::string fixture(const std::string &name) { return std::string(XQV_FIXTURE_DIR) + "/" + name; }
std::string xqvProgram() { return std::string(XQV_BINARY_DIR) + "/xqv"; }

bool onPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string XqvTest::write(const std::string &name, const std::string &bytes) {
  const std::string path = scratch.file(name);
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // a run can read it.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

namespace {

// Spawns argv[0] (searched on PATH) with standard output and error in files
// of the folder; fills exitCode, out and err. With a limit, a run still going
// after that many seconds is killed and marked timedOut.
RunResult spawned(std::vector<std::string> argv, const ScratchFolder &folder, int limitSeconds = 0) {
  // Files rather than pipes: the child cannot block on a full pipe while this side only waits. A
  // later run in the same folder overwrites them.
  const std::string outPath = folder.file("stdout"), errPath = folder.file("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char *> args;
  // The pointers lead into argv's strings, so argv must stay unchanged until the spawn.
  for (std::string &a : argv) args.push_back(&a[0]);
  args.push_back(nullptr);

  RunResult r;
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    ADD_FAILURE() << "cannot run " << argv[0];
    // exitCode stays -1 here, the same as for a run ended by a signal.
    return r;
  }
  int status = 0;
  bool ended = false;
  if (limitSeconds > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!ended && !r.timedOut) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (ended) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        // ended stays false after the kill, so the blocking waitpid below still collects the child
        // and its status.
        kill(pid, SIGKILL);
        r.timedOut = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }
  // waitpid can fail because a signal interrupted it, hence the repeat.
  while (!ended && waitpid(pid, &status, 0) < 0) {
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = fileText(outPath);
  r.err = fileText(errPath);
  return r;
}

}  // namespace

std::string fileBytes(const std::string &path) { return fileText(path); }

RunResult runProgram(const std::vector<std::string> &argv, const ScratchFolder &folder) {
  return spawned(argv, folder);
}

RunResult XqvTest::run(std::vector<std::string> args, int limitSeconds) {
  // First, so that it is never an option's value or a file after "--".
  args.insert(args.begin(), "--accounting");
  std::vector<std::string> argv{xqvProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r = spawned(argv, scratch, limitSeconds);
  splitAccounting(r);
  args.erase(args.begin());
  runs_.push_back({joined(args), r.accountingLine});
  return r;
}

void XqvTest::TearDown() {
  // "live objects 0, live strings 0, object locks A/B, string locks C/D, host errors 0", nothing after.
  static const std::regex clean(
      "xqv: accounting: live objects 0, live strings 0, object locks [0-9]+/[0-9]+, string locks [0-9]+/[0-9]+, "
      "host errors 0");
  // The whole text must match, so an empty line fails too, as from a program that could not be
  // started or was killed before it reported. EXPECT lets the remaining runs be checked.
  for (const Run &r : runs_)
    EXPECT_TRUE(std::regex_match(r.accountingLine, clean)) << "xqv " << r.args << "\n  left: " << r.accountingLine;
}

}  // namespace xqv_test
