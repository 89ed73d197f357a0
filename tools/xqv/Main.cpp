// xqv: reads PDF documents through the XQVPDF plugin, as a host program does:
// it loads the plugins into a host and uses only the classes they register.
//
// Every Value of a run is gone before main reads the host's accounting, so
// --accounting shows what the run left alive: nothing, when ownership is right.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Basic.h"
#include "CommandLine.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Host.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "PlatformConsole.h"
#include "Plugins.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

void reportAccounting(const host::Host &host) {
  const host::Accounting a = host.accounting();
  std::cerr << "xqv: accounting: live objects " << a.liveObjects << ", live strings " << a.liveStrings
            << ", object locks " << a.objectLocks << "/" << a.objectUnlocks << ", string locks " << a.stringLocks
            << "/" << a.stringUnlocks << ", host errors " << host.errors().size() << '\n';
  for (const auto &entry : a.liveByClass) std::cerr << "xqv: still alive: " << entry.first << " " << entry.second << '\n';
  for (const std::string &e : host.errors()) std::cerr << "xqv: host error: " << e << '\n';
}

// The line for an exception that no command made a Failure of, while it is
// being handled: what it means, never the library's own text
// ("basic_string::_M_replace_aux").
const char *unexpectedFailure() {
  try {
    throw;
  } catch (const std::bad_alloc &) {
    return "out of memory";
  } catch (const std::length_error &) {  // a size past what an allocation can ask for
    return "out of memory";
  } catch (...) {
    return "unexpected failure";
  }
}

// A command's own options, with the document they read.
template <class Own>
Own readingOptions(Own own, const Options &options) {
  own.file = options.file;
  own.password = options.password;
  return own;
}

int runCommand(host::Host &host, const Options &options) {
  switch (options.command) {
    case Command::Info: runInfo(host, readingOptions(options.info, options)); break;
    case Command::Tree: runTree(host, readingOptions(options.tree, options)); break;
    case Command::Draw: runDraw(host, readingOptions(options.draw, options)); break;
    case Command::Stream: runStream(host, readingOptions(options.stream, options)); break;
    case Command::Classes: runClasses(host, options.classes); break;
    case Command::Images: runImages(host, readingOptions(options.images, options)); break;
    case Command::Fonts: runFonts(host, readingOptions(options.fonts, options)); break;
    case Command::Attachments: runAttachments(host, readingOptions(options.attachments, options)); break;
    case Command::Outline: runOutline(host, readingOptions(options.outline, options)); break;
    case Command::Text: runText(host, readingOptions(options.text, options)); break;
    case Command::Run: return basic::run(host, options.file, options.programArgs, std::cout, std::cerr);
    case Command::Completion:
    case Command::None: break;
  }
  return static_cast<int>(ExitCode::Ok);
}

// A JSON document on one line: the writers put line ends and indentation
// only between tokens (a string's line end is written \n), so they go.
std::string oneLine(const std::string &json) {
  std::string line;
  size_t at = 0;
  while (at < json.size()) {
    size_t end = json.find('\n', at);
    if (end == std::string::npos) end = json.size();
    const size_t text = json.find_first_not_of(' ', at);
    if (text < end) line.append(json, text, end - text);
    at = end + 1;
  }
  return line + "\n";
}

