// What is made from the command tables for people and shells to read:
// --help, the manual page's option lists and the bash completion.
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CommandTables.h"

namespace xqv_tool {

namespace {

const char *const kExitCodes =
    "Exit codes: 0 ok, 1 other failure, 2 bad arguments, 3 no such file, 4 not a PDF,\n"
    "5 password missing or wrong, 6 page out of range, 7 no such object.\n";

constexpr size_t kWidth = 80;
constexpr size_t kHelpColumn = 18;  // where an option's help starts

// text's words in lines of at most kWidth, the first after `first` (already
// written, its length counted), the rest indented by `indent`.
std::string wrapped(const std::string &text, size_t first, size_t indent) {
  // Reading word by word turns each run of blanks or line breaks in the text into a single blank,
  // so line breaks in a help text have no effect.
  std::string out;
  size_t column = first;
  std::istringstream words(text);
  std::string word;
  // `column` cannot tell whether a line holds a word yet, because lines start at `first` or
  // `indent` and not at 0. The flag keeps a separating blank off the start of a line, and lets a
  // word too long for the width stay where it is instead of leaving an empty line before it.
  bool lineEmpty = true;
  while (words >> word) {
    // The 1 is the blank before the word: at column 74 a word of 5 ends exactly at 80 and stays, a
    // word of 6 moves to the next line.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  return out + "\n";
}

// Paragraphs separated by "\n\n", each wrapped from the first column.
std::string paragraphs(const std::string &text) {
  std::string out;
  // The last paragraph sets end to text.size(), so start becomes size + 2 and the loop stops. With
  // <= an empty text still runs once and gives a single line break.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    // wrapped() has already ended the previous paragraph's line, so one more line break makes the
    // empty line between the two.
    if (!out.empty()) out += "\n";
    out += wrapped(text.substr(start, end - start), 0, 0);
    start = end + 2;
  }
  return out;
}

// Alias, name and value in the order they are typed, such as "-o, --output FILE"; a null alias or
// value is left out.
std::string label(const OptionRow &row) {
  std::string s = row.alias ? std::string(row.alias) + ", " : "";
  s += row.name;
  if (row.value) s += std::string(" ") + row.value;
  return s;
}

std::string optionLines(const std::vector<const OptionRow *> &rows) {
  std::string out;
  for (const OptionRow *row : rows) {
    std::string line = "  " + label(*row);
    // A label of up to 16 characters, its two leading blanks included, is padded to column 18. A
    // longer one gets two blanks, and its help starts further right: "  -o, --output FILE" has 19
    // characters, so the help begins at column 21 and only its wrapped lines return to 18.
    line += line.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
    out += line + wrapped(row->help, line.size(), kHelpColumn);
  }
  return out;
}

// `examples` holds one example a line and must not be null, since a string is built from it. The
// heading is chosen last, once the lines are counted.
std::string exampleLines(const char *examples) {
  std::string out;
  std::istringstream lines(examples);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    out += "  " + line + "\n";
    ++count;
  }
  return (count > 1 ? "\nExamples:\n" : "\nExample:\n") + out;
}

// The names are C strings, so one side is made a std::string to compare text and not pointers.
// everyCommandsOptions() adds the result unchecked and its users dereference it, so the options of
// Command::None must keep a row named "--version".
const OptionRow *versionRow() {
  for (const OptionRow *row : optionsOf(Command::None))
    if (std::string(row->name) == "--version") return row;
  return nullptr;
}

// The options of every command, as xqv --help and the manual's OPTIONS list them.
std::vector<const OptionRow *> everyCommandsOptions() {
  std::vector<const OptionRow *> rows = commonOptions();
  rows.push_back(versionRow());
  return rows;
}

std::string commandUsage(const CommandRow &c) {
  const std::vector<const OptionRow *> common = commonOptionsOf(&c);
  std::string text = std::string("usage: xqv ") + c.word + " " + c.usage + "\n" + paragraphs(c.about) + "\n" +
                     c.optionsHeading + "\n" + optionLines(c.options) + optionLines(common) + exampleLines(c.examples);
  // A program's exit code is its own.
  if (c.command != Command::Run) text += "\n" + std::string(kExitCodes);
  return text;
}

}  // namespace

