/*
 * Runs commands as child processes and collects their output and, for timed runs, their resource
 * use. Both public functions start the child on a descriptor, close the parent's copy of it, drain
 * the pipe when there is one, and then wait. Draining has to come before waiting: a child that
 * fills the pipe blocks until it is read, and would never exit.
 */
#include "Processes.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "Clock.h"

namespace bench {

namespace {

std::string commandLine(const std::vector<std::string> &argv) {
  std::string s;
  for (const std::string &a : argv) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Forks argv with its standard output on outFd and, when mergeErrors, its
// standard error there too. Returns the child's id.
pid_t start(const std::vector<std::string> &argv, int outFd, bool mergeErrors) {
  // Borrows the strings of argv, which must outlive the execvp call; the closing null pointer is
  // how execvp finds the end.
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork for " + commandLine(argv));
  if (pid == 0) {
    dup2(outFd, STDOUT_FILENO);
    if (mergeErrors) dup2(outFd, STDERR_FILENO);
    execvp(args[0], args.data());
    // Reached when execvp fails. _exit leaves the stdio buffers inherited from the parent
    // unflushed, and runProcess turns the 127 into an exception.
    _exit(127);
  }
  return pid;
}

// Reads until every write end is closed. A read interrupted by a signal is tried again; another
// error ends the loop with what has arrived.
std::string drain(int fd) {
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return out;
}

}  // namespace

RunResult runProcess(const std::vector<std::string> &argv, bool keepOutput) {
  RunResult r;
  int fds[2] = {-1, -1};
  if (keepOutput) {
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
  } else {
    fds[1] = open("/dev/null", O_WRONLY);
  }
  const double begin = now();
  const pid_t pid = start(argv, fds[1], false);
  // With this copy still open, drain would wait for an end of file that cannot come.
  close(fds[1]);
  if (keepOutput) {
    r.out = drain(fds[0]);
    close(fds[0]);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, not a sum over all children so far.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  r.wall = now() - begin;
  r.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  r.peakKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(commandLine(argv) + ": " +
                             (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                : std::string("killed by signal ") + std::to_string(WTERMSIG(status))));
  return r;
}

std::string firstLineOf(const std::vector<std::string> &argv) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = start(argv, fds[1], true);
  close(fds[1]);
  const std::string out = drain(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status is ignored. Without a newline, find gives npos and the whole output is
  // returned.
  return out.substr(0, out.find('\n'));
}

}  // namespace bench
