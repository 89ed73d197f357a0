/*
 * Carries out calls on the built-in modules: Encodings gives the code of a named encoding, the
 * other two write text to one of the two streams passed in. Names are matched with equalFolded,
 * and the argument count is checked before anything is written.
 */
#include "Modules.h"

#include "Builtins.h"
#include "Encodings.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {

bool isModule(const std::string &name) {
  return text::equalFolded(name, "StdOut") || text::equalFolded(name, "StdErr") || text::equalFolded(name, "Encodings");
}

Value callModule(const std::string &module, const std::string &member, const std::vector<Value> &args, Streams streams) {
  if (text::equalFolded(module, "Encodings")) {
    uint32_t code;
    if (!encodings::codeNamed(member, code)) throw RuntimeError("Encodings has no encoding '" + member + "'");
    if (!args.empty()) throw RuntimeError("Encodings." + member + " takes no arguments");
    return Value::ofInteger(static_cast<int32_t>(code));
  }
  // Any module name other than StdErr ends up at streams.out, so callers must have asked isModule
  // first.
  std::ostream &to = text::equalFolded(module, "StdErr") ? streams.err : streams.out;
  const bool line = text::equalFolded(member, "WriteLine");
  if (!line && !text::equalFolded(member, "Write") && !text::equalFolded(member, "Flush"))
    throw RuntimeError(module + " has no method '" + member + "'");
  if (text::equalFolded(member, "Flush")) {
    if (!args.empty()) throw RuntimeError(module + ".Flush takes no arguments");
    to.flush();
    return Value();
  }
  // Write needs exactly one argument; WriteLine may have none and then writes just the line end.
  if (args.size() > 1 || (!line && args.empty()))
    throw RuntimeError(module + "." + member + " takes " + (line ? "at most one argument" : "one argument") + ", not " +
                       std::to_string(args.size()));
  if (!args.empty()) to << textOf(args[0], module + "." + member);
  // A plain '\n' does not flush; a program that needs its text out at once calls Flush.
  if (line) to << '\n';
  return Value();
}

}  // namespace basic
