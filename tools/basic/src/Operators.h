// The operators on values, as the host language defines them: Integer
// arithmetic wraps at 32 bits, / always divides as Doubles, strings compare
// with ASCII letters folded, objects compare by identity.
#pragma once

#include "Syntax.h"
#include "Value.h"

namespace basic {

// + - * / \ Mod ^ on numbers; + also joins strings. Throws RuntimeError.
Value arithmetic(Op op, const Value &a, const Value &b);
// = <> < > <= >= and Is. Throws RuntimeError for values that do not compare.
bool compare(Op op, const Value &a, const Value &b);
// And Or Xor: Boolean logic, or the bits of Integers.
Value logical(Op op, const Value &a, const Value &b);
// - + Not.
Value unary(Op op, const Value &v);
// Any binary operator on both operands, evaluated (no short cut).
Value binary(Op op, const Value &a, const Value &b);

}  // namespace basic
