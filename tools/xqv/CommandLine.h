// The command line of xqv: one command, its file, and the options, checked
// completely before any plugin is loaded. Options may stand before or after
// the command; each may be given once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "OutputPattern.h"
#include "PageRanges.h"

namespace xqv_tool {

enum class Command { None, Info, Tree, Draw, Stream, Run, Classes, Images, Completion };

enum class ImageFormat { Png, Jpeg };
enum class DrawnBox { Media, Crop };

struct Options {
  Command command = Command::None;
  bool help = false;        // print the usage of the command (or of xqv) and stop
  bool version = false;     // print xqv's version and stop
  bool accounting = false;  // print the host's live counts at exit
  std::string file;                // the first of `files`
  std::vector<std::string> files;  // info and images --list/--json read several
  std::optional<std::string> password;
  std::string pluginsDir;   // empty: the Plugins folder beside the program

  // tree, info and images
  bool json = false;

  // images: list them (with --json too) rather than write them
  bool list = false;

  // tree
  bool data = false;
  int depth = -1;  // -1: no limit

  // stream: the object, by path from a root or by page and resource name
  std::string path;
  int startPage = 0;  // 0: not given
  std::string resource;
  bool streamInfo = false;  // --info: describe the stream on standard output

  // info, draw and images
  std::vector<PageRange> pages;  // empty: info every page, draw page 1
  bool boxes = false;            // info: every selected page's boxes

  // classes: the one class or global method to show (empty: all)
  std::string className;
  bool hostClasses = false;
  bool markdown = false;  // a Markdown document instead of the text listing

  // run: the program is `file`, and everything after it is the program's
  std::vector<std::string> programArgs;

  // draw, stream and images (images: the files' prefix)
  std::string output;  // "-": standard output
  OutputPattern outputPattern;

  // draw
  int width = 0, height = 0;  // 0: not given
  double dpi = 0;             // 0: not given (72)
  ImageFormat format = ImageFormat::Png;
  int quality = 0;  // JPEG quality 1..100; 0: not given
  DrawnBox box = DrawnBox::Media;
};

// The JPEG quality when none is given, as pdftocairo's.
constexpr int kDefaultJpegQuality = 75;

// Reads argv[1..]; throws Failure(BadArguments) with the line to print.
Options parseCommandLine(const std::vector<std::string> &args);

// The text --help prints for a command (Command::None: for xqv itself),
// made from the command's table (CommandHelp.cpp).
std::string usageText(Command command);

// What xqv completion bash prints: a bash completion of every command, its
// options and their values.
std::string completionScript();

// The manual page with the option lists between its marks made again from
// the tables: the lines between `.\" xqv-options COMMAND` (or `common`) and
// `.\" xqv-options end`.
std::string manualWithOptions(const std::string &page);

// What --version prints.
std::string versionText();

}  // namespace xqv_tool
