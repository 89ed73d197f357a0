// The manual against the program it describes: the class reference is what
// xqv classes --markdown prints, and the manual page lists for xqv and for
// each command exactly the options its --help lists.
#include <algorithm>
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

}  // namespace
}  // namespace xqv_test
