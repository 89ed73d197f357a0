/*
 * Reads and writes the variable when there is one, otherwise the array element, converting a
 * stored value to its declared type.
 */
#include "Variable.h"

namespace basic {

Value Place::get() const { return variable ? variable->value : array->items.at(index); }

void Place::set(const Value &v) const {
  if (variable) {
    variable->value = convert(v, variable->type, "the variable");
  } else if (index < array->items.size()) {
    array->items[index] = convert(v, array->element, "the array element");
  }
}

}  // namespace basic
