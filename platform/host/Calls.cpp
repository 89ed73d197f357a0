// Values, variables, and calls by declaration: the host picks the overload by
// the arguments' types and calls the function with the C signature implied.
#include <cstdint>
#include <cstring>

#include "Dispatch.h"
#include "HostState.h"
#include "IntegerConversion.h"

namespace host {
namespace {

uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
void *pointer(uint32_t w) { return reinterpret_cast<void *>(static_cast<uintptr_t>(w)); }

// Exactly the same bytes, compared a word at a time: a name is a dozen bytes
// or two, where a call of memcmp costs more than the compare.
inline bool sameWord(const char *a, const char *b) {
  uint32_t x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return x == y;
}
bool sameBytes(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  for (size_t i = 0; i + 4 < n; i += 4)
    if (!sameWord(a.data() + i, b.data() + i)) return false;
  // The last word, which may overlap the one before.
  return sameWord(a.data() + n - 4, b.data() + n - 4);
}

// The slot of a table of slots slots (a power of two) for a name at that
// address: names in one program's code lie a few bytes apart, and the high
// bits of a multiple of the golden ratio tell them apart.
size_t slotOfAddress(const char *address, size_t slots) {
  const uint32_t mixed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)) * 0x9E3779B1u;
  return mixed >> (32 - __builtin_ctz(static_cast<unsigned>(slots)));
}

// Values hold counted references to objects the host knows, so their header is valid.
const ClassInfo *classOfLive(const Value &v) { return HostState::header(v.ref())->cls; }

bool isInstanceOf(const Value &v, const Param &p) {
  if (v.kind() != Kind::Object) return false;
  if (v.isNil()) return true;
  const ClassInfo *c = classOfLive(v);
  if (c == p.knownClass) return true;
  if (!sameName(c->name, p.type.className)) return false;
  p.knownClass = c;  // class names are unique: this class is the one the name means
  return true;
}

// How well an argument fits where a parameter of this declaration stands:
// kNoFit, kExact (its own type), or kLoose (an Integer for a Double, a plain
// nil for a String or an object).
constexpr int kNoFit = -1, kExact = 0, kLoose = 1;

bool sameType(const Type &a, const Type &b) {
  return a.kind == b.kind && (a.kind != Kind::Object || sameName(a.className, b.className));
}

int fitOf(const Param &p, const Arg &a) {
  // A variable, or a typed nil, only where its own type is declared.
  if (p.byRef) return a.var() && sameType(a.var()->type(), p.type) ? kExact : kNoFit;
  if (a.var()) return kNoFit;
  if (const Type *t = a.nilType()) return sameType(*t, p.type) ? kExact : kNoFit;
  const Value &v = a.value();
  // A nil object is a nil for an object parameter, not for a String one.
  if (v.kind() == Kind::Object && v.isNil()) return p.type.kind == Kind::Object ? kLoose : kNoFit;
  const Kind kind = v.kind();
  switch (fitOfKind(p.type.kind, kind)) {
    case Fit::None: return kNoFit;
    case Fit::Loose: return kLoose;
    case Fit::Exact: return kind != Kind::Object || isInstanceOf(v, p) ? kExact : kNoFit;
  }
  return kNoFit;
}

bool fits(const Param &p, const Arg &a) { return fitOf(p, a) != kNoFit; }

// How well a declaration takes the arguments: the number of loose fits, or kNoFit.
int fitOf(const Declaration &d, Args args) {
  if (d.params.size() != args.size()) return kNoFit;
  int loose = 0;
  for (size_t k = 0; k < args.size(); ++k) {
    const int f = fitOf(d.params[k], args[k]);
    if (f == kNoFit) return kNoFit;
    loose += f;
  }
  return loose;
}

Slot slotFor(const Param &p, const Arg &a) {
  if (p.byRef) return Slot::ofWord(word(a.var()->address()));
  const Value &v = a.value();
  switch (p.type.kind) {
    case Kind::Integer: return Slot::ofWord(static_cast<uint32_t>(v.toInt()));
    case Kind::Boolean: return Slot::ofWord(v.toBool() ? 1 : 0);
    case Kind::Double: return Slot::ofDouble(v.toDouble());
    default: return Slot::ofWord(word(v.ref()));
  }
}

