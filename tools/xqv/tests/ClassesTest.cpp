// xqv classes: its listing of each class, extension and global method is
// exactly what the plugin's registration records hold, in their order.
#include <cstring>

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

// How the listing shows a record's members, written from the record alone.
std::string members(const xqv::ClassDefinition &c, bool properties) {
  // Callers compare the result as one string, so the order of properties, methods and constants is
  // checked too. Extensions pass false and leave the properties out.
  std::string out;
  if (properties)
    for (uint32_t i = 0; i < c.propertyCount; ++i) {
      const xqv::PropertyDefinition &p = c.properties[i];
      out += std::string("  Property ") + p.name + " As " + p.type + (p.setter ? "" : " (read-only)") + "\n";
    }
  for (uint32_t i = 0; i < c.methodCount; ++i) out += std::string("  Method ") + c.methods[i].declaration + "\n";
  for (uint32_t i = 0; i < c.constantCount; ++i) {
    const std::string d = c.constants[i].declaration;
    // Splits at the first '=', so later ones stay in the value, and evens out the spacing: "kA=1"
    // and "kA  =  1" both become "Const kA = 1".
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
  EXPECT_EQ(section(r.out, "Extension of Graphics"), "Extension of Graphics\n" + members(xqv::GraphicsExtension, false));
  EXPECT_EQ(section(r.out, "Extension of FolderItem"),
            "Extension of FolderItem\n" + members(xqv::FolderItemExtension, false));
  // Global methods come as a bare array with a count, not as a class record, so members() can't
  // write this section.
  std::string globals = "Global methods\n";
  for (size_t i = 0; i < xqv::GlobalMethodCount; ++i)
    globals += std::string("  Method ") + xqv::GlobalMethods[i].declaration + "\n";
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

}  // namespace
}  // namespace xqv_test
