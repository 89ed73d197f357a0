/*
 * Turns the argument list into an Options value, or throws a Failure that tells the user what was
 * wrong. Constant option rows carry a value kind, limits, a group and a function that stores the
 * value, and the command table lists which rows belong to which command. parseCommandLine first
 * finds the command's word, since that decides which rows are valid and where pages are stored,
 * then reads the arguments one by one into a shared ParseState. Rules that span several options,
 * such as -f with -l, wait until the last argument is read, because options may come in any order.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>

#include "CommandTables.h"
#include "ExitCode.h"
#include "TextForms.h"

namespace xqv_tool {

// What the parser knows besides the options: what was given, and the parts
// of a selection that are only put together at the end.
struct ParseState {
  // A reference, so the rows' store functions write straight into the object that parseCommandLine
  // returns; that object has to outlive the state.
  Options &options;
  // Holds the row's name and not its alias, so -o a.png --output b.png counts as the same option
  // given twice, and a later test for --format need not care how the user typed it.
  std::set<std::string> seen;  // the options given, by their names
  std::set<int> groups;        // the groups an option was given from
  // 0 can stand for not given because the rows of -f and -l start their limits at 1.
  int firstPage = 0, lastPage = 0;  // -f and -l; 0: not given
  // A hand-over slot: readOption fills it just before it calls the row's store function, which has
  // to read it at once, as the next Integer option overwrites it.
  int integer = 0;  // an Integer option's value, checked against its row's limits
};

namespace {

const char *const kVersion = "1.1.0";

// Builds the failure but leaves the throw to the caller, so a call without throw in front of it
// would do nothing. The hint at --help is appended here, so messages are passed without it and
// without a full stop.
Failure usageError(const std::string &message) {
  return Failure(ExitCode::BadArguments, message + " (see xqv --help)");
}

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7f can have, for example in a UTF-8 file name.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Compares without regard to case and leaves format untouched when it returns false. It serves
// both the value of --format and the extension of draw's output file, so a name added here also
// becomes a valid extension, while --format accepts it only once the row's choices list it too.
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

// The limits are checked as long long, so the cast at the end loses nothing as long as min and max
// themselves fit an int; the widest rows in the tables go up to INT_MAX. The given name is the
// option as typed, so the message repeats the user's own spelling, such as -r or --dpi.
int integerValue(const std::string &given, const std::string &text, long long min, long long max) {
  long long v = 0;
  if (!parseInteger(text, min, max, v))
    throw usageError(given + " wants an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not '" + text + "'");
  return static_cast<int>(v);
}

// The first line of the file, without its line end, as qpdf's
// --password-file reads it. A first line of a mebibyte is no password: it
// ends the read, so that /dev/zero or a large file cannot take all memory.
std::string passwordFromFile(const std::string &path) {
  // The row of --password-file has no text for an empty value, so readOption lets one through and
  // it is refused here, with a message that also mentions the - form.
  if (path.empty()) throw usageError("--password-file needs a file name (- for standard input)");
  FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  // Takes the error number as an argument because the two callers get it at different times:
  // straight after fopen, or from a copy saved before the file was closed.
  auto unreadable = [&](int error) {
    return Failure(ExitCode::BadArguments, "cannot read the password file " + shown(path) + ": " + std::strerror(error));
  };
  if (!file) throw unreadable(errno);
  // The loop stops by itself once the line holds one byte more than this. A line of exactly
  // 1048576 bytes is therefore still accepted, and a size above the limit can only mean that the
  // line went on.
  constexpr size_t kLongest = 1 << 20;
  std::string line;
  // An int and not a char, so that EOF stays distinct from a byte of 0xff, which a password may
  // contain.
  int c;
  while (line.size() <= kLongest && (c = std::getc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // The error flag and errno have to be read before fclose, which ends the stream's life and may
  // set errno itself. The flag is needed because getc returns EOF both at the end of the file and
  // on a read error; on Linux a directory, for instance, opens for reading and fails only when it
  // is read.
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  // Standard input was not opened here and is left open.
  if (file != stdin) std::fclose(file);
  if (failed) throw unreadable(readError);
  if (line.size() > kLongest)
    throw Failure(ExitCode::BadArguments, "the password file " + shown(path) + " has a first line of over 1 MiB");
  // Drops the carriage return of a CRLF line end: the bytes abc\r\n give abc. Just one is removed,
  // so a password that itself ends in \r keeps its own when the file has CRLF line ends. An empty
  // file or an empty first line gives an empty password without an error.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// ---- What each option stores. The value is checked by its kind first.

Options &of(ParseState &s) { return s.options; }

// The values are keys in ParseState's set of groups: two different options of one group exclude
// each other. kNoGroup marks a row without such a bond and is not entered into the set. A new
// group also needs its sentence in groupMessage.
enum Group { kNoGroup, kPasswordGroup, kPageSelection, kImageSize, kTreeStart, kTextForm };

// The pages of the command that selects pages.
std::vector<PageRange> &pagesOf(ParseState &s) {
  // Works only once the command is set, which is why parseCommandLine finds the command's word
  // before it reads the options: in --pages 2 draw a.pdf the option comes first and must still
  // land in draw's list. A command that gains a page option needs a case here, or its pages would
  // go to info's list.
  Options &o = of(s);
  switch (o.command) {
    case Command::Draw: return o.draw.pages;
    case Command::Images: return o.images.pages;
    case Command::Fonts: return o.fonts.pages;
    case Command::Text: return o.text.pages;
    default: return o.info.pages;
  }
}

// Shared by the --pages rows of several commands, as pagesOf picks the list. readOption does not
// check the Pages kind, so this is where a malformed range is refused.
void setPages(ParseState &s, const std::string &, const std::string &v) {
  if (!parsePageRanges(v, pagesOf(s)))
    throw usageError("--pages wants pages such as 1-3,7 or all, counted from 1, not '" + v + "'");
}

// --page N where --pages is the option: the one page N.
void setOnePage(ParseState &s, const std::string &, const std::string &) {
  // readOption has already checked this number against the row's limits, so it is at least 1. The
  // text of the value is not needed again, hence the unnamed parameters.
  const int n = s.integer;
  pagesOf(s) = {PageRange{n, n}};
}

// pdftocairo's and pdfinfo's first and last page, put together at the end.
void setFirstPage(ParseState &s, const std::string &, const std::string &) {
  // Only noted here: -l may still follow or may already have been read, so the two cannot be
  // compared until joinFirstAndLast runs.
  s.firstPage = s.integer;
}
void setLastPage(ParseState &s, const std::string &, const std::string &) {
  s.lastPage = s.integer;
}

// Repeatable, as the last field says, so -h --help is no error. The flag makes parseCommandLine
// return before checkCommand, so xqv draw --help works without a file or an output.
const OptionRow kHelp = {"--help", "-h", nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kNoGroup,
                         "print the usage of xqv, or of the command, and stop", [](ParseState &s, const std::string &, const std::string &) {
                           of(s).help = true;
                         }, true};
// Not part of commonOptions; optionsOf adds it separately at the end. Like help, it makes the
// parser return before it asks for a command.
const OptionRow kVersionOption = {"--version", nullptr, nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kNoGroup,
                                  "print xqv's version and stop", [](ParseState &s, const std::string &, const std::string &) {
                                    of(s).version = true;
                                  }, false};
const OptionRow kAccounting = {"--accounting", nullptr, nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kNoGroup,
                               "print the host's live object and string counts at exit on standard error",
                               [](ParseState &s, const std::string &, const std::string &) { of(s).accounting = true; },
                               true};
const OptionRow kPlugins = {"--plugins", nullptr, "DIR", ValueKind::Folder, 0, 0, nullptr, "a folder", kNoGroup,
                            "load XQVPDF.so and XQVSiblings.so from DIR instead of the Plugins folder beside the "
                            "program",
                            [](ParseState &s, const std::string &, const std::string &v) { of(s).pluginsDir = v; },
                            false};
// Offered just to commands that read documents, see commonOptionsOf. The row has no text for an
// empty value, so an explicitly empty password is accepted.
const OptionRow kPassword = {"--password", nullptr, "PW", ValueKind::Text, 0, 0, nullptr, nullptr, kPasswordGroup,
                             "the user or owner password of an encrypted document; a password on the command line "
                             "is visible to every user of the machine in the process list: prefer --password-file",
                             [](ParseState &s, const std::string &, const std::string &v) { of(s).password = v; },
                             false};
// The file is read while the arguments are still being parsed, so an unreadable file ends the
// parse at this option, even when --help follows it. The group keeps it from being combined with
// --password, where the later one would otherwise silently win.
const OptionRow kPasswordFile = {"--password-file", nullptr, "FILE", ValueKind::File, 0, 0, nullptr, nullptr,
                                 kPasswordGroup,
                                 "the password as the first line of FILE, without its line end, as qpdf reads it; - "
                                 "for standard input",
                                 [](ParseState &s, const std::string &, const std::string &v) {
                                   of(s).password = passwordFromFile(v);
                                 },
                                 false};

// A flag that sets one member of the options.
#define XQV_FLAG(NAME, MEMBER, HELP)                                                                      \
  OptionRow {                                                                                             \
    NAME, nullptr, nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kNoGroup, HELP,                      \
        [](ParseState &s, const std::string &, const std::string &) { of(s).MEMBER = true; }, false       \
  }

const OptionRow kInfoPages = {"--pages", nullptr, "RANGE", ValueKind::Pages, 0, 0, nullptr, nullptr, kPageSelection,
                              "also each page's size and rotation, for the pages of RANGE: 1-3,7, 5- (to the end), "
                              "all", setPages, false};
const OptionRow kImagesPages = {"--pages", nullptr, "RANGE", ValueKind::Pages, 0, 0, nullptr, nullptr,
                                kPageSelection, "the pages to read: 1-3,7, 5- (to the end), all (default)", setPages,
                                false};
const OptionRow kDrawPages = {"--pages", nullptr, "RANGE", ValueKind::Pages, 0, 0, nullptr, nullptr, kPageSelection,
                              "the pages: 1-3,7, 5- (to the end), all (default: 1)", setPages, false};
// One row shared by info, draw, images, fonts and text. It is in the same group as --pages because
// both fill the same list and setOnePage replaces what is there.
const OptionRow kOnePage = {"--page", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kPageSelection,
                            "the same as --pages N", setOnePage, false};
// In no group, since -f and -l are meant to be given together. That they exclude --page and
// --pages is checked in joinFirstAndLast instead.
const OptionRow kFirstPage = {"-f", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kNoGroup,
                              "the first page, as pdfinfo and pdftocairo take it (with -l; the same as --pages N-)",
                              setFirstPage, false};
const OptionRow kLastPage = {"-l", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kNoGroup,
                             "the last page (with -f, from page 1 without it)", setLastPage, false};

// XQV_FLAG pastes its second argument behind the options object, so a nested member such as
// info.boxes works. Its rows are in no group and not repeatable; a flag that needs either has to
// be written out in full, as kTextLayout is.
const OptionRow kInfoBoxes = XQV_FLAG("--boxes", info.boxes, "also each page's media, crop, bleed, trim and art boxes (x y width height); of every "
                                           "page without --pages");
const OptionRow kInfoJson =
    XQV_FLAG("--json", info.json, "everything as one JSON document, every page (or those of --pages) with its boxes as "
             "[x, y, width, height]");

// Needs a leading slash, which readOption checks for the Path kind; whether the object exists is
// not known at this point.
const OptionRow kTreePath = {"--path", nullptr, "PATH", ValueKind::Path, 0, 0, nullptr, nullptr, kTreeStart,
                             "start at the object at PATH: /Catalog, /Info or /ID, then keys and array indexes (~0 "
                             "for ~ and ~1 for / in a key)",
                             [](ParseState &s, const std::string &, const std::string &v) { of(s).tree.path = v; }, false};
// A row of its own and not kOnePage, because the number goes to tree.startPage and the option
// excludes --path, not --pages.
const OptionRow kTreePage = {"--page", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kTreeStart,
                             "start at page N's dictionary (from 1)",
                             [](ParseState &s, const std::string &, const std::string &) {
                               of(s).tree.startPage = s.integer;
                             },
                             false};
const OptionRow kTreeJson = XQV_FLAG("--json", tree.json, "JSON instead of indented text");
// The lower limit is 0 here, unlike the page numbers: --depth 0 is a valid request for no levels
// below the start.
const OptionRow kTreeDepth = {"--depth", nullptr, "N", ValueKind::Integer, 0, INT_MAX, nullptr, nullptr, kNoGroup,
                              "show N levels of entries below where the tree starts, placed from there, and mark "
                              "deeper dictionaries, arrays and streams as truncated",
                              [](ParseState &s, const std::string &, const std::string &) {
                                of(s).tree.depth = s.integer;
                              },
                              false};
const OptionRow kTreeData = XQV_FLAG("--data", tree.data, "decode each stream and include its data (base64)");

// The text "a file name" makes readOption refuse an empty value, so in checkCommand an empty
// output can only mean that the option was not given.
const OptionRow kDrawOutput = {"--output", "-o", "F", ValueKind::File, 0, 0, nullptr, "a file name", kNoGroup,
                               "the image file; with more than one page a pattern with %d for the page number "
                               "(page-%d.png, p%03d.jpg); - writes the image to standard output (PNG unless --format "
                               "jpeg)",
                               [](ParseState &s, const std::string &, const std::string &v) { of(s).draw.output = v; },
                               false};
// In one group with --height and --dpi because each of the three alone fixes the image's size; the
// other side follows from the page's shape.
const OptionRow kDrawWidth = {"--width", nullptr, "W", ValueKind::Integer, 1, 32767, nullptr, nullptr, kImageSize,
                              "the image's width in pixels; the height follows the page's shape",
                              [](ParseState &s, const std::string &, const std::string &) {
                                of(s).draw.width = s.integer;
                              },
                              false};
const OptionRow kDrawHeight = {"--height", nullptr, "H", ValueKind::Integer, 1, 32767, nullptr, nullptr, kImageSize,
                               "the image's height in pixels; the width follows the page's shape",
                               [](ParseState &s, const std::string &, const std::string &) {
                                 of(s).draw.height = s.integer;
                               },
                               false};
// readOption passes the Number kind on unchecked, so the parse here is both the check and the
// store. The message uses the name as typed, which may be -r.
const OptionRow kDrawDpi = {"--dpi", "-r", "D", ValueKind::Number, 0, 0, nullptr, nullptr, kImageSize,
                            "pixels per inch (72 points); -r as pdftocairo takes it",
                            [](ParseState &s, const std::string &given, const std::string &v) {
                              if (!parsePositiveNumber(v, of(s).draw.dpi))
                                throw usageError(given + " wants a positive number, not '" + v + "'");
                            },
                            false};
// isChoice has already limited the value to media or crop, so what is not crop is media. A third
// choice would need its own branch here, or it would be stored as Media without an error.
const OptionRow kDrawBox = {"--box", nullptr, "media|crop", ValueKind::Choice, 0, 0, "media crop", nullptr, kNoGroup,
                            "crop writes only the crop box's area of the same drawing (--width and --height then "
                            "size that area); default media",
                            [](ParseState &s, const std::string &, const std::string &v) {
                              of(s).draw.box = v == "crop" ? DrawnBox::Crop : DrawnBox::Media;
                            },
                            false};
// The choices are matched exactly, so the upper-case forms are listed beside the lower-case ones
// and a mixed form such as Png is refused. Each listed word is one that imageFormatNamed knows,
// which is why its result can be ignored.
const OptionRow kDrawFormat = {"--format", nullptr, "png|jpeg", ValueKind::Choice, 0, 0, "png jpeg jpg PNG JPEG JPG",
                               nullptr, kNoGroup, "the format, whatever the output's extension",
                               [](ParseState &s, const std::string &, const std::string &v) {
                                 imageFormatNamed(v, of(s).draw.format);
                               },
                               false};
// Starts at 1, which leaves 0 free to mean not given; checkDrawOutput relies on that when it
// refuses a quality for PNG.
const OptionRow kDrawQuality = {"--quality", nullptr, "Q", ValueKind::Integer, 1, 100, nullptr, nullptr, kNoGroup,
                                "JPEG quality, 1 to 100 (default 75, as pdftocairo)",
                                [](ParseState &s, const std::string &, const std::string &) {
                                  of(s).draw.quality = s.integer;
                                },
                                false};

const OptionRow kStreamPath = {"--path", nullptr, "PATH", ValueKind::Path, 0, 0, nullptr, nullptr, kNoGroup,
                               "the stream at a path as the tree names it: a root (/Catalog, /Info, /ID), then one "
                               "key or array index (from 0) each, ~ in a key written ~0 and / written ~1",
                               [](ParseState &s, const std::string &, const std::string &v) { of(s).stream.path = v; },
                               false};
// In no group, because --page is not an alternative by itself here: it goes with --resource, and
// the pair excludes --path. A group cannot express that, so checkCommand tests it.
const OptionRow kStreamPage = {"--page", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kNoGroup,
                               "with --resource: the page whose resources hold the stream",
                               [](ParseState &s, const std::string &, const std::string &) {
                                 of(s).stream.startPage = s.integer;
                               },
                               false};
// An empty name is refused through the text "a name", so an empty resource in checkCommand means
// that the option was not given.
const OptionRow kStreamResource = {"--resource", nullptr, "NAME", ValueKind::Text, 0, 0, nullptr, "a name", kNoGroup,
                                   "an image or form by name (Im1), looked up in the page's own or inherited XObject, "
                                   "Pattern and Shading resources, or a path below the resources "
                                   "(Font/F1/FontDescriptor/FontFile2)",
                                   [](ParseState &s, const std::string &, const std::string &v) {
                                     of(s).stream.resource = v;
                                   },
                                   false};
const OptionRow kStreamOutput = {"--output", "-o", "F", ValueKind::File, 0, 0, nullptr, "a file name", kNoGroup,
                                 "the file to write; - for standard output",
                                 [](ParseState &s, const std::string &, const std::string &v) { of(s).stream.output = v; },
                                 false};
const OptionRow kStreamInfo = XQV_FLAG("--info", stream.streamInfo, "print the path, format and size on standard output");

// checkCommand also sets this member when --json is given, so images.list being true does not
// prove that the user typed --list.
const OptionRow kImagesList = XQV_FLAG("--list", images.list,
                                       "print pdfimages -list's table; the object ID column names the image's resource "
                                       "([inline] for an inline image)");
const OptionRow kImagesJson = XQV_FLAG("--json", images.json,
                                       "the same rows as one JSON document, with each image's path (as xqv tree and "
                                       "xqv stream --path name it) and object number (the same image is the same "
                                       "number on every page)");
const OptionRow kImagesOutput = {"--output", "-o", "PREFIX", ValueKind::File, 0, 0, nullptr, "a file name", kNoGroup,
                                 "write each use of an image to PREFIX-000.png, -001.jpg, ...: JPEG data as stored (.jpg), "
                                 "JPEG 2000 data as stored (.jp2), the rest as PNG of its pixels",
                                 [](ParseState &s, const std::string &, const std::string &v) { of(s).images.output = v; },
                                 false};

const OptionRow kFontsPages = {"--pages", nullptr, "RANGE", ValueKind::Pages, 0, 0, nullptr, nullptr, kPageSelection,
                               "the pages whose fonts to list: 1-3,7, 5- (to the end), all (default)", setPages,
                               false};
const OptionRow kFontsJson = XQV_FLAG("--json", fonts.json,
                                      "the same rows as one JSON document, with each font's resource name, path (as "
                                      "xqv tree names it), first page and number");

const OptionRow kAttachmentsList =
    XQV_FLAG("--list", attachments.list, "print the files' names as pdfdetach -list prints them (the default)");
const OptionRow kAttachmentsJson = XQV_FLAG("--json", attachments.json,
                                            "each file's name, description, sizes, dates, MIME type and where it is, "
                                            "as one JSON document");
const OptionRow kAttachmentsOutput = {"--output", "-o", "FOLDER", ValueKind::Folder, 0, 0, nullptr, "a folder",
                                      kNoGroup,
                                      "save every file (or the one of --save) into FOLDER under its own name made "
                                      "safe: its last component, control characters as _, attachment-N for none",
                                      [](ParseState &s, const std::string &, const std::string &v) {
                                        of(s).attachments.output = v;
                                      },
                                      false};
// Counted from 1, so a save of 0 means that no single file was asked for; checkCommand tests it in
// that way.
const OptionRow kAttachmentsSave = {"--save", nullptr, "N", ValueKind::Integer, 1, INT_MAX, nullptr, nullptr, kNoGroup,
                                    "save only file N (from 1, as --list numbers them), into -o FOLDER or the "
                                    "current folder",
                                    [](ParseState &s, const std::string &, const std::string &) {
                                      of(s).attachments.save = s.integer;
                                    },
                                    false};
const OptionRow kAttachmentsForce =
    XQV_FLAG("--force", attachments.force, "replace files that exist (without it, a file there stops the saving before "
             "anything is written)");

const OptionRow kOutlineJson = XQV_FLAG("--json", outline.json,
                                        "the items as one JSON document: title, level, kids, open, page and the name "
                                        "of a named destination");

const OptionRow kTextOutput = {"--output", "-o", "OUT", ValueKind::File, 0, 0, nullptr, "a file name", kNoGroup,
                               "the file to write (made whole or not at all); - or none for standard output",
                               [](ParseState &s, const std::string &, const std::string &v) { of(s).text.output = v; },
                               false};
// Written out instead of using XQV_FLAG because --layout and --json share a group and the macro's
// rows have none.
const OptionRow kTextLayout = {"--layout", nullptr, nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kTextForm,
                               "keep the physical layout, as pdftotext -layout does: lines across the page, words "
                               "at their columns",
                               [](ParseState &s, const std::string &, const std::string &) { of(s).text.layout = true; },
                               false};
const OptionRow kTextJson = {"--json", nullptr, nullptr, ValueKind::None, 0, 0, nullptr, nullptr, kTextForm,
                             "each word as JSON, in reading order: its page, text, box [x0, y0, x1, y1] (points "
                             "from the top left of the page as shown, as pdftotext -bbox gives it), font and size",
                             [](ParseState &s, const std::string &, const std::string &) { of(s).text.json = true; },
                             false};

const OptionRow kClassesHost = XQV_FLAG("--host", classes.hostClasses,
                                          "also the host's own classes and the language's own framework");
const OptionRow kClassesMarkdown = XQV_FLAG("--markdown", classes.markdown, "the same as a Markdown document");

#undef XQV_FLAG

}  // namespace

// The message for the second option of a group, chosen by the group and not by the two options
// typed. A group without a case here would be reported with nothing but the hint at --help, so a
// change to a group's rows has to reach its sentence as well.
const char *groupMessage(int group) {
  switch (group) {
    case kPasswordGroup: return "give only one of --password and --password-file";
    case kPageSelection: return "give only one of --page and --pages";
    case kImageSize: return "give only one of --width, --height and --dpi";
    case kTreeStart: return "give only one of --path and --page";
    case kTextForm: return "give only one of --layout and --json";
    default: return "";
  }
}

// Leaves out --version, which optionsOf adds after these. The list is built at the first call and
// lives until the program ends, so the reference stays valid.
const std::vector<const OptionRow *> &commonOptions() {
  static const std::vector<const OptionRow *> rows = {&kPassword, &kPasswordFile, &kPlugins, &kAccounting, &kHelp};
  return rows;
}

// A null command stands for no command yet and is treated like one that reads no documents: the
// password options are left out. xqv classes --password x therefore ends as an unknown option and
// not as a value that is silently ignored.
std::vector<const OptionRow *> commonOptionsOf(const CommandRow *command) {
  std::vector<const OptionRow *> rows;
  for (const OptionRow *row : commonOptions())
    if ((row != &kPassword && row != &kPasswordFile) || (command && command->readsDocuments)) rows.push_back(row);
  return rows;
}

const std::vector<CommandRow> &commandTable() {
  // The fields are filled by position. The flag after the option list is readsDocuments, which
  // admits the password options; the last one is manyFiles, and where it is left off, as for tree,
  // draw and stream, it is false and checkCommand accepts a single file. The option lists hold
  // pointers to the constant rows above, so one row can serve several commands: text uses
  // kImagesPages, and pagesOf still stores the pages in text's own list.
  static const std::vector<CommandRow> commands = {
      {Command::Info, "info",
       "version, encryption, permissions, pages, page size and the information dictionary; per page boxes and "
       "rotation",
       "FILE.pdf... [--pages RANGE] [--boxes] [--json] [--password PW]",
       "Prints the PDF version, encryption and permissions, the page count, the size of page 1 (its crop box, in "
       "points, with the paper's name when it has one) and the information dictionary. With --pages or --boxes, "
       "each page's size and rotation follow; with --boxes, its media, crop, bleed, trim and art boxes too (x y "
       "width height).",
       {&kInfoPages, &kOnePage, &kFirstPage, &kLastPage, &kInfoBoxes, &kInfoJson}, true, "Options:",
       "xqv info report.pdf --boxes --pages 1-2\nxqv info --json *.pdf", true},
      {Command::Tree, "tree", "the object tree, as text or JSON",
       "FILE.pdf [--path PATH | --page N] [--json] [--depth N] [--data]\n                 [--password PW]",
       "Prints the object tree of the catalog, the information dictionary and the ID array, or of one object below "
       "them. Each dictionary, array and stream is shown in full at its shortest path from the roots "
       "(/Catalog/Pages/Kids/0) and everywhere else as a reference to that path. One object is shown with what "
       "belongs to it; what belongs elsewhere (a page's /Parent) is a reference.",
       {&kTreePath, &kTreePage, &kTreeJson, &kTreeDepth, &kTreeData}, true, "Options:",
       "xqv tree report.pdf --json --path /Catalog/Pages/Kids/0 --depth 2"},
      {Command::Draw, "draw", "pages as PNG or JPEG images",
       "FILE.pdf [--pages RANGE] -o OUT [--width W | --height H | --dpi D]\n"
       "                [--box media|crop] [--format png|jpeg] [--quality Q]",
       "Draws pages on white into PNG or JPEG images as large as the page's media box turned by its rotation: at 72 "
       "pixels an inch unless --dpi says otherwise; --width or --height fixes one side and the other follows the "
       "page's shape. The format follows OUT's extension (.png, .jpg, .jpeg) unless --format says.",
       {&kDrawPages, &kOnePage, &kFirstPage, &kLastPage, &kDrawOutput, &kDrawWidth, &kDrawHeight, &kDrawDpi,
        &kDrawBox, &kDrawFormat, &kDrawQuality},
       true, "Options:", "xqv draw report.pdf --pages 1-3 --dpi 150 -o page-%d.png"},
      {Command::Stream, "stream", "one stream's data, decoded",
       "FILE.pdf (--path PATH | --page N --resource NAME) [-o OUT] [--info]",
       "Writes one stream's data with every filter decoded, except a last DCT or JPX filter: such data comes as the "
       "JPEG or JPEG 2000 file it is. The format (raw, jpeg or jpeg2000) and the size are printed on standard "
       "error, or on standard output with --info. A stream whose data cannot be decoded is an error, and nothing "
       "is written.",
       {&kStreamPath, &kStreamPage, &kStreamResource, &kStreamOutput, &kStreamInfo}, true, "Options:",
       "xqv stream report.pdf --page 1 --resource Im1 -o im1.jpg\n"
       "xqv stream report.pdf --path /Catalog/Pages/Kids/0/Contents -o -"},
      {Command::Images, "images", "the images the pages draw: listed, or written as files",
       "FILE.pdf... [--pages RANGE] (--list | --json | -o PREFIX)",
       "The images the pages draw, in the order they draw them, as pdfimages finds them: every use of an image "
       "(also inside forms and annotations' appearances) and every inline image, each followed by its soft mask or "
       "mask.\n\n"
       "--list prints pdfimages -list's table: page, num, type (image, smask, mask, stencil), width, height, color, "
       "comp, bpc, enc, interp, object ID, x-ppi, y-ppi, size (as stored) and ratio (size against the samples' "
       "size). The plugin gives no object numbers: the object ID column names the image's resource ([inline] for "
       "inline images).\n\n"
       "-o PREFIX writes each image, once per use and numbered as the list numbers them, to PREFIX-000.png, "
       "PREFIX-001.jpg, ...: JPEG data as stored (.jpg), JPEG 2000 data as stored (.jp2), the rest as PNG of its "
       "pixels as pdfimages -png computes them (grey, RGB, CMYK, ICCBased by its component count, Indexed over "
       "them; 1 to 16 bits; /Decode honoured; masks white where they paint; data that ends early read on as 0xff "
       "bytes). Inline images' data is decoded under every filter an inline image may have. An image that cannot "
       "be written (damaged JBIG2 or CCITT data, Lab, Separation or DeviceN colour) is one line on standard "
       "error; the others are written, and the exit code is 1.",
       {&kImagesPages, &kOnePage, &kFirstPage, &kLastPage, &kImagesList, &kImagesJson, &kImagesOutput}, true,
       "Options:", "xqv images report.pdf --pages 1-3 --list\nxqv images report.pdf -o images/report", true},
      {Command::Fonts, "fonts", "the fonts the pages use, as pdffonts lists them",
       "FILE.pdf... [--pages RANGE] [--json]",
       "The fonts the pages use, each once, in the order pdffonts lists them: page by page, the fonts of the "
       "page's resources, then of the forms and patterns they name, then of the annotations' appearances.\n\n"
       "The table is pdffonts's: name, type (Type 1, Type 1C, Type 3, TrueType, CID Type 0, CID Type 0C, CID "
       "TrueType, and the OpenType forms marked (OT)), encoding, emb (embedded), sub (a subset), uni (a ToUnicode "
       "map) and object ID. The plugin gives no object numbers: the object ID column names the font's resource.",
       {&kFontsPages, &kOnePage, &kFirstPage, &kLastPage, &kFontsJson}, true, "Options:",
       "xqv fonts report.pdf\nxqv fonts --json *.pdf", true},
      {Command::Attachments, "attachments", "the files a document carries: listed, or saved",
       "FILE.pdf... [--list | --json | -o FOLDER [--save N] | --save N] [--force]",
       "The embedded files of the document's name tree (in the order of their names) and of its file attachment "
       "annotations (page by page), as pdfdetach finds them.\n\n"
       "--list (the default) prints pdfdetach -list's list; -o FOLDER saves them, each file's data as the "
       "document holds it, never outside FOLDER whatever its name says, two of one name as NAME and NAME-2; "
       "--save N saves only the Nth. A file that exists is not replaced without --force.",
       {&kAttachmentsList, &kAttachmentsJson, &kAttachmentsOutput, &kAttachmentsSave, &kAttachmentsForce}, true,
       "Options:", "xqv attachments report.pdf\nxqv attachments report.pdf -o files\nxqv attachments report.pdf --save 2",
       true},
      {Command::Outline, "outline", "the bookmarks: indented, or as JSON", "FILE.pdf... [--json]",
       "The document's outline (its bookmarks) as a viewer lists it, one item a line indented two spaces a level, "
       "with the page it leads to (page N, or no page where its destination names none) and [closed] for an "
       "item whose kids a viewer first hides. An outline that loops is shown once, with a warning.",
       {&kOutlineJson}, true, "Options:", "xqv outline report.pdf\nxqv outline --json report.pdf", true},
      {Command::Text, "text", "the text of the pages, as pdftotext gives it",
       "FILE.pdf... [--pages RANGE] [-o OUT|-] [--layout | --json]",
       "The text the pages show, as pdftotext gives it: in reading order, column by column, each page ended by a "
       "form feed; with --layout kept in its physical layout, as pdftotext -layout gives it. Text in forms and in "
       "annotations' appearances is read with the page's. Characters come from each font's /ToUnicode CMap, or "
       "else from its encoding's glyph names (standard, WinAnsi, MacRoman, Symbol and ZapfDingbats encodings with "
       "/Differences, the Adobe Glyph List) or a composite font's character collection (the predefined CMaps "
       "Debian's poppler-data installs); a glyph name's ligature is given as its letters, an accent drawn over "
       "a letter is one character with it, and a word hyphenated at a line's end is joined again. A code that "
       "maps to no character is given as U+FFFD, and their count is one line on standard error for each "
       "file.\n\n"
       "The text goes to standard output unless -o names a file (pdftotext writes FILE.txt: xqv writes standard "
       "output, as its other commands do). With several files, each file's text follows a line File: NAME, or "
       "(--json) each file is one JSON document a line.",
       {&kImagesPages, &kOnePage, &kFirstPage, &kLastPage, &kTextOutput, &kTextLayout, &kTextJson}, true, "Options:",
       "xqv text report.pdf --pages 2\nxqv text report.pdf --layout -o report.txt", true},
      {Command::Run, "run", "a host-language program (xqv run PROGRAM.rbs [ARGS...])", "PROGRAM.rbs [ARGS...]",
       "Runs a program in the host language against the plugins: every call goes through the host by the "
       "declarations the plugins registered. Its Args() are PROGRAM.rbs and ARGS. The exit code is 0, 1 after a "
       "runtime error, 2 when the program does not parse or cannot be read, or what the program gave Quit.",
       {}, false, "Options (before PROGRAM.rbs):", "xqv run tools/basic/examples/info.rbs report.pdf"},
      {Command::Classes, "classes", "the classes, methods and constants the plugins registered",
       "[NAME] [--host] [--markdown]",
       "Prints what the loaded plugins registered, read from the host: every class with its properties, methods "
       "and constants, the methods they added to the host's own classes (Extension of ...), and the global "
       "methods, each member with what it gives and what it gives or raises when it cannot. NAME shows only "
       "the class, global method, built-in or module of that name.",
       {&kClassesHost, &kClassesMarkdown}, false, "Options:", "xqv classes CGPDFPageXQV"},
      {Command::Completion, "completion", "the shell completion of xqv (xqv completion bash)", "bash",
       "Prints a bash completion of xqv's commands, options and their values, made from the same tables as the "
       "options themselves. Load it with: source <(xqv completion bash)",
       {}, false, "Options:", "xqv completion bash > ~/.local/share/bash-completion/completions/xqv"},
  };
  return commands;
}

// Gives a pointer into the static table, valid for the rest of the program, or null for
// Command::None, which has no row.
const CommandRow *commandRow(Command command) {
  for (const CommandRow &c : commandTable())
    if (c.command == command) return &c;
  return nullptr;
}

// The command's own rows come first, and rowNamed takes the first match, so they would win over a
// common option of the same name. For Command::None the result is --plugins, --accounting, --help
// and --version.
std::vector<const OptionRow *> optionsOf(Command command) {
  std::vector<const OptionRow *> rows;
  const CommandRow *c = commandRow(command);
  if (c) rows = c->options;
  for (const OptionRow *row : commonOptionsOf(c)) rows.push_back(row);
  rows.push_back(&kVersionOption);
  return rows;
}

namespace {

// A lone - does not count as an option, so it can be a file argument. An argument such as -5 does
// count, but not when it follows an option that takes a value, since values are taken without this
// test.
bool isOption(const std::string &arg) { return arg.size() > 1 && arg[0] == '-'; }

// "--option=value" splits at '='; short options take no inline value.
void splitInline(std::string &arg, std::optional<std::string> &inlineValue) {
  // Splits at the first =, so --output=a=b.png gives the value a=b.png. With --output= the value
  // is present but empty, which differs from no value at all: the next argument is then not taken
  // as the value. A short form like -f=3 stays whole and ends as an unknown option.
  const size_t eq = arg.find('=');
  if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
    inlineValue = arg.substr(eq + 1);
    arg.resize(eq);
  }
}

// Needs the name exactly, with its dashes and without an inline value; shortened long options do
// not match. The alias may be null and is tested before the comparison, as comparing a string with
// a null pointer is undefined.
const OptionRow *rowNamed(const std::vector<const OptionRow *> &rows, const std::string &name) {
  for (const OptionRow *row : rows)
    if (name == row->name || (row->alias && name == row->alias)) return row;
  return nullptr;
}

// Any command's option of that name: to tell an option from its value
// before the command is known.
const OptionRow *anyRowNamed(const std::string &name) {
  // Takes the first command's row of that name, though other commands may have a different one.
  // The callers need no more than its existence and whether it takes a value, so options of the
  // same name, such as the several --json and --page rows, must agree on that across commands.
  for (const CommandRow &c : commandTable())
    if (const OptionRow *row = rowNamed(optionsOf(c.command), name)) return row;
  return rowNamed(optionsOf(Command::None), name);
}

// The word has to match in full and in case. help is not in the table, so parseCommandLine must
// handle it before it asks here.
Command commandNamed(const std::string &word) {
  for (const CommandRow &c : commandTable())
    if (word == c.word) return c.command;
  return Command::None;
}

// The command's word: the first argument that is neither an option nor an
// option's value. Its index, or args.size() when there is none.
size_t commandIndex(const std::vector<std::string> &args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // After -- the next argument is the command even if it starts with a dash. When -- comes last,
    // this is args.size(), the same as for no command.
    if (arg == "--") return i + 1;
    if (!isOption(arg)) return i;
    std::optional<std::string> inlineValue;
    splitInline(arg, inlineValue);
    const OptionRow *row = anyRowNamed(arg);
    // Has to stop here: without knowing whether the option takes a value, the next argument could
    // be either that value or the command. Options after the command's word are not seen by this
    // loop and are reported by parseCommandLine, with the command's name.
    if (!row) throw usageError("unknown option " + arg);
    // Steps over the value, so in --pages 1-3 info a.pdf the command is info and not 1-3. If the
    // value is absent at the end of the list, i passes the end and the function returns
    // args.size().
    if (row->kind != ValueKind::None && !inlineValue) ++i;
  }
  return args.size();
}

bool isChoice(const OptionRow &row, const std::string &value) {
  // The padding makes each choice a whole word: in " media crop " the value med is not found as "
  // med ". The test for a space in the value is still needed, since "media crop" as one argument
  // would otherwise match.
  const std::string words = std::string(" ") + row.choices + " ";
  return !value.empty() && value.find(' ') == std::string::npos && words.find(" " + value + " ") != std::string::npos;
}

// "png or jpeg", "media or crop": the choices shown, the lower-case ones.
std::string choicesShown(const OptionRow &row) {
  std::vector<std::string> shown;
  std::string word;
  // Runs on to the terminating zero and treats it like a space, so the last word is kept too; the
  // loop ends only after that.
  for (const char *c = row.choices;; ++c) {
    if (*c == ' ' || *c == '\0') {
      // Leaves out the upper-case forms, and jpg once another word is listed. From "png jpeg jpg
      // PNG JPEG JPG" remain png and jpeg, so the message reads png or jpeg.
      if (!word.empty() && lowered(word) == word && (shown.empty() || word != "jpg")) shown.push_back(word);
      word.clear();
      if (!*c) break;
    } else {
      word += *c;
    }
  }
  std::string text;
  // Puts " or " before the last word and a comma before those in between: two words give a or b,
  // three give a, b or c.
  for (size_t i = 0; i < shown.size(); ++i) text += (i ? (i + 1 == shown.size() ? " or " : ", ") : "") + shown[i];
  return text;
}

// Checks a value by its option's kind, then lets the option store it.
void readOption(ParseState &state, const OptionRow &row, const std::string &given,
                const std::optional<std::string> &value) {
  // Only an inline value can get here for a flag, as in --json=yes, because parseCommandLine takes
  // no following argument for the None kind.
  if (row.kind == ValueKind::None && value) throw usageError(given + " takes no value");
  // Comes before the group test, so --page 1 --page 2 is reported as given twice and not as a
  // clash of --page and --pages. Inserting and testing are one step: insert tells whether the name
  // was new.
  if (!row.repeatable && !state.seen.insert(row.name).second) throw usageError(given + " given twice");
  if (row.group != kNoGroup && !state.groups.insert(row.group).second) throw usageError(groupMessage(row.group));
  const std::string v = value ? *value : "";
  switch (row.kind) {
    case ValueKind::Integer: state.integer = integerValue(given, v, row.min, row.max); break;
    case ValueKind::Text:
    case ValueKind::File:
    case ValueKind::Folder:
      // A row without a text for this case accepts an empty value and leaves it to the store
      // function.
      if (v.empty() && row.empty) throw usageError(given + " needs " + row.empty);
      break;
    case ValueKind::Path:
      if (v.empty() || v[0] != '/') throw usageError(given + " wants a path such as /Catalog/Pages, not '" + v + "'");
      break;
    case ValueKind::Choice:
      if (!isChoice(row, v)) throw usageError(given + " wants " + choicesShown(row) + ", not '" + v + "'");
      break;
    case ValueKind::None:
    case ValueKind::Number:
    case ValueKind::Pages: break;  // the option's own check says it in its words
  }
  // Runs last, so a store function can rely on the checks of its kind: an Integer is within its
  // limits and waiting in state.integer, a Choice is one of the listed words. For a flag the value
  // passed is empty.
  row.apply(state, given, v);
}

// The format of draw's output: --format, else the file name's extension.
void checkDrawOutput(DrawOptions &o, bool formatGiven) {
  std::string why;
  if (!OutputPattern::parse(o.output, o.outputPattern, why)) throw usageError(why + ", not '" + o.output + "'");
  // With standard output there is no file name to judge, so the format stays as it was; an
  // explicit --format makes the extension irrelevant altogether.
  if (!formatGiven && !o.outputPattern.isStandardOutput()) {
    // Looks at the name for page 1 instead of the pattern, so the extension is taken from a name
    // as it would be written, with the page number filled in.
    const std::string name = o.outputPattern.forPage(1);
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // The dot has to lie in the last part of the path and not at its start: in a.b/page it belongs
    // to the folder, and out/.png is a name without an extension. The position is tested before
    // substr, which needs a dot to have been found.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension || !imageFormatNamed(name.substr(dot + 1), o.format))
      throw usageError("cannot tell the image format of '" + o.output +
                       "': name it .png, .jpg or .jpeg, or give --format png or jpeg");
  }
  // Checked last, because the format may have come from the extension just above: --quality 80 -o
  // page.png is refused, -o page.jpg is not.
  if (o.quality && o.format != ImageFormat::Jpeg) throw usageError("--quality is for JPEG output only");
}

// -f and -l, as one range of the selection.
void joinFirstAndLast(ParseState &state) {
  if (!state.firstPage && !state.lastPage) return;
  // setFirstPage and setLastPage do not touch the list of pages, so without this test the
  // assignment below would replace what --pages or --page stored.
  if (state.groups.count(kPageSelection)) throw usageError("give only one of --pages, --page and -f or -l");
  // -l alone starts at page 1. A last page of 0 is kept as it is and stands for an open end: -f 3
  // gives the range 3 to 0, which the help describes as --pages 3-, and -l 5 gives 1 to 5.
  const int first = state.firstPage ? state.firstPage : 1;
  if (state.lastPage && state.lastPage < first)
    throw usageError("the first page (-f " + std::to_string(first) + ") is after the last (-l " +
                     std::to_string(state.lastPage) + ")");
  pagesOf(state) = {PageRange{first, state.lastPage}};
}

// What each command needs besides its options being right one by one.
void checkCommand(ParseState &state, const std::string &word, const std::vector<std::string> &files) {
  Options &o = state.options;
  // Handled before the tests for files, because the arguments of classes and completion are a name
  // and a shell, not files; neither sets o.file or o.files.
  if (o.command == Command::Classes) {
    if (files.size() > 1) throw usageError("xqv classes shows one name, not " + std::to_string(files.size()));
    if (!files.empty()) o.classes.className = files[0];
    return;
  }
  if (o.command == Command::Completion) {
    if (files.size() != 1 || files[0] != "bash") throw usageError("xqv completion makes bash's: xqv completion bash");
    return;
  }
  if (files.empty())
    throw usageError("xqv " + word + (o.command == Command::Run ? " needs a program file" : " needs a PDF file"));
  // Not null here: parseCommandLine has refused Command::None, and commandNamed gives no command
  // that lacks a row in the table.
  const CommandRow *row = commandRow(o.command);
  if (files.size() > 1 && !row->manyFiles)
    throw usageError("xqv " + word + " reads one file, not " + std::to_string(files.size()));
  o.file = files[0];
  o.files = files;
  // Runs here, after the whole command line is read, and does nothing for commands without -f and
  // -l, whose values both stay 0.
  joinFirstAndLast(state);

  if (o.command == Command::Draw) {
    if (o.draw.output.empty()) throw usageError("xqv draw needs -o OUT.png");
    // The format's own value cannot tell whether the user chose it, so the set of given options is
    // asked, by the row's name.
    checkDrawOutput(o.draw, state.seen.count("--format") != 0);
  }
  if (o.command == Command::Images) {
    ImagesOptions &i = o.images;
    // Turned into a list first, so the next test has to compare two things only: the two sides are
    // equal when both or neither of listing and -o were asked for. --json alone gives true against
    // false and passes; --list -o img gives true against true and is refused.
    if (i.json) i.list = true;
    if (i.list == !i.output.empty()) throw usageError("xqv images needs one of --list, --json and -o PREFIX");
    if (i.output == "-") throw usageError("xqv images -o wants the files' prefix (img writes img-000.png, ...), not -");
    if (!i.output.empty() && files.size() > 1)
      throw usageError("xqv images -o reads one file, not " + std::to_string(files.size()) +
                       " (--list and --json read several)");
  }
  if (o.command == Command::Attachments) {
    const AttachmentsOptions &a = o.attachments;
    // -o FOLDER and --save N together count as one saving, so they may be combined, while the sum
    // below exceeds 1 for two different forms, also for --list with --json. A sum of 0 is allowed,
    // as listing is the default.
    const bool saving = !a.output.empty() || a.save;
    if (a.list + a.json + saving > 1) throw usageError("give only one of --list, --json and -o FOLDER or --save N");
    if (a.force && !saving) throw usageError("--force is for saving: give -o FOLDER or --save N");
    if (saving && files.size() > 1)
      throw usageError("xqv attachments saves from one file, not " + std::to_string(files.size()) +
                       " (--list and --json read several)");
  }
  if (o.command == Command::Text && !o.text.output.empty() && o.text.output != "-" && files.size() > 1)
    throw usageError("xqv text -o reads one file, not " + std::to_string(files.size()));
  if (o.command == Command::Stream) {
    const StreamOptions &st = o.stream;
    // --page or --resource alone already counts as the second way, so --path with --page is
    // refused here as two ways at once, and --page 2 by itself passes this test and is caught by
    // the next one, which names the half that has to be added. The page can be tested as a truth
    // value because its row starts at 1.
    const bool byPath = !st.path.empty(), byResource = !st.resource.empty() || st.startPage;
    if (byPath == byResource)
      throw usageError("xqv stream needs --path PATH, or --page N with --resource NAME");
    if (byResource && (st.resource.empty() || !st.startPage))
      throw usageError("xqv stream needs both --page N and --resource NAME");
    if (st.output.empty() && !st.streamInfo)
      throw usageError("xqv stream needs -o OUT (- for standard output) or --info");
  }
}

}  // namespace

std::string versionText() {
  return std::string("xqv version ") + kVersion +
         "\nReads PDF documents through the XQVPDF plugin, loaded into a REALbasic plugin host.\n";
}

// Goes over the arguments twice: commandIndex looks for the command's word, then the loop reads
// everything else with that command's rows. Throws a Failure at the first error, so nothing partly
// filled reaches the caller.
Options parseCommandLine(const std::vector<std::string> &args) {
  Options o;
  ParseState state{o, {}, {}};
  const size_t at = commandIndex(args);
  // Stays empty without a command, and the error texts below use that to leave out the command's
  // name.
  std::string word = at < args.size() ? args[at] : "";
  // Taken as a request for the general help: the command stays None and the other arguments are
  // not looked at, except for options before the word, which commandIndex has checked.
  if (word == "help") {
    o.help = true;
    return o;
  }
  if (at < args.size()) {
    o.command = commandNamed(word);
    if (o.command == Command::None) throw usageError("unknown command '" + word + "'");
  }
  const std::vector<const OptionRow *> rows = optionsOf(o.command);

  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // Skips the command's word by its position and not by its text, so a later file that happens
    // to be named info is still read as a file.
    if (i == at) continue;
    std::string arg = args[i];
    // For run the first file is the program, and the inner loop takes what follows it unread, also
    // -- and options. Options of xqv itself therefore have to come before the program's name. The
    // loop leaves i at args.size(), which ends the outer loop as well.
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
    std::optional<std::string> value;
    splitInline(arg, value);
    const OptionRow *row = rowNamed(rows, arg);
    if (!row) {
      // Without a command the rows are just the general ones, so --pages 1 on its own is a valid
      // option that lacks its command; saying that it is unknown would mislead.
      if (o.command == Command::None && anyRowNamed(arg)) throw usageError("no command given");
      throw usageError("unknown option " + arg + (word.empty() ? "" : " for xqv " + word));
    }
    if (row->kind != ValueKind::None && !value) {
      if (i + 1 >= args.size()) throw usageError(arg + " needs a value");
      // Takes the next argument whatever it looks like, which lets -o - work; it also means that
      // in --pages --json the second word is read as the page range and refused as one.
      value = args[++i];
    }
    readOption(state, *row, arg, value);
  }
  // Comes before the test for a command and before checkCommand, so --help and --version need
  // neither a command nor files. The loop has run to its end by then, so a wrong option beside
  // them is still an error.
  if (o.help || o.version) return o;
  if (o.command == Command::None) throw usageError("no command given");
  checkCommand(state, word, files);
  return o;
}

}  // namespace xqv_tool
