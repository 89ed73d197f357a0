// Which of a host method's overloads a call takes, from the declarations the
// plugins registered, and how each argument goes to it: as it is, as the
// other numeric kind (a Double's fraction dropped, as the host language
// converts an argument), by reference (a variable or an array element of the
// parameter's own type, for a ByRef parameter), or as a nil of the
// parameter's type.
//
// The rule is the host's own (host::fitOfKind): an overload that takes every
// argument as it is comes before one that needs conversions or a plain nil;
// of two that need the same number of those, neither comes first and the
// call is ambiguous. A nil whose variable is declared of a class is a nil of
// that class: it fits only that class. On top of the host's rule the
// interpreter converts what the language converts in a call
// (implicitConversion), each such argument a loose fit.
#pragma once

#include <string>
#include <vector>

#include "Host.h"
#include "Value.h"

namespace basic {

// What the choice knows of an argument.
struct ArgumentType {
  ValueKind kind = ValueKind::Nil;  // the value's; Nil for any nil, an object variable's too
  std::string className;            // an object's class, or the class a nil is declared of; "" for a plain nil
  std::string byRefType;            // the host type of a place the host can write through, "" for none
};

enum class Passing { AsIs, Converted, ByRef, Nil };

struct OverloadChoice {
  const host::MethodDeclaration *declaration = nullptr;  // null: none takes the arguments
  std::vector<Passing> passing;                         // one for each argument
};

// The language's conversions of an argument of kind `from` for a parameter
// of type `to` that the host's rule does not take: Fit::Loose for one it
// makes (a Double for an Integer), Fit::None for none.
host::Fit implicitConversion(ValueKind from, const host::Type &to);

// Throws RuntimeError naming the candidates when several take the arguments
// equally well; call is the call's name as a message gives it (Class.Name).
OverloadChoice chooseOverload(const std::vector<const host::MethodDeclaration *> &overloads,
                              const std::vector<ArgumentType> &args, const std::string &call);

}  // namespace basic
