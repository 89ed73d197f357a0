// The manual against the program it describes: the class reference is what
// xqv classes --markdown prints, and the manual page lists for xqv and for
// each command exactly the options its --help lists.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>

#include "XqvRun.h"

namespace xqv_test {
namespace {

const std::string kSource = XQV_SOURCE_DIR;

class XqvManual : public XqvTest {};

TEST_F(XqvManual, ClassReferenceIsWhatTheCommandPrints) {
  const RunResult r = run({"classes", "--host", "--markdown"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out == fileBytes(kSource + "/docs/classes.md"))
      << "docs/classes.md is not what `xqv classes --host --markdown` prints; make it again with\n"
         "  build/i686/xqv classes --host --markdown > docs/classes.md\n"
         "and commit it. The command prints:\n"
      << r.out;
}

TEST_F(XqvManual, MarkdownListsEachSectionOfTheTextListing) {
  // One class: its text members and its Markdown members are the same declarations.
  const RunResult text = run({"classes", "CGPDFPageXQV"});
  const RunResult markdown = run({"classes", "CGPDFPageXQV", "--markdown"});
  ASSERT_EQ(markdown.exitCode, 0) << markdown.err;
  EXPECT_EQ(markdown.out.compare(0, 11, "# Classes\n\n"), 0) << markdown.out;
  EXPECT_NE(markdown.out.find("`xqv classes CGPDFPageXQV --markdown`"), std::string::npos) << markdown.out;
  EXPECT_NE(markdown.out.find("- [Class CGPDFPageXQV](#class-cgpdfpagexqv)\n"), std::string::npos);
  EXPECT_NE(markdown.out.find("\n## Class CGPDFPageXQV\n"), std::string::npos);
  EXPECT_NE(markdown.out.find("| `Document` | `CGPDFDocumentXQV` | read-only |\n"), std::string::npos);
  EXPECT_NE(markdown.out.find("| `kCGPDFArtBox` | `4` |\n"), std::string::npos);
  std::istringstream lines(text.out);
  std::string line;
  int methods = 0;
  while (std::getline(lines, line))
    if (line.compare(0, 9, "  Method ") == 0) {
      ++methods;
      EXPECT_NE(markdown.out.find("- `" + line.substr(9) + "`\n"), std::string::npos) << line;
    }
  EXPECT_GT(methods, 5);
  // The flag belongs to classes alone.
  const RunResult info = run({"info", "--markdown", fixture("basic.pdf")});
  EXPECT_EQ(info.exitCode, 2);
  EXPECT_EQ(info.err, "xqv: unknown option --markdown for xqv info (see xqv --help)\n");
}

// The options a --help text lists: its lines that begin with two blanks and a dash.
std::set<std::string> helpOptions(const std::string &help) {
  std::set<std::string> options;
  std::istringstream lines(help);
  std::string line;
  const std::regex name("-(-[a-z-]+|[a-z])\\b");
  while (std::getline(lines, line)) {
    if (line.compare(0, 3, "  -") != 0) continue;
    const std::string tag = line.substr(0, line.find("  ", 2));
    for (std::sregex_iterator m(tag.begin(), tag.end(), name), end; m != end; ++m) options.insert(m->str());
  }
  return options;
}

// The options the manual page lists under a heading (.SH or .SS with that
// text): the tags of its .TP paragraphs, up to the next heading.
std::set<std::string> manOptions(const std::string &page, const std::string &heading) {
  std::set<std::string> options;
  std::istringstream lines(page);
  std::string line;
  bool inside = false, tag = false;
  const std::regex name("-(-[a-z-]+|[a-z])\\b"), escape("\\\\f[BIRP]");
  while (std::getline(lines, line)) {
    if (line.compare(0, 4, ".SH ") == 0 || line.compare(0, 4, ".SS ") == 0) {
      std::string text = line.substr(4);
      text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
      inside = text == heading;
      continue;
    }
    if (!inside) continue;
    if (line == ".TP") {
      tag = true;
      continue;
    }
    if (tag) {
      // The tag's text: font changes dropped, \- as the dash it prints.
      std::string text = std::regex_replace(line, escape, "");
      for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
      for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m) options.insert(m->str());
      tag = false;
    }
  }
  return options;
}

std::string listed(const std::set<std::string> &options) {
  std::string s;
  for (const std::string &o : options) s += " " + o;
  return s;
}

TEST_F(XqvManual, ManPageListsTheOptionsOfEveryHelp) {
  const std::string page = fileBytes(kSource + "/docs/xqv.1");
  ASSERT_FALSE(page.empty());
  const struct {
    std::vector<std::string> args;
    const char *heading;
  } cases[] = {
      {{"--help"}, "OPTIONS"},
      {{"info", "--help"}, "xqv info"},
      {{"tree", "--help"}, "xqv tree"},
      {{"draw", "--help"}, "xqv draw"},
      {{"stream", "--help"}, "xqv stream"},
      {{"images", "--help"}, "xqv images"},
      {{"fonts", "--help"}, "xqv fonts"},
      {{"attachments", "--help"}, "xqv attachments"},
      {{"outline", "--help"}, "xqv outline"},
      {{"run", "--help"}, "xqv run"},
      {{"classes", "--help"}, "xqv classes"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    ASSERT_EQ(r.exitCode, 0) << c.heading;
    const std::set<std::string> help = helpOptions(r.out), man = manOptions(page, c.heading);
    EXPECT_GT(help.size(), 2u) << c.heading << ": " << r.out;
    EXPECT_EQ(listed(man), listed(help)) << "docs/xqv.1's section " << c.heading
                                         << " lists other options than xqv " << c.args[0] << " --help";
  }
}

// The page's option lists are made from the command tables that parse the
// options: the checked-in page is what the generator makes of it.
TEST_F(XqvManual, ManPageOptionsAreMadeFromTheCommandTables) {
  const RunResult made = runProgram({std::string(XQV_BINARY_DIR) + "/tools/xqv/xqv_manual", kSource + "/docs/xqv.1"},
                                    scratch);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_TRUE(made.out == fileBytes(kSource + "/docs/xqv.1"))
      << "docs/xqv.1's option lists are not the command tables'; make them again with\n"
         "  build/i686/tools/xqv/xqv_manual docs/xqv.1 > xqv.1 && mv xqv.1 docs/xqv.1\n"
         "and commit it.";
}

// The bash completion, loaded into bash and asked as the shell asks it:
// COMP_WORDS as typed, COMPREPLY what it offers.
TEST_F(XqvManual, BashCompletesCommandsOptionsAndValues) {
  const RunResult script = run({"completion", "bash"});
  ASSERT_EQ(script.exitCode, 0) << script.err;
  const std::string file = scratch.file("xqv.bash");
  std::ofstream(file) << script.out;
  std::ofstream(scratch.file("report.pdf")) << "%PDF-1.4\n";
  std::ofstream(scratch.file("notes.txt")) << "x";
  const struct {
    std::vector<std::string> words;  // the last one is being completed
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
  } cases[] = {
      {{"xqv", "in"}, {"info"}, {"tree"}},
      {{"xqv", ""}, {"info", "images", "completion"}, {}},
      {{"xqv", "draw", "--f"}, {"--format"}, {"--boxes"}},
      {{"xqv", "draw", "--format", ""}, {"png", "jpeg"}, {"--dpi"}},
      {{"xqv", "draw", "--box", "c"}, {"crop"}, {"media"}},
      {{"xqv", "info", "--"}, {"--boxes", "--pages", "--password-file", "--help"}, {"--format", "--list"}},
      {{"xqv", "run", "--"}, {"--plugins"}, {"--password"}},
      {{"xqv", "images", "-"}, {"-o", "--list", "-f", "-l"}, {"--depth"}},
      {{"xqv", "info", "--pages", ""}, {}, {"report.pdf"}},
      {{"xqv", "info", "r"}, {"report.pdf"}, {}},
      {{"xqv", "info", ""}, {"report.pdf"}, {"notes.txt"}},
      {{"xqv", "completion", ""}, {"bash"}, {}},
  };
  for (const auto &c : cases) {
    std::string words, shown;
    for (const std::string &w : c.words) {
      words += " '" + w + "'";
      shown += " " + w;
    }
    SCOPED_TRACE(shown);
    const std::string ask = "source '" + file + "'; cd '" + scratch.path() + "'; COMP_WORDS=(" + words +
                            "); COMP_CWORD=" + std::to_string(c.words.size() - 1) +
                            "; _xqv; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const RunResult r = runProgram({"bash", "-c", ask}, scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> offered;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) offered.insert(line);
    for (const std::string &o : c.offered) EXPECT_TRUE(offered.count(o)) << o << " not offered:\n" << r.out;
    for (const std::string &o : c.notOffered) EXPECT_FALSE(offered.count(o)) << o << " offered:\n" << r.out;
  }
}

}  // namespace
}  // namespace xqv_test
