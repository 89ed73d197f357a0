/*
 * Runs a parsed program by walking its tree: exec dispatches each statement, eval each expression,
 * and invoke turns a name, a member or a call into a variable read, a call of the program's own
 * method, a builtin, a module or the host. Names arrive resolved in their nodes, so run time has
 * only their storage to find in the frames. A statement answers a Flow that blocks and loops hand
 * outward until one consumes it, while errors, limits and Quit travel as C++ exceptions. The
 * methods share the frame stack, jumpTarget_, which tells what a travelling Exit or Continue is
 * for, and line_, the line an error is reported at. Evaluating a subexpression moves line_, so it
 * is set again before a later step that may throw.
 */
#include "Interpreter.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "Arity.h"
#include "Dictionary.h"
#include "Modules.h"
#include "Operators.h"
#include "Resolve.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

// Deeper than any PDF's tree, and shallow enough for the C++ stack under it.
constexpr size_t kMaxCallDepth = 800;

// Scopes are keyed by the lowered name, so Total and TOTAL are one variable. What is stored in a
// scope under another spelling would not be found by lookup.
std::string key(const std::string &name) { return text::lowerASCII(name); }

std::string quoted(const std::string &name) { return "'" + name + "'"; }

// An empty answer from arityError means the count fits; any other text is the message to stop
// with.
void checkArity(const std::string &callee, int min, int max, size_t given) {
  const std::string wrong = arityError(callee, min, max, given);
  if (!wrong.empty()) throw RuntimeError(wrong);
}

const NameExpr *asName(const Expr &e) {
  return e.kind == ExprKind::Name ? static_cast<const NameExpr *>(&e) : nullptr;
}

// An exception's Message and ErrorNumber, the members every exception class has.
Value exceptionMember(const ExceptionData &x, const std::string &name) {
  if (text::equalFolded(name, "Message")) return Value::ofString(x.message);
  if (text::equalFolded(name, "ErrorNumber")) return Value::ofInteger(x.errorNumber);
  throw RuntimeError(x.className + " has no member " + quoted(name));
}

// The value is converted before the member is written, so a value of the wrong type throws and
// leaves the exception as it was. The data is shared: whoever else holds this exception sees the
// change.
void setExceptionMember(ExceptionData &x, const std::string &name, const Value &v) {
  if (text::equalFolded(name, "Message")) {
    x.message = convert(v, DataType::of(BaseType::String), quoted(name)).text;
  } else if (text::equalFolded(name, "ErrorNumber")) {
    x.errorNumber = convert(v, DataType::of(BaseType::Integer), quoted(name)).integer;
  } else {
    throw RuntimeError(x.className + " has no member " + quoted(name));
  }
}

// The exception a handler sees: the one the program raised, or one made of the runtime's error.
Value exceptionOf(const RuntimeError &e) {
  // The raised object itself goes to the handler, not a copy, so its ErrorNumber and any later
  // change to its members stay with it.
  if (e.raised) return Value::ofException(e.raised);
  auto x = std::make_shared<ExceptionData>();
  // A null class marks a limit. runHandled throws those on before it comes here, so exceptionClass
  // can be read without a check.
  x->className = e.exceptionClass;
  x->message = messageWithoutClass(e.what());
  return Value::ofException(std::move(x));
}

}  // namespace

// A block's variables live from its start to its end.
class Interpreter::ScopeGuard {
 public:
  // The guard keeps the interpreter and not the frame, because a method call inside the block
  // pushes onto frames_ and may move what is in it. By the time the destructor runs those calls
  // have popped their frames, so back() is the same frame again.
  explicit ScopeGuard(Interpreter &in) : in_(in) { in_.frames_.back().scopes.emplace_back(); }
  ~ScopeGuard() { in_.frames_.back().scopes.pop_back(); }
  ScopeGuard(const ScopeGuard &) = delete;
  ScopeGuard &operator=(const ScopeGuard &) = delete;

 private:
  Interpreter &in_;
};

// A method's parameters and variables live while it runs, also when it stops with an error.
class Interpreter::FrameGuard {
 public:
  FrameGuard(Interpreter &in, Frame frame) : in_(in) { in_.frames_.push_back(std::move(frame)); }
  // Scope guards made during the call are destroyed before this one, so their pops still find this
  // frame. The frame's result goes with it and has to be taken out first.
  ~FrameGuard() { in_.frames_.pop_back(); }
  FrameGuard(const FrameGuard &) = delete;
  FrameGuard &operator=(const FrameGuard &) = delete;

 private:
  Interpreter &in_;
};

// The time limit counts from construction, not from run().
Interpreter::Interpreter(host::Host &host, const Program &program, const std::string &name,
                         const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
                         const Limits &limits, size_t stackBudget)
    : host_(host),
      bridge_(host),
      program_(program),
      out_(out),
      err_(err),
      stack_(stackBudget),
      maxSteps_(limits.steps),
      milliseconds_(limits.milliseconds),
      deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.milliseconds)) {
  // The bottom frame belongs to the main code, and its first scope is the one lookup falls back to
  // for globals. Both have to exist before declare can put Args there.
  frames_.emplace_back();
  frames_.back().scopes.emplace_back();
  auto list = std::make_shared<ArrayData>();
  list->element = DataType::of(BaseType::String);
  // Args(0) is the program's name and its arguments follow, so a program given two arguments sees
  // Args.Ubound as 2.
  list->items.push_back(Value::ofString(name));
  for (const std::string &a : args) list->items.push_back(Value::ofString(a));
  declare("Args", DataType::of(BaseType::String).arrayOf(), Value::ofArray(list));
}

void Interpreter::run() {
  // The main code runs through runStatements and not runBlock: a scope of its own would hide its
  // variables from the methods, which see only the first scope of this frame. A Return simply ends
  // the program here.
  const Flow f = runStatements(program_.main);
  if (f == Flow::Continue) throw RuntimeError("Continue outside a loop");
  // A loop that takes an Exit turns it into Normal, so one arriving here found no loop to take it.
  // If it names a kind of loop that is an error; with Target::Loop the main code just ends.
  if (f == Flow::Exit && jumpTarget_ != Target::Loop) throw RuntimeError("Exit outside the loop it names");
}

void Interpreter::step() {
  // Both exec and runBlock count here. With a budget of 100 the 101st step throws, and a budget or
  // time limit of 0 means none. The deadline is looked at on every 256th step only, so a program
  // can run somewhat past it, by as long as the steps in between take.
  ++steps_;
  if (maxSteps_ != 0 && steps_ > maxSteps_)
    throw RuntimeError::limit("the program ran past its budget of " + std::to_string(maxSteps_) + " steps");
  // The clock is read now and then: reading it is dearer than a step.
  if (milliseconds_ != 0 && steps_ % 256 == 0 && std::chrono::steady_clock::now() > deadline_)
    throw RuntimeError::limit("the program ran past its time limit of " + std::to_string(milliseconds_) + " ms");
}

