#include "HostBridge.h"

#include <functional>
#include <new>
#include <stdexcept>

#include "Overloads.h"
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
    case BaseType::Exception:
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

// CLASS.NAME, or NAME for a global method, as the host names a call in its messages.
std::string callName(const host::ClassDeclarations &declared, const std::string &member) {
  return declared.name.empty() ? member : declared.name + "." + member;
}

}  // namespace

std::string takeLostWrites(host::Host &host) {
  std::string line;
  for (const std::string &lost : host.takeLostWrites()) line += (line.empty() ? "" : "; ") + lost;
  return line;
}

host::Value HostBridge::toHost(const Value &v) const {
  switch (v.kind) {
    case ValueKind::Nil: return host::Value();
    case ValueKind::Integer: return host::Value::integer(v.integer);
    case ValueKind::Double: return host::Value::number(v.number);
    case ValueKind::Boolean: return host::Value::boolean(v.boolean);
    case ValueKind::String: return host_.string(v.text, v.encoding);
    case ValueKind::Object: return v.object;
    case ValueKind::Array:
    case ValueKind::Dictionary:
    case ValueKind::Exception: break;
  }
  throw RuntimeError("TypeMismatchException", "the host takes no arrays or Dictionaries, and this is a " + v.describe());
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

ArgumentType HostBridge::typeOf(const Argument &a) {
  ArgumentType t;
  t.kind = a.value.isNilObject() ? ValueKind::Nil : a.value.kind;
  if (t.kind == ValueKind::Object) {
    t.className = a.value.object.className();
  } else if (t.kind == ValueKind::Nil && !a.declaredClass.empty()) {
    t.className = a.declaredClass;
  } else if (t.kind == ValueKind::Nil && a.place.valid()) {
    const DataType &declared = a.place.type();
    if (declared.base == BaseType::Class && !declared.array) t.className = declared.className;
  }
  if (a.place.valid()) t.byRefType = hostVariableType(a.place.type());
  return t;
}

Value HostBridge::dispatch(const host::ClassDeclarations *declared, const std::string &member, const Call &call,
                           std::vector<Argument> &args) {
  std::vector<ArgumentType> types;
  types.reserve(args.size());
  for (const Argument &a : args) types.push_back(typeOf(a));
  OverloadChoice choice;
  if (declared) {
    const std::vector<const host::MethodDeclaration *> overloads = declared->overloads(member);
    if (!overloads.empty()) choice = chooseOverload(overloads, types, callName(*declared, overloads.front()->name));
  }

  // Without a declaration that takes them, the arguments go as they are and
  // the host refuses them in its own words: it takes nothing this choice
  // would not have taken.
  std::vector<std::unique_ptr<host::Var>> vars(args.size());
  std::vector<host::Arg> hostArgs;
  hostArgs.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const Argument &a = args[i];
    if (!choice.declaration) {
      const bool typedNil = types[i].kind == ValueKind::Nil && !types[i].className.empty();
      hostArgs.push_back(typedNil ? host::Arg::nilOf(types[i].className) : host::Arg(toHost(a.value)));
      continue;
    }
    const host::ParameterDeclaration &p = choice.declaration->params[i];
    switch (choice.passing[i]) {
      case Passing::AsIs: hostArgs.emplace_back(toHost(a.value)); break;
      case Passing::Converted: hostArgs.emplace_back(otherNumber(a.value)); break;
      // A nil of the parameter's own type: the host takes the same overload.
      case Passing::Nil: hostArgs.push_back(host::Arg::nilOf(p.type.name())); break;
      case Passing::ByRef:
        vars[i] = std::make_unique<host::Var>(types[i].byRefType, toHost(a.value));
        hostArgs.emplace_back(*vars[i]);
        break;
    }
  }
  host::Value result;
  try {
    result = call(hostArgs);
  } catch (const host::Error &e) {
    throw RuntimeError(oneLine(e.what()));
  }
  for (size_t i = 0; i < args.size(); ++i)
    if (vars[i]) args[i].place.set(fromHost(vars[i]->value()));
  return fromHost(result);
}

const host::Value &HostBridge::objectOf(const Value &self, const std::string &member) const {
  if (self.isNilObject()) throw RuntimeError("NilObjectException: cannot use '" + member + "' of Nil");
  if (self.kind != ValueKind::Object) throw RuntimeError("'" + member + "' of " + self.describe() + ", which is no object");
  return self.object;
}

Value HostBridge::callMethod(const Value &self, const std::string &name, std::vector<Argument> &args) {
  const host::Value &object = objectOf(self, name);
  const host::ClassDeclarations &declared = host_.declarations(object.className());
  return sized(memberOf(object, name), [&] {
    return dispatch(&declared, name, [&](std::vector<host::Arg> &a) { return object.call(name, a); }, args);
  });
}

Value HostBridge::callGlobal(const std::string &name, std::vector<Argument> &args) {
  return sized(name, [&] {
    return dispatch(&host_.globalDeclarations(), name, [&](std::vector<host::Arg> &a) { return host_.call(name, a); },
                    args);
  });
}

Value HostBridge::newObject(const std::string &className, std::vector<Argument> &args) {
  // An unknown class, or a host class without a maker, is the host's to refuse.
  const host::ClassDeclarations *declared = host_.hasClass(className) ? &host_.declarations(className) : nullptr;
  return sized("New " + className, [&] {
    return dispatch(declared, "Constructor",
                    [&](std::vector<host::Arg> &a) { return host_.newObject(className, a); }, args);
  });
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
    host::Value value = toHost(v);
    // A property of the other numeric kind takes the number converted; so
    // does a host class's settable property, a method whose one parameter Assigns.
    if (v.isNumber()) {
      const host::ClassDeclarations &declared = host_.declarations(object.className());
      host::Kind wanted = host::Kind::Nil;
      if (const host::PropertyDeclaration *p = declared.property(name)) {
        wanted = p->type.kind;
      } else {
        for (const host::MethodDeclaration *m : declared.overloads(name))
          if (m->params.size() == 1 && m->params[0].assigns) {
            wanted = m->params[0].type.kind;
            break;
          }
      }
      const bool other = (wanted == host::Kind::Integer && v.kind == ValueKind::Double) ||
                         (wanted == host::Kind::Double && v.kind == ValueKind::Integer);
      if (other) value = otherNumber(v);
    }
    try {
      object.set(name, host::Arg(value));
    } catch (const host::Error &e) {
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
