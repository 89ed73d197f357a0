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

enum class Command { None, Info, Tree, Draw, Stream, Run, Classes, Images, Completion, Fonts, Attachments, Outline, Text };

enum class ImageFormat { Png, Jpeg };
enum class DrawnBox { Media, Crop };

// What a command that reads a document is given besides its own options.
struct DocumentOptions {
  std::string file;
  std::optional<std::string> password;
};

struct InfoOptions : DocumentOptions {
  std::vector<PageRange> pages;  // empty: every page
  bool boxes = false;            // every selected page's boxes
  bool json = false;
};

struct TreeOptions : DocumentOptions {
  std::string path;   // start at the object there
  int startPage = 0;  // or at that page's dictionary; 0: not given
  bool json = false;
  int depth = -1;  // -1: no limit
  bool data = false;
};

struct DrawOptions : DocumentOptions {
  std::vector<PageRange> pages;  // empty: page 1
  std::string output;            // "-": standard output
  OutputPattern outputPattern;
  int width = 0, height = 0;  // 0: not given
  double dpi = 0;             // 0: not given (72)
  ImageFormat format = ImageFormat::Png;
  int quality = 0;  // JPEG quality 1..100; 0: not given
  DrawnBox box = DrawnBox::Media;
};

// The object, by path from a root or by page and resource name.
struct StreamOptions : DocumentOptions {
  std::string path;
  int startPage = 0;  // 0: not given
  std::string resource;
  std::string output;       // "-": standard output
  bool streamInfo = false;  // --info: describe the stream on standard output
};

struct ImagesOptions : DocumentOptions {
  std::vector<PageRange> pages;  // empty: every page
  bool list = false;             // list them (with --json too) rather than write them
  bool json = false;
  std::string output;  // the files' prefix
};

struct FontsOptions : DocumentOptions {
  std::vector<PageRange> pages;  // empty: every page
  bool json = false;
};

struct AttachmentsOptions : DocumentOptions {
  bool list = false;   // the default, when nothing is saved
  bool json = false;
  std::string output;  // the folder to save into; "" with save: the current one
  int save = 0;        // save only this one (from 1); 0: all, with output
  bool force = false;  // replace files that exist
};

struct OutlineOptions : DocumentOptions {
  bool json = false;
};

struct TextOptions : DocumentOptions {
  std::vector<PageRange> pages;  // empty: every page
  std::string output;            // empty or "-": standard output
  bool layout = false;           // kept in its physical layout
  bool json = false;             // each word with its box and font
};

struct ClassesOptions {
  std::string className;  // the one class or global method to show (empty: all)
  bool hostClasses = false;
  bool markdown = false;  // a Markdown document instead of the text listing
};

// What the command line says: the command, what every command takes, and
// each command's own options, of which the command is given its own alone.
struct Options {
  Command command = Command::None;
  bool help = false;        // print the usage of the command (or of xqv) and stop
  bool version = false;     // print xqv's version and stop
  bool accounting = false;  // print the host's live counts at exit
  std::string file;                // the first of `files`
  std::vector<std::string> files;  // the commands that only read take several
  std::optional<std::string> password;
  std::string pluginsDir;  // empty: the Plugins folder beside the program

  // run: the program is `file`, and everything after it is the program's
  std::vector<std::string> programArgs;

  InfoOptions info;
  TreeOptions tree;
  DrawOptions draw;
  StreamOptions stream;
  ImagesOptions images;
  TextOptions text;
  ClassesOptions classes;
  FontsOptions fonts;
  AttachmentsOptions attachments;
  OutlineOptions outline;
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