Returns returnsFor(const Type &t) {
  switch (t.kind) {
    case Kind::Nil: return Returns::Nothing;
    case Kind::Boolean: return Returns::Byte;
    case Kind::Double: return Returns::Double;
    default: return Returns::Word;
  }
}

// A plugin's result: strings and objects come with the one reference that passes to the host.
Value valueFrom(const Type &t, const Result &r) {
  switch (t.kind) {
    case Kind::Nil: return Value();
    case Kind::Integer: return Value::integer(static_cast<int32_t>(r.word));
    case Kind::Boolean: return Value::boolean(r.byte != 0);
    case Kind::Double: return Value::number(r.number);
    case Kind::String: return Value::adoptString(pointer(r.word));
    case Kind::Object: return Value::adoptObject(pointer(r.word));
  }
  return Value();
}

std::string describeArgs(Args args) {
  std::string s;
  for (const Arg &a : args) {
    if (!s.empty()) s += ", ";
    s += a.var() ? "byref " + a.var()->type().name() : a.value().describe();
  }
  return "(" + s + ")";
}

// CLASS.NAME, or NAME for a global method, as messages name a call.
std::string qualifiedName(const ClassInfo *cls, std::string_view name) {
  return (cls ? cls->name + "." : std::string()) + std::string(name);
}

[[noreturn]] __attribute__((noinline)) void notAnObject(const Value &self, std::string_view member) {
  if (self.kind() != Kind::Object) throw Error("'" + std::string(member) + "' of a " + self.describe() + ", not an object");
  throw Error("'" + std::string(member) + "' of a nil object");
}

inline ClassInfo &classOrThrow(const Value &self, std::string_view member) {
  if (self.kind() != Kind::Object || !self.ref()) notAnObject(self, member);
  return *HostState::header(self.ref())->cls;
}

const Property *propertyOf(ClassInfo &c, const MemberIndex::Member *named) {
  return named && named->property >= 0 ? &c.properties[static_cast<size_t>(named->property)] : nullptr;
}

const MemberIndex::Member *memberOf(ClassInfo &c, std::string_view name) {
  return c.index.find(name, c.properties, c.methods);
}

// A plugin function that is a member's one declaration, called when it takes
// the arguments, each looked at once; false, with nothing called, when it
// does not.
bool callOnly(const Value *self, const Method &m, Args args, Value &result) {
  Slot slots[kMaxArgs + 1];
  size_t count = 0;
  if (self) slots[count++] = Slot::ofWord(word(self->ref()));
  if (m.decl.params.size() != args.size() || count + args.size() > kMaxArgs) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (fitOf(m.decl.params[i], args[i]) == kNoFit) return false;
    slots[count++] = slotFor(m.decl.params[i], args[i]);
  }
  result = valueFrom(m.decl.result, invoke(m.fn, slots, count, returnsFor(m.decl.result)));
  return true;
}

Value callNamed(const Value *self, ClassInfo *cls, const MemberIndex::Member *named, std::string_view name, Args args) {
  const std::vector<Method> &methods = cls ? cls->methods : state().globals;
  if (named && named->methods.size() == 1) {
    const Method &only = methods[named->methods[0]];
    Value result;
    if (!only.native && callOnly(self, only, args, result)) return result;
  }
  const Method *m = pickOverload(methods, named, args, cls);
  if (!m) {
    std::string known;
    if (named)
      for (uint32_t i : named->methods) known += "\n  " + methods[i].decl.text;
    throw NoMatch("no " + qualifiedName(cls, name) + describeArgs(args) +
                  (known.empty() ? "" : "; declared:" + known));
  }
  if (m->native) {
    std::vector<Value> values;
    values.reserve(args.size());
    for (const Arg &a : args) values.push_back(a.value());
    return m->native(*self, values);
  }
  Slot slots[kMaxArgs + 1];
  size_t count = 0;
  if (self) slots[count++] = Slot::ofWord(word(self->ref()));
  if (count + args.size() > kMaxArgs) throw Error("a call with more than " + std::to_string(kMaxArgs) + " arguments");
  for (size_t i = 0; i < args.size(); ++i) slots[count++] = slotFor(m->decl.params[i], args[i]);
  return valueFrom(m->decl.result, invoke(m->fn, slots, count, returnsFor(m->decl.result)));
}

