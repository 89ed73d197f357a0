/*
 * Binds the names in a parsed program to what they denote and throws ParseError for mistakes that
 * can be seen without running it. One walk over the tree carries a stack of scopes. Statements
 * declare into the innermost scope, and expressions look names up and hand back the type known for
 * them, which the checks on members, calls and Raise then use. The findings are written into the
 * tree itself, as the resolved kind of a name and pointers to its constant, method or built-in.
 * The main code has to be walked before the methods, because its outermost scope becomes their
 * globals.
 */
#include "Resolve.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Arity.h"
#include "Builtins.h"
#include "Encodings.h"
#include "Exceptions.h"
#include "Modules.h"
#include "Operators.h"
#include "Overloads.h"
#include "ParseError.h"
#include "RuntimeError.h"
#include "Text.h"
#include "Value.h"

namespace basic {

// Built-in types are tried first, then exception classes, then host classes, so a host class
// cannot take over a built-in name. The array mark is applied last and works alike for all three.
// The error carries no position; Resolver::type adds one.
DataType typeNamed(const TypeName &t, const host::Host &host) {
  DataType type;
  BaseType base;
  if (builtinType(t.name, base)) {
    type = DataType::of(base);
  } else if (const char *cls = exceptionClass(t.name)) {
    type = DataType{BaseType::Exception, cls, false};
  } else if (host.hasClass(t.name)) {
    type = DataType::ofClass(t.name);
  } else {
    throw RuntimeError("unknown type '" + t.name + "'");
  }
  return t.array ? type.arrayOf() : type;
}

// Nil gives a default Value, whose kind fold tests to refuse Nil as a constant.
Value literalValue(const LiteralExpr &l) {
  switch (l.literal) {
    case LiteralKind::Integer: return Value::ofInteger(l.integer);
    case LiteralKind::Double: return Value::ofDouble(l.number);
    case LiteralKind::String: return Value::ofString(l.text);
    case LiteralKind::Boolean: return Value::ofBoolean(l.boolean);
    case LiteralKind::Nil: return Value();
  }
  return Value();
}

namespace {

std::string quoted(const std::string &name) { return "'" + name + "'"; }

// Every table of names here is filled and searched through this key, which makes names
// case-insensitive: Total and TOTAL are one entry. A lookup with the raw name would miss.
std::string key(const std::string &name) { return text::lowerASCII(name); }

// What the resolver knows of an expression's type before running: the type
// its variable, constant, function or member is declared of.
struct Static {
  // False means that nothing can be checked yet, not that something is wrong: member accepts
  // whatever is asked of such a value.
  bool known = false;
  DataType type;
};

Static knownAs(DataType t) { return Static{true, std::move(t)}; }

// A declared name: a variable, or a constant with its folded value.
struct Symbol {
  DataType type;
  // Null for a variable. For a constant it points at the literal owned by its ConstStmt, so the
  // tree has to outlive the symbol.
  const LiteralExpr *constant = nullptr;
};
using Scope = std::unordered_map<std::string, Symbol>;

// Holds the state of one walk. The tables of methods are filled on construction, so a call may
// stand before the method it names; scopes_ follows the block being walked. The program and the
// host are borrowed, and so are the pointers left in the tree.
class Resolver {
 public:
  Resolver(Program &program, host::Host &host) : program_(program), host_(host) {
    for (const auto &m : program.methods) methods_[key(m->name)] = m.get();
    // A declaration as registered starts with the method's name.
    for (const std::string &d : host.globalMethods()) globalMethods_.insert(key(d.substr(0, d.find_first_of("( "))));
  }

  void run() {
    scopes_.assign(1, {});
    // Declared in the main code's outermost scope, args is copied into globals_ with the rest, so
    // methods see it too.
    scopes_.back()["args"] = Symbol{DataType::of(BaseType::String).arrayOf(), nullptr};
    inMethod_ = false;
    statements(program_.main);
    // The main code's outermost names are the globals every method sees,
    // wherever in the main code they are declared.
    globals_ = scopes_.front();
    // From here on symbol falls back to globals_. Method bodies therefore see a main variable
    // declared anywhere at the outermost level, while the main code itself sees a name only after
    // its declaration.
    inMethod_ = true;
    for (const auto &m : program_.methods) method(*m);
  }

