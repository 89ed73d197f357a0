// The one pass after parsing that finds what every name of the program is,
// before anything runs, in every branch, also the ones that never run: a
// variable of the blocks around its use (then the globals, the main code's
// outermost variables, in a method), a constant, one of the program's
// methods, a built-in (Builtins.h), a host class, an exception class, a
// module, or a plugin's global method. It marks each NameExpr with what it
// found (NameKind), and the interpreter runs by those marks: there is no
// second resolution to keep in step.
//
// While it resolves it checks what is known before running, in the
// interpreter's own words for the same fault: unknown names and types, calls
// with the wrong number of arguments, members a host class, a String or an
// exception does not have (when the declared type of what is before the dot
// says which), assignments to constants, Const values that are not constant.
#pragma once

#include "DataType.h"
#include "Host.h"
#include "Syntax.h"
#include "Value.h"

namespace basic {

// A literal's value, as the program holds it (Nil for Nil).
Value literalValue(const LiteralExpr &l);

// Throws ParseError at the first fault.
void resolveProgram(Program &program, host::Host &host);

// The type a TypeName declares: a built-in type, an exception class or a host
// class (arrays with ()); throws RuntimeError "unknown type 'X'".
DataType typeNamed(const TypeName &t, const host::Host &host);

}  // namespace basic
