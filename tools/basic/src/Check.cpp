/*
 * Walks the syntax tree once, the main code first and then the method bodies, and throws at the
 * first fault. Statements hand their parts to expression, which sends names, members and calls to
 * invoke, where they are resolved. The walk shares the scope stack scopes_: declarations add to
 * its last set, blocks push and pop sets, and lookups read it, so nodes have to be visited in the
 * order in which declarations take effect. The tables of methods, globals and plugin methods are
 * filled before the walk starts.
 */
#include "Check.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Builtins.h"
#include "DataType.h"
#include "Encodings.h"
#include "Modules.h"
#include "Overloads.h"
#include "ParseError.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

std::string quoted(const std::string &name) { return "'" + name + "'"; }

// Gives "1 argument" but "0 arguments" and "2 arguments".
std::string plural(size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

class Checker {
 public:
  Checker(const Program &program, host::Host &host) : program_(program), host_(host) {
    // Keys are lower case because lookups fold the name too. The pointers are borrowed from the
    // program, which must outlive the checker.
    for (const auto &m : program.methods) methods_[text::lowerASCII(m->name)] = m.get();
    // A declaration as registered starts with the method's name.
    for (const std::string &d : host.globalMethods())
      globalMethods_.insert(text::lowerASCII(d.substr(0, d.find_first_of("( "))));
    // The main code's outermost variables are the globals every method sees,
    // wherever in the main code they are declared.
    globals_.insert("args");
    // Looks at the top level of the main code alone: a Dim inside an If or a loop there stays
    // local to its block and does not become a global.
    for (const StmtPtr &s : program.main)
      if (s->kind == StmtKind::Dim)
        for (const Declarator &d : static_cast<const DimStmt &>(*s).names) globals_.insert(text::lowerASCII(d.name));
  }

  void run() {
    // The main code starts with just args in scope, not with globals_, so using one of its
    // variables above its Dim is a fault. Methods run with inMethod_ set and see the globals
    // wherever they are declared.
    scopes_.assign(1, {"args"});
    inMethod_ = false;
    statements(program_.main);
    inMethod_ = true;
    for (const auto &m : program_.methods) method(*m);
  }

 private:
  [[noreturn]] void fail(const Position &at, const std::string &message) const {
    throw ParseError(at.line, at.column, message);
  }

  // ---- names

  bool isVariable(const std::string &name) const {
    // Which scope holds the name does not matter here, as the question is just whether one does.
    const std::string k = text::lowerASCII(name);
    for (const auto &scope : scopes_)
      if (scope.count(k)) return true;
    return inMethod_ && globals_.count(k);
  }
  const Method *findMethod(const std::string &name) const {
    auto it = methods_.find(text::lowerASCII(name));
    return it == methods_.end() ? nullptr : it->second;
  }
  void declare(const std::string &name) { scopes_.back().insert(text::lowerASCII(name)); }

  // Built-in type names are tried before the host's classes. The base that builtinType fills in is
  // not needed, just its answer.
  void type(const TypeName &t) {
    BaseType base;
    if (!builtinType(t.name, base) && !host_.hasClass(t.name)) fail(t.at, "unknown type " + quoted(t.name));
  }

  // ---- methods and statements

  void method(const Method &m) {
    // Replaces the scopes of the body checked before, so nothing leaks between methods. Parameters
    // share one scope with the body's outermost variables, since the body goes through statements
    // and not block.
    scopes_.assign(1, {});
    for (const Parameter &p : m.params) {
      type(p.type);
      declare(p.name);
    }
    if (m.isFunction) type(m.result);
    statements(m.body);
  }

  // Names declared inside vanish at the pop. A ParseError skips the pop, but it also ends the
  // whole check.
  void block(const Block &b) {
    scopes_.emplace_back();
    statements(b);
    scopes_.pop_back();
  }

  void statements(const Block &b) {
    for (const StmtPtr &s : b) statement(*s);
  }

  void statement(const Stmt &s) {
    switch (s.kind) {
      case StmtKind::Dim:
        // Each name is declared after its own bound and initial value are checked: Dim x As
        // Integer = x fails unless an outer x exists, while a later name in the same Dim may use
        // an earlier one.
        for (const Declarator &d : static_cast<const DimStmt &>(s).names) {
          type(d.type);
          if (d.bound) expression(*d.bound);
          if (d.init) expression(*d.init);
          declare(d.name);
        }
        return;
      case StmtKind::Redim: {
        const auto &r = static_cast<const RedimStmt &>(s);
        if (!isVariable(r.name)) fail(s.at, "undeclared identifier " + quoted(r.name));
        expression(*r.bound);
        return;
      }
      case StmtKind::Assign: {
        const auto &a = static_cast<const AssignStmt &>(s);
        // The value goes first, so when both sides are faulty the value's fault is the one
        // reported.
        expression(*a.value);
        target(*a.target);
        return;
      }
      case StmtKind::Call: {
        const Expr &c = *static_cast<const CallStmt &>(s).call;
        // A call statement discards its result, so wantValue is false and a Sub is allowed.
        // Without parentheses args is null, which invoke counts as zero arguments.
        if (c.kind == ExprKind::Call) {
          const auto &call = static_cast<const CallExpr &>(c);
          invoke(*call.callee, &call.args, false);
        } else {
          invoke(c, nullptr, false);
        }
        return;
      }
      case StmtKind::If: {
        const auto &i = static_cast<const IfStmt &>(s);
        for (const IfStmt::Branch &b : i.branches) {
          // Conditions are checked in the surrounding scope, outside the branch's own block.
          expression(*b.condition);
          block(b.body);
        }
        block(i.otherwise);
        return;
      }
      case StmtKind::For: {
        const auto &f = static_cast<const ForStmt &>(s);
        // This extra scope holds a variable declared by the loop, which therefore ends with the
        // loop. It is declared before the bounds are checked, so a bound that uses the same name
        // means the loop's variable. The body gets a further scope inside.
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
        const auto &f = static_cast<const ForEachStmt &>(s);
        scopes_.emplace_back();
        loopVariable(f.variable, f.declared, s.at);
        expression(*f.collection);
        block(f.body);
        scopes_.pop_back();
        return;
      }
      case StmtKind::While: {
        const auto &w = static_cast<const WhileStmt &>(s);
        expression(*w.condition);
        block(w.body);
        return;
      }
      case StmtKind::Do: {
        const auto &d = static_cast<const DoStmt &>(s);
        if (d.before) expression(*d.before);
        block(d.body);
        // The body's scope is already gone here, so a condition after the loop cannot use
        // variables declared in the body.
        if (d.after) expression(*d.after);
        return;
      }
      case StmtKind::Select: {
        const auto &sel = static_cast<const SelectStmt &>(s);
        expression(*sel.subject);
        for (const SelectStmt::Case &c : sel.cases) {
          for (const CaseClause &clause : c.clauses) {
            // Both parts of a clause are optional, so each is tested for null.
            if (clause.value) expression(*clause.value);
            if (clause.upper) expression(*clause.upper);
          }
          block(c.body);
        }
        block(sel.otherwise);
        return;
      }
      case StmtKind::Return:
      case StmtKind::Print:
      case StmtKind::Quit: {
        const auto &v = static_cast<const ValueStmt &>(s);
        if (v.value) expression(*v.value);
        return;
      }
      case StmtKind::Exit:
      case StmtKind::Continue: return;
    }
  }

  // For's and For Each's variable: declared by the loop (As), or one that exists.
  void loopVariable(const std::string &variable, const TypeName &declared, const Position &at) {
    // An empty type name means the loop has no As and reuses a variable, which must already be
    // visible.
    if (!declared.name.empty()) {
      type(declared);
      declare(variable);
    } else if (!isVariable(variable)) {
      fail(at, "undeclared identifier " + quoted(variable));
    }
  }

  // Finds the variable or object that an assignment writes to. For m.Byte(0) = 1 the Call branch
  // checks the argument 0, then recurses with the member m.Byte, whose object m is checked as an
  // expression.
  void target(const Expr &t) {
    if (t.kind == ExprKind::Name) {
      const std::string &name = static_cast<const NameExpr &>(t).name;
      if (!isVariable(name)) fail(t.at, "undeclared identifier " + quoted(name));
      return;
    }
    if (t.kind == ExprKind::Call) {
      const auto &c = static_cast<const CallExpr &>(t);
      arguments(c.args);
      if (c.callee->kind == ExprKind::Name) {
        const std::string &name = static_cast<const NameExpr &>(*c.callee).name;
        if (!isVariable(name)) fail(t.at, "undeclared identifier " + quoted(name));
        return;
      }
      target(*c.callee);  // a member with arguments: m.Byte(0), d.Value(key)
      return;
    }
    if (t.kind != ExprKind::Member) return;
    const auto &m = static_cast<const MemberExpr &>(t);
    // A bare class name must not reach expression, because invoke rejects a class used as a value.
    if (!isClassName(*m.target)) expression(*m.target);
  }

  // ---- expressions

  void arguments(const ExprList &args) {
    for (const ExprPtr &a : args) expression(*a);
  }

  void expression(const Expr &e) {
    switch (e.kind) {
      case ExprKind::Literal: return;
      case ExprKind::Name:
      // Passing true for wantValue makes a Sub used inside an expression a fault.
      case ExprKind::Member: invoke(e, nullptr, true); return;
      case ExprKind::Call: {
        const auto &c = static_cast<const CallExpr &>(e);
        invoke(*c.callee, &c.args, true);
        return;
      }
      case ExprKind::Unary: expression(*static_cast<const UnaryExpr &>(e).operand); return;
      case ExprKind::Binary: {
        const auto &b = static_cast<const BinaryExpr &>(e);
        expression(*b.left);
        expression(*b.right);
        return;
      }
      case ExprKind::New: {
        const auto &n = static_cast<const NewExpr &>(e);
        // Dictionary belongs to the language, so it is accepted before the host is asked for a
        // class of that name.
        if (text::equalFolded(n.className, "Dictionary")) {
          arguments(n.args);
          return;
        }
        if (!host_.hasClass(n.className)) fail(e.at, "unknown class " + quoted(n.className));
        arguments(n.args);
        overloads(e.at, host_.declarations(n.className), "Constructor", n.args);
        return;
      }
      case ExprKind::IsA: {
        const auto &i = static_cast<const IsAExpr &>(e);
        expression(*i.operand);
        BaseType base;
        const bool builtin = builtinType(i.className, base);
        // Of the built-in types just Object and Dictionary pass; x IsA Integer fails unless the
        // host has a class called Integer. The test of builtin comes first because base is unset
        // when builtinType returns false.
        const bool known = builtin && (base == BaseType::AnyObject || base == BaseType::Dictionary);
        if (!known && !host_.hasClass(i.className)) fail(e.at, "unknown class " + quoted(i.className));
        return;
      }
    }
  }

  // A call whose arguments are all literals (Nil, a cast of Nil) has the types
  // it will have when it runs: an ambiguous one is found now, in the words
  // the call would stop with.
  void overloads(const Position &at, const host::ClassDeclarations &declared, const std::string &member,
                 const ExprList &args) {
    // One argument whose type is not known yet ends the check without a verdict, as in Foo(1, x).
    // An empty argument list counts as all literals and is still matched, with no types.
    std::vector<ArgumentType> types;
    for (const ExprPtr &a : args) {
      ArgumentType t;
      if (!literalType(*a, t)) return;
      types.push_back(t);
    }
    const std::vector<const host::MethodDeclaration *> candidates = declared.overloads(member);
    // With no declaration of that name there is nothing to choose from, and the call passes here.
    if (candidates.empty()) return;
    const std::string &name = candidates.front()->name;
    try {
      (void)chooseOverload(candidates, types, declared.name.empty() ? name : declared.name + "." + name);
    } catch (const RuntimeError &e) {
      // The RuntimeError becomes a ParseError so that it carries the call's position.
      fail(at, e.what());
    }
  }

  bool literalType(const Expr &e, ArgumentType &t) const {
    if (e.kind == ExprKind::Call) {  // ClassName(Nil)
      const auto &c = static_cast<const CallExpr &>(e);
      // The count is tested before args[0] is read, and isClassName ensures that the callee is a
      // NameExpr, which the cast below relies on.
      if (c.args.size() != 1 || !isClassName(*c.callee) || c.args[0]->kind != ExprKind::Literal ||
          static_cast<const LiteralExpr &>(*c.args[0]).literal != LiteralKind::Nil)
        return false;
      t.kind = ValueKind::Nil;
      t.className = static_cast<const NameExpr &>(*c.callee).name;
      return true;
    }
    // A literal under an operator is not a Literal node, so its type counts as unknown.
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

  // As Interpreter::isClassName: a name that is no variable and no method but a class.
  bool isClassName(const Expr &e) const {
    if (e.kind != ExprKind::Name) return false;
    const std::string &name = static_cast<const NameExpr &>(e).name;
    return !isVariable(name) && !findMethod(name) && host_.hasClass(name);
  }

  // A name or a member, with arguments in parentheses (args) or without, in
  // the order Interpreter::invoke resolves it.
  void invoke(const Expr &callee, const ExprList *args, bool wantValue) {
    // Arguments are checked before the callee is resolved, so a fault in them is reported first.
    if (args) arguments(*args);
    const size_t count = args ? args->size() : 0;
    if (callee.kind == ExprKind::Name) {
      const std::string &name = static_cast<const NameExpr &>(callee).name;
      if (isVariable(name)) return;  // an array's element, or a method the variable does not hide
      if (const Method *m = findMethod(name)) {
        // The count must match the parameters exactly: two parameters and one argument give "takes
        // 2 arguments, not 1".
        if (wantValue && !m->isFunction) fail(callee.at, "Sub " + quoted(m->name) + " gives no value");
        if (count != m->params.size())
          fail(callee.at, quoted(m->name) + " takes " + plural(m->params.size()) + ", not " + std::to_string(count));
        return;
      }
      if (const Builtin *b = findBuiltin(name)) {
        const int n = static_cast<int>(count);
        // Limits of 1 and 2 with three arguments read "takes 1 to 2 arguments, not 3"; equal
        // limits of 1 with none read "takes 1 argument, not 0".
        if (n < b->minArgs || n > b->maxArgs) {
          const std::string wanted = b->minArgs == b->maxArgs ? plural(static_cast<size_t>(b->minArgs))
                                                              : std::to_string(b->minArgs) + " to " +
                                                                    plural(static_cast<size_t>(b->maxArgs));
          fail(callee.at, std::string(b->name) + " takes " + wanted + ", not " + std::to_string(n));
        }
        return;
      }
      // Exactly one argument in parentheses makes a cast. Any other use of a class name falls to
      // the next test and fails, so a class hides a plugin method of the same name.
      if (args && count == 1 && host_.hasClass(name)) return;  // a cast
      if (host_.hasClass(name)) fail(callee.at, quoted(name) + " is a class; New " + name + "(...) makes one");
      if (globalMethods_.count(text::lowerASCII(name))) {
        if (args) overloads(callee.at, host_.globalDeclarations(), name, *args);
        return;
      }
      fail(callee.at, (args ? "unknown method or array " : "undeclared identifier ") + quoted(name));
    }
    if (callee.kind != ExprKind::Member) return;
    const auto &member = static_cast<const MemberExpr &>(callee);
    if (member.target->kind == ExprKind::Name) {
      const std::string &module = static_cast<const NameExpr &>(*member.target).name;
      // A variable or method of the same name hides the module. Member names are checked for
      // Encodings alone; for other modules they pass here.
      if (isModule(module) && !isVariable(module) && !findMethod(module)) {
        uint32_t code;
        if (text::equalFolded(module, "Encodings") && !encodings::codeNamed(member.name, code))
          fail(callee.at, "Encodings has no encoding '" + member.name + "'");
        return;
      }
    }
    // The constant is fetched just to learn whether the host throws for that name, and its value
    // is dropped.
    if (isClassName(*member.target)) {
      const std::string &cls = static_cast<const NameExpr &>(*member.target).name;
      if (args) fail(callee.at, "a class has no methods of its own: " + cls + "." + member.name);
      try {
        (void)host_.constant(cls, member.name);
      } catch (const host::Error &e) {
        fail(callee.at, e.what());
      }
      return;
    }
    // The object's class is not worked out here, so the member's name goes unchecked and just the
    // expression before the dot is. In a.b.c this recurses down to a.
    expression(*member.target);
  }

  const Program &program_;
  host::Host &host_;
  std::unordered_map<std::string, const Method *> methods_;
  std::set<std::string> globals_, globalMethods_;
  // The last set is the innermost block. At least one must exist during the walk, as declare
  // writes to back().
  std::vector<std::set<std::string>> scopes_;
  bool inMethod_ = false;
};

}  // namespace

void checkProgram(const Program &program, host::Host &host) { Checker(program, host).run(); }

}  // namespace basic
