// xqv classes [NAME] [--host] [--markdown]: what the loaded plugins
// registered, read from the host's registry: each class with its properties,
// methods and constants, the methods plugins added to the host's own classes,
// and the global methods. With --host, the host's own classes come first with
// their own methods, and the language's own framework (built-in functions,
// Dictionary, arrays, modules) last. Under each member (its overloads
// together) one sentence says what it gives, and what it gives or raises when
// it cannot. --markdown writes the same selection as a Markdown document,
// which is how the manual's class reference is made.
#include <cctype>
#include <iostream>

#include "Commands.h"
#include "ExitCode.h"
#include "Framework.h"
#include "MemberNotes.h"

namespace xqv_tool {
namespace {

bool sameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A declaration's name: the text before '(', a blank or its end.
std::string declaredName(const std::string &declaration) {
  const size_t end = declaration.find_first_of("( ");
  return declaration.substr(0, end);
}

bool hasPluginMethods(const host::ClassDescription &c) {
  for (const host::MethodDescription &m : c.methods)
    if (m.fromPlugin) return true;
  return false;
}

const char *access(const host::PropertyDescription &p) {
  return p.readable && p.writable ? "" : p.readable ? "read-only" : "write-only";
}

// One titled part of the listing: a class, an extension, the global methods
// or a part of the language's framework.
struct Section {
  std::string title;
  std::vector<host::PropertyDescription> properties;
  std::vector<std::string> methods;
  std::vector<host::ConstantDescription> constants;
  std::vector<std::string> methodNotes;    // for each method: its note, "" where an earlier one of its name has it
  std::vector<std::string> propertyNotes;  // for each property
  std::vector<std::string> methodKinds;    // for each method of the language's framework: Method, Class, Property
};

std::string noteOf(const std::string &className, const std::string &member) {
  const char *note = memberNote(className, member);
  return note ? note : "";
}

// The notes of a section's methods: on the last of a row of one name.
std::vector<std::string> methodNotes(const std::string &className, const std::vector<std::string> &methods) {
  std::vector<std::string> notes(methods.size());
  for (size_t i = 0; i < methods.size(); ++i) {
    const std::string name = declaredName(methods[i]);
    if (i + 1 < methods.size() && sameName(declaredName(methods[i + 1]), name)) continue;
    notes[i] = noteOf(className, name);
  }
  return notes;
}

Section sectionOf(const std::string &title, const host::ClassDescription &c, bool fromPlugins) {
  Section s{title, {}, {}, {}, {}, {}, {}};
  if (fromPlugins) {
    s.properties = c.properties;
    s.constants = c.constants;
  }
  for (const host::MethodDescription &m : c.methods)
    if (m.fromPlugin == fromPlugins) s.methods.push_back(m.declaration);
  s.methodNotes = methodNotes(c.name, s.methods);
  for (const host::PropertyDescription &p : s.properties) s.propertyNotes.push_back(noteOf(c.name, p.name));
  return s;
}

Section sectionOf(const basic::FrameworkSection &f, const std::string &only) {
  Section s{f.title, {}, {}, {}, {}, {}, {}};
  for (const basic::FrameworkMember &m : f.members)
    if (only.empty() || sameName(m.name, only) || sameName(f.name, only)) {
      s.methods.push_back(m.declaration);
      s.methodNotes.push_back(m.note);
      s.methodKinds.push_back(m.kind);
    }
  return s;
}

constexpr const char *kNoteIndent = "      ";

void writeText(std::ostream &out, const std::vector<Section> &sections) {
  bool first = true;
  for (const Section &s : sections) {
    if (!first) out << '\n';
    first = false;
    out << s.title << '\n';
    for (size_t i = 0; i < s.properties.size(); ++i) {
      const host::PropertyDescription &p = s.properties[i];
      const std::string a = access(p);
      out << "  Property " << p.name << " As " << p.type << (a.empty() ? "" : " (" + a + ")") << '\n';
      if (!s.propertyNotes[i].empty()) out << kNoteIndent << s.propertyNotes[i] << '\n';
    }
    for (size_t i = 0; i < s.methods.size(); ++i) {
      out << "  " << (s.methodKinds.empty() ? "Method" : s.methodKinds[i]) << ' ' << s.methods[i] << '\n';
      if (!s.methodNotes[i].empty()) out << kNoteIndent << s.methodNotes[i] << '\n';
    }
    for (const host::ConstantDescription &k : s.constants) out << "  Const " << k.name << " = " << k.value << '\n';
  }
}

// The anchor a Markdown renderer gives a heading: lower case, blanks as '-'.
std::string anchor(const std::string &title) {
  std::string a;
  for (unsigned char c : title)
    if (std::isalnum(c))
      a.push_back(static_cast<char>(std::tolower(c)));
    else if (c == ' ' || c == '-')
      a.push_back('-');
  return a;
}

void writeMarkdown(std::ostream &out, const std::vector<Section> &sections, const std::string &commandLine) {
  out << "# Classes\n\n"
      << "What the host's registry holds once the plugins are loaded: the classes, their\n"
      << "properties, methods and constants, as programs and host code call them, and\n"
      << "the language's own framework; under each member, what it gives and what it\n"
      << "gives or raises when it cannot.\n"
      << "This file is made by `" << commandLine << "`; run it again when a\n"
      << "declaration changes. [programs.md](programs.md) says how a program uses them.\n\n";
  for (const Section &s : sections) out << "- [" << s.title << "](#" << anchor(s.title) << ")\n";
  for (const Section &s : sections) {
    out << "\n## " << s.title << "\n";
    if (!s.properties.empty()) {
      out << "\n| Property | Type | Access |\n|---|---|---|\n";
      for (const host::PropertyDescription &p : s.properties) {
        const std::string a = access(p);
        out << "| `" << p.name << "` | `" << p.type << "` | " << (a.empty() ? "read and write" : a) << " |\n";
      }
      out << '\n';
      for (size_t i = 0; i < s.properties.size(); ++i)
        if (!s.propertyNotes[i].empty()) out << "- `" << s.properties[i].name << "`: " << s.propertyNotes[i] << '\n';
    }
    if (!s.methods.empty()) {
      out << "\nMethods:\n\n";
      for (size_t i = 0; i < s.methods.size(); ++i) {
        out << "- `" << s.methods[i] << "`\n";
        if (!s.methodNotes[i].empty()) out << "  " << s.methodNotes[i] << '\n';
      }
    }
    if (!s.constants.empty()) {
      out << "\n| Constant | Value |\n|---|---|\n";
      for (const host::ConstantDescription &k : s.constants) out << "| `" << k.name << "` | `" << k.value << "` |\n";
    }
  }
}

}  // namespace

void runClasses(host::Host &host, const ClassesOptions &options) {
  const std::string &only = options.className;  // empty: everything
  const std::vector<host::ClassDescription> classes = host.classes();
  std::vector<Section> sections;
  if (options.hostClasses || !only.empty())
    for (const host::ClassDescription &c : classes)
      if (c.hostClass && (only.empty() || sameName(c.name, only)))
        sections.push_back(sectionOf("Host class " + c.name, c, false));
  for (const host::ClassDescription &c : classes)
    if (!c.hostClass && (only.empty() || sameName(c.name, only)))
      sections.push_back(sectionOf("Class " + c.name, c, true));
  for (const host::ClassDescription &c : classes)
    if (c.hostClass && hasPluginMethods(c) && (only.empty() || sameName(c.name, only)))
      sections.push_back(sectionOf("Extension of " + c.name, c, true));
  Section globals{"Global methods", {}, {}, {}, {}, {}, {}};
  for (const std::string &g : host.globalMethods())
    if (only.empty() || sameName(declaredName(g), only)) globals.methods.push_back(g);
  globals.methodNotes = methodNotes("", globals.methods);
  if (!globals.methods.empty()) sections.push_back(globals);
  if (options.hostClasses || !only.empty())
    for (const basic::FrameworkSection &f : basic::frameworkReference()) {
      Section s = sectionOf(f, only);
      if (!s.methods.empty()) sections.push_back(std::move(s));
    }
  if (sections.empty()) throw Failure(ExitCode::BadArguments, "no class or global method named '" + only + "'");
  if (options.markdown)
    writeMarkdown(std::cout, sections,
                  "xqv classes" + (only.empty() ? "" : " " + only) + (options.hostClasses ? " --host" : "") +
                      " --markdown");
  else
    writeText(std::cout, sections);
}

}  // namespace xqv_tool