Value readProperty(const Value &self, ClassInfo &c, const Property &p) {
  if (p.getter == kStandardAccessor) {
    const uint8_t *at = static_cast<const uint8_t *>(self.ref()) + c.dataOffset + p.param;
    int32_t w;
    std::memcpy(&w, at, sizeof w);
    switch (p.type.kind) {
      case Kind::Integer: return Value::integer(w);
      case Kind::Boolean: return Value::boolean(*at != 0);
      case Kind::Double: {
        double d;
        std::memcpy(&d, at, sizeof d);
        return Value::number(d);
      }
      case Kind::String: return Value::retainString(pointer(static_cast<uint32_t>(w)));
      case Kind::Object: return Value::retainObject(pointer(static_cast<uint32_t>(w)));
      case Kind::Nil: break;
    }
    throw Error("property " + p.name + " has no type");
  }
  if (!p.getter) throw Error(c.name + "." + p.name + " cannot be read");
  const Slot slot = Slot::ofWord(word(self.ref()));
  return valueFrom(p.type, invoke(pointer(p.getter), &slot, 1, returnsFor(p.type)));
}

}  // namespace

Fit fitOfKind(Kind param, Kind arg) {
  if (param == Kind::Nil) return Fit::None;
  if (param == arg) return Fit::Exact;
  if (param == Kind::Double && arg == Kind::Integer) return Fit::Loose;
  if ((param == Kind::String || param == Kind::Object) && arg == Kind::Nil) return Fit::Loose;
  return Fit::None;
}

const Method *pickOverload(const std::vector<Method> &methods, const MemberIndex::Member *named, Args args,
                           const ClassInfo *cls) {
  if (!named) return nullptr;
  // Most members have one declaration: only whether it takes the arguments is left to ask.
  if (named->methods.size() == 1) {
    const Method &m = methods[named->methods[0]];
    return fitOf(m.decl, args) == kNoFit ? nullptr : &m;
  }
  const Method *best = nullptr;
  int bestFit = kNoFit;
  bool tied = false;
  for (uint32_t i : named->methods) {
    const Method &m = methods[i];
    const int f = fitOf(m.decl, args);
    if (f == kNoFit) continue;
    // Declarations of one name differ in some parameter's type, so no other takes the arguments exactly.
    if (f == kExact) return &m;
    if (!best || f < bestFit) {
      best = &m;
      bestFit = f;
      tied = false;
    } else if (f == bestFit) {
      tied = true;
    }
  }
  if (tied) {
    std::vector<std::string> candidates;
    for (uint32_t i : named->methods)
      if (fitOf(methods[i].decl, args) == bestFit) candidates.push_back(methods[i].decl.text);
    // The name as declared, however the call spelt it.
    throw Error(ambiguousCall(qualifiedName(cls, best->decl.name), candidates));
  }
  return best;
}

std::string ambiguousCall(std::string_view call, const std::vector<std::string> &candidates) {
  std::string s = "ambiguous call to " + std::string(call) + ": could be ";
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) s += i + 1 == candidates.size() ? " or " : ", ";
    s += candidates[i];
  }
  return s;
}

Value callMethod(const Value *self, ClassInfo *cls, std::string_view name, Args args) {
  static const std::vector<Property> kNoProperties;
  const MemberIndex::Member *named =
      cls ? memberOf(*cls, name) : state().globalIndex.find(name, kNoProperties, state().globals);
  return callNamed(self, cls, named, name, args);
}

// ---- Value

