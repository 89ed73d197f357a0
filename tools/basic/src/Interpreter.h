// Runs a parsed and resolved program (Resolve.h): each name is what the
// resolver marked it; a variable's value is found in the innermost block
// outwards, then the method's own, then the main code's outermost ones (the
// globals).
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Basic.h"
#include "Builtins.h"
#include "HostBridge.h"
#include "NativeStack.h"
#include "Syntax.h"

namespace basic {

// Quit(code): thrown through every method to the runner.
struct QuitSignal {
  int code;
};

class Interpreter {
 public:
  // program: borrowed, and must outlive the interpreter. Args() holds name, then args.
  // Print and StdOut write to out, StdErr to err. stackBudget: the native
  // stack the program's calls and expressions may use below the point where
  // the interpreter is made.
  Interpreter(host::Host &host, const Program &program, const std::string &name,
              const std::vector<std::string> &args, std::ostream &out, std::ostream &err, const Limits &limits,
              size_t stackBudget);

  // Runs the main code. Throws RuntimeError (and host::Error, std::exception)
  // when the program stops, QuitSignal when it quits.
  void run();

  // The line of the statement or expression being run, for messages.
  int line() const { return line_; }

 private:
  // How a statement ended: normally, or by a jump that passes its blocks.
  enum class Flow { Normal, Exit, Continue, Return };

  using Scope = std::unordered_map<std::string, VariableRef>;
  struct Frame {
    const Method *method = nullptr;  // null for the main code
    std::vector<Scope> scopes;
    Value result;
  };
  class ScopeGuard;
  class FrameGuard;

  // One more statement or block run: throws RuntimeError past the step or time budget.
  void step();
  // Throws RuntimeError when the native stack is used up to its budget.
  void checkStack() const;

  // ---- statements
  Flow runBlock(const Block &block);  // in a scope of its own
  Flow runStatements(const Block &block);
  // A block with its handlers and Finally; ownScope false for a method's body,
  // which runs in the scope of its parameters.
  Flow runGuarded(const Protected &p, bool ownScope = true);
  Flow runHandled(const Protected &p, bool ownScope);
  [[noreturn]] void raise(const ValueStmt &s);
  Flow exec(const Stmt &s);
  bool appendInPlace(const AssignStmt &a);
  // True when evaluating e cannot change the variable of the name.
  bool leavesAlone(const Expr &e, const std::string &name) const;
  // The elements an array of the bound has (bound + 1), checked.
  size_t elements(const Value &bound, const std::string &name) const;
  void execDim(const DimStmt &s);
  void execRedim(const RedimStmt &s);
  Flow execIf(const IfStmt &s);
  Flow execFor(const ForStmt &s);
  Flow execForEach(const ForEachStmt &s);
  Flow execWhile(const WhileStmt &s);
  Flow execDo(const DoStmt &s);
  Flow execSelect(const SelectStmt &s);
  Flow execJump(const JumpStmt &s);
  Flow execReturn(const ValueStmt &s);
  // A loop body's flow: true when the loop stops; flow then holds what goes on outwards.
  bool leavesLoop(Flow &flow, Target kind);

  // ---- expressions
  Value eval(const Expr &e);
  // A name or a member, with arguments in parentheses (parens) or without:
  // a variable, an array's element, a method, a built-in, a constant, a
  // member of a value, or a global method of the plugins, as the resolver
  // (Resolve.h) marked the name.
  Value invoke(const Expr &callee, const ExprList &args, bool wantValue, bool parens);
  Value evalNew(const NewExpr &e);
  Value evalBinary(const BinaryExpr &e);
  Value evalIsA(const IsAExpr &e);
  bool condition(const Expr &e, const char *user);

  // ---- calls
  Value callMethod(const Method &m, const ExprList &args, bool wantValue);
  Value callBuiltin(const Builtin &b, std::vector<Value> args);
  Value callArrayMethod(const Value &array, const std::string &name, const ExprList &args);
  std::vector<Argument> arguments(const ExprList &args);
  Argument argument(const Expr &e);
  // ClassName(x) on line: x itself when it is Nil or an object of that class.
  Value cast(const std::string &className, const Expr &operand, int line);
  // The argument ClassName(x), with the class for the nil it may give.
  Argument castArgument(const CallExpr &c);
  const Method *functionCalled(const Expr &e) const;
  // A call of the program's Function m, with its result's class.
  Argument resultArgument(const Expr &e, const Method &m);

  // ---- variables, places, types
  // The variable itself, shared with its block (null when none has the name).
  VariableRef lookup(const std::string &name) const;
  void declare(const std::string &name, const DataType &type, Value value);
  bool isClassName(const Expr &e) const;  // a name that is no variable but a class the host has
  DataType resolve(const TypeName &t) const;
  size_t index(const ArrayData &array, const Value &i, const std::string &name) const;
  void assign(const Expr &target, const Value &v);
  void assignWithParameters(const CallExpr &target, const Value &v);

  host::Host &host_;
  HostBridge bridge_;
  const Program &program_;
  std::ostream &out_, &err_;  // Print and StdOut; StdErr
  std::vector<Frame> frames_;  // frames_[0] runs the main code; its first scope holds the globals
  Target jumpTarget_ = Target::Loop;  // what a pending Exit or Continue leaves
  int line_ = 0;
  StackDepth stack_;
  uint64_t steps_ = 0, maxSteps_;
  unsigned milliseconds_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace basic