 private:
  // Being noreturn, it lets callers go on as if the check had passed, and lets a switch case end
  // with it without falling into the next.
  [[noreturn]] void fail(const Position &at, const std::string &message) const {
    throw ParseError(at.line, at.column, message);
  }

  // ---- names and types

  const Symbol *symbol(const std::string &name) const {
    // Searches from the innermost scope outwards, so an inner declaration hides an outer one. The
    // pointer leads into that scope's table and must not be kept after the scope is popped.
    const std::string k = key(name);
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
      auto it = s->find(k);
      if (it != s->end()) return &it->second;
    }
    // In the main code scopes_ already holds the outermost names and globals_ is not filled yet.
    if (!inMethod_) return nullptr;
    auto it = globals_.find(k);
    return it == globals_.end() ? nullptr : &it->second;
  }
  const Method *findMethod(const std::string &name) const {
    auto it = methods_.find(key(name));
    return it == methods_.end() ? nullptr : it->second;
  }
  // Replaces an entry of the same name in the innermost scope without complaint; a caller that
  // forbids this has to look first, as Dim and Const do.
  void declare(const std::string &name, const DataType &type, const LiteralExpr *constant = nullptr) {
    scopes_.back()[key(name)] = Symbol{type, constant};
  }
  // Neither a variable nor a method hides it: the name is the class's, or the module's.
  bool free(const std::string &name) const { return !symbol(name) && !findMethod(name); }

  // Gives the RuntimeError of typeNamed the position of the type in the text.
  DataType type(const TypeName &t) const {
    try {
      return typeNamed(t, host_);
    } catch (const RuntimeError &e) {
      fail(t.at, e.what());
    }
  }

  // A host type as the program's: unknown for one the interpreter cannot name.
  Static hostType(const host::Type &t) const {
    switch (t.kind) {
      case host::Kind::Integer: return knownAs(DataType::of(BaseType::Integer));
      case host::Kind::Double: return knownAs(DataType::of(BaseType::Double));
      case host::Kind::Boolean: return knownAs(DataType::of(BaseType::Boolean));
      case host::Kind::String: return knownAs(DataType::of(BaseType::String));
      case host::Kind::Object:
        // A class the host does not list stays unknown, so members used on such a result are not
        // checked here.
        if (host_.hasClass(t.className)) return knownAs(DataType::ofClass(t.className));
        return {};
      case host::Kind::Nil: return {};
    }
    return {};
  }

  // ---- methods and statements

  void method(Method &m) {
    // Parameters get a scope of their own and the body opens another inside it, so a Dim or Const
    // in the body may reuse a parameter's name without clashing. Dropping the main code's scopes
    // leaves globals_ as the one way to its names.
    scopes_.assign(1, {});
    for (const Parameter &p : m.params) {
      DataType t = type(p.type);
      declare(p.name, t);
    }
    // Called for its error alone: a wrong result type is reported even if nothing calls the
    // function.
    if (m.isFunction) (void)type(m.result);
    guarded(m.body);
  }

  // Serves both a method's body and a Try statement. The body, the handlers and Finally have
  // separate scopes, so a variable declared in the body is unknown in the other parts.
  void guarded(Protected &p) {
    block(p.body);
    for (Handler &h : p.handlers) {
      scopes_.emplace_back();
      if (!h.type.name.empty()) {
        const char *cls = exceptionClass(h.type.name);
        if (!cls) fail(h.type.at, "an exception handler takes an exception class, not " + quoted(h.type.name));
      }
      // A handler that names no class gets a variable of type RuntimeException. The variable
      // shares the scope of the handler's statements, since those are walked by statements and not
      // by block; a Const of the same name there is a duplicate.
      if (!h.variable.empty())
        declare(h.variable, DataType{BaseType::Exception,
                                     h.type.name.empty() ? "RuntimeException" : exceptionClass(h.type.name), false});
      statements(h.body);
      scopes_.pop_back();
    }
    if (p.hasFinally) block(p.finally);
  }

  void block(Block &b) {
    scopes_.emplace_back();
    statements(b);
    scopes_.pop_back();
  }