Value Value::integer(int32_t v) {
  Value r;
  r.kind_ = Kind::Integer;
  r.i_ = v;
  return r;
}
Value Value::boolean(bool v) {
  Value r;
  r.kind_ = Kind::Boolean;
  r.b_ = v;
  return r;
}
Value Value::number(double v) {
  Value r;
  r.kind_ = Kind::Double;
  r.d_ = v;
  return r;
}
Value Value::adoptString(void *ref) {
  Value r;
  r.kind_ = Kind::String;
  r.ref_ = ref;
  if (ref && !state().isString(ref)) {
    state().error("a plugin answered a string the host does not know");
    r.ref_ = nullptr;
  }
  return r;
}
Value Value::adoptObject(void *ref) {
  Value r;
  r.kind_ = Kind::Object;
  r.ref_ = ref;
  if (ref && !state().isObject(ref)) {
    state().error("a plugin answered an object the host does not know");
    r.ref_ = nullptr;
  }
  return r;
}
// Known or not is asked once: a retain is made for every property read and
// every byref variable's value.
Value Value::retainString(void *ref) {
  if (!ref || !state().isString(ref)) return adoptString(ref);
  ++static_cast<StringRecord *>(ref)->refs;
  Value r;
  r.kind_ = Kind::String;
  r.ref_ = ref;
  return r;
}
Value Value::retainObject(void *ref) {
  if (!ref || !state().isObject(ref)) return adoptObject(ref);
  ++HostState::header(ref)->refs;
  Value r;
  r.kind_ = Kind::Object;
  r.ref_ = ref;
  return r;
}

Value::Value(const Value &o) : kind_(o.kind_) {
  std::memcpy(static_cast<void *>(&d_), &o.d_, sizeof d_);
  if (kind_ == Kind::String && ref_) state().lockString(ref_);
  if (kind_ == Kind::Object && ref_) state().lockObject(ref_);
}
Value::Value(Value &&o) noexcept : kind_(o.kind_) {
  std::memcpy(static_cast<void *>(&d_), &o.d_, sizeof d_);
  o.kind_ = Kind::Nil;
  o.ref_ = nullptr;
}
Value &Value::operator=(Value o) noexcept {
  std::swap(kind_, o.kind_);
  char tmp[sizeof d_];
  std::memcpy(tmp, &d_, sizeof d_);
  std::memcpy(static_cast<void *>(&d_), &o.d_, sizeof d_);
  std::memcpy(static_cast<void *>(&o.d_), tmp, sizeof d_);
  return *this;
}
void Value::release() {
  if (kind_ == Kind::String) state().unlockString(ref_);
  if (kind_ == Kind::Object) state().unlockObject(ref_);
}

int32_t Value::otherToInt() const {
  switch (kind_) {
    case Kind::Integer: return i_;
    case Kind::Boolean: return b_ ? 1 : 0;
    case Kind::Double: return xqv::integerTowardZero(d_);
    default: throw Error("an Integer wanted, " + describe() + " found");
  }
}
bool Value::otherToBool() const {
  if (kind_ != Kind::Boolean) throw Error("a Boolean wanted, " + describe() + " found");
  return b_;
}
double Value::toDouble() const {
  if (kind_ == Kind::Double) return d_;
  if (kind_ == Kind::Integer) return i_;
  throw Error("a Double wanted, " + describe() + " found");
}
std::string Value::bytes() const {
  if (kind_ == Kind::Nil) return "";
  if (kind_ != Kind::String) throw Error("a String wanted, " + describe() + " found");
  if (!ref_) return "";
  auto *s = static_cast<const StringRecord *>(ref_);
  return std::string(s->buffer + 1, static_cast<size_t>(s->length));
}
uint32_t Value::encoding() const {
  if (kind_ != Kind::String || !ref_) throw Error("the encoding of " + describe());
  return static_cast<const StringRecord *>(ref_)->encoding;
}
std::string Value::className() const {
  if (kind_ != Kind::Object || !ref_) return "";
  return state().classOf(ref_)->name;
}
int32_t Value::refCount() const {
  if (kind_ == Kind::Object && ref_) return HostState::header(ref_)->refs;
  if (kind_ == Kind::String && ref_) return static_cast<const StringRecord *>(ref_)->refs;
  return 0;
}
std::string Value::describe() const {
  switch (kind_) {
    case Kind::Nil: return "Nil";
    case Kind::Integer: return "Integer " + std::to_string(i_);
    case Kind::Boolean: return b_ ? "Boolean True" : "Boolean False";
    case Kind::Double: return "Double " + std::to_string(d_);
    case Kind::String: return ref_ ? "String \"" + bytes() + "\"" : "String Nil";
    case Kind::Object: return ref_ ? className() + " object" : "Nil object";
  }
  return "?";
}

