// Which of a host method's overloads a call takes, from the declarations the
// plugins registered, and how each argument goes to it: as it is, as the
// parameter's type by one of the language's implicit conversions
// (implicitConversion, Value.h: the other numeric kind, a String for a
// MemoryBlock and the other way), by reference (a variable or an array element of the
// parameter's own type, for a ByRef parameter), or as a nil of the
// parameter's type.
//
// An overload that takes every argument as it is comes before one that needs
// conversions or a plain nil; of two that need the same number of those,
// neither comes first and the call is ambiguous. A nil whose variable is
// declared of a class is a nil of that class: it fits only that class.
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

// A host declaration's kind as the program's types name it: Class for an
// object of any class.
BaseType declaredBase(host::Kind kind);

// Throws RuntimeError naming the candidates when several take the arguments
// equally well; call is the call's name as a message gives it (Class.Name).
OverloadChoice chooseOverload(const std::vector<const host::MethodDeclaration *> &overloads,
                              const std::vector<ArgumentType> &args, const std::string &call);

}  // namespace basic
