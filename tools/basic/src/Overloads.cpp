#include "Overloads.h"

#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

constexpr int kNoFit = -1;

bool sameClass(const std::string &a, const std::string &b) { return text::equalFolded(a, b); }

// The host's kind of a value, false for one the host has no kind for (an array).
bool hostKind(ValueKind k, host::Kind &out) {
  switch (k) {
    case ValueKind::Nil: out = host::Kind::Nil; return true;
    case ValueKind::Integer: out = host::Kind::Integer; return true;
    case ValueKind::Double: out = host::Kind::Double; return true;
    case ValueKind::Boolean: out = host::Kind::Boolean; return true;
    case ValueKind::String: out = host::Kind::String; return true;
    case ValueKind::Object: out = host::Kind::Object; return true;
    case ValueKind::Array:
    case ValueKind::Dictionary:
    case ValueKind::Exception: return false;
  }
  return false;
}

// The way an argument goes to a parameter, and whether that is a loose fit
// (a conversion, or a plain nil); false when the parameter cannot take it.
// The host's rule (host::fitOfKind), then the interpreter's conversions.
bool fit(const host::ParameterDeclaration &p, const ArgumentType &a, Passing &passing, bool &loose) {
  loose = false;
  if (p.byRef) {
    passing = Passing::ByRef;
    return !a.byRefType.empty() && sameClass(a.byRefType, p.type.name());
  }
  if (a.kind == ValueKind::Nil && !a.className.empty()) {
    passing = Passing::Nil;
    return p.type.kind == host::Kind::Object && sameClass(a.className, p.type.className);
  }
  host::Kind kind;
  if (!hostKind(a.kind, kind)) return false;
  host::Fit f = host::fitOfKind(p.type.kind, kind);
  if (f == host::Fit::Exact && kind == host::Kind::Object && !sameClass(a.className, p.type.className))
    f = host::Fit::None;
  if (f == host::Fit::None) f = implicitConversion(a.kind, p.type);
  if (f == host::Fit::None) return false;
  loose = f == host::Fit::Loose;
  passing = kind == host::Kind::Nil ? Passing::Nil : kind == p.type.kind ? Passing::AsIs : Passing::Converted;
  return true;
}

// The number of loose fits, or kNoFit; passing says how each argument goes.
int fitOf(const host::MethodDeclaration &d, const std::vector<ArgumentType> &args, std::vector<Passing> &passing) {
  if (d.params.size() != args.size()) return kNoFit;
  passing.assign(args.size(), Passing::AsIs);
  int loose = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    bool l = false;
    if (!fit(d.params[i], args[i], passing[i], l)) return kNoFit;
    loose += l ? 1 : 0;
  }
  return loose;
}

}  // namespace

host::Fit implicitConversion(ValueKind from, const host::Type &to) {
  // A Double for an Integer parameter: its fraction dropped, as an assignment drops it.
  if (from == ValueKind::Double && to.kind == host::Kind::Integer) return host::Fit::Loose;
  return host::Fit::None;
}

OverloadChoice chooseOverload(const std::vector<const host::MethodDeclaration *> &overloads,
                              const std::vector<ArgumentType> &args, const std::string &call) {
  OverloadChoice best;
  int bestFit = kNoFit;
  std::vector<std::string> tied;
  std::vector<Passing> passing;
  for (const host::MethodDeclaration *d : overloads) {
    const int f = fitOf(*d, args, passing);
    if (f == kNoFit) continue;
    if (!best.declaration || f < bestFit) {
      best = OverloadChoice{d, passing};
      bestFit = f;
      tied.assign(1, d->text);
    } else if (f == bestFit) {
      tied.push_back(d->text);
    }
  }
  if (tied.size() > 1) throw RuntimeError(host::ambiguousCall(call, tied));
  return best;
}

}  // namespace basic