  // Opens no scope: the caller decides whether the statements share its scope or get a new one
  // through block.
  void statements(Block &b) {
    for (StmtPtr &s : b) statement(*s);
  }

  void statement(Stmt &s) {
    switch (s.kind) {
      case StmtKind::Dim:
        for (Declarator &d : static_cast<DimStmt &>(s).names) {
          DataType t = type(d.type);
          if (d.array) t = t.arrayOf();
          // Bound and initial value are resolved before the name is declared, so in Dim x As
          // Integer = x the second x is an outer x, or undeclared if there is none.
          if (d.bound) expression(*d.bound);
          if (d.init) expression(*d.init);
          // Only a constant of the same block is protected. A second Dim of a variable replaces
          // its type for what follows, and a name from an outer block is simply hidden.
          auto same = scopes_.back().find(key(d.name));
          if (same != scopes_.back().end() && same->second.constant)
            fail(d.at, quoted(d.name) + " is declared already in this block");
          declare(d.name, t);
        }
        return;
      case StmtKind::Const: constant(static_cast<ConstStmt &>(s)); return;
      case StmtKind::Redim: {
        auto &r = static_cast<RedimStmt &>(s);
        variable(r.name, s.at);
        expression(*r.bound);
        return;
      }
      case StmtKind::Assign: {
        auto &a = static_cast<AssignStmt &>(s);
        // With the value walked first, an error in it is reported ahead of one in the target.
        expression(*a.value);
        target(*a.target);
        return;
      }
      case StmtKind::Call: {
        // A call as a statement passes wantValue as false, which is what allows a Sub here.
        // Without parentheses args is null, which name and member count as zero arguments.
        Expr &c = *static_cast<CallStmt &>(s).call;
        if (c.kind == ExprKind::Call) {
          auto &call = static_cast<CallExpr &>(c);
          invoke(*call.callee, &call.args, false);
        } else {
          invoke(c, nullptr, false);
        }
        return;
      }
      case StmtKind::If: {
        auto &i = static_cast<IfStmt &>(s);
        for (IfStmt::Branch &b : i.branches) {
          expression(*b.condition);
          block(b.body);
        }
        block(i.otherwise);
        return;
      }
      case StmtKind::For: {
        auto &f = static_cast<ForStmt &>(s);
        // The loop variable lives in a scope around the body's own, and ends with the loop. It is
        // declared before the bounds are resolved, so unlike in a Dim, a bound that uses the same
        // name means the loop's variable.
        scopes_.emplace_back();
        loopVariable(f.variable, f.declared, s.at);
        expression(*f.from);
        expression(*f.to);
        if (f.step) expression(*f.step);
        block(f.body);
        scopes_.pop_back();
        return;
      }
      case StmtKind::ForEach: {
        auto &f = static_cast<ForEachStmt &>(s);
        scopes_.emplace_back();
        // As in For, the variable is declared first and is visible to the collection expression.
        loopVariable(f.variable, f.declared, s.at);
        expression(*f.collection);
        block(f.body);
        scopes_.pop_back();
        return;
      }
      case StmtKind::While: {
        auto &w = static_cast<WhileStmt &>(s);
        expression(*w.condition);
        block(w.body);
        return;
      }
      case StmtKind::Do: {
        auto &d = static_cast<DoStmt &>(s);
        if (d.before) expression(*d.before);
        block(d.body);
        // Resolved after the body's scope has closed, so the closing condition cannot use a
        // variable declared inside the loop.
        if (d.after) expression(*d.after);
        return;
      }
      case StmtKind::Select: {
        auto &sel = static_cast<SelectStmt &>(s);
        expression(*sel.subject);
        for (SelectStmt::Case &c : sel.cases) {
          for (CaseClause &clause : c.clauses) {
            // Either part of a clause may be absent, so both pointers are tested before use.
            if (clause.value) expression(*clause.value);
            if (clause.upper) expression(*clause.upper);
          }
          block(c.body);
        }
        block(sel.otherwise);
        return;
      }
      case StmtKind::Raise: {
        auto &r = static_cast<ValueStmt &>(s);
        const Static t = expression(*r.value);
        // Object and Variant pass because they may hold an exception when the program runs, and an
        // unknown type passes too. A known Integer, String or host class is refused.
        if (t.known && !t.type.array && t.type.base != BaseType::Exception && t.type.base != BaseType::AnyObject &&
            t.type.base != BaseType::Variant)
          fail(r.value->at, "Raise takes an exception, not " + t.type.name());
        return;
      }
      case StmtKind::Try: guarded(static_cast<TryStmt &>(s).guarded); return;
      case StmtKind::Return:
      case StmtKind::Print:
      case StmtKind::Quit: {
        auto &v = static_cast<ValueStmt &>(s);
        if (v.value) expression(*v.value);
        return;
      }
      case StmtKind::Exit:
      case StmtKind::Continue: return;
    }
  }

