// A declared type, resolved: a scalar, String, an object (of any class or of
// one the host has), or a one-dimensional array of one of these.
#pragma once

#include <string>

namespace basic {

enum class BaseType { Integer, Double, Boolean, String, AnyObject, Class, Dictionary, Exception, Variant };

struct DataType {
  BaseType base = BaseType::Integer;
  std::string className;  // for Class, as the program spells it (the host compares case-insensitively); for Exception, its class
  bool array = false;

  static DataType of(BaseType b) { return DataType{b, {}, false}; }
  static DataType ofClass(const std::string &name) { return DataType{BaseType::Class, name, false}; }
  DataType element() const { return DataType{base, className, false}; }
  DataType arrayOf() const { return DataType{base, className, true}; }
  bool isObject() const {
    return !array && (base == BaseType::AnyObject || base == BaseType::Class || base == BaseType::Dictionary ||
                       base == BaseType::Exception);
  }
  bool sameAs(const DataType &other) const;
  std::string name() const;  // Integer, CGPDFPageXQV, String()
};

// Integer, Int32, Color (an Integer &hRRGGBB), Double, Single, Boolean, String,
// Object, Dictionary and Variant; false for any other name.
bool builtinType(const std::string &name, BaseType &base);

}  // namespace basic
