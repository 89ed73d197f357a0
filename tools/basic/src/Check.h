// Checks before running: every name, type and call whose target is known
// before the program runs, in every branch, also the ones that never run.
// Names resolve as the interpreter resolves them when they are used (see
// Interpreter.h): the program's variables in the blocks around the use, then
// its methods, the built-ins (Builtins.h), the host's classes and the
// plugins' global methods, read from the same tables.
#pragma once

#include "Host.h"
#include "Syntax.h"

namespace basic {

// Throws ParseError at the first name, type, class or call that cannot
// resolve, or a call with the wrong number of arguments, in the interpreter's
// own words for the same fault.
void checkProgram(const Program &program, host::Host &host);

}  // namespace basic
