// The interpreter's entry points: read, parse, run, and report how it ended.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "Basic.h"
#include "Interpreter.h"
#include "ParseError.h"
#include "Parser.h"
#include "RuntimeError.h"

namespace basic {
namespace {

bool readFile(const std::string &path, std::string &text, std::ostream &err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": error: cannot read the program: " << std::strerror(errno) << "\n";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// A program saved with a byte order mark starts after it.
std::string withoutMark(const std::string &text) {
  return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

bool parseOrReport(const std::string &name, const std::string &text, Program &program, std::ostream &err) {
  try {
    program = parse(withoutMark(text));
    return true;
  } catch (const ParseError &e) {
    err << name << ":" << e.line << ":" << e.column << ": error: " << e.what() << "\n";
    return false;
  } catch (const std::exception &e) {
    err << name << ": error: " << e.what() << "\n";
    return false;
  }
}

}  // namespace

int runText(host::Host &host, const std::string &name, const std::string &text, const std::vector<std::string> &args,
            std::ostream &out, std::ostream &err) {
  Program program;
  if (!parseOrReport(name, text, program, err)) return kExitParseError;
  int code = kExitOK, line = 0;
  std::string failure;
  {
    // Every value of the program lives in the interpreter: when it goes, they go.
    Interpreter interpreter(host, program, name, args, out, err);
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
  out.flush();
  if (failure.empty()) return code;
  err << name << ":" << line << ": runtime error: " << failure << "\n";
  return kExitRuntimeError;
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