  // A name a statement writes: a variable, not a constant.
  void variable(const std::string &name, const Position &at) {
    const Symbol *s = symbol(name);
    if (!s) fail(at, "undeclared identifier " + quoted(name));
    if (s->constant) fail(at, quoted(name) + " is a constant and cannot be assigned");
  }

  // For's and For Each's variable: declared by the loop (As), or one that exists.
  void loopVariable(const std::string &name, const TypeName &declared, const Position &at) {
    // An empty type name marks a loop without As, whose variable must exist already and must not
    // be a constant.
    if (!declared.name.empty()) {
      declare(name, type(declared));
    } else {
      variable(name, at);
    }
  }

  // Const name [As Type] = value: folded now, from literals and other constants.
  void constant(ConstStmt &c) {
    // Has to come before fold, which relies on the names in the value being marked as constants.
    expression(*c.value);
    Value v;
    // Takes for example Const B = A * 3 after Const A = 2: A is looked up as its folded literal,
    // and binary gets the values 2 and 3.
    if (!fold(*c.value, v))
      fail(c.value->at, "the value of Const " + quoted(c.name) + " is made of literals and other constants only");
    if (!c.type.name.empty()) {
      const DataType t = type(c.type);
      const bool scalar = !t.array && (t.base == BaseType::Integer || t.base == BaseType::Double ||
                                       t.base == BaseType::Boolean || t.base == BaseType::String);
      if (!scalar) fail(c.type.at, "a Const is an Integer, a Double, a Boolean or a String, not " + t.name());
      try {
        // A declared type converts the folded value, so the literal stored below is already of
        // that type and its uses need no conversion of their own.
        v = convert(v, t, "Const " + quoted(c.name));
      } catch (const RuntimeError &e) {
        fail(c.value->at, e.what());
      }
    }
    auto folded = std::make_unique<LiteralExpr>(c.value->at);
    DataType t;
    // The constant's type comes from the value after any conversion; this is also how a Const
    // without As gets one.
    switch (v.kind) {
      case ValueKind::Integer:
        folded->literal = LiteralKind::Integer;
        folded->integer = v.integer;
        t = DataType::of(BaseType::Integer);
        break;
      case ValueKind::Double:
        folded->literal = LiteralKind::Double;
        folded->number = v.number;
        t = DataType::of(BaseType::Double);
        break;
      case ValueKind::Boolean:
        folded->literal = LiteralKind::Boolean;
        folded->boolean = v.boolean;
        t = DataType::of(BaseType::Boolean);
        break;
      case ValueKind::String:
        folded->literal = LiteralKind::String;
        folded->text = v.text;
        t = DataType::of(BaseType::String);
        break;
      default: fail(c.value->at, "a Const is an Integer, a Double, a Boolean or a String, not " + v.describe());
    }
    if (scopes_.back().count(key(c.name))) fail(c.at, quoted(c.name) + " is declared already in this block");
    // The statement takes ownership before the symbol is made, as the symbol and later the names
    // that use it point at this literal. Declaring last also means that the value of a Const
    // cannot refer to the Const itself.
    c.folded = std::move(folded);
    declare(c.name, t, c.folded.get());
  }