namespace {

ClassInfo::RecentCall &recentCall(ClassInfo &c, std::string_view name) {
  return c.recentCalls[slotOfAddress(name.data(), ClassInfo::kRecentCalls)];
}

}  // namespace

// A call by name is a call through the kept reference to the member of that
// name, which answers as the call by name does, errors included.
const MethodRef *Value::recentMember(ClassInfo &c, std::string_view name) {
  ClassInfo::RecentCall &r = recentCall(c, name);
  if (r.address == name.data() && sameBytes(r.method.name_, name)) return &r.method;
  if (!memberOf(c, name)) return nullptr;
  r.address = name.data();
  r.method.class_ = &c;
  r.method.name_.assign(name.data(), name.size());
  r.method.find();
  return &r.method;
}

Value Value::call(std::string_view method, Args args) const {
  ClassInfo &c = classOrThrow(*this, method);
  if (const MethodRef *kept = recentMember(c, method)) return kept->call(*this, args);
  return callNamed(this, &c, nullptr, method, args);
}

void MethodRef::find() const {
  ClassInfo &c = *class_;
  const MemberIndex::Member *named = memberOf(c, name_);
  member_ = named;
  generation_ = c.index.generation();
  property_ = propertyOf(c, named);
  const bool one = named && named->methods.size() == 1 && !c.methods[named->methods[0]].native;
  only_ = one ? &c.methods[named->methods[0]] : nullptr;
}

Value MethodRef::call(const Value &self, Args args) const {
  if (!class_ || self.kind() != Kind::Object || self.isNil() || HostState::header(self.ref())->cls != class_)
    return self.call(name_, args);
  ClassInfo &c = *class_;
  if (!c.index.current(generation_, c.properties, c.methods)) find();
  if (args.empty() && property_) return readProperty(self, c, *static_cast<const Property *>(property_));
  // The one declaration the member has, when it takes the arguments; the
  // search by fit otherwise, which also words the refusal.
  if (only_) {
    Value result;
    if (callOnly(&self, *static_cast<const Method *>(only_), args, result)) return result;
  }
  return callNamed(&self, &c, static_cast<const MemberIndex::Member *>(member_), name_, args);
}

Value Value::get(std::string_view property) const {
  ClassInfo &c = classOrThrow(*this, property);
  // Without arguments, a kept reference reads the property first, as here.
  if (const MethodRef *kept = recentMember(c, property)) return kept->call(*this, {});
  return callNamed(this, &c, nullptr, property, {});
}

void Value::set(std::string_view property, const Arg &arg) const {
  ClassInfo &c = classOrThrow(*this, property);
  const MemberIndex::Member *named = memberOf(c, property);
  const Property *p = propertyOf(c, named);
  if (!p) {
    // A host class's settable property is a method whose one parameter Assigns.
    if (named)
      for (uint32_t i : named->methods) {
        const Method &m = c.methods[i];
        if (m.native && m.decl.params.size() == 1 && m.decl.params[0].assigns) {
          std::vector<Value> values{arg.value()};
          m.native(*this, values);
          return;
        }
      }
    throw Error(c.name + " has no property " + std::string(property));
  }
  Param asParam{{p->name, p->type, false}};
  if (!fits(asParam, arg)) throw Error(c.name + "." + p->name + " takes " + p->type.name() + ", not " +
                                       arg.value().describe());
  const Value &v = arg.value();
  if (p->setter == kStandardAccessor) {
    uint8_t *at = static_cast<uint8_t *>(ref_) + c.dataOffset + p->param;
    switch (p->type.kind) {
      case Kind::Integer: {
        const int32_t i = v.toInt();
        std::memcpy(at, &i, sizeof i);
        return;
      }
      case Kind::Boolean: *at = v.toBool() ? 1 : 0; return;
      case Kind::Double: {
        const double d = v.toDouble();
        std::memcpy(at, &d, sizeof d);
        return;
      }
      default: {
        uint32_t old;
        std::memcpy(&old, at, sizeof old);
        const uint32_t now = word(v.ref());
        if (now) (p->type.kind == Kind::String) ? state().lockString(v.ref()) : state().lockObject(v.ref());
        std::memcpy(at, &now, sizeof now);
        if (old) (p->type.kind == Kind::String) ? state().unlockString(pointer(old)) : state().unlockObject(pointer(old));
        return;
      }
    }
  }
  if (!p->setter) throw Error(c.name + "." + p->name + " is read-only");
  const Slot slots[] = {Slot::ofWord(word(ref_)), slotFor(asParam, arg)};
  invoke(pointer(p->setter), slots, 2, Returns::Nothing);
}

