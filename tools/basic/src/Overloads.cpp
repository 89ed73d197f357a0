#include "Overloads.h"

#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

constexpr int kNoFit = -1;

bool sameClass(const std::string &a, const std::string &b) { return text::equalFolded(a, b); }

// The way an argument goes to a parameter, and whether that is a loose fit
// (a conversion, or a plain nil); false when the parameter cannot take it.
bool fit(const host::ParameterDeclaration &p, const ArgumentType &a, Passing &passing, bool &loose) {
  loose = false;
  if (p.byRef) {
    passing = Passing::ByRef;
    return !a.byRefType.empty() && sameClass(a.byRefType, p.type.name());
  }
  if (implicitConversion(a.kind, a.className, declaredBase(p.type.kind), p.type.className) != Implicit::None) {
    passing = Passing::Converted;
    loose = true;
    return true;
  }
  passing = Passing::AsIs;
  switch (p.type.kind) {
    case host::Kind::Integer: return a.kind == ValueKind::Integer;
    case host::Kind::Double: return a.kind == ValueKind::Double;
    case host::Kind::Boolean: return a.kind == ValueKind::Boolean;
    case host::Kind::String:
      if (a.kind == ValueKind::String) return true;
      passing = Passing::Nil;
      loose = true;
      return a.kind == ValueKind::Nil && a.className.empty();
    case host::Kind::Object:
      if (a.kind == ValueKind::Object) return sameClass(a.className, p.type.className);
      if (a.kind != ValueKind::Nil) return false;
      passing = Passing::Nil;
      if (!a.className.empty()) return sameClass(a.className, p.type.className);
      loose = true;
      return true;
    case host::Kind::Nil: return false;
  }
  return false;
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

BaseType declaredBase(host::Kind kind) {
  switch (kind) {
    case host::Kind::Integer: return BaseType::Integer;
    case host::Kind::Double: return BaseType::Double;
    case host::Kind::Boolean: return BaseType::Boolean;
    case host::Kind::String: return BaseType::String;
    case host::Kind::Object: return BaseType::Class;
    case host::Kind::Nil: break;
  }
  return BaseType::Variant;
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
