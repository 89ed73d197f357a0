// xqv classes [NAME] [--host]: what the loaded plugins registered, read from
// the host's registry: each class with its properties, methods and constants,
// the methods plugins added to the host's own classes, and the global methods.
// With --host, the host's own classes come first with their own methods.
#include <cctype>
#include <iostream>

#include "Commands.h"
#include "ExitCode.h"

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

void printMembers(std::ostream &out, const host::ClassDescription &c, bool fromPlugins) {
  if (fromPlugins) {
    for (const host::PropertyDescription &p : c.properties)
      out << "  Property " << p.name << " As " << p.type
          << (p.readable && p.writable ? "" : p.readable ? " (read-only)" : " (write-only)") << '\n';
  }
  for (const host::MethodDescription &m : c.methods)
    if (m.fromPlugin == fromPlugins) out << "  Method " << m.declaration << '\n';
  if (fromPlugins)
    for (const host::ConstantDescription &k : c.constants) out << "  Const " << k.name << " = " << k.value << '\n';
}

bool hasPluginMethods(const host::ClassDescription &c) {
  for (const host::MethodDescription &m : c.methods)
    if (m.fromPlugin) return true;
  return false;
}

}  // namespace

void runClasses(host::Host &host, const Options &options) {
  const std::string &only = options.file;  // empty: everything
  const std::vector<host::ClassDescription> classes = host.classes();
  std::ostream &out = std::cout;
  bool shown = false;
  auto section = [&](const std::string &title) {
    if (shown) out << '\n';
    out << title << '\n';
    shown = true;
  };
  if (options.hostClasses || !only.empty())
    for (const host::ClassDescription &c : classes)
      if (c.hostClass && (only.empty() || sameName(c.name, only))) {
        section("Host class " + c.name);
        printMembers(out, c, false);
      }
  for (const host::ClassDescription &c : classes)
    if (!c.hostClass && (only.empty() || sameName(c.name, only))) {
      section("Class " + c.name);
      printMembers(out, c, true);
    }
  for (const host::ClassDescription &c : classes)
    if (c.hostClass && hasPluginMethods(c) && (only.empty() || sameName(c.name, only))) {
      section("Extension of " + c.name);
      printMembers(out, c, true);
    }
  std::vector<std::string> globals;
  for (const std::string &g : host.globalMethods())
    if (only.empty() || sameName(declaredName(g), only)) globals.push_back(g);
  if (!globals.empty()) {
    section("Global methods");
    for (const std::string &g : globals) out << "  Method " << g << '\n';
  }
  if (!shown) throw Failure(ExitCode::BadArguments, "no class or global method named '" + only + "'");
}

}  // namespace xqv_tool