  // The value of a constant expression, resolved already; false for one that is not.
  bool fold(const Expr &e, Value &out) const {
    // Works up from the leaves: an expression folds only if its operands do. False means not
    // constant, while an operator that rejects its operands throws, which ends as a ParseError at
    // this expression.
    try {
      switch (e.kind) {
        case ExprKind::Literal:
          out = literalValue(static_cast<const LiteralExpr &>(e));
          // Nil has no scalar type, so it does not count as constant.
          return out.kind != ValueKind::Nil;
        case ExprKind::Name: {
          const auto &n = static_cast<const NameExpr &>(e);
          // A name folds only when already resolved to a constant; its literal was folded at its
          // declaration, so this recursion ends after one step.
          return n.resolved == NameKind::Constant && fold(*n.constant, out);
        }
        case ExprKind::Unary: {
          const auto &u = static_cast<const UnaryExpr &>(e);
          Value v;
          if (!fold(*u.operand, v)) return false;
          out = unary(u.op, v);
          return true;
        }
        case ExprKind::Binary: {
          const auto &b = static_cast<const BinaryExpr &>(e);
          Value l, r;
          if (b.op == Op::Is || !fold(*b.left, l) || !fold(*b.right, r)) return false;
          out = binary(b.op, l, r);
          return true;
        }
        default: return false;
      }
    } catch (const RuntimeError &err) {
      fail(e.at, err.what());
    }
  }

  // Resolves what an assignment writes: a variable, an element such as a(1), or a member with or
  // without arguments. It does not go through invoke for the name, because that would accept
  // constants and methods.
  void target(Expr &t) {
    if (t.kind == ExprKind::Name) {
      auto &n = static_cast<NameExpr &>(t);
      variable(n.name, t.at);
      n.resolved = NameKind::Variable;
      return;
    }
    if (t.kind == ExprKind::Call) {
      auto &c = static_cast<CallExpr &>(t);
      // The arguments are resolved here once; the recursive call for a member below sees the bare
      // callee and does not touch them.
      arguments(c.args);
      if (c.callee->kind == ExprKind::Name) {
        auto &n = static_cast<NameExpr &>(*c.callee);
        variable(n.name, t.at);
        n.resolved = NameKind::Variable;
        return;
      }
      target(*c.callee);  // a member with arguments: m.Byte(0), d.Value(key)
      return;
    }
    if (t.kind != ExprKind::Member) return;
    auto &m = static_cast<MemberExpr &>(t);
    if (className(*m.target)) fail(t.at, "a class's constants cannot be assigned: " + m.name);
    const Static self = expression(*m.target);
    // The members of arrays and strings are methods, so there is nothing to write to. An unknown
    // type is let through.
    if (self.known && (self.type.array || self.type.base == BaseType::String))
      fail(t.at, quoted(m.name) + " of a " + self.type.name() + " cannot be assigned");
    (void)member(self, m, nullptr);
  }

  // ---- expressions

  void arguments(ExprList &args) {
    for (ExprPtr &a : args) expression(*a);
  }

  // Resolves an expression and all parts of it, and returns its type as far as it is known.
  // Callers that ignore the result still need the call, since it marks the names in the tree.
  Static expression(Expr &e) {
    switch (e.kind) {
      case ExprKind::Literal:
        switch (static_cast<const LiteralExpr &>(e).literal) {
          case LiteralKind::Integer: return knownAs(DataType::of(BaseType::Integer));
          case LiteralKind::Double: return knownAs(DataType::of(BaseType::Double));
          case LiteralKind::String: return knownAs(DataType::of(BaseType::String));
          case LiteralKind::Boolean: return knownAs(DataType::of(BaseType::Boolean));
          case LiteralKind::Nil: return {};
        }
        return {};
      case ExprKind::Name:
      case ExprKind::Member: return invoke(e, nullptr, true);
      case ExprKind::Call: {
        auto &c = static_cast<CallExpr &>(e);
        return invoke(*c.callee, &c.args, true);
      }
      // Operators give an unknown type, so a member used on their result is not checked here.
      case ExprKind::Unary: expression(*static_cast<UnaryExpr &>(e).operand); return {};
      case ExprKind::Binary: {
        auto &b = static_cast<BinaryExpr &>(e);
        expression(*b.left);
        expression(*b.right);
        return {};
      }
      case ExprKind::New: return newObject(static_cast<NewExpr &>(e));
      case ExprKind::IsA: {
        auto &i = static_cast<IsAExpr &>(e);
        expression(*i.operand);
        BaseType base;
        const bool builtin = builtinType(i.className, base);
        // Of the built-in types just these two count as classes, so IsA Integer is refused unless
        // the host has a class of that name. base is set only if builtinType succeeds, hence the
        // test of builtin first.
        const bool known = builtin && (base == BaseType::AnyObject || base == BaseType::Dictionary);
        if (!known && !exceptionClass(i.className) && !host_.hasClass(i.className))
          fail(e.at, "unknown class " + quoted(i.className));
        return knownAs(DataType::of(BaseType::Boolean));
      }
    }
    return {};
  }

