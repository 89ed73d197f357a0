// The program's calls into the host: methods and properties of host objects,
// global methods and constructors, all through the host's dispatcher and the
// declarations the plugins registered.
//
// The host chooses an overload by the arguments' types, and a byref parameter
// takes only a host variable of its declared type; the program does not mark
// byref arguments. So a call first passes every argument by value, and when no
// declaration takes that, passes the arguments that are variables of the
// program as host variables of their types (fewest first) until one does;
// after the call each such variable gets what the host variable holds. Only
// when no way of that takes the arguments do numbers go as the other numeric
// kind (Double to Integer dropping the fraction, Integer to Double), fewest
// first, as the host language converts them for a parameter; a converted
// number is never passed by reference.
//
// The host throws host::Error both when no declaration takes the arguments
// and when a call it made fails; a refusal is the message that begins
// "no CLASS.NAME(" (or "no NAME(" for a global method), as the host words it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Host.h"
#include "Value.h"
#include "Variable.h"

namespace basic {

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
  // Tries the arguments by value, then with ever more variables passed by
  // reference, then with ever more numbers converted, until a declaration
  // takes them (the host throws NoMatch until then).
  Value dispatch(const Call &call, std::vector<Argument> &args);
  // The object self holds, borrowed from self; throws RuntimeError for Nil and for non-objects.
  const host::Value &objectOf(const Value &self, const std::string &member) const;

  host::Host &host_;
};

}  // namespace basic
