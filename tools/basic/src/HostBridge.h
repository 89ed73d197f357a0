// The program's calls into the host: methods and properties of host objects,
// global methods and constructors, all through the host's dispatcher and the
// declarations the plugins registered.
//
// The program does not mark byref arguments, and it passes numbers of either
// kind: the declarations say which overload a call takes and how each
// argument goes to it (Overloads.h), and the host is called once, with every
// argument of the type its parameter declares, so it takes the same overload.
// After the call each variable passed by reference gets what the host
// variable holds. When no declaration takes the arguments, the host refuses
// them in its own words: "no CLASS.NAME(...)" (or "no NAME(" for a global
// method), with the declarations it has.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Host.h"
#include "Overloads.h"
#include "Value.h"
#include "Variable.h"

namespace basic {

// The host's lost writes (Host::takeLostWrites), taken, as one line: the
// failure a program stops with when a stream it let go of could not write.
std::string takeLostWrites(host::Host &host);

class HostBridge {
 public:
  explicit HostBridge(host::Host &host) : host_(host) {}

  // Each answers a value that holds its own reference to a string or an
  // object the host gave back (it lets go of it when it goes), and throws
  // RuntimeError with the host's own account of a failure.
  Value callMethod(const Value &self, const std::string &name, std::vector<Argument> &args);
  Value callGlobal(const std::string &name, std::vector<Argument> &args);
  Value newObject(const std::string &className, std::vector<Argument> &args);
  Value get(const Value &self, const std::string &name);
  void set(const Value &self, const std::string &name, const Value &v);
  Value constant(const std::string &className, const std::string &name);

  // Conversions between the program's values and the host's; each result
  // holds a reference of its own. A string goes to the host as a new host
  // string with the value's bytes and mark.
  host::Value toHost(const Value &v) const;
  static Value fromHost(const host::Value &v);

 private:
  using Call = std::function<host::Value(std::vector<host::Arg> &)>;
  // Binds the arguments to the overload of member that declared (null: no
  // declarations to read) has for them, then makes the one call.
  Value dispatch(const host::ClassDeclarations *declared, const std::string &member, const Call &call,
                 std::vector<Argument> &args);
  static ArgumentType typeOf(const Argument &a);
  // The object self holds, borrowed from self; throws RuntimeError for Nil and for non-objects.
  const host::Value &objectOf(const Value &self, const std::string &member) const;

  host::Host &host_;
};

}  // namespace basic
