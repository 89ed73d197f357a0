// The command line of xqv: one command, its file, and the options, checked
// completely before any plugin is loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xqv_tool {

enum class Command { None, Info, Tree, Draw, Run, Classes };

struct Options {
  Command command = Command::None;
  bool help = false;        // print the usage of the command (or of xqv) and stop
  bool accounting = false;  // print the host's live counts at exit
  std::string file;
  std::optional<std::string> password;
  std::string pluginsDir;   // empty: the Plugins folder beside the program

  // tree
  bool json = false;
  bool data = false;
  int depth = -1;  // -1: no limit

  // classes: `file` is the one name to show (empty: all)
  bool hostClasses = false;

  // run: the program is `file`, and everything after it is the program's
  std::vector<std::string> programArgs;

  // draw
  int page = 1;
  std::string output;
  int width = 0, height = 0;  // 0: not given
  double dpi = 0;             // 0: not given (72)
};

// Reads argv[1..]; throws Failure(BadArguments) with the line to print.
Options parseCommandLine(const std::vector<std::string> &args);

// The text --help prints for a command (Command::None: for xqv itself).
std::string usageText(Command command);

}  // namespace xqv_tool