  // Looks for the class in the order Dictionary, exception, host. An exception takes up to two
  // arguments; for a host class the literal arguments are tried against its constructors.
  Static newObject(NewExpr &n) {
    arguments(n.args);
    if (text::equalFolded(n.className, "Dictionary")) return knownAs(DataType::of(BaseType::Dictionary));
    if (const char *cls = exceptionClass(n.className)) {
      const std::string wrong = arityError("New " + std::string(cls), 0, 2, n.args.size());
      if (!wrong.empty()) fail(n.at, wrong);
      return knownAs(DataType{BaseType::Exception, cls, false});
    }
    if (!host_.hasClass(n.className)) fail(n.at, "unknown class " + quoted(n.className));
    overloads(n.at, host_.declarations(n.className), "Constructor", n.args);
    return knownAs(DataType::ofClass(n.className));
  }

  // A call whose arguments are all literals (Nil, a cast of Nil) has the types
  // it will have when it runs: an ambiguous one is found now, in the words
  // the call would stop with.
  void overloads(const Position &at, const host::ClassDeclarations &declared, const std::string &member,
                 const ExprList &args) {
    std::vector<ArgumentType> types;
    for (const ExprPtr &a : args) {
      ArgumentType t;
      // One argument that is not a literal ends the check: f(1, Nil) is tried against the
      // overloads, f(1, x) is left until the call runs.
      if (!literalType(*a, t)) return;
      types.push_back(t);
    }
    const std::vector<const host::MethodDeclaration *> candidates = declared.overloads(member);
    if (candidates.empty()) return;
    const std::string &name = candidates.front()->name;
    try {
      (void)chooseOverload(candidates, types, declared.name.empty() ? name : declared.name + "." + name);
    } catch (const RuntimeError &e) {
      fail(at, e.what());
    }
  }

  bool literalType(const Expr &e, ArgumentType &t) const {
    if (e.kind == ExprKind::Call) {  // ClassName(Nil)
      const auto &c = static_cast<const CallExpr &>(e);
      if (c.args.size() != 1 || !className(*c.callee) || c.args[0]->kind != ExprKind::Literal ||
          static_cast<const LiteralExpr &>(*c.args[0]).literal != LiteralKind::Nil)
        return false;
      // A cast Nil keeps the class name beside the kind, which lets the choice tell it from a bare
      // Nil. The cast to NameExpr below is valid because className holds for names only.
      t.kind = ValueKind::Nil;
      t.className = static_cast<const NameExpr &>(*c.callee).name;
      return true;
    }
    if (e.kind != ExprKind::Literal) return false;
    switch (static_cast<const LiteralExpr &>(e).literal) {
      case LiteralKind::Integer: t.kind = ValueKind::Integer; return true;
      case LiteralKind::Double: t.kind = ValueKind::Double; return true;
      case LiteralKind::String: t.kind = ValueKind::String; return true;
      case LiteralKind::Boolean: t.kind = ValueKind::Boolean; return true;
      case LiteralKind::Nil: t.kind = ValueKind::Nil; return true;
    }
    return false;
  }

  // A name that is no variable and no method but a host class.
  bool className(const Expr &e) const {
    if (e.kind != ExprKind::Name) return false;
    const std::string &name = static_cast<const NameExpr &>(e).name;
    // A variable or method of the same name takes precedence, so Name.Member then means a member
    // of that variable or result.
    return free(name) && host_.hasClass(name);
  }

