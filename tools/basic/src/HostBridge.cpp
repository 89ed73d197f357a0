#include "HostBridge.h"

#include <functional>
#include <new>
#include <stdexcept>

#include "RuntimeError.h"
#include "Text.h"

namespace basic {

namespace {

// The host type name of a variable the host can write through, or "" for one it cannot.
std::string hostVariableType(const DataType &t) {
  if (t.array) return "";
  switch (t.base) {
    case BaseType::Integer: return "Integer";
    case BaseType::Double: return "Double";
    case BaseType::Boolean: return "Boolean";
    case BaseType::String: return "String";
    case BaseType::Class: return t.className;
    case BaseType::AnyObject:
    case BaseType::Dictionary:
    case BaseType::Variant: return "";
  }
  return "";
}

// The host lists the declarations it had on lines of their own; a runtime
// error is one line.
std::string oneLine(const std::string &message) {
  const std::string sep = "\n  ";
  std::string out;
  size_t at = 0, parts = 0;
  for (;;) {
    const size_t next = message.find(sep, at);
    const std::string part = message.substr(at, next == std::string::npos ? std::string::npos : next - at);
    out += parts == 0 ? part : (parts == 1 ? " " : "; ") + part;
    ++parts;
    if (next == std::string::npos) break;
    at = next + sep.size();
  }
  return out;
}

// Runs a call into the host; a value the host would make past what memory
// holds (a library's length_error or bad_alloc) stops the program with what
// was asked for, in its terms.
template <class F>
auto sized(const std::string &what, F &&f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::length_error &) {
  } catch (const std::bad_alloc &) {
  }
  throw RuntimeError(what + " would make a value larger than memory holds");
}

std::string memberOf(const host::Value &object, const std::string &name) { return object.className() + "." + name; }

int bits(unsigned mask) {
  int n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

}  // namespace

host::Value HostBridge::toHost(const Value &v) const {
  switch (v.kind) {
    case ValueKind::Nil: return host::Value();
    case ValueKind::Integer: return host::Value::integer(v.integer);
    case ValueKind::Double: return host::Value::number(v.number);
    case ValueKind::Boolean: return host::Value::boolean(v.boolean);
    case ValueKind::String: return host_.string(v.text, v.encoding);
    case ValueKind::Object: return v.object;
    case ValueKind::Array:
    case ValueKind::Dictionary: break;
  }
  throw RuntimeError("the host takes no arrays or Dictionaries, and this is a " + v.describe());
}

Value HostBridge::fromHost(const host::Value &v) {
  switch (v.kind()) {
    case host::Kind::Nil: return Value();
    case host::Kind::Integer: return Value::ofInteger(v.toInt());
    case host::Kind::Boolean: return Value::ofBoolean(v.toBool());
    case host::Kind::Double: return Value::ofDouble(v.toDouble());
    case host::Kind::String:
      // A nil string is the empty one: the language has no nil strings.
      return v.isNil() ? Value::ofString("") : Value::ofString(v.bytes(), v.encoding());
    case host::Kind::Object: return Value::ofObject(v);
  }
  return Value();
}

// The other numeric kind of a number, as the host language converts an
// argument for a parameter of that kind: Double to Integer drops the fraction.
host::Value otherNumber(const Value &v) {
  return v.kind == ValueKind::Double ? host::Value::integer(truncateToInteger(v.number))
                                     : host::Value::number(static_cast<double>(v.integer));
}

Value HostBridge::dispatch(const Call &call, std::vector<Argument> &args) {
  std::vector<host::Value> values;
  values.reserve(args.size());
  for (const Argument &a : args) values.push_back(toHost(a.value));

  // The host's methods take fewer arguments than 8.
  std::vector<size_t> variables, numbers;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].place.valid() && !hostVariableType(args[i].place.type()).empty() && variables.size() < 8)
      variables.push_back(i);
    if (args[i].value.isNumber() && numbers.size() < 8) numbers.push_back(i);
  }

  std::vector<std::unique_ptr<host::Var>> vars(args.size());
  std::string firstRefusal;
  // One way of passing the arguments: the converted ones by the other numeric
  // kind, the byRef ones as host variables of their exact types.
  auto attempt = [&](const std::vector<bool> &converted, const std::vector<bool> &byRef, Value &out) {
    std::vector<host::Value> passed(values);
    std::vector<host::Arg> hostArgs;
    hostArgs.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      if (converted[i]) passed[i] = otherNumber(args[i].value);
      if (!byRef[i]) {
        hostArgs.emplace_back(passed[i]);
        continue;
      }
      if (!vars[i]) vars[i] = std::make_unique<host::Var>(hostVariableType(args[i].place.type()), values[i]);
      hostArgs.emplace_back(*vars[i]);
    }
    host::Value result;
    try {
      result = call(hostArgs);
    } catch (const host::NoMatch &e) {
      if (firstRefusal.empty()) firstRefusal = e.what();
      return false;
    } catch (const host::Error &e) {
      throw RuntimeError(oneLine(e.what()));
    }
    for (size_t i = 0; i < args.size(); ++i)
      if (byRef[i]) args[i].place.set(fromHost(vars[i]->value()));
    out = fromHost(result);
    return true;
  };
  // Every subset of the positions, fewest first.
  auto subsets = [](const std::vector<size_t> &positions, size_t n, const std::function<bool(std::vector<bool> &)> &each) {
    const unsigned all = 1u << positions.size();
    for (int size = 0; size <= static_cast<int>(positions.size()); ++size)
      for (unsigned mask = 0; mask < all; ++mask) {
        if (bits(mask) != size) continue;
        std::vector<bool> chosen(n, false);
        for (size_t k = 0; k < positions.size(); ++k)
          if (mask & (1u << k)) chosen[positions[k]] = true;
        if (each(chosen)) return true;
      }
    return false;
  };

  // The arguments as they are first; then with numbers of the other kind, and
  // no converted value by reference: a ByRef parameter takes only a variable
  // of its own type.
  Value result;
  const bool taken = subsets(numbers, args.size(), [&](std::vector<bool> &converted) {
    std::vector<size_t> unconverted;
    for (size_t i : variables)
      if (!converted[i]) unconverted.push_back(i);
    return subsets(unconverted, args.size(), [&](std::vector<bool> &byRef) { return attempt(converted, byRef, result); });
  });
  if (taken) return result;
  throw RuntimeError(oneLine(firstRefusal));
}

