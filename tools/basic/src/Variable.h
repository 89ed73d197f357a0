// A variable of the program: its declared type and the value it holds.
// Variables are shared, so that a ByRef parameter is the caller's variable
// itself; a block's variables go when the last sharer lets go of them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "DataType.h"
#include "Value.h"

namespace basic {

struct Variable {
  DataType type;
  Value value;
};
using VariableRef = std::shared_ptr<Variable>;

// Where an argument came from, when it can be written back: a variable, or
// an element of an array.
struct Place {
  VariableRef variable;
  std::shared_ptr<ArrayData> array;
  size_t index = 0;

  bool valid() const { return variable || array; }
  const DataType &type() const { return variable ? variable->type : array->element; }  // borrowed from the place
  Value get() const;
  // Converted to the place's type; an element that is gone by now takes nothing.
  void set(const Value &v) const;
};

// An argument of a call, evaluated, with its place when it is a variable.
struct Argument {
  Value value;
  Place place;
  // The class its expression is declared of when no place says it: a cast's
  // `ClassName(x)`, a Function's result. Nil is then a nil of that class.
  std::string declaredClass;
};

}  // namespace basic
