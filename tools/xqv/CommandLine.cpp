#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>

#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

const char *const kVersion = "1.1.0";

const char *const kCommonOptions =
    "  --password PW   the user or owner password of an encrypted document\n"
    "  --password-file FILE  the password as the first line of FILE (- for\n"
    "                  standard input), kept off the command line\n"
    "  --plugins DIR   load XQVPDF.so and XQVSiblings.so from DIR (default: the\n"
    "                  Plugins folder beside the xqv program)\n"
    "  --accounting    print the host's live object and string counts at exit\n"
    "  --help          print this text\n";

const char *const kExitCodes =
    "Exit codes: 0 ok, 1 other failure, 2 bad arguments, 3 no such file, 4 not a PDF,\n"
    "5 password missing or wrong, 6 page out of range, 7 no such object.\n";

Failure usageError(const std::string &message) {
  return Failure(ExitCode::BadArguments, message + " (see xqv --help)");
}

// The commands an option belongs to, as bits.
enum : unsigned {
  kInfo = 1, kTree = 2, kDraw = 4, kStream = 8, kRun = 16, kClasses = 32, kImages = 64,
  kPdfCommands = kInfo | kTree | kDraw | kStream | kImages, kEvery = 127
};

struct OptionSpec {
  const char *name;
  const char *alias;  // or nullptr
  bool takesValue;
  unsigned commands;
};

// Every option of every command. --page is draw's synonym of --pages,
// stream's page of the resource, and the page where tree starts.
const OptionSpec kOptions[] = {
    {"--help", "-h", false, kEvery},
    {"--version", nullptr, false, kEvery},
    {"--accounting", nullptr, false, kEvery},
    {"--plugins", nullptr, true, kEvery},
    {"--password", nullptr, true, kPdfCommands},
    {"--password-file", nullptr, true, kPdfCommands},
    {"--json", nullptr, false, kInfo | kTree | kImages},
    {"--depth", nullptr, true, kTree},
    {"--data", nullptr, false, kTree},
    {"--boxes", nullptr, false, kInfo},
    {"--pages", nullptr, true, kInfo | kDraw | kImages},
    {"--page", nullptr, true, kTree | kDraw | kStream},
    {"--path", nullptr, true, kTree | kStream},
    {"--resource", nullptr, true, kStream},
    {"--info", nullptr, false, kStream},
    {"--output", "-o", true, kDraw | kStream | kImages},
    {"--width", nullptr, true, kDraw},
    {"--height", nullptr, true, kDraw},
    {"--dpi", nullptr, true, kDraw},
    {"--format", nullptr, true, kDraw},
    {"--quality", nullptr, true, kDraw},
    {"--box", nullptr, true, kDraw},
    {"--host", nullptr, false, kClasses},
    {"--markdown", nullptr, false, kClasses},
    {"--list", nullptr, false, kImages},
};

const OptionSpec *optionNamed(const std::string &name) {
  for (const OptionSpec &o : kOptions)
    if (name == o.name || (o.alias && name == o.alias)) return &o;
  return nullptr;
}

unsigned commandBit(Command c) {
  switch (c) {
    case Command::Info: return kInfo;
    case Command::Tree: return kTree;
    case Command::Draw: return kDraw;
    case Command::Stream: return kStream;
    case Command::Run: return kRun;
    case Command::Classes: return kClasses;
    case Command::Images: return kImages;
    case Command::None: break;
  }
  return 0;
}

Command commandNamed(const std::string &name) {
  if (name == "info") return Command::Info;
  if (name == "tree") return Command::Tree;
  if (name == "draw") return Command::Draw;
  if (name == "stream") return Command::Stream;
  if (name == "run") return Command::Run;
  if (name == "classes") return Command::Classes;
  if (name == "images") return Command::Images;
  return Command::None;
}

bool isOption(const std::string &arg) { return arg.size() > 1 && arg[0] == '-'; }

