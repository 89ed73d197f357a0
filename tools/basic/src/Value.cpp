/*
 * Builds the tagged values a running program works with, gives a declared type its starting value,
 * and converts a value to the type of the variable that is to take it. The makers set the kind and
 * what goes with it and leave the other fields at their defaults, so code that reads a Value must
 * look at its kind first. Conversion leans on truncateToInteger for numbers and on describe for
 * the text of its errors.
 */
#include "Value.h"

#include <cmath>
#include <limits>

#include "Format.h"
#include "IntegerConversion.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {

Value Value::ofInteger(int32_t v) {
  Value r;
  r.kind = ValueKind::Integer;
  r.integer = v;
  return r;
}

Value Value::ofDouble(double v) {
  Value r;
  r.kind = ValueKind::Double;
  r.number = v;
  return r;
}

Value Value::ofBoolean(bool v) {
  Value r;
  r.kind = ValueKind::Boolean;
  r.boolean = v;
  return r;
}

Value Value::ofString(std::string bytes, uint32_t encoding) {
  Value r;
  r.kind = ValueKind::String;
  r.text = std::move(bytes);
  r.encoding = encoding;
  return r;
}

Value Value::ofObject(host::Value object) {
  Value r;
  r.kind = ValueKind::Object;
  r.object = std::move(object);
  return r;
}

Value Value::ofArray(std::shared_ptr<ArrayData> a) {
  Value r;
  r.kind = ValueKind::Array;
  r.array = std::move(a);
  return r;
}

Value Value::ofDictionary(std::shared_ptr<DictionaryData> d) {
  Value r;
  r.kind = ValueKind::Dictionary;
  r.dictionary = std::move(d);
  return r;
}

Value Value::ofException(ExceptionRef e) {
  Value r;
  r.kind = ValueKind::Exception;
  r.exception = std::move(e);
  return r;
}

std::string Value::describe() const {
  switch (kind) {
    case ValueKind::Nil: return "Nil";
    case ValueKind::Integer: return "Integer " + std::to_string(integer);
    case ValueKind::Double: return "Double " + formatDouble(number);
    case ValueKind::Boolean: return boolean ? "Boolean True" : "Boolean False";
    case ValueKind::String: return "String \"" + text + "\"";
    case ValueKind::Object: return object.isNil() ? "Nil" : object.className() + " object";
    case ValueKind::Array: return array->element.arrayOf().name() + " array";
    case ValueKind::Dictionary: return "Dictionary object";
    case ValueKind::Exception: return exception->className + " object";
  }
  return "?";
}

void checkStringSize(const std::string &maker, uint64_t bytes) {
  // A String of exactly kMaxStringBytes still passes.
  if (bytes > kMaxStringBytes)
    throw RuntimeError(maker + " makes a String of " + std::to_string(bytes) + " bytes; a String holds at most " +
                       std::to_string(kMaxStringBytes));
}

int32_t truncateToInteger(double d) { return xqv::integerTowardZero(d); }

// AnyObject and Class variables start as an Object that holds no object, while Dictionary,
// Exception and Variant start as plain Nil; isNilObject answers true for both forms.
Value defaultValue(const DataType &type) {
  if (type.array) {
    // A new ArrayData for each call, so that two array variables do not start out sharing their
    // items.
    auto a = std::make_shared<ArrayData>();
    a->element = type.element();
    return Value::ofArray(a);
  }
  switch (type.base) {
    case BaseType::Integer: return Value::ofInteger(0);
    case BaseType::Double: return Value::ofDouble(0);
    case BaseType::Boolean: return Value::ofBoolean(false);
    case BaseType::String: return Value::ofString("");
    case BaseType::AnyObject:
    case BaseType::Class: return Value::ofObject(host::Value());
    case BaseType::Dictionary:
    case BaseType::Exception:
    case BaseType::Variant: return Value();
  }
  return Value();
}

Value convert(const Value &v, const DataType &type, const std::string &what) {
  // Builds the error and leaves the throw to the caller. It runs just on the paths that fail, so a
  // value that fits does not pay for describe().
  auto mismatch = [&]() -> RuntimeError {
    return RuntimeError("TypeMismatchException", what + " is " + type.name() + " and cannot hold " + v.describe());
  };
  if (type.array) {
    // The element types must agree: nothing is converted item by item. The result shares its
    // ArrayData with v, so a change made through one shows in the other.
    if (v.kind != ValueKind::Array || !v.array->element.sameAs(type.element())) throw mismatch();
    return v;
  }
  switch (type.base) {
    case BaseType::Integer:
      if (v.kind == ValueKind::Integer) return v;
      // 2.9 gives 2 and -2.9 gives -2.
      if (v.kind == ValueKind::Double) return Value::ofInteger(truncateToInteger(v.number));
      break;
    case BaseType::Double:
      if (v.isNumber()) return Value::ofDouble(v.toDouble());
      break;
    case BaseType::Boolean:
      if (v.kind == ValueKind::Boolean) return v;
      break;
    case BaseType::String:
      if (v.kind == ValueKind::String) return v;
      break;
    case BaseType::AnyObject:
      if (v.kind == ValueKind::Nil) return Value::ofObject(host::Value());
      if (v.kind == ValueKind::Object || v.kind == ValueKind::Dictionary || v.kind == ValueKind::Exception) return v;
      break;
    case BaseType::Dictionary:
      if (v.kind == ValueKind::Dictionary) return v;
      // Either form of nil is stored as plain Nil here, unlike the Class case below, which keeps
      // the kind Object.
      if (v.isNilObject()) return Value();
      break;
    case BaseType::Exception:
      if (v.isNilObject()) return Value();
      if (v.kind == ValueKind::Exception && exceptionIsA(v.exception->className, type.className)) return v;
      break;
    case BaseType::Variant: return v;
    case BaseType::Class:
      if (v.kind == ValueKind::Nil) return Value::ofObject(host::Value());
      // A nil object fits whatever class is declared, and is tested first because it has no class
      // to compare. Otherwise the names must agree apart from letter case; no parent class is
      // tried.
      if (v.kind == ValueKind::Object && (v.object.isNil() || text::equalFolded(v.object.className(), type.className)))
        return v;
      break;
  }
  throw mismatch();
}

}  // namespace basic