  // A name or a member, with arguments in parentheses (args) or without.
  Static invoke(Expr &callee, ExprList *args, bool wantValue) {
    // Arguments are resolved here before the callee, for all forms of call. name and member only
    // count them and look at their types, and must not resolve them again.
    if (args) arguments(*args);
    if (callee.kind == ExprKind::Name) return name(static_cast<NameExpr &>(callee), args, wantValue);
    if (callee.kind != ExprKind::Member) {
      expression(callee);
      return {};
    }
    auto &m = static_cast<MemberExpr &>(callee);
    if (m.target->kind == ExprKind::Name) {
      auto &target = static_cast<NameExpr &>(*m.target);
      const std::string &module = target.name;
      // Modules are looked at before classes, and both give way to a variable or method of the
      // name. Of the modules, Encodings alone has its members checked here; code is not kept.
      if (isModule(module) && free(module)) {
        target.resolved = NameKind::Module;
        uint32_t code;
        if (text::equalFolded(module, "Encodings") && !encodings::codeNamed(m.name, code))
          fail(callee.at, "Encodings has no encoding '" + m.name + "'");
        return {};
      }
      if (className(target)) {
        target.resolved = NameKind::Class;
        // Only constants can follow a class name, so even empty parentheses are an error.
        if (args) fail(callee.at, "a class has no methods of its own: " + module + "." + m.name);
        try {
          (void)host_.constant(module, m.name);
        } catch (const host::Error &e) {
          fail(callee.at, e.what());
        }
        return knownAs(DataType::of(BaseType::Integer));
      }
    }
    const Static self = expression(*m.target);
    return member(self, m, args);
  }

  // self.name(args), where the declared type of self says which members it has.
  Static member(const Static &self, const MemberExpr &m, const ExprList *args) {
    if (!self.known) return {};
    const size_t count = args ? args->size() : 0;
    if (self.type.array) {
      // A negative count means that there is no such method; otherwise the number of arguments
      // must match exactly.
      const int wanted = arrayMethodArguments(m.name);
      if (wanted < 0) fail(m.at, "an array has no method " + quoted(m.name));
      const std::string wrong = arityError("the array method " + m.name, wanted, wanted, count);
      if (!wrong.empty()) fail(m.at, wrong);
      if (text::equalFolded(m.name, "Ubound") || text::equalFolded(m.name, "IndexOf"))
        return knownAs(DataType::of(BaseType::Integer));
      if (text::equalFolded(m.name, "Pop")) return knownAs(self.type.element());
      return {};
    }
    switch (self.type.base) {
      case BaseType::String: {
        // A string method is a built-in with the string as its first argument, hence count + 1: a
        // call written with one argument is checked as one with two.
        const Builtin *b = findBuiltin(m.name);
        if (!b || !b->stringMethod) fail(m.at, "a String has no method " + quoted(m.name));
        const std::string wrong = arityError(b->name, b->minArgs, b->maxArgs, count + 1);
        if (!wrong.empty()) fail(m.at, wrong);
        return {};
      }
      case BaseType::Exception:
        if (text::equalFolded(m.name, "Message")) return knownAs(DataType::of(BaseType::String));
        if (text::equalFolded(m.name, "ErrorNumber")) return knownAs(DataType::of(BaseType::Integer));
        fail(m.at, self.type.className + " has no member " + quoted(m.name));
      case BaseType::Class: {
        const host::ClassDeclarations &declared = host_.declarations(self.type.className);
        // A property wins over a method of the same name, and a method over a constant.
        if (const host::PropertyDeclaration *p = declared.property(m.name)) return hostType(p->type);
        const std::vector<const host::MethodDeclaration *> methods = declared.overloads(m.name);
        if (!methods.empty()) {
          if (args) overloads(m.at, declared, m.name, *args);
          // The overload is not settled yet, so a type is given only when all candidates agree on
          // it; one returning Integer and one returning Double leave it unknown.
          const host::Type &result = methods.front()->result;
          for (const host::MethodDeclaration *d : methods)
            if (d->result.kind != result.kind || !text::equalFolded(d->result.className, result.className)) return {};
          return hostType(result);
        }
        if (declared.constant(m.name)) return knownAs(DataType::of(BaseType::Integer));
        fail(m.at, self.type.name() + " has no member " + quoted(m.name));
      }
      // Other types, such as Variant, Object and Dictionary, have their members left unchecked
      // here.
      default: return {};
    }
  }

