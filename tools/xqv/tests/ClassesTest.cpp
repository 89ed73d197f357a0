// xqv classes: its listing of each class, extension and global method is
// exactly what the plugin's registration records hold, in their order.
#include <cctype>
#include <cstring>
#include <sstream>

#include "MemberNotes.h"
#include "XqvRun.h"
#include "pdf/Classes.h"

namespace xqv_test {
namespace {

// The section of the listing that begins with the title line, up to the blank line after it.
std::string section(const std::string &listing, const std::string &title) {
  // The newline in the search keeps a title from matching a longer one that begins the same way. A
  // missing title gives "", which can't equal an expected text, since those begin with their
  // title.
  const size_t at = listing.find(title + "\n");
  if (at == std::string::npos) return "";
  const size_t end = listing.find("\n\n", at);
  // Keeps the newline that ends the section's last line and drops the blank one: "A\nb\n\nC" with
  // title "A" gives "A\nb\n". The last section has no blank line after it and runs to the end.
  return listing.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// Strips spaces only, not tabs or newlines; a string of nothing but spaces gives "".
std::string trimmed(const std::string &s) {
  const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A declaration's name: the text before '(', a blank or its end.
std::string declaredName(const std::string &declaration) { return declaration.substr(0, declaration.find_first_of("( ")); }

// The line under a member that says what it gives: its note, from the table.
std::string noteLine(const std::string &className, const std::string &member) {
  const char *note = xqv_tool::memberNote(className, member);
  return note ? std::string("      ") + note + "\n" : "";
}

// How the listing shows a record's members, written from the record and the
// notes: a note under each property, and under the last of a row of methods
// of one name. The notes of the host's classes that a record extends are the
// host class's.
std::string members(const xqv::ClassDefinition &c, bool properties, const std::string &noteClass = "") {
  const std::string className = noteClass.empty() ? c.name : noteClass;
  std::string out;
  if (properties)
    for (uint32_t i = 0; i < c.propertyCount; ++i) {
      const xqv::PropertyDefinition &p = c.properties[i];
      out += std::string("  Property ") + p.name + " As " + p.type + (p.setter ? "" : " (read-only)") + "\n";
      out += noteLine(className, p.name);
    }
  for (uint32_t i = 0; i < c.methodCount; ++i) {
    const std::string name = declaredName(c.methods[i].declaration);
    out += std::string("  Method ") + c.methods[i].declaration + "\n";
    if (i + 1 == c.methodCount || declaredName(c.methods[i + 1].declaration) != name) out += noteLine(className, name);
  }
  for (uint32_t i = 0; i < c.constantCount; ++i) {
    const std::string d = c.constants[i].declaration;
    const size_t eq = d.find('=');
    out += "  Const " + trimmed(d.substr(0, eq)) + " = " + trimmed(d.substr(eq + 1)) + "\n";
  }
  return out;
}

class XqvClasses : public XqvTest {};

TEST_F(XqvClasses, EveryClassAsItsRecordHoldsIt) {
  const RunResult r = run({"classes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Holds where the previous class's title was found, so each class can be checked to come after
  // it.
  size_t last = 0;
  bool first = true;
  for (const xqv::ClassDefinition *c : {&xqv::DocumentClass, &xqv::PageClass, &xqv::DictionaryClass, &xqv::StringClass,
                                        &xqv::ObjectClass, &xqv::DictionaryListClass, &xqv::ArrayClass,
                                        &xqv::StreamClass}) {
    const std::string title = std::string("Class ") + c->name;
    EXPECT_EQ(section(r.out, title), title + "\n" + members(*c, true));
    const size_t at = r.out.find(title + "\n");
    // The first class may stand at offset 0, where a strict comparison with the initial 0 would
    // fail.
    if (!first) {
      EXPECT_GT(at, last) << title << " in the order of registration";
    }
    first = false;
    last = at;
  }
  // The sibling plugin's classes come after the PDF plugin's.
  EXPECT_GT(r.out.find("Class CGRectXQV\n"), last);
  EXPECT_NE(r.out.find("Class CGDataProviderXQV\n"), std::string::npos);
}

TEST_F(XqvClasses, ExtensionsAndGlobalMethodsAsTheirRecordsHoldThem) {
  const RunResult r = run({"classes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(section(r.out, "Extension of Graphics"),
            "Extension of Graphics\n" + members(xqv::GraphicsExtension, false, "Graphics"));
  EXPECT_EQ(section(r.out, "Extension of FolderItem"),
            "Extension of FolderItem\n" + members(xqv::FolderItemExtension, false, "FolderItem"));
  std::string globals = "Global methods\n";
  for (size_t i = 0; i < xqv::GlobalMethodCount; ++i) {
    globals += std::string("  Method ") + xqv::GlobalMethods[i].declaration + "\n";
    if (i + 1 == xqv::GlobalMethodCount ||
        declaredName(xqv::GlobalMethods[i + 1].declaration) != declaredName(xqv::GlobalMethods[i].declaration))
      globals += noteLine("", declaredName(xqv::GlobalMethods[i].declaration));
  }
  EXPECT_EQ(section(r.out, "Global methods"), globals);
  // Without --host, the host's own methods are not listed.
  EXPECT_EQ(r.out.find("Host class"), std::string::npos);
  EXPECT_EQ(r.out.find("CreateBinaryFile"), std::string::npos);
}

TEST_F(XqvClasses, OneNameShowsItsSectionsOnly) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> titles;  // the sections shown, in order
    const char *err;
  } cases[] = {
      {{"classes", "cgpdfstreamxqv"}, 0, {"Class CGPDFStreamXQV"}, ""},
      {{"classes", "Graphics"}, 0, {"Host class Graphics", "Extension of Graphics"}, ""},
      {{"classes", "CGOpenPDFDocumentXQV"}, 0, {"Global methods"}, ""},
      {{"classes", "--host"}, 0, {"Host class FolderItem", "Host class BinaryStream", "Class CGPDFDocumentXQV"}, ""},
      {{"classes", "Nothing"}, 2, {}, "xqv: no class or global method named 'Nothing'\n"},
      {{"classes", "a", "b"}, 2, {}, "xqv: xqv classes shows one name, not 2 (see xqv --help)\n"},
  };
  // Failure messages and the check below read args[1], so each case needs at least two arguments.
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
    size_t last = 0, count = 0;
    for (const std::string &t : c.titles) {
      const size_t at = r.out.find(t + "\n");
      EXPECT_NE(at, std::string::npos) << t;
      if (at != std::string::npos) {
        // Equality is allowed because the first title may be at offset 0, the starting value of
        // last.
        EXPECT_GE(at, last) << t;
      }
      last = at;
    }
    // Counts the blank lines between sections; stepping on by one after each match keeps the
    // search from finding it again.
    for (size_t at = 0; (at = r.out.find("\n\n", at)) != std::string::npos; ++at) ++count;
    // The --host listing holds more sections than the titles named in its case, so only their
    // order is checked. Elsewhere sections are blank lines plus one: "Graphics" has one blank line
    // and two sections, a refused name has no output and none.
    if (c.args[1] != "--host") {
      EXPECT_EQ(count + (r.out.empty() ? 0 : 1), c.titles.size()) << r.out;
    }
  }
  // Compares the whole output, so any text before or after the one section fails, which the
  // searches above would let through.
  const RunResult stream = run({"classes", "CGPDFStreamXQV"});
  EXPECT_EQ(stream.out, "Class CGPDFStreamXQV\n" + members(xqv::StreamClass, true));
}

// Every member the whole listing shows, the host's, the plugins' and the
// language's, has its note: a row of declarations of one name ends in the
// line that says what it gives and what it gives or raises when it cannot.
TEST_F(XqvClasses, EveryMemberSaysWhatItGivesOnFailure) {
  const RunResult r = run({"classes", "--host"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  auto memberName = [](const std::string &line) {
    const std::string rest = line.substr(line.find(' ', 2) + 1);
    std::string name = declaredName(rest);
    for (char &ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  };
  auto isMember = [](const std::string &line) {
    return line.compare(0, 9, "  Method ") == 0 || line.compare(0, 11, "  Property ") == 0 ||
           line.compare(0, 8, "  Class ") == 0;
  };
  std::string title;
  size_t members = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].empty() && all[i][0] != ' ') title = all[i];
    if (!isMember(all[i])) continue;
    ++members;
    const bool sameNext = i + 1 < all.size() && isMember(all[i + 1]) && memberName(all[i + 1]) == memberName(all[i]);
    if (sameNext) continue;
    const bool noted = i + 1 < all.size() && all[i + 1].compare(0, 6, "      ") == 0 && all[i + 1].size() > 12;
    EXPECT_TRUE(noted) << title << ": " << all[i] << " says nothing of what it gives";
  }
  EXPECT_GT(members, 300u);
  // The language's own classes answer by name.
  for (const char *name : {"Dictionary", "StdOut", "Encodings", "Len", "IOException"}) {
    const RunResult one = run({"classes", name});
    EXPECT_EQ(one.exitCode, 0) << name << ": " << one.err;
  }
  const RunResult dictionary = run({"classes", "Dictionary"});
  EXPECT_EQ(dictionary.out.compare(0, 26, "Language class Dictionary\n"), 0) << dictionary.out;
}

}  // namespace
}  // namespace xqv_test