// Each file in turn, as if alone: a file that fails is its one error line and
// the rest go on; the exit code is the highest of theirs. With --json, one
// document a line (JSON Lines); otherwise the files' reports one after the
// other, a blank line between.
int runEach(host::Host &host, const Options &options) {
  bool json = options.info.json;
  switch (options.command) {
    case Command::Images: json = options.images.json; break;
    case Command::Fonts: json = options.fonts.json; break;
    case Command::Attachments: json = options.attachments.json; break;
    case Command::Outline: json = options.outline.json; break;
    case Command::Text: json = options.text.json; break;
    default: break;
  }
  int worst = 0;
  bool reported = false;
  for (const std::string &file : options.files) {
    Options one = options;
    one.file = file;
    one.files = {file};
    // A report is written whole or not at all, after its file was read.
    std::ostringstream report;
    std::streambuf *const standardOutput = std::cout.rdbuf(report.rdbuf());
    int code = 0;
    try {
      code = runCommand(host, one);
      finishReadFiles();
    } catch (const Failure &f) {
      std::cout.rdbuf(standardOutput);
      std::cerr << "xqv: " << f.what() << '\n';
      code = static_cast<int>(f.code);
      closeReadFiles();
    }
    std::cout.rdbuf(standardOutput);
    if (code == 0) {
      if (json) {
        std::cout << oneLine(report.str());
      } else {
        if (reported) std::cout << '\n';
        // info's report names its file; the tables and lists, by themselves, do not.
        if (options.command != Command::Info) std::cout << "File: " << shown(file) << '\n';
        std::cout << report.str();
      }
      reported = true;
      checkStandardOutput();
    }
    worst = std::max(worst, code);
  }
  return worst;
}

int run(host::Host &host, const Options &options) {
  openPlatformConsole();
  loadPlugins(host, options.pluginsDir);
  if (options.files.size() > 1) return runEach(host, options);
  const int code = runCommand(host, options);
  // What a command read must be what the file still holds.
  checkReadFilesUnchanged();
  return code;
}

// Whether the command has nothing of its own left to write or close once
// standard output is flushed: every command writes and closes its files
// before it returns, checking each, except run, whose program's streams and
// files close as their objects go.
bool leavesNothingOpen(const Options &options) { return options.command != Command::Run; }

// Runs the command; every exception ends here, after the values it passed
// through are gone, as its one error line (then `reported`). endAtOnce tells
// whether the process may end without tearing anything down once the output
// is flushed.
int runReporting(host::Host &host, const std::vector<std::string> &args, bool &accounting, bool &endAtOnce,
                 bool &reported) {
  try {
    const Options options = parseCommandLine(args);
    accounting |= options.accounting;
    endAtOnce = leavesNothingOpen(options);
    if (options.help) {
      std::cout << usageText(options.command);
      return static_cast<int>(ExitCode::Ok);
    }
    if (options.version) {
      std::cout << versionText();
      return static_cast<int>(ExitCode::Ok);
    }
    // Made from the tables alone: no plugin is loaded for it.
    if (options.command == Command::Completion) {
      std::cout << completionScript();
      return static_cast<int>(ExitCode::Ok);
    }
    return run(host, options);
  } catch (const Failure &f) {
    std::cerr << "xqv: " << f.what() << '\n';
    reported = true;
    return static_cast<int>(f.code);
  } catch (const host::Error &e) {
    std::cerr << "xqv: host: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "xqv: " << unexpectedFailure() << '\n';
  }
  reported = true;
  return static_cast<int>(ExitCode::Failed);
}

}  // namespace

}  // namespace xqv_tool

int main(int argc, char **argv) {
  using namespace xqv_tool;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A usage error is found before --accounting is read; look for it by hand.
  bool accounting = false;
  for (const std::string &a : args) accounting |= a == "--accounting";
  try {
    host::Host host;
    bool endAtOnce = false, reported = false;
    int code = runReporting(host, args, accounting, endAtOnce, reported);
    // With --accounting everything goes as ownership says, so the count shows
    // what was left alive. Without it, a command that left nothing open ends
    // at once: its document, its host and the libraries' exit work (a tenth
    // of an info on a 36-page file) are the system's to take back. A
    // program's files and streams close as they should.
    endAtOnce &= !accounting;
    if (!endAtOnce) closeOpenedDocuments();
    const std::string outputFailure = standardOutputFailure();
    if (accounting) reportAccounting(host);
    // A failure already reported (the output's own, often) is not a second line.
    if (!outputFailure.empty() && !reported) {
      std::cerr << "xqv: " << outputFailure << '\n';
      code = static_cast<int>(ExitCode::Failed);
    }
    if (endAtOnce) std::_Exit(code);
    return code;
  } catch (...) {
    std::cerr << "xqv: " << unexpectedFailure() << '\n';
  }
  return static_cast<int>(ExitCode::Failed);
}