void Interpreter::checkStack() const {
  // This guards the native stack, which deeply nested expressions and blocks use up without any
  // method call; kMaxCallDepth counts calls alone. Unlike a limit, it has an exception class, so a
  // handler of the program can take it.
  if (stack_.exhausted())
    throw RuntimeError("StackOverflowException",
                       "stack overflow: the program's calls and expressions nest deeper than the native stack holds");
}

// ---- statements

Interpreter::Flow Interpreter::runBlock(const Block &block) {
  // Counted apart from the statements inside: a loop with an empty body never reaches exec, and
  // without this step it could run on past both the budget and the deadline.
  step();
  checkStack();
  ScopeGuard scope(*this);
  return runStatements(block);
}

Interpreter::Flow Interpreter::runStatements(const Block &block) {
  for (const StmtPtr &s : block) {
    const Flow f = exec(*s);
    // A stream the statement let go of unclosed (by assigning over it, or
    // ending the block or method that held it) was closed as it went; data
    // it could not write stops the program there, as Close would have.
    if (host_.hasLostWrites()) {
      // The statement's own evaluation may have left line_ inside a method it called, so the
      // statement's line is put back for the report.
      line_ = s->at.line;
      throw RuntimeError(takeLostWrites(host_));
    }
    // Looked at after the lost writes, so that a Return or Exit whose block let go of a stream
    // still reports the data that was lost.
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::exec(const Stmt &s) {
  line_ = s.at.line;
  step();
  switch (s.kind) {
    case StmtKind::Dim: execDim(static_cast<const DimStmt &>(s)); return Flow::Normal;
    case StmtKind::Const: return Flow::Normal;  // folded: its uses read the value
    // No return is needed after this: every path through raise ends in a throw, so control cannot
    // run on into the Try case.
    case StmtKind::Raise: raise(static_cast<const ValueStmt &>(s));
    case StmtKind::Try: return runGuarded(static_cast<const TryStmt &>(s).guarded);
    case StmtKind::Redim: execRedim(static_cast<const RedimStmt &>(s)); return Flow::Normal;
    case StmtKind::Assign: {
      const auto &a = static_cast<const AssignStmt &>(s);
      // A false answer comes before anything on the right has been evaluated, so the ordinary
      // assignment below can start afresh without running a call twice.
      if (appendInPlace(a)) return Flow::Normal;
      // The value is evaluated before the target's index or object: a(f()) = g() calls g first,
      // then f.
      const Value v = eval(*a.value);
      assign(*a.target, v);
      return Flow::Normal;
    }
    case StmtKind::Call: {
      const Expr &c = *static_cast<const CallStmt &>(s).call;
      if (c.kind == ExprKind::Call) {
        const auto &call = static_cast<const CallExpr &>(c);
        invoke(*call.callee, call.args, false, true);
      } else {
        // A call written without parentheses. No value is asked for, so a Sub may stand here, and
        // a Function's result is dropped.
        invoke(c, {}, false, false);
      }
      return Flow::Normal;
    }
    case StmtKind::If: return execIf(static_cast<const IfStmt &>(s));
    case StmtKind::For: return execFor(static_cast<const ForStmt &>(s));
    case StmtKind::ForEach: return execForEach(static_cast<const ForEachStmt &>(s));
    case StmtKind::While: return execWhile(static_cast<const WhileStmt &>(s));
    case StmtKind::Do: return execDo(static_cast<const DoStmt &>(s));
    case StmtKind::Select: return execSelect(static_cast<const SelectStmt &>(s));
    case StmtKind::Exit:
    case StmtKind::Continue: return execJump(static_cast<const JumpStmt &>(s));
    case StmtKind::Return: return execReturn(static_cast<const ValueStmt &>(s));
    case StmtKind::Print: {
      const auto &p = static_cast<const ValueStmt &>(s);
      // The text is complete before anything is written, so an expression that fails prints
      // nothing. Print without a value writes an empty line.
      if (p.value) out_ << textOf(eval(*p.value), "Print");
      out_ << '\n';
      return Flow::Normal;
    }
    case StmtKind::Quit: {
      const auto &q = static_cast<const ValueStmt &>(s);
      int code = 0;
      if (q.value) {
        const Value v = eval(*q.value);
        if (!v.isNumber()) throw RuntimeError("TypeMismatchException", "Quit takes an Integer, not " + v.describe());
        // A Double loses its fraction before the range check, so Quit 255.9 ends with 255.
        code = v.kind == ValueKind::Integer ? v.integer : truncateToInteger(v.number);
        // The system keeps 8 bits of a code: a wider one would end the program as another code.
        if (code < 0 || code > 255) throw RuntimeError("Quit takes a code from 0 to 255, not " + std::to_string(code));
      }
      throw QuitSignal{code};
    }
  }
  return Flow::Normal;
}

// A bound is the last index, not a count: 9 gives 10 elements and -1 an empty array. The sum is
// done in 64 bits because the largest Integer bound plus 1 would overflow 32.
size_t Interpreter::elements(const Value &bound, const std::string &name) const {
  if (!bound.isNumber()) throw RuntimeError("the bound of " + quoted(name) + " is " + bound.describe());
  const int64_t n = bound.kind == ValueKind::Integer ? bound.integer : truncateToInteger(bound.number);
  if (n < -1) throw RuntimeError("the bound of " + quoted(name) + " is " + std::to_string(n) + ", below -1");
  if (n + 1 > static_cast<int64_t>(kMaxArrayElements))
    throw RuntimeError("the bound of " + quoted(name) + " is " + std::to_string(n) + "; an array holds at most " +
                       std::to_string(kMaxArrayElements) + " elements (bound " + std::to_string(kMaxArrayElements - 1) +
                       ")");
  return static_cast<size_t>(n + 1);
}

// s = s + a + b ... on a String variable appends to it where it is, so that
// building a String piece by piece takes time in proportion to its length.
// Only when nothing on the right can change the variable meanwhile: no method
// of the program is called and the variable is no argument (a ByRef one could
// be written).
bool Interpreter::appendInPlace(const AssignStmt &a) {
  if (a.target->kind != ExprKind::Name) return false;
  const std::string &name = static_cast<const NameExpr &>(*a.target).name;
  std::vector<const Expr *> pieces;
  const Expr *e = a.value.get();
  // Walks down the left side of the additions, collecting the right operands on the way. For (s +
  // a) + b it collects b, then a, and stops at s, which has to be the target's own name.
  for (; e->kind == ExprKind::Binary && static_cast<const BinaryExpr *>(e)->op == Op::Add;
       e = static_cast<const BinaryExpr *>(e)->left.get())
    pieces.push_back(static_cast<const BinaryExpr *>(e)->right.get());
  if (pieces.empty() || e->kind != ExprKind::Name || !text::equalFolded(static_cast<const NameExpr *>(e)->name, name))
    return false;
  // The variable must hold a String now as well as be declared one, since the loop below appends
  // to its text directly.
  const VariableRef var = lookup(name);
  if (!var || var->type.array || var->type.base != BaseType::String || var->value.kind != ValueKind::String)
    return false;
  for (const Expr *p : pieces)
    if (!leavesAlone(*p, name)) return false;
  // The pieces were collected last to first, so they are walked backwards to append in the order
  // they are written.
  for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
    const Value piece = eval(**p);
    line_ = a.at.line;
    Value &held = var->value;
    if (piece.kind != ValueKind::String) {
      held = convert(arithmetic(Op::Add, held, piece), var->type, quoted(name));  // its error, or its value
      continue;
    }
    // Checked against the joined size before the append: with 10 bytes held and a piece of 5, it
    // is 15 that has to pass.
    checkStringSize("'+'", held.text.size() + piece.text.size());
    // The joined encoding is worked out from both texts as they are before the append, so this has
    // to stay above the next line.
    held.encoding = text::joinedEncoding(held.text, held.encoding, piece.text, piece.encoding);
    held.text += piece.text;
  }
  return true;
}

// Answers false at a name resolved to one of the program's methods, because its body could assign
// to a global. An array index is a call node too, so it goes through the same argument check as a
// method's arguments.
bool Interpreter::leavesAlone(const Expr &e, const std::string &name) const {
  auto argumentsLeave = [&](const ExprList &args) {
    for (const ExprPtr &x : args) {
      if (x->kind == ExprKind::Name && text::equalFolded(static_cast<const NameExpr &>(*x).name, name)) return false;
      if (!leavesAlone(*x, name)) return false;
    }
    return true;
  };
  switch (e.kind) {
    case ExprKind::Literal: return true;
    case ExprKind::Name: return static_cast<const NameExpr &>(e).resolved != NameKind::Method;
    case ExprKind::Member: return leavesAlone(*static_cast<const MemberExpr &>(e).target, name);
    case ExprKind::Call: {
      const auto &c = static_cast<const CallExpr &>(e);
      return leavesAlone(*c.callee, name) && argumentsLeave(c.args);
    }
    case ExprKind::Unary: return leavesAlone(*static_cast<const UnaryExpr &>(e).operand, name);
    case ExprKind::Binary: {
      const auto &b = static_cast<const BinaryExpr &>(e);
      return leavesAlone(*b.left, name) && leavesAlone(*b.right, name);
    }
    case ExprKind::New: return argumentsLeave(static_cast<const NewExpr &>(e).args);
    case ExprKind::IsA: return leavesAlone(*static_cast<const IsAExpr &>(e).operand, name);
  }
  return false;
}

void Interpreter::execDim(const DimStmt &s) {
  for (const Declarator &d : s.names) {
    line_ = d.at.line;
    DataType type = resolve(d.type);
    if (d.array) type = type.arrayOf();
    // For an array type the default already has its ArrayData, empty until a bound fills it, which
    // is why the code below can use v.array at once.
    Value v = defaultValue(type);
    if (d.array && d.bound) {
      const Value bound = eval(*d.bound);
      v.array->items.assign(elements(bound, d.name), defaultValue(type.element()));
    }
    // The name is declared only after its initial value is evaluated, so the value cannot read the
    // variable being made. In a list of names, a later one can use those before it.
    if (d.init) v = convert(eval(*d.init), type, quoted(d.name));
    declare(d.name, type, std::move(v));
  }
}

void Interpreter::execRedim(const RedimStmt &s) {
  VariableRef var = lookup(s.name);
  if (!var) throw RuntimeError("undeclared identifier " + quoted(s.name));
  if (!var->type.array) throw RuntimeError(quoted(s.name) + " is " + var->type.name() + ", not an array");
  const size_t n = elements(eval(*s.bound), s.name);
  // Elements that still fit keep their values: going from 3 elements to a bound of 4 keeps the
  // three and adds two defaults. The array is resized in place, so any other value sharing it sees
  // the new size.
  var->value.array->items.resize(n, defaultValue(var->type.element()));
}

Interpreter::Flow Interpreter::execIf(const IfStmt &s) {
  for (const IfStmt::Branch &b : s.branches)
    if (condition(*b.condition, "If")) return runBlock(b.body);
  return runBlock(s.otherwise);
}

// Answers whether the loop must stop and return flow to its caller. An Exit For inside a While
// inside a For reaches the While first: the kinds differ, so it stops with flow still Exit. The
// For then matches, turns flow to Normal and ends. A matching Continue also becomes Normal but
// answers false, so the loop goes on to its next round.
bool Interpreter::leavesLoop(Flow &flow, Target kind) {
  switch (flow) {
    case Flow::Normal: return false;
    case Flow::Continue:
      if (jumpTarget_ == Target::Loop || jumpTarget_ == kind) {
        flow = Flow::Normal;
        return false;
      }
      return true;
    case Flow::Exit:
      if (jumpTarget_ == Target::Loop || jumpTarget_ == kind) flow = Flow::Normal;
      return true;
    case Flow::Return: return true;
  }
  return true;
}

Interpreter::Flow Interpreter::execFor(const ForStmt &s) {
  ScopeGuard scope(*this);  // a variable declared by For ... As lives for the loop
  if (!s.declared.name.empty()) {
    const DataType t = resolve(s.declared);
    declare(s.variable, t, defaultValue(t));
  }
  VariableRef var = lookup(s.variable);
  if (!var) throw RuntimeError("undeclared identifier " + quoted(s.variable));
  if (var->type.array || (var->type.base != BaseType::Integer && var->type.base != BaseType::Double))
    throw RuntimeError("For counts with an Integer or a Double; " + quoted(s.variable) + " is " + var->type.name());
  // The start, the end and the step are evaluated once, before the first round, so changes the
  // body makes to variables used in them do not move the limit.
  const Value from = eval(*s.from), to = eval(*s.to);
  const Value step = s.step ? eval(*s.step) : Value::ofInteger(1);
  for (const Value *v : {&from, &to, &step})
    if (!v->isNumber()) throw RuntimeError("TypeMismatchException", "For takes numbers, not " + v->describe());
  const bool integer = var->type.base == BaseType::Integer;
  double by = step.toDouble();
  // An Integer counter takes whole steps: a Step of 0.5 becomes 0 and is refused below instead of
  // looping forever.
  if (integer) by = std::trunc(by);
  // Counting down ignores the sign the step was written with: Step 2 and Step -2 both go down by
  // 2.
  if (s.down) by = -std::fabs(by);
  if (by == 0) throw RuntimeError("For with a Step of 0 never ends");
  const double limit = to.toDouble();
  var->value = convert(from, var->type, quoted(s.variable));
  for (;;) {
    // The counter is read back from the variable each round, so an assignment to it in the body
    // counts. For i = 1 To 3 runs the body for 1, 2 and 3 and leaves i at 4.
    const double at = var->value.toDouble();
    if (by > 0 ? at > limit : at < limit) break;
    Flow f = runBlock(s.body);
    if (leavesLoop(f, Target::For)) return f;
    if (integer) {
      const double next = static_cast<double>(var->value.integer) + by;
      // The next value is worked out as a double so that it can be compared with the Integer
      // range. A loop up to 2147483647 ends after that round, with the counter left there, instead
      // of overflowing.
      if (next > std::numeric_limits<int32_t>::max() || next < std::numeric_limits<int32_t>::min()) break;
      var->value = Value::ofInteger(static_cast<int32_t>(next));
    } else {
      var->value = Value::ofDouble(var->value.number + by);
    }
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execForEach(const ForEachStmt &s) {
  ScopeGuard scope(*this);
  if (!s.declared.name.empty()) {
    const DataType t = resolve(s.declared);
    declare(s.variable, t, defaultValue(t));
  }
  VariableRef var = lookup(s.variable);
  if (!var) throw RuntimeError("undeclared identifier " + quoted(s.variable));
  const Value collection = eval(*s.collection);
  if (collection.kind != ValueKind::Array)
    throw RuntimeError("TypeMismatchException", "For Each takes an array, not " + collection.describe());
  // This reference keeps the array alive if the body assigns another one to the variable it came
  // from. The size is read anew each round, so elements appended by the body are visited too, and
  // assigning to the loop variable leaves the array's element alone.
  const std::shared_ptr<ArrayData> items = collection.array;
  for (size_t i = 0; i < items->items.size(); ++i) {
    var->value = convert(items->items[i], var->type, quoted(s.variable));
    Flow f = runBlock(s.body);
    if (leavesLoop(f, Target::For)) return f;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execWhile(const WhileStmt &s) {
  while (condition(*s.condition, "While")) {
    Flow f = runBlock(s.body);
    if (leavesLoop(f, Target::While)) return f;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const DoStmt &s) {
  for (;;) {
    // The Until flag is the answer that ends the loop: Until stops on True, While on False. A
    // Continue still goes through the test after the body.
    if (s.before && condition(*s.before, "Do") == s.beforeUntil) break;
    Flow f = runBlock(s.body);
    if (leavesLoop(f, Target::Do)) return f;
    if (s.after && condition(*s.after, "Loop") == s.afterUntil) break;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execSelect(const SelectStmt &s) {
  // The subject is evaluated once, and the clauses in order only until one matches.
  const Value subject = eval(*s.subject);
  for (const SelectStmt::Case &c : s.cases) {
    line_ = c.at.line;
    for (const CaseClause &clause : c.clauses) {
      bool match = false;
      switch (clause.kind) {
        case CaseClause::Kind::Value: match = compare(Op::Eq, subject, eval(*clause.value)); break;
        case CaseClause::Kind::Compare: match = compare(clause.op, subject, eval(*clause.value)); break;
        case CaseClause::Kind::Range:
          // The upper end is evaluated only when the lower one holds. For 7 against 1 To 5 the
          // first test passes, the second fails, and the next clause is tried.
          match = compare(Op::Ge, subject, eval(*clause.value)) && compare(Op::Le, subject, eval(*clause.upper));
          break;
      }
      if (match) return runBlock(c.body);
    }
  }
  return runBlock(s.otherwise);
}

Interpreter::Flow Interpreter::runGuarded(const Protected &p, bool ownScope) {
  // ownScope is false for a method's body: callMethod has made the scope with the parameters
  // already, and the body's variables join it, so a Dim with a parameter's name is refused.
  if (p.handlers.empty() && !p.hasFinally) return ownScope ? runBlock(p.body) : runStatements(p.body);
  return runHandled(p, ownScope);
}

// Out of line: runGuarded is on every level of a program's recursion.
__attribute__((noinline)) Interpreter::Flow Interpreter::runHandled(const Protected &p, bool ownScope) {
  Flow flow = Flow::Normal;
  std::unique_ptr<RuntimeError> pending;
  int pendingLine = 0;  // where it was raised, for the message when no handler takes it
  // Errors are put aside in pending instead of passing through, so that the handlers and Finally
  // can run first. An exception of neither type goes straight out, without Finally.
  auto attempt = [&](const std::function<Flow()> &run) {
    try {
      flow = run();
    } catch (const RuntimeError &e) {
      pending = std::make_unique<RuntimeError>(e);
      pendingLine = line_;
    } catch (const host::Error &e) {
      pending = std::make_unique<RuntimeError>(e.what());
      pendingLine = line_;
    }
  };
  attempt([&] { return ownScope ? runBlock(p.body) : runStatements(p.body); });
  if (pending && !pending->exceptionClass) throw *pending;  // a limit: nothing more runs
  if (pending) {
    for (const Handler &h : p.handlers) {
      // Handlers are tried in order and the first that fits is the only one to run; one without a
      // type takes any exception. An error inside it is not offered to the handlers after it.
      if (!h.type.name.empty() && !exceptionIsA(pending->exceptionClass, h.type.name)) continue;
      const Value caught = exceptionOf(*pending);
      // Cleared once the exception has been taken from it, so that afterwards pending tells only
      // whether the handler itself failed.
      pending.reset();
      attempt([&] {
        ScopeGuard scope(*this);
        if (!h.variable.empty())
          declare(h.variable, resolve(h.type.name.empty() ? TypeName{"RuntimeException", false, h.at} : h.type), caught);
        return runStatements(h.body);
      });
      if (pending && !pending->exceptionClass) throw *pending;
      break;
    }
  }
  if (p.hasFinally) {
    // A Return or Exit in Finally replaces the flow of the body or handler, but not an error still
    // pending. An error thrown by Finally itself leaves from here and takes the place of the
    // pending one.
    const Flow f = runBlock(p.finally);
    if (!pending && f != Flow::Normal) flow = f;
  }
  if (pending) {
    // Finally has moved line_ since, so the line of the error is restored before it goes on.
    line_ = pendingLine;
    throw *pending;
  }
  return flow;
}

void Interpreter::raise(const ValueStmt &s) {
  const Value v = eval(*s.value);
  line_ = s.at.line;
  if (v.isNilObject()) throw RuntimeError("NilObjectException: Raise of Nil");
  if (v.kind != ValueKind::Exception)
    throw RuntimeError("TypeMismatchException", "Raise takes an exception, not " + v.describe());
  const ExceptionData &x = *v.exception;
  // The text is the class and the message, as in "RuntimeException: no file", or the class alone
  // when the message is empty.
  RuntimeError e(exceptionClass(x.className), x.message.empty() ? x.className : x.className + ": " + x.message);
  // The text carries no ErrorNumber. Keeping the object lets exceptionOf give a handler the very
  // exception that was raised.
  e.raised = v.exception;
  throw e;
}

Interpreter::Flow Interpreter::execJump(const JumpStmt &s) {
  // Has to be set together with the Flow, since leavesLoop reads it to decide whose jump it is.
  jumpTarget_ = s.target;
  // Leaving the method is a Return without a value: loops pass it outward without looking at the
  // target, and callMethod fills in the result.
  if (s.kind == StmtKind::Exit && s.target == Target::Method) return Flow::Return;
  return s.kind == StmtKind::Exit ? Flow::Exit : Flow::Continue;
}

Interpreter::Flow Interpreter::execReturn(const ValueStmt &s) {
  // Evaluating the value may call methods, which move the frames: keep no reference.
  const Method *method = frames_.back().method;
  if (s.value) {
    if (!method || !method->isFunction)
      throw RuntimeError(method ? "Sub " + quoted(method->name) + " returns no value" : "the main code returns no value");
    const DataType result = resolve(method->result);
    const Value v = eval(*s.value);
    // Calls made by the value have popped their frames by now, so back() is this method's frame
    // again.
    frames_.back().result = convert(v, result, "the result of " + quoted(method->name));
  }
  return Flow::Return;
}

// ---- expressions

Value Interpreter::eval(const Expr &e) {
  line_ = e.at.line;
  checkStack();
  switch (e.kind) {
    case ExprKind::Literal: return literalValue(static_cast<const LiteralExpr &>(e));
    case ExprKind::Name:
    // A name or member alone is a call without arguments, so a Function f is called by f as well
    // as by f().
    case ExprKind::Member: return invoke(e, {}, true, false);
    case ExprKind::Call: {
      const auto &c = static_cast<const CallExpr &>(e);
      return invoke(*c.callee, c.args, true, true);
    }
    case ExprKind::Unary: {
      const auto &u = static_cast<const UnaryExpr &>(e);
      return unary(u.op, eval(*u.operand));
    }
    case ExprKind::Binary: return evalBinary(static_cast<const BinaryExpr &>(e));
    case ExprKind::New: return evalNew(static_cast<const NewExpr &>(e));
    case ExprKind::IsA: return evalIsA(static_cast<const IsAExpr &>(e));
  }
  return Value();
}

Value Interpreter::evalBinary(const BinaryExpr &e) {
  switch (e.op) {
    case Op::And:
    case Op::Or: {
      const Value left = eval(*e.left);
      if (left.kind == ValueKind::Boolean) {
        // Booleans stop at the first operand that decides.
        if (left.boolean == (e.op == Op::Or)) return left;
        // The left side did not decide, so the result is simply the right one: True And x is x,
        // and False Or x is x.
        const Value right = eval(*e.right);
        if (right.kind != ValueKind::Boolean)
          throw RuntimeError("TypeMismatchException", std::string("cannot apply '") + opText(e.op) + "' to " +
                                                           left.describe() + " and " + right.describe());
        return right;
      }
      const Value right = eval(*e.right);
      line_ = e.at.line;
      return logical(e.op, left, right);
    }
    default: {
      // Two declarations fix the order, left before right. Passing both evaluations straight to
      // binary would leave the order to the compiler.
      const Value left = eval(*e.left), right = eval(*e.right);
      line_ = e.at.line;
      return binary(e.op, left, right);
    }
  }
}

Value Interpreter::evalIsA(const IsAExpr &e) {
  const Value v = eval(*e.operand);
  line_ = e.at.line;
  BaseType base;
  // base is set only when the name is a builtin type, so each reading of it below is tied to
  // builtin.
  const bool builtin = builtinType(e.className, base);
  const bool any = builtin && base == BaseType::AnyObject, dictionary = builtin && base == BaseType::Dictionary;
  const char *exception = exceptionClass(e.className);
  // The class is checked before the value, so an unknown class name is an error even when the
  // value is Nil.
  if (!any && !dictionary && !exception && !host_.hasClass(e.className))
    throw RuntimeError("unknown class " + quoted(e.className));
  if (v.isNilObject()) return Value::ofBoolean(false);
  if (v.kind == ValueKind::Exception)
    return Value::ofBoolean(any || (exception && exceptionIsA(v.exception->className, exception)));
  if (exception) return Value::ofBoolean(false);
  if (v.kind == ValueKind::Dictionary) return Value::ofBoolean(any || dictionary);
  if (dictionary) return Value::ofBoolean(false);
  if (v.kind != ValueKind::Object)
    throw RuntimeError("TypeMismatchException", "IsA takes an object, not " + v.describe());
  // A host object matches AnyObject or its own class name, ignoring case; no parent class is
  // looked up here.
  return Value::ofBoolean(any || text::equalFolded(v.object.className(), e.className));
}

Value Interpreter::evalNew(const NewExpr &e) {
  // The host's own classes have no constructors; their makers stand in.
  static const struct {
    const char *className, *maker;
  } kHostClasses[] = {{"Picture", "NewPicture"}, {"MemoryBlock", "NewMemoryBlock"}, {"FolderItem", "GetFolderItem"}};
  for (const auto &h : kHostClasses) {
    if (!text::equalFolded(e.className, h.className)) continue;
    std::vector<Value> args;
    for (const ExprPtr &a : e.args) args.push_back(eval(*a));
    line_ = e.at.line;
    // The maker is dereferenced without a check, so each one listed above must be in the builtin
    // table. Its arity and size checks apply to New as well.
    return callBuiltin(*findBuiltin(h.maker), std::move(args));
  }
  if (text::equalFolded(e.className, "Dictionary")) {
    if (!e.args.empty()) throw RuntimeError("New Dictionary takes no arguments");
    return Value::ofDictionary(std::make_shared<DictionaryData>());
  }
  if (const char *cls = exceptionClass(e.className)) {
    // New RuntimeException[(message[, errorNumber])]
    checkArity("New " + std::string(cls), 0, 2, e.args.size());
    auto x = std::make_shared<ExceptionData>();
    x->className = cls;
    // The message is evaluated and converted before the number, so New RuntimeException("no file",
    // 5) gives Message "no file" and ErrorNumber 5.
    if (!e.args.empty()) x->message = convert(eval(*e.args[0]), DataType::of(BaseType::String), "the message").text;
    if (e.args.size() > 1)
      x->errorNumber = convert(eval(*e.args[1]), DataType::of(BaseType::Integer), "the error number").integer;
    return Value::ofException(std::move(x));
  }
  // Refused before the arguments are evaluated, so a mistyped class runs none of their calls.
  if (!host_.hasClass(e.className)) throw RuntimeError("unknown class " + quoted(e.className));
  std::vector<Argument> args = arguments(e.args);
  line_ = e.at.line;
  return bridge_.newObject(e.className, args);
}

bool Interpreter::condition(const Expr &e, const char *user) {
  const Value v = eval(e);
  // Numbers do not count as conditions: If 1 Then stops with a TypeMismatchException. user is the
  // keyword the message names.
  if (v.kind != ValueKind::Boolean)
    throw RuntimeError("TypeMismatchException", std::string(user) + " takes a Boolean, not " + v.describe());
  return v.boolean;
}

// ---- calls

Value Interpreter::invoke(const Expr &callee, const ExprList &args, bool wantValue, bool parens) {
  // parens tells a from a(...): the first reads the whole array, the second takes one element.
  // wantValue matters only to the program's own methods, where a Sub may not stand in an
  // expression.
  line_ = callee.at.line;
  if (const NameExpr *n = asName(callee)) {
    const std::string &name = n->name;
    switch (n->resolved) {
      case NameKind::Variable: {
        const VariableRef var = lookup(name);
        // A global the main code has not declared yet, when a method runs before it.
        if (!var) throw RuntimeError("undeclared identifier " + quoted(name));
        if (!parens) return var->value;
        if (var->value.kind != ValueKind::Array)
          throw RuntimeError(quoted(name) + " is " + var->type.name() + ", not an array or a method");
        if (args.size() != 1) throw RuntimeError("an element of " + quoted(name) + " takes one index");
        // Held here because evaluating the index may call a method that assigns another array to
        // the variable. The index is then checked against the array that was there before.
        const std::shared_ptr<ArrayData> array = var->value.array;
        return array->items[index(*array, eval(*args[0]), name)];
      }
      case NameKind::Constant: return eval(*n->constant);
      case NameKind::Method: return callMethod(*n->method, args, wantValue);
      case NameKind::Builtin: {
        std::vector<Value> values;
        // Builtins and modules take plain values. Host methods and constructors get Arguments
        // instead, which carry the place a by-reference parameter is written back to.
        for (const ExprPtr &a : args) values.push_back(eval(*a));
        line_ = callee.at.line;
        return callBuiltin(*n->builtin, std::move(values));
      }
      case NameKind::Class:
        if (parens && args.size() == 1) return cast(name, *args[0], callee.at.line);
        throw RuntimeError(quoted(name) + " is a class; New " + name + "(...) makes one");
      case NameKind::GlobalMethod: {
        std::vector<Argument> values = arguments(args);
        line_ = callee.at.line;
        return bridge_.callGlobal(name, values);
      }
      case NameKind::Exception:
      case NameKind::Module:
      case NameKind::Unresolved: break;
    }
    throw RuntimeError((parens ? "unknown method or array " : "undeclared identifier ") + quoted(name));
  }
  if (callee.kind != ExprKind::Member) throw RuntimeError("this expression cannot be called");

  const auto &member = static_cast<const MemberExpr &>(callee);
  if (const NameExpr *target = asName(*member.target)) {
    // Modules and classes have no value, so they must be caught before the target is evaluated;
    // eval would refuse their names.
    if (target->resolved == NameKind::Module) {
      std::vector<Value> values;
      for (const ExprPtr &a : args) values.push_back(eval(*a));
      line_ = callee.at.line;
      return callModule(target->name, member.name, values, Streams{out_, err_});
    }
    if (target->resolved == NameKind::Class) {
      if (parens) throw RuntimeError("a class has no methods of its own: " + target->name + "." + member.name);
      return bridge_.constant(target->name, member.name);
    }
  }
  // The target is evaluated once, before the arguments, and its kind picks the route. What no
  // branch takes, Nil and numbers included, goes to the bridge, which refuses anything that is not
  // an object.
  const Value self = eval(*member.target);
  line_ = callee.at.line;
  if (self.kind == ValueKind::Array) return callArrayMethod(self, member.name, args);
  if (self.kind == ValueKind::Exception) {
    if (parens) throw RuntimeError(self.exception->className + " has no method " + quoted(member.name));
    return exceptionMember(*self.exception, member.name);
  }
  if (self.kind == ValueKind::Dictionary) {
    std::vector<Value> values;
    for (const ExprPtr &a : args) values.push_back(eval(*a));
    line_ = callee.at.line;
    return dictionaryMethod(*self.dictionary, member.name, values);
  }
  if (self.kind == ValueKind::String) {
    const Builtin *b = findBuiltin(member.name);
    if (!b || !b->stringMethod) throw RuntimeError("a String has no method " + quoted(member.name));
    // The String becomes the builtin's first argument: s.Name(2) runs Name with s and 2, so its
    // arity counts the String too.
    std::vector<Value> values{self};
    for (const ExprPtr &a : args) values.push_back(eval(*a));
    line_ = callee.at.line;
    return callBuiltin(*b, std::move(values));
  }
  std::vector<Argument> values = arguments(args);
  line_ = callee.at.line;
  return bridge_.callMethod(self, member.name, values);
}

Value Interpreter::callMethod(const Method &m, const ExprList &args, bool wantValue) {
  if (wantValue && !m.isFunction) throw RuntimeError("Sub " + quoted(m.name) + " gives no value");
  checkArity(quoted(m.name), static_cast<int>(m.params.size()), static_cast<int>(m.params.size()), args.size());
  // The main code's frame counts as one, so 800 nested calls leave 801 frames, and the next call
  // is refused.
  if (frames_.size() > kMaxCallDepth)
    throw RuntimeError("StackOverflowException",
                       "stack overflow: more than " + std::to_string(kMaxCallDepth) + " nested method calls");

  // The frame is filled first and pushed after the loop, because the arguments have to be
  // evaluated in the caller's scopes.
  Frame frame;
  frame.method = &m;
  frame.scopes.emplace_back();
  // ByRef array elements run through a variable of their own and are written back.
  std::vector<std::pair<Place, VariableRef>> elements;
  for (size_t i = 0; i < args.size(); ++i) {
    const Parameter &p = m.params[i];
    DataType type = resolve(p.type);
    const std::string what = "parameter " + quoted(p.name) + " of " + quoted(m.name);
    VariableRef var;
    if (p.byRef) {
      Argument a = argument(*args[i]);
      if (!a.place.valid()) throw RuntimeError("ByRef " + what + " takes a variable, not an expression");
      // ByRef converts nothing: the method writes into the caller's variable, so an Integer
      // variable cannot serve a Double parameter.
      if (!a.place.type().sameAs(type))
        throw RuntimeError("ByRef " + what + " is " + type.name() + "; the variable is " + a.place.type().name());
      if (a.place.variable) {
        // The parameter is the caller's Variable itself, so writes show at once, and one variable
        // passed for two parameters is one variable inside.
        var = a.place.variable;
      } else {
        var = std::make_shared<Variable>(Variable{type, a.value});
        elements.emplace_back(a.place, var);
      }
    } else {
      var = std::make_shared<Variable>(Variable{type, convert(eval(*args[i]), type, what)});
    }
    const std::string k = key(p.name);
    if (frame.scopes[0].count(k)) throw RuntimeError(what + " has the name of another parameter");
    frame.scopes[0][k] = std::move(var);
  }

  Value result;
  {
    FrameGuard guard(*this, std::move(frame));
    const Flow f = runGuarded(m.body, false);
    if (f == Flow::Continue) throw RuntimeError("Continue outside a loop");
    if (f == Flow::Exit && jumpTarget_ != Target::Loop) throw RuntimeError("Exit outside the loop it names");
    // Taken out before the guard's block ends, since the frame and its result are popped there.
    result = std::move(frames_.back().result);
  }
  // Reached only when the method ends without an error; otherwise the array elements keep their
  // old values. If one element was passed twice, the later parameter's value is the one that
  // stays.
  for (const auto &e : elements) e.first.set(e.second->value);
  // A Function that ended without a Return gives the default of its result type; for an object
  // type the result stays Nil.
  if (m.isFunction && result.kind == ValueKind::Nil) {
    const DataType type = resolve(m.result);
    if (!type.isObject()) result = defaultValue(type);
  }
  return result;
}

Value Interpreter::callBuiltin(const Builtin &b, std::vector<Value> args) {
  checkArity(b.name, b.minArgs, b.maxArgs, args.size());
  Value result;
  try {
    // The library's own failures are turned into a RuntimeError, so the program's handlers can
    // take them like any other error.
    result = b.function(host_, args);
  } catch (const std::length_error &) {
    throw RuntimeError(std::string(b.name) + " would make a value larger than memory holds");
  } catch (const std::bad_alloc &) {
    throw RuntimeError(std::string(b.name) + " would make a value larger than memory holds");
  }
  // A builtin's result is measured once it is made, which holds its Strings and arrays to the same
  // limits as '+' and Append.
  if (result.kind == ValueKind::String) checkStringSize(b.name, result.text.size());
  if (result.kind == ValueKind::Array && result.array->items.size() > kMaxArrayElements)
    throw RuntimeError(std::string(b.name) + " makes an array of " + std::to_string(result.array->items.size()) +
                       " elements; an array holds at most " + std::to_string(kMaxArrayElements));
  return result;
}

Value Interpreter::callArrayMethod(const Value &arrayValue, const std::string &name, const ExprList &args) {
  const std::shared_ptr<ArrayData> array = arrayValue.array;
  std::vector<Value> a;
  for (const ExprPtr &e : args) a.push_back(eval(*e));
  // The arguments have already been evaluated here, so their calls run even when the name turns
  // out to be unknown.
  const int wanted = arrayMethodArguments(name);
  if (wanted < 0) throw RuntimeError("an array has no method " + quoted(name));
  checkArity("the array method " + name, wanted, wanted, a.size());
  const DataType element = array->element;
  const std::string what = "an element of a " + element.arrayOf().name() + " array";
  if (text::equalFolded(name, "Ubound")) {
    // An empty array answers -1, the same bound that makes one.
    return Value::ofInteger(static_cast<int32_t>(array->items.size()) - 1);
  }
  auto grows = [&]() {
    if (array->items.size() >= kMaxArrayElements)
      throw RuntimeError(name + " to an array of " + std::to_string(array->items.size()) +
                         " elements; an array holds at most " + std::to_string(kMaxArrayElements));
  };
  if (text::equalFolded(name, "Append")) {
    grows();
    array->items.push_back(convert(a[0], element, what));
    return Value();
  }
  if (text::equalFolded(name, "Insert")) {
    if (!a[0].isNumber()) throw RuntimeError("Insert takes an Integer index, not " + a[0].describe());
    const int32_t at = a[0].kind == ValueKind::Integer ? a[0].integer : truncateToInteger(a[0].number);
    // An index equal to the size is allowed and appends: an array of 3 takes Insert at 0 to 3.
    // Remove goes through index and takes 0 to 2.
    if (at < 0 || static_cast<size_t>(at) > array->items.size())
      throw RuntimeError("OutOfBoundsException: Insert at " + std::to_string(at) + " of an array of " +
                         std::to_string(array->items.size()));
    grows();
    array->items.insert(array->items.begin() + at, convert(a[1], element, what));
    return Value();
  }
  if (text::equalFolded(name, "Remove")) {
    const size_t at = index(*array, a[0], "the array");
    array->items.erase(array->items.begin() + static_cast<std::ptrdiff_t>(at));
    return Value();
  }
  if (text::equalFolded(name, "Pop")) {
    if (array->items.empty()) throw RuntimeError("OutOfBoundsException: Pop of an empty array");
    // Moved out first, because pop_back destroys the element.
    Value last = std::move(array->items.back());
    array->items.pop_back();
    return last;
  }
  if (text::equalFolded(name, "IndexOf")) {
    for (size_t i = 0; i < array->items.size(); ++i)
      if (compare(Op::Eq, array->items[i], a[0])) return Value::ofInteger(static_cast<int32_t>(i));
    return Value::ofInteger(-1);
  }
  if (text::equalFolded(name, "Sort")) {
    if (element.base != BaseType::Integer && element.base != BaseType::Double && element.base != BaseType::String)
      throw RuntimeError("Sort orders numbers and strings, not a " + element.arrayOf().name() + " array");
    // Equal elements keep their order. The array is sorted in place, so every value sharing it
    // sees the new order.
    std::stable_sort(array->items.begin(), array->items.end(),
                     [](const Value &x, const Value &y) { return compare(Op::Lt, x, y); });
    return Value();
  }
  // Reached when arrayMethodArguments knows a name that has no branch above: a new array method
  // needs both.
  throw RuntimeError("an array has no method " + quoted(name));
}

std::vector<Argument> Interpreter::arguments(const ExprList &args) {
  std::vector<Argument> out;
  out.reserve(args.size());
  for (const ExprPtr &a : args) out.push_back(argument(*a));
  return out;
}

// Out of line, as castArgument and resultArgument: invoke and argument are on
// every level of a program's recursion, and the native stack bounds its depth.
__attribute__((noinline)) Value Interpreter::cast(const std::string &className, const Expr &operand, int line) {
  Value v = eval(operand);
  line_ = line;
  // Nil can be cast to any class and stays Nil. Any other value must be an object of exactly that
  // class, ignoring case.
  if (v.isNilObject()) return Value::ofObject(host::Value());
  if (v.kind == ValueKind::Object && text::equalFolded(v.object.className(), className)) return v;
  throw RuntimeError("IllegalCastException: " + v.describe() + " cast to " + className);
}

__attribute__((noinline)) Argument Interpreter::castArgument(const CallExpr &c) {
  // The class goes along with the value because a Nil has none of its own, and the bridge needs
  // one to choose among the host's overloads.
  return Argument{eval(c), Place{}, static_cast<const NameExpr &>(*c.callee).name};
}

Argument Interpreter::argument(const Expr &e) {
  // A variable or an array element gets a Place, so that it can be written back; any other
  // expression has only its value. An undeclared name falls through to eval, which reports it.
  if (const NameExpr *n = asName(e)) {
    if (n->resolved == NameKind::Variable)
      if (VariableRef var = lookup(n->name)) return Argument{var->value, Place{var, nullptr, 0}, {}};
  } else if (e.kind == ExprKind::Call) {
    const auto &c = static_cast<const CallExpr &>(e);
    const NameExpr *n = asName(*c.callee);
    if (n && c.args.size() == 1) {
      VariableRef var = n->resolved == NameKind::Variable ? lookup(n->name) : nullptr;
      if (var && var->value.kind == ValueKind::Array) {
        const std::shared_ptr<ArrayData> array = var->value.array;
        // The index is evaluated once and kept in the Place, so the write goes back to the same
        // element even if the call changes the variable used as index.
        const size_t i = index(*array, eval(*c.args[0]), n->name);
        return Argument{array->items[i], Place{nullptr, array, i}, {}};
      }
      // A cast's class is the class of the nil it may give, as a variable's is.
      if (n->resolved == NameKind::Class) return castArgument(c);
    }
  }
  if (const Method *m = functionCalled(e)) return resultArgument(e, *m);
  return Argument{eval(e), Place{}, {}};
}

// The program's Function that e calls by name, as invoke resolves the name, or null.
const Method *Interpreter::functionCalled(const Expr &e) const {
  const NameExpr *n = asName(e.kind == ExprKind::Call ? *static_cast<const CallExpr &>(e).callee : e);
  if (!n || n->resolved != NameKind::Method) return nullptr;
  return n->method->isFunction ? n->method : nullptr;
}

__attribute__((noinline)) Argument Interpreter::resultArgument(const Expr &e, const Method &m) {
  const DataType result = resolve(m.result);
  Argument a{eval(e), Place{}, {}};
  // A Function declared to return a class may give Nil, and its declaration then tells the bridge
  // which class is meant. Other results need no such hint.
  if (result.base == BaseType::Class && !result.array) a.declaredClass = result.className;
  return a;
}

// ---- variables, places, types

VariableRef Interpreter::lookup(const std::string &name) const {
  const std::string k = key(name);
  const Frame &frame = frames_.back();
  // Searched from the innermost block outward, so an inner variable hides an outer one of the same
  // name.
  for (auto s = frame.scopes.rbegin(); s != frame.scopes.rend(); ++s) {
    auto it = s->find(k);
    if (it != s->end()) return it->second;
  }
  if (frames_.size() > 1) {
    // A method sees its own frame and the first scope of the main code, but neither its callers'
    // variables nor those in blocks of the main code. When the main code itself runs, the loop
    // above has searched that scope already.
    const Scope &globals = frames_.front().scopes.front();
    auto it = globals.find(k);
    if (it != globals.end()) return it->second;
  }
  return nullptr;
}

void Interpreter::declare(const std::string &name, const DataType &type, Value value) {
  // Only the innermost scope is checked for the name, so a block may declare one that exists
  // outside it.
  Scope &scope = frames_.back().scopes.back();
  const std::string k = key(name);
  if (scope.count(k)) throw RuntimeError(quoted(name) + " is declared already in this block");
  scope[k] = std::make_shared<Variable>(Variable{type, std::move(value)});
}


bool Interpreter::isClassName(const Expr &e) const {
  const NameExpr *n = asName(e);
  return n && n->resolved == NameKind::Class;
}

DataType Interpreter::resolve(const TypeName &t) const { return typeNamed(t, host_); }

size_t Interpreter::index(const ArrayData &array, const Value &i, const std::string &name) const {
  if (!i.isNumber()) throw RuntimeError("the index of " + quoted(name) + " is " + i.describe() + ", not an Integer");
  // A Double index loses its fraction: 1.9 reads element 1. An array of 3 elements takes 0 to 2.
  const int32_t n = i.kind == ValueKind::Integer ? i.integer : truncateToInteger(i.number);
  if (n < 0 || static_cast<size_t>(n) >= array.items.size())
    throw RuntimeError("OutOfBoundsException: index " + std::to_string(n) + " of " + quoted(name) +
                       (array.items.empty() ? ", which is empty"
                                            : ", which has 0 to " + std::to_string(array.items.size() - 1)));
  return static_cast<size_t>(n);
}

void Interpreter::assign(const Expr &target, const Value &v) {
  line_ = target.at.line;
  if (target.kind == ExprKind::Name) {
    const std::string &name = static_cast<const NameExpr &>(target).name;
    VariableRef var = lookup(name);
    if (!var) throw RuntimeError("undeclared identifier " + quoted(name));
    var->value = convert(v, var->type, quoted(name));
    return;
  }
  // Must come before the next branch, which casts the callee to a NameExpr without looking at its
  // kind.
  if (target.kind == ExprKind::Call && static_cast<const CallExpr &>(target).callee->kind == ExprKind::Member) {
    assignWithParameters(static_cast<const CallExpr &>(target), v);
    return;
  }
  if (target.kind == ExprKind::Call) {
    const auto &c = static_cast<const CallExpr &>(target);
    const std::string &name = static_cast<const NameExpr &>(*c.callee).name;
    VariableRef var = lookup(name);
    if (!var) throw RuntimeError("undeclared identifier " + quoted(name));
    if (var->value.kind != ValueKind::Array) throw RuntimeError(quoted(name) + " is " + var->type.name() + ", not an array");
    if (c.args.size() != 1) throw RuntimeError("an element of " + quoted(name) + " takes one index");
    const std::shared_ptr<ArrayData> array = var->value.array;
    const size_t i = index(*array, eval(*c.args[0]), name);
    // The value is converted to the type of the array's elements, and only then written, so a
    // failed conversion leaves the old element in place.
    array->items[i] = convert(v, array->element, quoted(name) + "(" + std::to_string(i) + ")");
    return;
  }
  const auto &m = static_cast<const MemberExpr &>(target);
  if (isClassName(*m.target)) throw RuntimeError("a class's constants cannot be assigned: " + m.name);
  // The object is evaluated after the value, and for an exception the write goes to the shared
  // data, so other holders of it see the change.
  const Value self = eval(*m.target);
  line_ = target.at.line;
  if (self.kind == ValueKind::String || self.kind == ValueKind::Array || self.kind == ValueKind::Dictionary)
    throw RuntimeError(quoted(m.name) + " of " + self.describe() + " cannot be assigned");
  if (self.kind == ValueKind::Exception) {
    setExceptionMember(*self.exception, m.name, v);
    return;
  }
  bridge_.set(self, m.name, v);
}

// x.Name(args) = v: the host's setter takes the arguments, then the value.
void Interpreter::assignWithParameters(const CallExpr &target, const Value &v) {
  const auto &m = static_cast<const MemberExpr &>(*target.callee);
  if (isClassName(*m.target)) throw RuntimeError("a class's constants cannot be assigned: " + m.name);
  const Value self = eval(*m.target);
  if (self.kind == ValueKind::Dictionary) {
    std::vector<Value> keys;
    // The arguments are the keys here and stay apart from the value; for a host object below, the
    // value joins them as the last argument.
    for (const ExprPtr &a : target.args) keys.push_back(eval(*a));
    line_ = target.at.line;
    dictionaryAssign(*self.dictionary, m.name, keys, v);
    return;
  }
  std::vector<Argument> values = arguments(target.args);
  line_ = target.at.line;
  if (self.isNilObject()) throw RuntimeError("NilObjectException: cannot use '" + m.name + "' of Nil");
  if (self.kind != ValueKind::Object)
    throw RuntimeError(quoted(m.name) + " of " + self.describe() + " cannot be assigned");
  // x.Cell(1, 2) = 5 becomes the call Cell(1, 2, 5). The value has no Place, so nothing can be
  // written back to it.
  values.push_back(Argument{v, Place{}, {}});
  bridge_.callMethod(self, m.name, values);
}

}  // namespace basic