// "--option=value" splits at '='; short options take no inline value.
void splitInline(std::string &arg, std::optional<std::string> &inlineValue) {
  const size_t eq = arg.find('=');
  if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
    inlineValue = arg.substr(eq + 1);
    arg.resize(eq);
  }
}

int integerOption(const std::string &option, const std::string &text, long long min, long long max) {
  long long v = 0;
  if (!parseInteger(text, min, max, v))
    throw usageError(option + " wants an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not '" + text + "'");
  return static_cast<int>(v);
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool imageFormatNamed(const std::string &name, ImageFormat &format) {
  const std::string n = lowered(name);
  if (n == "png") {
    format = ImageFormat::Png;
    return true;
  }
  if (n == "jpeg" || n == "jpg") {
    format = ImageFormat::Jpeg;
    return true;
  }
  return false;
}

// The command's word: the first argument that is neither an option nor an
// option's value. Its index, or args.size() when there is none.
size_t commandIndex(const std::vector<std::string> &args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--") return i + 1;
    if (!isOption(arg)) return i;
    std::optional<std::string> inlineValue;
    splitInline(arg, inlineValue);
    const OptionSpec *spec = optionNamed(arg);
    if (!spec) throw usageError("unknown option " + arg);
    if (spec->takesValue && !inlineValue) ++i;
  }
  return args.size();
}

