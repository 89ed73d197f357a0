/*
 * Compares and spells resolved types, and maps the language's built-in type names to a BaseType.
 * Several names share one BaseType, so spelling a type back gives the main name: Color or Int32
 * comes back as Integer, Single as Double.
 */
#include "DataType.h"

#include "Text.h"

namespace basic {

bool DataType::sameAs(const DataType &other) const {
  // className counts only for Class and Exception, where letter case is ignored; for the other
  // bases a leftover className makes no difference.
  return base == other.base && array == other.array &&
         ((base != BaseType::Class && base != BaseType::Exception) || text::equalFolded(className, other.className));
}

std::string DataType::name() const {
  std::string n;
  switch (base) {
    case BaseType::Integer: n = "Integer"; break;
    case BaseType::Double: n = "Double"; break;
    case BaseType::Boolean: n = "Boolean"; break;
    case BaseType::String: n = "String"; break;
    case BaseType::AnyObject: n = "Object"; break;
    case BaseType::Class:
    case BaseType::Exception: n = className; break;
    case BaseType::Dictionary: n = "Dictionary"; break;
    case BaseType::Variant: n = "Variant"; break;
  }
  return array ? n + "()" : n;
}

bool builtinType(const std::string &name, BaseType &base) {
  static const struct {
    const char *name;
    BaseType base;
  } kTypes[] = {
      {"integer", BaseType::Integer}, {"int32", BaseType::Integer}, {"double", BaseType::Double},
      {"single", BaseType::Double},   {"boolean", BaseType::Boolean}, {"string", BaseType::String},
      {"object", BaseType::AnyObject}, {"color", BaseType::Integer},  {"dictionary", BaseType::Dictionary},
      {"variant", BaseType::Variant},
  };
  for (const auto &t : kTypes)
    if (text::equalFolded(name, t.name)) {
      // base is written only on a match, so the caller's value survives a false return.
      base = t.base;
      return true;
    }
  return false;
}

}  // namespace basic
