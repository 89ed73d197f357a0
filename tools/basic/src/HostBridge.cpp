#include "HostBridge.h"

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

Value HostBridge::dispatch(const Call &call, std::vector<Argument> &args) {
  std::vector<host::Value> values;
  values.reserve(args.size());
  for (const Argument &a : args) values.push_back(toHost(a.value));

  std::vector<size_t> candidates;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i].place.valid() && !hostVariableType(args[i].place.type()).empty()) candidates.push_back(i);
  if (candidates.size() > 8) candidates.resize(8);  // the host's methods take fewer arguments

  std::vector<std::unique_ptr<host::Var>> vars(args.size());
  std::string firstRefusal;
  const unsigned subsets = 1u << candidates.size();
  for (int size = 0; size <= static_cast<int>(candidates.size()); ++size) {
    for (unsigned mask = 0; mask < subsets; ++mask) {
      if (bits(mask) != size) continue;
      std::vector<bool> byRef(args.size(), false);
      for (size_t k = 0; k < candidates.size(); ++k)
        if (mask & (1u << k)) byRef[candidates[k]] = true;
      std::vector<host::Arg> hostArgs;
      hostArgs.reserve(args.size());
      for (size_t i = 0; i < args.size(); ++i) {
        if (!byRef[i]) {
          hostArgs.emplace_back(values[i]);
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
        continue;
      } catch (const host::Error &e) {
        throw RuntimeError(oneLine(e.what()));
      }
      for (size_t i = 0; i < args.size(); ++i)
        if (byRef[i]) args[i].place.set(fromHost(vars[i]->value()));
      return fromHost(result);
    }
  }
  throw RuntimeError(oneLine(firstRefusal));
}

const host::Value &HostBridge::objectOf(const Value &self, const std::string &member) const {
  if (self.isNilObject()) throw RuntimeError("NilObjectException: cannot use '" + member + "' of Nil");
  if (self.kind != ValueKind::Object) throw RuntimeError("'" + member + "' of " + self.describe() + ", which is no object");
  return self.object;
}

Value HostBridge::callMethod(const Value &self, const std::string &name, std::vector<Argument> &args) {
  const host::Value &object = objectOf(self, name);
  return dispatch([&](std::vector<host::Arg> &a) { return object.call(name, a); }, args);
}

Value HostBridge::callGlobal(const std::string &name, std::vector<Argument> &args) {
  return dispatch([&](std::vector<host::Arg> &a) { return host_.call(name, a); }, args);
}

Value HostBridge::newObject(const std::string &className, std::vector<Argument> &args) {
  return dispatch([&](std::vector<host::Arg> &a) { return host_.newObject(className, a); }, args);
}

Value HostBridge::get(const Value &self, const std::string &name) {
  const host::Value &object = objectOf(self, name);
  try {
    return fromHost(object.get(name));
  } catch (const host::Error &e) {
    throw RuntimeError(oneLine(e.what()));
  }
}

void HostBridge::set(const Value &self, const std::string &name, const Value &v) {
  const host::Value &object = objectOf(self, name);
  try {
    object.set(name, host::Arg(toHost(v)));
  } catch (const host::Error &e) {
    throw RuntimeError(oneLine(e.what()));
  }
}

Value HostBridge::constant(const std::string &className, const std::string &name) {
  try {
    return Value::ofInteger(host_.constant(className, name));
  } catch (const host::Error &e) {
    throw RuntimeError(oneLine(e.what()));
  }
}

}  // namespace basic
