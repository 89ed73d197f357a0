#include "CommandLine.h"

#include <climits>
#include <cstddef>

#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

const char *const kCommonOptions =
    "  --password PW   the user or owner password of an encrypted document\n"
    "  --plugins DIR   load XQVPDF.so and XQVSiblings.so from DIR (default: the\n"
    "                  Plugins folder beside the xqv program)\n"
    "  --accounting    print the host's live object and string counts at exit\n"
    "  --help          print this text\n";

const char *const kExitCodes =
    "Exit codes: 0 ok, 1 other failure, 2 bad arguments, 3 no such file, 4 not a PDF,\n"
    "5 password missing or wrong, 6 page out of range.\n";

Failure usageError(const std::string &message) {
  return Failure(ExitCode::BadArguments, message + " (see xqv --help)");
}

Command commandNamed(const std::string &name) {
  if (name == "info") return Command::Info;
  if (name == "tree") return Command::Tree;
  if (name == "draw") return Command::Draw;
  if (name == "run") return Command::Run;
  if (name == "classes") return Command::Classes;
  return Command::None;
}

// Walks the arguments after the command; an option's value is the next argument,
// or the text after '=' in "--option=value".
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string> &args) : args_(args) {}
  bool more() const { return next_ < args_.size(); }
  const std::string &take() { return args_[next_++]; }
  std::string valueOf(const std::string &option, std::optional<std::string> &inline_value) {
    if (inline_value) {
      std::string v = *inline_value;
      inline_value.reset();
      return v;
    }
    if (!more()) throw usageError(option + " needs a value");
    return take();
  }

 private:
  const std::vector<std::string> &args_;
  size_t next_ = 0;
};

int integerOption(const std::string &option, const std::string &text, long long min, long long max) {
  long long v = 0;
  if (!parseInteger(text, min, max, v))
    throw usageError(option + " wants an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not '" + text + "'");
  return static_cast<int>(v);
}

}  // namespace

std::string usageText(Command command) {
  switch (command) {
    case Command::Info:
      return std::string(
                 "usage: xqv info FILE.pdf [--password PW]\n"
                 "Prints the PDF version, encryption and permissions, the page count, each page's\n"
                 "media, crop, bleed, trim and art boxes (x y width height) and rotation, and the\n"
                 "information dictionary.\n\nOptions:\n") +
             kCommonOptions + "\n" + kExitCodes;
    case Command::Tree:
      return std::string(
                 "usage: xqv tree FILE.pdf [--json] [--depth N] [--data] [--password PW]\n"
                 "Prints the object tree of the catalog, the information dictionary and the ID\n"
                 "array. A dictionary, array or stream met a second time is named by the path\n"
                 "where it was first shown, not shown again.\n\nOptions:\n"
                 "  --json          one JSON document instead of indented text\n"
                 "  --depth N       show N levels of entries below the three roots, and mark\n"
                 "                  deeper dictionaries, arrays and streams as truncated\n"
                 "  --data          include each stream's data (base64)\n") +
             kCommonOptions + "\n" + kExitCodes;
    case Command::Draw:
      return std::string(
                 "usage: xqv draw FILE.pdf [--page N] -o OUT.png [--width W | --height H | --dpi D]\n"
                 "Draws page N (default 1) on white into a PNG image as large as the page's media\n"
                 "box turned by its rotation: at 72 pixels an inch unless --dpi says otherwise;\n"
                 "--width or --height fixes one side and the other follows the page's shape.\n\n"
                 "Options:\n"
                 "  --page N        the page, from 1\n"
                 "  -o, --output F  the PNG file to write\n"
                 "  --width W       the image width in pixels\n"
                 "  --height H      the image height in pixels\n"
                 "  --dpi D         pixels per inch (72 points)\n") +
             kCommonOptions + "\n" + kExitCodes;
    case Command::Run:
      return std::string(
                 "usage: xqv run PROGRAM.rbs [ARGS...]\n"
                 "Runs a program in the host language against the plugins: every call goes\n"
                 "through the host by the declarations the plugins registered. Its Args() are\n"
                 "PROGRAM.rbs and ARGS. The exit code is 0, 1 after a runtime error, 2 when\n"
                 "the program does not parse or cannot be read, or what the program gave Quit.\n\n"
                 "Options (before PROGRAM.rbs):\n"
                 "  --plugins DIR   load XQVPDF.so and XQVSiblings.so from DIR\n"
                 "  --accounting    print the host's live object and string counts at exit\n"
                 "  --help          print this text\n");
    case Command::Classes:
      return std::string(
                 "usage: xqv classes [NAME] [--host]\n"
                 "Prints what the loaded plugins registered, read from the host: every class\n"
                 "with its properties, methods and constants, the methods they added to the\n"
                 "host's own classes (Extension of ...), and the global methods. NAME shows\n"
                 "only the class or global method of that name.\n\nOptions:\n"
                 "  --host          also the host's own classes and their methods\n"
                 "  --plugins DIR   load XQVPDF.so and XQVSiblings.so from DIR\n"
                 "  --accounting    print the host's live object and string counts at exit\n"
                 "  --help          print this text\n\n") +
             kExitCodes;
    case Command::None:
      break;
  }
  return std::string(
             "usage: xqv [--accounting] COMMAND FILE.pdf [options]\n"
             "Reads PDF documents through the XQVPDF plugin.\n\nCommands:\n"
             "  info   version, encryption, permissions, pages, boxes and the information dictionary\n"
             "  tree   the object tree, as text or JSON\n"
             "  draw   one page as a PNG image\n"
             "  run    a host-language program (xqv run PROGRAM.rbs [ARGS...])\n"
             "  classes  the classes, methods and constants the plugins registered\n\n"
             "xqv COMMAND --help describes a command.\n\nOptions of every command:\n") +
         kCommonOptions + "\n" + kExitCodes;
}