// A command that has a row in the table gets its own help; any other value falls through to the
// general text.
std::string usageText(Command command) {
  if (const CommandRow *c = commandRow(command)) return commandUsage(*c);
  std::string commands;
  for (const CommandRow &c : commandTable()) {
    std::string line = std::string("  ") + c.word;
    // Summaries start at column 10: "  info" is 6 long and gets 4 blanks. A line of 10 or more
    // gets one blank, so "  attachments" starts its summary at column 14 while wrapped lines still
    // return to 10.
    line += std::string(line.size() < 10 ? 10 - line.size() : 1, ' ');
    commands += line + wrapped(c.summary, line.size(), 10);
  }
  return "usage: xqv [options] COMMAND FILE.pdf [options]\n"
         "Reads PDF documents through the XQVPDF plugin.\n\nCommands:\n" +
         commands +
         "\nxqv COMMAND --help describes a command. Options may stand before or after the\n"
         "command.\n\nOptions of every command:\n" +
         optionLines(everyCommandsOptions()) +
         "\nExamples:\n"
         "  xqv info report.pdf\n"
         "  xqv --password secret draw report.pdf --pages all -o page-%d.png\n\n" +
         kExitCodes;
}

namespace {

// Text as roff reads it: backslashes kept, dashes the minus sign an option
// is written with, nothing taken for a request at a line's start.
std::string roff(const std::string &text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // Done after the loop, which would otherwise escape this backslash too. Only the first character
  // is guarded, so the text must be a single line; "\&" prints nothing and just keeps the dot or
  // quote from starting a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The font changes are added around pieces roff() has already escaped; passing the finished tag
// through roff() would print them as text.
std::string manualTag(const OptionRow &row) {
  std::string tag = row.alias ? "\\fB" + roff(row.alias) + "\\fR, " : "";
  tag += "\\fB" + roff(row.name) + "\\fR";
  if (row.value) tag += " \\fI" + roff(row.value) + "\\fR";
  return tag;
}

// .TP takes the next line as the tag and what follows as its body, so a tag must stay on one line.
// The full stop is added here, so a help text that ends in one would show two.
std::string manualEntries(const std::vector<const OptionRow *> &rows) {
  std::string out;
  for (const OptionRow *row : rows) out += ".TP\n" + manualTag(*row) + "\n" + roff(row->help) + ".\n";
  return out;
}

// A command's own options, then one entry that sends the reader to the
// options of every command.
std::string manualOptionsOf(const CommandRow &c) {
  std::string out = manualEntries(c.options);
  std::string names;
  for (const OptionRow *row : commonOptionsOf(&c)) {
    if (!names.empty()) names += ", ";
    if (row->alias) names += "\\fB" + roff(row->alias) + "\\fR, ";
    names += "\\fB" + roff(row->name) + "\\fR";
  }
  return out + ".TP\n" + names + "\nas under\n.BR OPTIONS .\n";
}

}  // namespace

// Replaces what stands between a line `.\" xqv-options WHAT` and the one ending in "end" with
// freshly made entries. The mark lines are roff comments and are kept, so a page already filled in
// can be passed through again and gives the same result while the tables stay the same.
std::string manualWithOptions(const std::string &page) {
  const std::string mark = ".\\\" xqv-options ";
  std::istringstream lines(page);
  std::string out, line;
  bool skipping = false;
  while (std::getline(lines, line)) {
    if (line.compare(0, mark.size(), mark) == 0) {
      const std::string what = line.substr(mark.size());
      out += line + "\n";
      if (what == "end") {
        skipping = false;
        continue;
      }
      // The old entries are dropped up to the next mark. WHAT is "common" or a command's word; a
      // word that matches no command adds nothing, yet the lines below it are still dropped.
      skipping = true;
      if (what == "common") {
        out += manualEntries(everyCommandsOptions());
      } else {
        for (const CommandRow &c : commandTable())
          if (what == c.word) out += manualOptionsOf(c);
      }
      continue;
    }
    if (!skipping) out += line + "\n";
  }
  return out;
}

namespace {

std::string shellWords(const std::vector<const OptionRow *> &rows) {
  std::string words;
  for (const OptionRow *row : rows) {
    words += (words.empty() ? "" : " ") + std::string(row->name);
    if (row->alias) words += std::string(" ") + row->alias;
  }
  return words;
}

// The case arms that complete an option's value by its kind.
std::string valueArms(const std::vector<const OptionRow *> &rows) {
  // Options completed in the same way share one arm, their names joined by '|'. A choice needs an
  // arm of its own because each has its own list of words.
  std::string files, folders, none, arms;
  for (const OptionRow *row : rows) {
    // An option without a value gets no arm, so the word after it is completed as an option or
    // operand as usual.
    if (row->kind == ValueKind::None) continue;
    std::string names = row->name;
    if (row->alias) names += std::string("|") + row->alias;
    if (row->kind == ValueKind::File)
      files += (files.empty() ? "" : "|") + names;
    else if (row->kind == ValueKind::Folder)
      folders += (folders.empty() ? "" : "|") + names;
    else if (row->kind == ValueKind::Choice)
      arms += "        " + names + ") COMPREPLY=($(compgen -W \"" + row->choices + "\" -- \"$cur\")); return ;;\n";
    else
      none += (none.empty() ? "" : "|") + names;
  }
  // Each shared arm is written only when it has names, since a bash case arm without a pattern is
  // a syntax error. The last one returns with COMPREPLY empty: nothing is offered for a free
  // value, not even options.
  if (!files.empty()) arms += "        " + files + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
  if (!folders.empty()) arms += "        " + folders + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  if (!none.empty()) arms += "        " + none + ") return ;;\n";
  return arms;
}

}  // namespace

std::string completionScript() {
  std::string commands, arms;
  for (const CommandRow &c : commandTable()) {
    commands += (commands.empty() ? "" : " ") + std::string(c.word);
    // Names the branch of the script's last case that completes a word not starting with '-'.
    // "none" has no branch there, so nothing is offered.
    const char *operand = c.command == Command::Run         ? "rbs"
                          : c.command == Command::Classes   ? "none"
                          : c.command == Command::Completion ? "shell"
                                                             : "pdf";
    arms += std::string("    ") + c.word + ")\n      case \"$prev\" in\n" + valueArms(optionsOf(c.command)) +
            "      esac\n      options=\"" + shellWords(optionsOf(c.command)) + "\"\n      operand=" + operand +
            " ;;\n";
  }
  // Used while no command word has been found on the line yet, when the commands themselves are
  // the operand.
  const std::vector<const OptionRow *> bare = optionsOf(Command::None);
  // In the script, `--pages=al` arrives as the three words "--pages", "=" and "al", so prev is "="
  // and is moved back to "--pages"; right after the '=' itself, prev is already the option and
  // only cur is emptied. COMPREPLY is cleared before the value arms, which may return without
  // setting it. A value is thus tried first, then options for a word starting with '-', then the
  // operand.
  return "# bash completion of xqv, made by `xqv completion bash` from the tables\n"
         "# that declare its commands and options.\n"
         "_xqv() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"\" command=\"\" options operand i\n"
         "  [ \"$COMP_CWORD\" -gt 0 ] && prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
         "  # --option=value: bash splits at the '='.\n"
         "  if [ \"$cur\" = \"=\" ]; then cur=\"\"; elif [ \"$prev\" = \"=\" ] && [ \"$COMP_CWORD\" -gt 1 ]; then\n"
         "    prev=\"${COMP_WORDS[COMP_CWORD-2]}\"\n"
         "  fi\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case \"${COMP_WORDS[i]}\" in\n"
         "      " +
         [&] {
           // The same words as in `commands`, but joined by '|' into one case pattern instead of
           // by blanks for compgen. The loop around it stops at the first word that matches.
           std::string alternatives;
           for (const CommandRow &c : commandTable()) alternatives += (alternatives.empty() ? "" : "|") + std::string(c.word);
           return alternatives;
         }() +
         ") command=\"${COMP_WORDS[i]}\"; break ;;\n"
         "    esac\n"
         "  done\n"
         "  COMPREPLY=()\n"
         "  case \"$command\" in\n" +
         arms +
         "    *)\n      case \"$prev\" in\n" + valueArms(bare) + "      esac\n      options=\"" + shellWords(bare) +
         "\"\n      operand=command ;;\n"
         "  esac\n"
         "  if [[ \"$cur\" == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $operand in\n"
         "    command) COMPREPLY=($(compgen -W \"" +
         commands +
         "\" -- \"$cur\")) ;;\n"
         "    pdf) COMPREPLY=($(compgen -f -X '!*.[pP][dD][fF]' -- \"$cur\") $(compgen -d -- \"$cur\")) ;;\n"
         "    rbs) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
         "    shell) COMPREPLY=($(compgen -W \"bash\" -- \"$cur\")) ;;\n"
         "  esac\n"
         "}\n"
         "complete -o filenames -F _xqv xqv\n";
}

}  // namespace xqv_tool
