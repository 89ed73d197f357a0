// The commands of xqv and the options of each, declared once: the parser,
// --help, the manual page's option lists and the shell completion are all
// made from these tables (CommandLine.cpp, CommandHelp.cpp).
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"

namespace xqv_tool {

// What an option's value is: how it is checked, and what a shell completes.
enum class ValueKind {
  None,     // a flag
  Integer,  // from min to max
  Number,   // a positive number
  Pages,    // a page range: 3, 1-3,7, 5-, all
  Text,     // any text but the empty one
  Path,     // an object's path: /Catalog/...
  File,     // a file name
  Folder,   // a folder's name
  Choice,   // one of `choices`
};

struct ParseState;

struct OptionRow {
  const char *name;   // "--pages"
  const char *alias;  // "-o", or nullptr
  const char *value;  // the value's name in the help ("RANGE"), nullptr for a flag
  ValueKind kind;
  long long min, max;   // Integer: the limits
  const char *choices;  // Choice: the words taken, blank-separated; the first ones are shown
  const char *empty;    // Text, File, Folder: what an empty value lacks ("a name")
  int group;            // options of one group (non-zero) exclude each other
  const char *help;     // one paragraph, wrapped where it is shown
  // Stores a value, checked as `kind` says, in the options.
  void (*apply)(ParseState &state, const std::string &given, const std::string &value);
  bool repeatable;  // may be given more than once
};

struct CommandRow {
  Command command;
  const char *word;     // "info"
  const char *summary;  // the line in xqv --help's list of commands
  const char *usage;    // what follows "usage: xqv WORD "
  const char *about;    // what the command does, paragraphs separated by "\n\n"
  std::vector<const OptionRow *> options;  // its own, in the order they are described
  bool readsDocuments;  // takes --password and --password-file
  const char *optionsHeading;  // "Options:", or the like
  const char *examples;        // one command line a line
  bool manyFiles = false;      // reads several files in one run
};

// Every command, in the order xqv --help lists them.
const std::vector<CommandRow> &commandTable();
const CommandRow *commandRow(Command command);
// The options every command takes, in the order they are described.
const std::vector<const OptionRow *> &commonOptions();
// Those a command takes (the password's only where it reads documents;
// null: those that stand without a command).
std::vector<const OptionRow *> commonOptionsOf(const CommandRow *command);
// The options a command takes, its own first; Command::None: those that
// stand without a command.
std::vector<const OptionRow *> optionsOf(Command command);

// The text a group's options give when more than one of them is given.
const char *groupMessage(int group);

}  // namespace xqv_tool
