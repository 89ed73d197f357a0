/*
 * Applies the language's operators to pairs of values, choosing the result from the kinds of the
 * operands. The function binary routes each operator to logical, compare or arithmetic, and those
 * three can also be called directly. Nothing here keeps state or changes an operand; a result is a
 * new value or a plain bool. A pair of kinds that an operator does not take ends in a RuntimeError
 * that describes both operands, so callers need no check of kinds beforehand.
 */
#include "Operators.h"

#include <cmath>
#include <limits>

#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

// Builds the error but leaves the throw to the caller, so the compiler sees that those paths end
// there.
RuntimeError mismatch(Op op, const Value &a, const Value &b) {
  return RuntimeError("TypeMismatchException", std::string("cannot apply '") + opText(op) + "' to " + a.describe() + " and " + b.describe());
}

// Keeps the low 32 bits by way of unsigned types, whose narrowing is defined for any value:
// 2147483647 + 1 comes out as -2147483648.
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Expects a number: a value of any other kind would have its number field read, so callers check
// isNumber first.
int32_t asInteger(const Value &v) { return v.kind == ValueKind::Integer ? v.integer : truncateToInteger(v.number); }

// Nil counts as an object here, which lets an object be compared with Nil by =, <> or Is.
bool isObjectLike(const Value &v) {
  return v.kind == ValueKind::Object || v.kind == ValueKind::Nil || v.kind == ValueKind::Dictionary ||
         v.kind == ValueKind::Exception;
}

// An object's identity: the host's reference, or the Dictionary's or exception's own.
const void *identity(const Value &v) {
  if (v.kind == ValueKind::Dictionary) return v.dictionary.get();
  if (v.kind == ValueKind::Exception) return v.exception.get();
  return v.object.ref();
}

}  // namespace

Value arithmetic(Op op, const Value &a, const Value &b) {
  if (op == Op::Add && a.kind == ValueKind::String && b.kind == ValueKind::String) {
    // The size is checked before anything is reserved, so a join that is too long fails without
    // building the string.
    checkStringSize("'+'", a.text.size() + b.text.size());
    std::string joined;
    joined.reserve(a.text.size() + b.text.size());
    joined.append(a.text).append(b.text);
    return Value::ofString(std::move(joined), text::joinedEncoding(a.text, a.encoding, b.text, b.encoding));
  }
  if (!a.isNumber() || !b.isNumber()) throw mismatch(op, a, b);
  const bool integers = a.kind == ValueKind::Integer && b.kind == ValueKind::Integer;
  // The operands are widened to 64 bits, where no sum, difference or product of two 32-bit values
  // can overflow before wrap cuts it down.
  const int64_t x = a.integer, y = b.integer;
  switch (op) {
    case Op::Add: return integers ? Value::ofInteger(wrap(x + y)) : Value::ofDouble(a.toDouble() + b.toDouble());
    case Op::Sub: return integers ? Value::ofInteger(wrap(x - y)) : Value::ofDouble(a.toDouble() - b.toDouble());
    case Op::Mul: return integers ? Value::ofInteger(wrap(x * y)) : Value::ofDouble(a.toDouble() * b.toDouble());
    case Op::Div: return Value::ofDouble(a.toDouble() / b.toDouble());
    case Op::Pow: return Value::ofDouble(std::pow(a.toDouble(), b.toDouble()));
    case Op::IntDiv:
    case Op::Mod: {
      const int64_t n = asInteger(a), d = asInteger(b);
      if (d == 0) throw RuntimeError(std::string("division by zero in '") + opText(op) + "'");
      return Value::ofInteger(wrap(op == Op::IntDiv ? n / d : n % d));
    }
    default: break;
  }
  throw mismatch(op, a, b);
}