// ---- Var and Arg

namespace {

// Host code makes a variable for every byref call, its type named by one of
// a few literals: the type a name at that address had last, checked against
// its bytes, before the interned types are searched.
const Type &variableType(std::string_view name) {
  struct Recent {
    const char *address = nullptr;
    std::string name;
    const Type *type = nullptr;
  };
  // Never destroyed, as the interned types; room for every literal of a
  // program's calls, which lie a few bytes apart.
  constexpr size_t kRecent = 64;
  static auto *recent = new Recent[kRecent];
  Recent &r = recent[slotOfAddress(name.data(), kRecent)];
  if (r.address == name.data() && sameBytes(r.name, name)) return *r.type;
  const Type &type = internedType(name);
  r.address = name.data();
  r.name.assign(name.data(), name.size());
  r.type = &type;
  return type;
}

}  // namespace

Var::Var(std::string_view typeName) : type_(&variableType(typeName)) {}
Var::Var(std::string_view typeName, const Value &initial) : Var(typeName) { set(initial); }
Var::~Var() { release(); }

void Var::release() {
  if (type_->kind == Kind::String && storage_.ref) state().unlockString(storage_.ref);
  if (type_->kind == Kind::Object && storage_.ref) state().unlockObject(storage_.ref);
  storage_.ref = nullptr;
}

Value Var::value() const {
  switch (type_->kind) {
    case Kind::Integer: return Value::integer(storage_.i);
    case Kind::Boolean: return Value::boolean(storage_.b != 0);
    case Kind::Double: return Value::number(storage_.d);
    case Kind::String: return Value::retainString(storage_.ref);
    case Kind::Object: return Value::retainObject(storage_.ref);
    case Kind::Nil: break;
  }
  return Value();
}

void Var::set(const Value &v) {
  Param asParam{{"", *type_, false}};
  if (!fits(asParam, Arg(v))) throw Error("a " + type_->name() + " variable cannot hold " + v.describe());
  switch (type_->kind) {
    case Kind::Integer: storage_.i = v.toInt(); return;
    case Kind::Boolean: storage_.b = v.toBool() ? 1 : 0; return;
    case Kind::Double: storage_.d = v.toDouble(); return;
    default: {
      Value keep = v;  // one reference for the variable
      release();
      storage_.ref = keep.ref();
      if (type_->kind == Kind::String) {
        if (storage_.ref) state().lockString(storage_.ref);
      } else if (storage_.ref) {
        state().lockObject(storage_.ref);
      }
    }
  }
}

Arg Arg::nilOf(std::string_view typeName) {
  Arg a(nullptr);
  a.nilType_ = &internedType(typeName);
  if (a.nilType_->kind != Kind::String && a.nilType_->kind != Kind::Object)
    throw Error("Nil is no " + a.nilType_->name() + ": only a String or an object can be nil");
  return a;
}

Arg::Arg(const char *text) : value_(Host::current().string(text)) {}
Arg::Arg(const std::string &text) : value_(Host::current().string(text)) {}

}  // namespace host
