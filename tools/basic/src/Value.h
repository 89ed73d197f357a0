// A value as the program holds it: a scalar, a string with its encoding mark,
// one counted reference to a host object (or none), or a shared array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host.h"
#include "DataType.h"
#include "Exceptions.h"

namespace basic {

// The largest values a program may make, with room to spare in a 32-bit
// process: past them, the program stops with a runtime error that says what
// grew too large.
constexpr size_t kMaxStringBytes = host::kMaxMadeBytes;  // a String, a MemoryBlock, as the host makes them
constexpr size_t kMaxArrayElements = size_t(1) << 22;  // 4,194,304 elements of an array

// Throws RuntimeError when a String of `bytes` that `maker` ("'+'", "Join") makes is past kMaxStringBytes.
void checkStringSize(const std::string &maker, uint64_t bytes);

enum class ValueKind { Nil, Integer, Double, Boolean, String, Object, Array, Dictionary, Exception };

struct ArrayData;
class DictionaryData;

struct Value {
  ValueKind kind = ValueKind::Nil;
  int32_t integer = 0;
  double number = 0;
  bool boolean = false;
  std::string text;
  uint32_t encoding = host::kEncodingUTF8;
  host::Value object;                // Object: the reference this value holds, nil for none
  std::shared_ptr<ArrayData> array;  // arrays are shared, as the host language shares them
  std::shared_ptr<DictionaryData> dictionary;  // and so are Dictionaries, as objects
  ExceptionRef exception;                      // and exceptions

  static Value ofInteger(int32_t v);
  static Value ofDouble(double v);
  static Value ofBoolean(bool v);
  static Value ofString(std::string bytes, uint32_t encoding = host::kEncodingUTF8);
  static Value ofObject(host::Value object);
  static Value ofArray(std::shared_ptr<ArrayData> a);
  static Value ofDictionary(std::shared_ptr<DictionaryData> d);
  static Value ofException(ExceptionRef e);

  bool isNumber() const { return kind == ValueKind::Integer || kind == ValueKind::Double; }
  double toDouble() const { return kind == ValueKind::Integer ? integer : number; }
  // Nil itself, or an object value that holds no object.
  bool isNilObject() const { return kind == ValueKind::Nil || (kind == ValueKind::Object && object.isNil()); }
  // For messages: Integer 3, String "a", CGPDFPageXQV object, Nil, String() array.
  std::string describe() const;
};

struct ArrayData {
  DataType element;
  std::vector<Value> items;
};

// What a variable of the type holds before anything is assigned.
Value defaultValue(const DataType &type);

// The value as a variable of the type holds it: Double to Integer as
// truncateToInteger converts it, Integer to Double widens, Nil becomes no object; anything else
// that is not of the type throws RuntimeError naming `what` ("'x'",
// "parameter 'n' of Walk").
Value convert(const Value &v, const DataType &type, const std::string &what);

// The Integer a Double converts to: the fraction dropped (toward zero); a
// value past the Integer's range gives the nearest end of it, and NaN the
// lowest Integer, as the host language's PowerPC conversion gives them.
int32_t truncateToInteger(double d);

}  // namespace basic
