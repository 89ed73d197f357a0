// The interpreter's entry points: read, parse, run, and report how it ended.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "Basic.h"
#include "Resolve.h"
#include "Dictionary.h"
#include "Interpreter.h"
#include "NativeStack.h"
#include "ParseError.h"
#include "Parser.h"
#include "RuntimeError.h"

namespace basic {
namespace {

// Larger than any program written by hand; a file past it is no program.
constexpr size_t kMaxProgramBytes = size_t(16) << 20;

// Reads a program: a regular file, whatever else the path names (a FIFO, a
// device, a folder) refused before anything is read from it.
bool readFile(const std::string &path, std::string &text, std::ostream &err) {
  const std::string tooLarge = "larger than " + std::to_string(kMaxProgramBytes >> 20) + " MiB";
  auto refuse = [&](const std::string &why) {
    err << path << ": error: cannot read the program: " << why << "\n";
    return false;
  };
  // A 32-bit build without large-file offsets cannot open or measure a file past 2 GiB.
  auto failure = [&]() { return errno == EOVERFLOW ? tooLarge : std::string(std::strerror(errno)); };
  // Opening a FIFO for reading waits for a writer; without blocking it does not.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(failure());
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return refuse(failure());
  if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? "a folder, not a regular file" : "not a regular file");
  if (static_cast<uint64_t>(st.st_size) > kMaxProgramBytes) return refuse(tooLarge);
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(failure());
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (text.size() + static_cast<size_t>(n) > kMaxProgramBytes) return refuse(tooLarge);
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// A program saved with a byte order mark starts after it.
std::string withoutMark(const std::string &text) {
  return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

// host: when given, the program's names, types and calls are checked against it too.
bool parseOrReport(const std::string &name, const std::string &text, Program &program, std::ostream &err,
                   host::Host *host = nullptr) {
  try {
    program = parse(withoutMark(text));
    if (host) resolveProgram(program, *host);
    return true;
  } catch (const ParseError &e) {
    err << name << ":" << e.line << ":" << e.column << ": error: " << e.what() << "\n";
    return false;
  } catch (const std::exception &e) {
    err << name << ": error: " << e.what() << "\n";
    return false;
  }
}

// What the host's own calls from deep inside a program may still need of the stack.
size_t reserveOf(size_t stack) { return stack >= (size_t(16) << 20) ? size_t(4) << 20 : stack / 2; }

// Without a thread of its own the program runs on the caller's stack, of a size unknown here.
constexpr size_t kCallerStack = size_t(1) << 20;

int parseAndRun(host::Host &host, const std::string &name, const std::string &text,
                const std::vector<std::string> &args, std::ostream &out, std::ostream &err, const Limits &limits,
                size_t stack) {
  Program program;
  if (!parseOrReport(name, text, program, err, &host)) return kExitParseError;
  int code = kExitOK, line = 0;
  std::string failure;
  {
    // Every value of the program lives in the interpreter: when it goes, they go.
    Interpreter interpreter(host, program, name, args, out, err, limits, stack - reserveOf(stack));
    try {
      interpreter.run();
    } catch (const QuitSignal &q) {
      code = q.code;
    } catch (const RuntimeError &e) {
      failure = e.what();
    } catch (const host::Error &e) {
      failure = e.what();
    } catch (const std::bad_alloc &) {
      failure = "out of memory";
    } catch (const std::exception &e) {
      failure = e.what();
    }
    line = interpreter.line();
  }
  // What only rings of Dictionaries still hold goes with the program.
  DictionaryData::releaseAll();
  out.flush();
  // Streams the program left open were closed as it ended, after its last
  // line (or as it stopped): data they could not write ends it as a failure
  // too, each loss on a line of its own, whatever code it quit with.
  const std::vector<std::string> lost = host.takeLostWrites();
  if (failure.empty() && lost.empty()) return code;
  if (!failure.empty()) err << name << ":" << line << ": runtime error: " << failure << "\n";
  for (const std::string &l : lost) err << name << ": runtime error: " << l << "\n";
  return kExitRuntimeError;
}

}  // namespace

int runText(host::Host &host, const std::string &name, const std::string &text, const std::vector<std::string> &args,
            std::ostream &out, std::ostream &err, const Limits &limits) {
  int code = kExitRuntimeError;
  runOnStack(limits.stackBytes, kCallerStack, [&](size_t stack) {
    try {
      code = parseAndRun(host, name, text, args, out, err, limits, stack);
    } catch (const std::exception &e) {
      // Writing a message or making the parser's tree may fail for want of memory.
      code = kExitRuntimeError;
      err << name << ": runtime error: " << e.what() << "\n";
    } catch (...) {
      code = kExitRuntimeError;
    }
  });
  return code;
}

int run(host::Host &host, const std::string &path, const std::vector<std::string> &args, std::ostream &out,
        std::ostream &err) {
  std::string text;
  if (!readFile(path, text, err)) return kExitParseError;
  return runText(host, path, text, args, out, err);
}

int check(const std::string &path, std::ostream &err) {
  std::string text;
  Program program;
  if (!readFile(path, text, err) || !parseOrReport(path, text, program, err)) return kExitParseError;
  return kExitOK;
}

}  // namespace basic