  // A name alone, or with arguments: what it is, in the order the language
  // looks: a variable (an array's element with arguments: a variable that is
  // no array does not hide a method of the name), a constant, the program's
  // method, a built-in, a cast to a class, a plugin's global method.
  Static name(NameExpr &n, ExprList *args, bool wantValue) {
    const size_t count = args ? args->size() : 0;
    const Symbol *s = symbol(n.name);
    // Without arguments a variable or constant hides methods and built-ins of the same name. Below
    // this block, a symbol that is found implies that arguments were given.
    if (s && !args) {
      if (s->constant) {
        n.resolved = NameKind::Constant;
        n.constant = s->constant;
      } else {
        n.resolved = NameKind::Variable;
      }
      return knownAs(s->type);
    }
    // A Variant may hold an array when the program runs, so it can be indexed, with an element of
    // unknown type. Other scalars and constants go on to the methods and built-ins.
    if (s && !s->constant && (s->type.array || s->type.base == BaseType::Variant)) {
      n.resolved = NameKind::Variable;
      if (count != 1) fail(n.at, "an element of " + quoted(n.name) + " takes one index");
      return s->type.array ? knownAs(s->type.element()) : Static{};
    }
    if (const Method *m = findMethod(n.name)) {
      // A Sub is refused inside an expression, while a function may stand as a statement of its
      // own.
      if (wantValue && !m->isFunction) fail(n.at, "Sub " + quoted(m->name) + " gives no value");
      const std::string wrong = arityError(quoted(m->name), static_cast<int>(m->params.size()),
                                           static_cast<int>(m->params.size()), count);
      if (!wrong.empty()) fail(n.at, wrong);
      n.resolved = NameKind::Method;
      n.method = m;
      if (!m->isFunction) return {};
      return knownAs(type(m->result));
    }
    if (const Builtin *b = findBuiltin(n.name)) {
      const std::string wrong = arityError(b->name, b->minArgs, b->maxArgs, count);
      if (!wrong.empty()) fail(n.at, wrong);
      n.resolved = NameKind::Builtin;
      n.builtin = b;
      return {};
    }
    // Comes after methods and built-ins, which a variable that is no array does not hide, and
    // before classes, which it does.
    if (s) fail(n.at, quoted(n.name) + " is " + s->type.name() + ", not an array or a method");
    if (const char *cls = exceptionClass(n.name)) {
      n.resolved = NameKind::Exception;
      fail(n.at, quoted(n.name) + " is a class; New " + cls + "(...) makes one");
    }
    if (host_.hasClass(n.name)) {
      n.resolved = NameKind::Class;
      // Exactly one argument makes a cast to the class; a bare name or any other count gets the
      // hint about New.
      if (args && count == 1) return knownAs(DataType::ofClass(n.name));  // a cast
      fail(n.at, quoted(n.name) + " is a class; New " + n.name + "(...) makes one");
    }
    if (globalMethods_.count(key(n.name))) {
      n.resolved = NameKind::GlobalMethod;
      // Literal arguments are checked for ambiguity, but the result's type stays unknown.
      if (args) overloads(n.at, host_.globalDeclarations(), n.name, *args);
      return {};
    }
    fail(n.at, (args ? "unknown method or array " : "undeclared identifier ") + quoted(n.name));
  }

  Program &program_;
  host::Host &host_;
  std::unordered_map<std::string, const Method *> methods_;
  std::set<std::string> globalMethods_;
  // A copy of the main code's outermost scope, taken once that code is done; if a variable was
  // declared twice there, methods see the last type.
  Scope globals_;
  // The last entry is the innermost block. Whoever adds a scope removes it again, so the first
  // entry is still the outermost one when run copies it.
  std::vector<Scope> scopes_;
  bool inMethod_ = false;
};

}  // namespace

// Stops at the first error by throwing, with the names walked so far already marked in the tree.
void resolveProgram(Program &program, host::Host &host) { Resolver(program, host).run(); }

}  // namespace basic