const host::Value &HostBridge::objectOf(const Value &self, const std::string &member) const {
  if (self.isNilObject()) throw RuntimeError("NilObjectException: cannot use '" + member + "' of Nil");
  if (self.kind != ValueKind::Object) throw RuntimeError("'" + member + "' of " + self.describe() + ", which is no object");
  return self.object;
}

Value HostBridge::callMethod(const Value &self, const std::string &name, std::vector<Argument> &args) {
  const host::Value &object = objectOf(self, name);
  return sized(memberOf(object, name),
               [&] { return dispatch([&](std::vector<host::Arg> &a) { return object.call(name, a); }, args); });
}

Value HostBridge::callGlobal(const std::string &name, std::vector<Argument> &args) {
  return sized(name, [&] { return dispatch([&](std::vector<host::Arg> &a) { return host_.call(name, a); }, args); });
}

Value HostBridge::newObject(const std::string &className, std::vector<Argument> &args) {
  return sized("New " + className,
               [&] { return dispatch([&](std::vector<host::Arg> &a) { return host_.newObject(className, a); }, args); });
}

Value HostBridge::get(const Value &self, const std::string &name) {
  const host::Value &object = objectOf(self, name);
  return sized(memberOf(object, name), [&] {
    try {
      return fromHost(object.get(name));
    } catch (const host::Error &e) {
      throw RuntimeError(oneLine(e.what()));
    }
  });
}

void HostBridge::set(const Value &self, const std::string &name, const Value &v) {
  const host::Value &object = objectOf(self, name);
  sized(memberOf(object, name) + " = " + v.describe(), [&] {
    try {
      object.set(name, host::Arg(toHost(v)));
    } catch (const host::Error &e) {
      // A property of the other numeric kind takes the number converted. The
      // host checks the kind before it sets anything, so at most one try sets.
      if (v.isNumber()) {
        try {
          object.set(name, host::Arg(otherNumber(v)));
          return;
        } catch (const host::Error &) {
        }
      }
      throw RuntimeError(oneLine(e.what()));
    }
  });
}

Value HostBridge::constant(const std::string &className, const std::string &name) {
  try {
    return Value::ofInteger(host_.constant(className, name));
  } catch (const host::Error &e) {
    throw RuntimeError(oneLine(e.what()));
  }
}

}  // namespace basic
