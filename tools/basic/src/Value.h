// A value as the program holds it: a scalar, a string with its encoding mark,
// one counted reference to a host object (or none), or a shared array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host.h"
#include "DataType.h"

namespace basic {

enum class ValueKind { Nil, Integer, Double, Boolean, String, Object, Array, Dictionary };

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

  static Value ofInteger(int32_t v);
  static Value ofDouble(double v);
  static Value ofBoolean(bool v);
  static Value ofString(std::string bytes, uint32_t encoding = host::kEncodingUTF8);
  static Value ofObject(host::Value object);
  static Value ofArray(std::shared_ptr<ArrayData> a);
  static Value ofDictionary(std::shared_ptr<DictionaryData> d);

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

// The value as a variable of the type holds it: Double to Integer drops the
// fraction, Integer to Double widens, Nil becomes no object; anything else
// that is not of the type throws RuntimeError naming `what` ("'x'",
// "parameter 'n' of Walk").
Value convert(const Value &v, const DataType &type, const std::string &what);

// The Integer a Double truncates to, wrapped to 32 bits as the host's Integer wraps.
int32_t truncateToInteger(double d);

}  // namespace basic