// Reduces each pair to c, negative, zero or positive, then reads the operator from it.
bool compare(Op op, const Value &a, const Value &b) {
  int c = 0;
  bool ordered = true;  // false: only = and <> apply
  if (a.isNumber() && b.isNumber()) {
    if (a.kind == ValueKind::Integer && b.kind == ValueKind::Integer) {
      c = a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    } else {
      const double x = a.toDouble(), y = b.toDouble();
      // NaN has no order and equals nothing, itself included, so only <> holds; c could not
      // express that.
      if (std::isnan(x) || std::isnan(y)) return op == Op::Ne;
      c = x < y ? -1 : x > y ? 1 : 0;
    }
  } else if (a.kind == ValueKind::String && b.kind == ValueKind::String) {
    c = text::compareFolded(a.text, b.text);
  } else if (a.kind == ValueKind::Boolean && b.kind == ValueKind::Boolean) {
    // Here 1 means only "different", not "greater", which is why ordered is cleared.
    c = a.boolean == b.boolean ? 0 : 1;
    ordered = false;
  } else if (isObjectLike(a) && isObjectLike(b)) {
    c = identity(a) == identity(b) ? 0 : 1;
    ordered = false;
  } else {
    throw RuntimeError("TypeMismatchException", std::string("cannot compare ") + a.describe() + " with " + b.describe() + " by '" + opText(op) + "'");
  }
  if (op == Op::Is) {
    if (!isObjectLike(a) || !isObjectLike(b)) throw mismatch(op, a, b);
    return c == 0;
  }
  // Booleans and objects stop here for < > <= >=, before their c could be read as an order.
  if (!ordered && op != Op::Eq && op != Op::Ne) throw mismatch(op, a, b);
  switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Gt: return c > 0;
    case Op::Le: return c <= 0;
    case Op::Ge: return c >= 0;
    default: break;
  }
  throw mismatch(op, a, b);
}

// Both operands must be of the same kind, as there is no conversion between Boolean and Integer.
// Integers combine bit by bit: 6 And 3 is 2.
Value logical(Op op, const Value &a, const Value &b) {
  if (a.kind == ValueKind::Boolean && b.kind == ValueKind::Boolean) {
    switch (op) {
      case Op::And: return Value::ofBoolean(a.boolean && b.boolean);
      case Op::Or: return Value::ofBoolean(a.boolean || b.boolean);
      case Op::Xor: return Value::ofBoolean(a.boolean != b.boolean);
      default: break;
    }
  }
  if (a.kind == ValueKind::Integer && b.kind == ValueKind::Integer) {
    switch (op) {
      case Op::And: return Value::ofInteger(a.integer & b.integer);
      case Op::Or: return Value::ofInteger(a.integer | b.integer);
      case Op::Xor: return Value::ofInteger(a.integer ^ b.integer);
      default: break;
    }
  }
  throw mismatch(op, a, b);
}

Value binary(Op op, const Value &a, const Value &b) {
  switch (op) {
    case Op::And:
    case Op::Or:
    case Op::Xor: return logical(op, a, b);
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
    case Op::Is: return Value::ofBoolean(compare(op, a, b));
    default: return arithmetic(op, a, b);
  }
}

Value unary(Op op, const Value &v) {
  switch (op) {
    case Op::Neg:
      // Widened first because -2147483648 has no positive counterpart in 32 bits; it wraps back to
      // itself.
      if (v.kind == ValueKind::Integer) return Value::ofInteger(wrap(-static_cast<int64_t>(v.integer)));
      if (v.kind == ValueKind::Double) return Value::ofDouble(-v.number);
      break;
    case Op::Plus:
      if (v.isNumber()) return v;
      break;
    case Op::Not:
      if (v.kind == ValueKind::Boolean) return Value::ofBoolean(!v.boolean);
      if (v.kind == ValueKind::Integer) return Value::ofInteger(~v.integer);
      break;
    default: break;
  }
  throw RuntimeError("TypeMismatchException", std::string("cannot apply '") + opText(op) + "' to " + v.describe());
}

}  // namespace basic