// The first line of the file, without its line end, as qpdf's
// --password-file reads it. A first line of a mebibyte is no password: it
// ends the read, so that /dev/zero or a large file cannot take all memory.
std::string passwordFromFile(const std::string &path) {
  if (path.empty()) throw usageError("--password-file needs a file name (- for standard input)");
  FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  auto unreadable = [&](int error) {
    return Failure(ExitCode::BadArguments, "cannot read the password file " + shown(path) + ": " + std::strerror(error));
  };
  if (!file) throw unreadable(errno);
  constexpr size_t kLongest = 1 << 20;
  std::string line;
  int c;
  while (line.size() <= kLongest && (c = std::getc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  if (file != stdin) std::fclose(file);
  if (failed) throw unreadable(readError);
  if (line.size() > kLongest)
    throw Failure(ExitCode::BadArguments, "the password file " + shown(path) + " has a first line of over 1 MiB");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

class OptionReader {
 public:
  OptionReader(Options &o, const std::string &commandWord) : o_(o), word_(commandWord) {}

  // One option, with its value when it takes one.
  void read(const OptionSpec &spec, const std::string &given, const std::optional<std::string> &value) {
    const std::string name = spec.name;
    if (!(spec.commands & commandBit(o_.command))) throw usageError("unknown option " + given + " for xqv " + word_);
    if (!spec.takesValue && value) throw usageError(given + " takes no value");
    if (name != "--help" && name != "--accounting" && !seen_.insert(name).second)
      throw usageError(given + " given twice");
    const std::string v = value ? *value : "";
    if (name == "--help") {
      o_.help = true;
    } else if (name == "--version") {
      o_.version = true;
    } else if (name == "--accounting") {
      o_.accounting = true;
    } else if (name == "--password" || name == "--password-file") {
      if (o_.password) throw usageError("give only one of --password and --password-file");
      o_.password = name == "--password" ? v : passwordFromFile(v);
    } else if (name == "--plugins") {
      if (v.empty()) throw usageError("--plugins needs a folder");
      o_.pluginsDir = v;
    } else if (name == "--json") {
      o_.json = true;
    } else if (name == "--data") {
      o_.data = true;
    } else if (name == "--depth") {
      o_.depth = integerOption(given, v, 0, INT_MAX);
    } else if (name == "--boxes") {
      o_.boxes = true;
    } else if (name == "--pages" || (name == "--page" && o_.command == Command::Draw)) {
      if (!pagesSeen_.insert(name).second || pagesSeen_.size() > 1)
        throw usageError("give only one of --page and --pages");
      if (name == "--page") {
        o_.pages = {PageRange{integerOption(given, v, 1, INT_MAX), 0}};
        o_.pages[0].last = o_.pages[0].first;
      } else if (!parsePageRanges(v, o_.pages)) {
        throw usageError("--pages wants pages such as 1-3,7 or all, counted from 1, not '" + v + "'");
      }
    } else if (name == "--page") {
      o_.startPage = integerOption(given, v, 1, INT_MAX);
    } else if (name == "--path") {
      if (v.empty() || v[0] != '/') throw usageError("--path wants a path such as /Catalog/Pages, not '" + v + "'");
      o_.path = v;
    } else if (name == "--resource") {
      if (v.empty()) throw usageError("--resource needs a name");
      o_.resource = v;
    } else if (name == "--info") {
      o_.streamInfo = true;
    } else if (name == "--list") {
      o_.list = true;
    } else if (name == "--host") {
      o_.hostClasses = true;
    } else if (name == "--markdown") {
      o_.markdown = true;
    } else if (name == "--output") {
      if (v.empty()) throw usageError(given + " needs a file name");
      o_.output = v;
    } else if (name == "--width" || name == "--height" || name == "--dpi") {
      if (sizeGiven_) throw usageError("give only one of --width, --height and --dpi");
      sizeGiven_ = true;
      if (name == "--width") {
        o_.width = integerOption(given, v, 1, 32767);
      } else if (name == "--height") {
        o_.height = integerOption(given, v, 1, 32767);
      } else if (!parsePositiveNumber(v, o_.dpi)) {
        throw usageError("--dpi wants a positive number, not '" + v + "'");
      }
    } else if (name == "--format") {
      if (!imageFormatNamed(v, o_.format)) throw usageError("--format wants png or jpeg, not '" + v + "'");
    } else if (name == "--quality") {
      o_.quality = integerOption(given, v, 1, 100);
    } else if (name == "--box") {
      if (v == "media")
        o_.box = DrawnBox::Media;
      else if (v == "crop")
        o_.box = DrawnBox::Crop;
      else
        throw usageError("--box wants media or crop, not '" + v + "'");
    }
  }

  bool given(const char *name) const { return seen_.count(name) != 0; }

 private:
  Options &o_;
  const std::string word_;
  std::set<std::string> seen_;
  std::set<std::string> pagesSeen_;
  bool sizeGiven_ = false;
};

// The format of draw's output: --format, else the file name's extension.
void checkDrawOutput(Options &o, bool formatGiven) {
  std::string why;
  if (!OutputPattern::parse(o.output, o.outputPattern, why)) throw usageError(why + ", not '" + o.output + "'");
  if (!formatGiven && !o.outputPattern.isStandardOutput()) {
    const std::string name = o.outputPattern.forPage(1);
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension || !imageFormatNamed(name.substr(dot + 1), o.format))
      throw usageError("cannot tell the image format of '" + o.output +
                       "': name it .png, .jpg or .jpeg, or give --format png or jpeg");
  }
  if (o.quality && o.format != ImageFormat::Jpeg) throw usageError("--quality is for JPEG output only");
}

}  // namespace

std::string versionText() {
  return std::string("xqv version ") + kVersion +
         "\nReads PDF documents through the XQVPDF plugin, loaded into a REALbasic plugin host.\n";
}

std::string usageText(Command command) {
  switch (command) {
    case Command::Info:
      return std::string(
                 "usage: xqv info FILE.pdf [--pages RANGE] [--boxes] [--json] [--password PW]\n"
                 "Prints the PDF version, encryption and permissions, the page count, the size\n"
                 "of page 1 (its crop box, in points, with the paper's name when it has one) and\n"
                 "the information dictionary. With --pages or --boxes, each page's size and\n"
                 "rotation follow; with --boxes, its media, crop, bleed, trim and art boxes too\n"
                 "(x y width height).\n\nOptions:\n"
                 "  --pages RANGE   the pages to describe: 1-3,7, 5- (to the end), all\n"
                 "  --boxes         every box of the pages (of all pages without --pages)\n"
                 "  --json          everything as one JSON document, every page (or those of\n"
                 "                  --pages) with its boxes\n") +
             kCommonOptions +
             "\nExample:\n  xqv info report.pdf --boxes --pages 1-2\n\n" + kExitCodes;
    case Command::Tree:
      return std::string(
                 "usage: xqv tree FILE.pdf [--path PATH | --page N] [--json] [--depth N] [--data]\n"
                 "                 [--password PW]\n"
                 "Prints the object tree of the catalog, the information dictionary and the ID\n"
                 "array, or of one object below them. Each dictionary, array and stream is shown\n"
                 "in full at its shortest path from the roots (/Catalog/Pages/Kids/0) and\n"
                 "everywhere else as a reference to that path. One object is shown with what\n"
                 "belongs to it; what belongs elsewhere (a page's /Parent) is a reference.\n\n"
                 "Options:\n"
                 "  --path PATH     start at the object at PATH: /Catalog, /Info or /ID, then keys\n"
                 "                  and array indexes (~0 for ~ and ~1 for / in a key)\n"
                 "  --page N        start at page N's dictionary (from 1)\n"
                 "  --json          JSON instead of indented text\n"
                 "  --depth N       show N levels of entries below where the tree starts, placed\n"
                 "                  from there, and mark deeper dictionaries, arrays and streams\n"
                 "                  as truncated\n"
                 "  --data          decode each stream and include its data (base64)\n") +
             kCommonOptions + "\nExample:\n  xqv tree report.pdf --json --path /Catalog/Pages/Kids/0 --depth 2\n\n" +
             kExitCodes;
    case Command::Draw:
      return std::string(
                 "usage: xqv draw FILE.pdf [--pages RANGE] -o OUT [--width W | --height H | --dpi D]\n"
                 "                [--box media|crop] [--format png|jpeg] [--quality Q]\n"
                 "Draws pages on white into PNG or JPEG images as large as the page's media box\n"
                 "turned by its rotation: at 72 pixels an inch unless --dpi says otherwise;\n"
                 "--width or --height fixes one side and the other follows the page's shape.\n"
                 "The format follows OUT's extension (.png, .jpg, .jpeg) unless --format says.\n\n"
                 "Options:\n"
                 "  --pages RANGE   the pages: 1-3,7, 5- (to the end), all (default: 1)\n"
                 "  --page N        the same as --pages N\n"
                 "  -o, --output F  the image file; with more than one page a pattern with %d\n"
                 "                  for the page number (page-%d.png, p%03d.jpg); - writes the\n"
                 "                  image to standard output (PNG unless --format jpeg)\n"
                 "  --width W       the image width in pixels\n"
                 "  --height H      the image height in pixels\n"
                 "  --dpi D         pixels per inch (72 points)\n"
                 "  --box crop      only the crop box's area of the page (default: media)\n"
                 "  --format F      png or jpeg, whatever OUT's extension\n"
                 "  --quality Q     JPEG quality, 1 to 100 (default 75)\n") +
             kCommonOptions + "\nExample:\n  xqv draw report.pdf --pages 1-3 --dpi 150 -o page-%d.png\n\n" + kExitCodes;
    case Command::Stream:
      return std::string(
                 "usage: xqv stream FILE.pdf (--path PATH | --page N --resource NAME) [-o OUT] [--info]\n"
                 "Writes one stream's data with every filter decoded, except a last DCT or JPX\n"
                 "filter: such data comes as the JPEG or JPEG 2000 file it is. The format (raw,\n"
                 "jpeg or jpeg2000) and the size are printed on standard error, or on standard\n"
                 "output with --info. A stream whose data cannot be decoded is an error, and\n"
                 "nothing is written.\n\nOptions:\n"
                 "  --path PATH     the stream at a path as the tree names it: a root (/Catalog,\n"
                 "                  /Info, /ID), then one key or array index (from 0) each,\n"
                 "                  ~ in a key written ~0 and / written ~1\n"
                 "  --page N        with --resource: the page whose resources hold the stream\n"
                 "  --resource NAME an image or form by name (Im1), looked up in the page's\n"
                 "                  XObject, Pattern and Shading resources, or a path below\n"
                 "                  the resources (Font/F1/FontDescriptor/FontFile2)\n"
                 "  -o, --output F  the file to write; - for standard output\n"
                 "  --info          print the path, format and size on standard output\n") +
             kCommonOptions +
             "\nExample:\n  xqv stream report.pdf --page 1 --resource Im1 -o im1.jpg\n"
             "  xqv stream report.pdf --path /Catalog/Pages/Kids/0/Contents -o -\n\n" +
             kExitCodes;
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
                 "  --help          print this text\n"
                 "\nExample:\n  xqv run tools/basic/examples/info.rbs report.pdf\n");
    case Command::Images:
      return std::string(
                 "usage: xqv images FILE.pdf [--pages RANGE] (--list | --json | -o PREFIX)\n"
                 "The images the pages draw, in the order they draw them, as pdfimages finds\n"
                 "them: every use of an image (also inside forms and annotations' appearances)\n"
                 "and every inline image, each followed by its soft mask or mask.\n\n"
                 "--list prints pdfimages -list's table: page, num, type (image, smask, mask,\n"
                 "stencil), width, height, color, comp, bpc, enc, interp, object ID, x-ppi,\n"
                 "y-ppi, size (as stored) and ratio (size against the samples' size). The\n"
                 "plugin gives no object numbers: the object ID column names the image's\n"
                 "resource ([inline] for inline images).\n\n"
                 "-o PREFIX writes each image, once per use and numbered as the list numbers\n"
                 "them, to PREFIX-000.png, PREFIX-001.jpg, ...: JPEG data as stored (.jpg),\n"
                 "JPEG 2000 data as stored (.jp2), the rest as PNG of its pixels (grey, RGB,\n"
                 "CMYK converted naively, ICCBased by its component count, Indexed over them;\n"
                 "1 to 16 bits; /Decode honoured; masks white where they paint). An image that\n"
                 "cannot be written (damaged JBIG2 or CCITT data, Lab, Separation or DeviceN\n"
                 "colour, an inline image under Flate or LZW) is one line on standard error;\n"
                 "the others are written, and the exit code is 1.\n\nOptions:\n"
                 "  --pages RANGE   the pages to read: 1-3,7, 5- (to the end), all (default)\n"
                 "  --list          print the table\n"
                 "  --json          the same rows as one JSON document, with each image's path\n"
                 "                  (as xqv tree and xqv stream --path name it) and object\n"
                 "                  number (the same image is the same number on every page)\n"
                 "  -o, --output PREFIX  write the images to PREFIX-NNN.png, .jpg or .jp2\n") +
             kCommonOptions +
             "\nExamples:\n  xqv images report.pdf --pages 1-3 --list\n  xqv images report.pdf -o images/report\n\n" +
             kExitCodes;
    case Command::Classes:
      return std::string(
                 "usage: xqv classes [NAME] [--host] [--markdown]\n"
                 "Prints what the loaded plugins registered, read from the host: every class\n"
                 "with its properties, methods and constants, the methods they added to the\n"
                 "host's own classes (Extension of ...), and the global methods. NAME shows\n"
                 "only the class or global method of that name.\n\nOptions:\n"
                 "  --host          also the host's own classes and their methods\n"
                 "  --markdown      the same as a Markdown document\n"
                 "  --plugins DIR   load XQVPDF.so and XQVSiblings.so from DIR\n"
                 "  --accounting    print the host's live object and string counts at exit\n"
                 "  --help          print this text\n"
                 "\nExample:\n  xqv classes CGPDFPageXQV\n\n") +
             kExitCodes;
    case Command::None:
      break;
  }
  return std::string(
             "usage: xqv [options] COMMAND FILE.pdf [options]\n"
             "Reads PDF documents through the XQVPDF plugin.\n\nCommands:\n"
             "  info    version, encryption, permissions, pages, page size and the information\n"
             "          dictionary; per page boxes and rotation\n"
             "  tree    the object tree, as text or JSON\n"
             "  draw    pages as PNG or JPEG images\n"
             "  stream  one stream's data, decoded\n"
             "  images  the images the pages draw: listed, or written as files\n"
             "  run     a host-language program (xqv run PROGRAM.rbs [ARGS...])\n"
             "  classes the classes, methods and constants the plugins registered\n\n"
             "xqv COMMAND --help describes a command. Options may stand before or after the\n"
             "command.\n\nOptions of every command:\n") +
         kCommonOptions + "  --version       print xqv's version\n" +
         "\nExamples:\n"
         "  xqv info report.pdf\n"
         "  xqv --password secret draw report.pdf --pages all -o page-%d.png\n\n" +
         kExitCodes;
}