Options parseCommandLine(const std::vector<std::string> &args) {
  Options o;
  // Flags that do not depend on the command may also come before it.
  size_t at = 0;
  for (; at < args.size() && args[at] == "--accounting"; ++at) o.accounting = true;
  if (at == args.size()) throw usageError("no command given");
  const std::string &first = args[at];
  if (first == "--help" || first == "-h" || first == "help") {
    o.help = true;
    return o;
  }
  o.command = commandNamed(first);
  if (o.command == Command::None) throw usageError("unknown command '" + first + "'");

  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
  ArgumentReader in(rest);
  bool optionsEnded = false;
  std::vector<std::string> files;
  bool sizeGiven = false;
  bool outputGiven = false;
  while (in.more()) {
    std::string arg = in.take();
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
      // A program's own arguments are its to read, options included.
      if (o.command == Command::Run)
        while (in.more()) o.programArgs.push_back(in.take());
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    const size_t eq = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const bool isTree = o.command == Command::Tree, isDraw = o.command == Command::Draw;
    auto flag = [&](bool &target) {
      if (inlineValue) throw usageError(arg + " takes no value");
      target = true;
    };
    auto oneSize = [&]() {
      if (sizeGiven) throw usageError("give only one of --width, --height and --dpi");
      sizeGiven = true;
    };
    if (arg == "--help" || arg == "-h") {
      flag(o.help);
    } else if (arg == "--accounting") {
      flag(o.accounting);
    } else if (arg == "--password") {
      o.password = in.valueOf(arg, inlineValue);
    } else if (arg == "--plugins") {
      o.pluginsDir = in.valueOf(arg, inlineValue);
      if (o.pluginsDir.empty()) throw usageError("--plugins needs a folder");
    } else if (o.command == Command::Classes && arg == "--host") {
      flag(o.hostClasses);
    } else if (isTree && arg == "--json") {
      flag(o.json);
    } else if (isTree && arg == "--data") {
      flag(o.data);
    } else if (isTree && arg == "--depth") {
      o.depth = integerOption(arg, in.valueOf(arg, inlineValue), 0, INT_MAX);
    } else if (isDraw && arg == "--page") {
      o.page = integerOption(arg, in.valueOf(arg, inlineValue), INT_MIN, INT_MAX);
    } else if (isDraw && (arg == "-o" || arg == "--output")) {
      o.output = in.valueOf(arg, inlineValue);
      if (o.output.empty()) throw usageError(arg + " needs a file name");
      outputGiven = true;
    } else if (isDraw && arg == "--width") {
      oneSize();
      o.width = integerOption(arg, in.valueOf(arg, inlineValue), 1, 32767);
    } else if (isDraw && arg == "--height") {
      oneSize();
      o.height = integerOption(arg, in.valueOf(arg, inlineValue), 1, 32767);
    } else if (isDraw && arg == "--dpi") {
      oneSize();
      const std::string text = in.valueOf(arg, inlineValue);
      if (!parsePositiveNumber(text, o.dpi)) throw usageError("--dpi wants a positive number, not '" + text + "'");
    } else {
      throw usageError("unknown option " + arg + " for xqv " + first);
    }
  }
  if (o.help) return o;
  if (o.command == Command::Classes) {
    if (files.size() > 1) throw usageError("xqv classes shows one name, not " + std::to_string(files.size()));
    if (!files.empty()) o.file = files[0];
    return o;
  }
  if (files.empty())
    throw usageError("xqv " + first + (o.command == Command::Run ? " needs a program file" : " needs a PDF file"));
  if (files.size() > 1) throw usageError("xqv " + first + " reads one file, not " + std::to_string(files.size()));
  o.file = files[0];
  if (o.command == Command::Draw && !outputGiven) throw usageError("xqv draw needs -o OUT.png");
  return o;
}

}  // namespace xqv_tool