Options parseCommandLine(const std::vector<std::string> &args) {
  Options o;
  const size_t at = commandIndex(args);
  std::string word = at < args.size() ? args[at] : "";
  if (word == "help") {
    o.help = true;
    return o;
  }
  if (at < args.size()) {
    o.command = commandNamed(word);
    if (o.command == Command::None) throw usageError("unknown command '" + word + "'");
  }

  OptionReader reader(o, word);
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i == at) continue;
    std::string arg = args[i];
    if (optionsEnded || !isOption(arg)) {
      files.push_back(arg);
      // A program's own arguments are its to read, options included.
      if (o.command == Command::Run)
        for (++i; i < args.size(); ++i) o.programArgs.push_back(args[i]);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::string given = arg;
    std::optional<std::string> value;
    splitInline(arg, value);
    const OptionSpec *spec = optionNamed(arg);
    if (!spec) throw usageError("unknown option " + arg + (word.empty() ? "" : " for xqv " + word));
    if (spec->takesValue && !value) {
      if (i + 1 >= args.size()) throw usageError(arg + " needs a value");
      value = args[++i];
    }
    if (o.command == Command::None) {
      // Only --help and --version make sense without a command.
      if (spec->commands != kEvery) throw usageError("no command given");
      if (std::string(spec->name) == "--help") o.help = true;
      if (std::string(spec->name) == "--version") o.version = true;
      if (std::string(spec->name) == "--accounting") o.accounting = true;
      if (std::string(spec->name) == "--plugins") o.pluginsDir = *value;
      continue;
    }
    reader.read(*spec, arg, value);
  }
  if (o.help || o.version) return o;
  if (o.command == Command::None) throw usageError("no command given");
  if (o.command == Command::Classes) {
    if (files.size() > 1) throw usageError("xqv classes shows one name, not " + std::to_string(files.size()));
    if (!files.empty()) o.file = files[0];
    return o;
  }
  if (files.empty())
    throw usageError("xqv " + word + (o.command == Command::Run ? " needs a program file" : " needs a PDF file"));
  if (files.size() > 1) throw usageError("xqv " + word + " reads one file, not " + std::to_string(files.size()));
  o.file = files[0];

  if (o.command == Command::Draw) {
    if (o.output.empty()) throw usageError("xqv draw needs -o OUT.png");
    checkDrawOutput(o, reader.given("--format"));
  }
  if (o.command == Command::Images) {
    if (o.json) o.list = true;
    if (o.list == !o.output.empty()) throw usageError("xqv images needs one of --list, --json and -o PREFIX");
    if (o.output == "-") throw usageError("xqv images -o wants the files' prefix (img writes img-000.png, ...), not -");
  }
  if (o.command == Command::Tree && !o.path.empty() && o.startPage)
    throw usageError("give only one of --path and --page");
  if (o.command == Command::Stream) {
    const bool byPath = !o.path.empty(), byResource = !o.resource.empty() || o.startPage;
    if (byPath == byResource)
      throw usageError("xqv stream needs --path PATH, or --page N with --resource NAME");
    if (byResource && (o.resource.empty() || !o.startPage))
      throw usageError("xqv stream needs both --page N and --resource NAME");
    if (o.output.empty() && !o.streamInfo) throw usageError("xqv stream needs -o OUT (- for standard output) or --info");
  }
  return o;
}

}  // namespace xqv_tool
