// The parsed program: expressions, statements and methods, as written. Names
// stay as written and compare case-insensitively; after parsing the resolver
// (Resolve.h) marks what each name is, once, for the checks and the
// interpreter alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace basic {

struct Position {
  int line = 0, column = 0;
};

// ---- Expressions

enum class ExprKind { Literal, Name, Member, Call, Unary, Binary, New, IsA };

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Xor, Is, Not, Neg, Plus };
const char *opText(Op op);

struct Expr {
  explicit Expr(ExprKind k, Position p) : kind(k), at(p) {}
  virtual ~Expr() = default;
  ExprKind kind;
  Position at;
};
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

enum class LiteralKind { Integer, Double, String, Boolean, Nil };

struct LiteralExpr : Expr {
  explicit LiteralExpr(Position p) : Expr(ExprKind::Literal, p) {}
  LiteralKind literal = LiteralKind::Nil;
  int32_t integer = 0;
  double number = 0;
  bool boolean = false;
  std::string text;  // UTF-8, as the program file holds it
};

struct Method;
struct Builtin;
struct LiteralExpr;

// What a name is where it is used, as the resolver found it.
enum class NameKind {
  Unresolved,    // the resolver has not seen it
  Variable,      // a variable of the blocks around it, a parameter or a global
  Constant,      // a Const: its folded value
  Method,        // one of the program's methods
  Builtin,       // one of the language's functions
  Class,         // a host class: a cast ClassName(x), or ClassName.Constant
  Exception,     // one of the language's exception classes
  Module,        // StdOut, StdErr, Encodings before a member
  GlobalMethod,  // a global method of the plugins
};

struct NameExpr : Expr {
  NameExpr(Position p, std::string n) : Expr(ExprKind::Name, p), name(std::move(n)) {}
  std::string name;
  NameKind resolved = NameKind::Unresolved;
  const Method *method = nullptr;        // NameKind::Method
  const Builtin *builtin = nullptr;      // NameKind::Builtin
  const LiteralExpr *constant = nullptr; // NameKind::Constant, owned by its ConstStmt
};

// target.name, without arguments.
struct MemberExpr : Expr {
  MemberExpr(Position p, ExprPtr t, std::string n) : Expr(ExprKind::Member, p), target(std::move(t)), name(std::move(n)) {}
  ExprPtr target;
  std::string name;
};

// callee(args), or callee args in a statement; the callee is a NameExpr (a
// method, a built-in, an array's element) or a MemberExpr (a method of a value).
struct CallExpr : Expr {
  CallExpr(Position p, ExprPtr c) : Expr(ExprKind::Call, p), callee(std::move(c)) {}
  ExprPtr callee;
  ExprList args;
};

struct UnaryExpr : Expr {
  UnaryExpr(Position p, Op o, ExprPtr e) : Expr(ExprKind::Unary, p), op(o), operand(std::move(e)) {}
  Op op;
  ExprPtr operand;
};

struct BinaryExpr : Expr {
  BinaryExpr(Position p, Op o, ExprPtr l, ExprPtr r)
      : Expr(ExprKind::Binary, p), op(o), left(std::move(l)), right(std::move(r)) {}
  Op op;
  ExprPtr left, right;
};

struct NewExpr : Expr {
  NewExpr(Position p, std::string c) : Expr(ExprKind::New, p), className(std::move(c)) {}
  std::string className;
  ExprList args;
};

struct IsAExpr : Expr {
  IsAExpr(Position p, ExprPtr e, std::string c) : Expr(ExprKind::IsA, p), operand(std::move(e)), className(std::move(c)) {}
  ExprPtr operand;
  std::string className;
};

// ---- Types as written: Integer, String, a class name; an array with ().

struct TypeName {
  std::string name;
  bool array = false;
  Position at;
};

// ---- Statements

enum class StmtKind {
  Dim, Const, Redim, Assign, Call, If, For, ForEach, While, Do, Select, Exit, Continue, Return, Print, Quit, Raise, Try
};

struct Stmt {
  Stmt(StmtKind k, Position p) : kind(k), at(p) {}
  virtual ~Stmt() = default;
  StmtKind kind;
  Position at;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// One name of a Dim: Dim name[(bound)] As [New] Type[(args)] [= init].
struct Declarator {
  std::string name;
  Position at;
  bool array = false;
  ExprPtr bound;  // the upper bound of an array; none for ()
  TypeName type;
  ExprPtr init;   // = expr, or the NewExpr of As New
};

struct DimStmt : Stmt {
  explicit DimStmt(Position p) : Stmt(StmtKind::Dim, p) {}
  std::vector<Declarator> names;
};

// Const name [As Type] = value: value folded by the resolver.
struct ConstStmt : Stmt {
  explicit ConstStmt(Position p) : Stmt(StmtKind::Const, p) {}
  std::string name;
  TypeName type;  // empty name: the value's own type
  ExprPtr value;
  std::unique_ptr<LiteralExpr> folded;
};

struct RedimStmt : Stmt {
  explicit RedimStmt(Position p) : Stmt(StmtKind::Redim, p) {}
  std::string name;
  ExprPtr bound;
};

struct AssignStmt : Stmt {
  explicit AssignStmt(Position p) : Stmt(StmtKind::Assign, p) {}
  ExprPtr target;  // NameExpr, MemberExpr, or CallExpr of a name (an array element) or of a member
  ExprPtr value;
};

struct CallStmt : Stmt {
  explicit CallStmt(Position p) : Stmt(StmtKind::Call, p) {}
  ExprPtr call;  // NameExpr, MemberExpr or CallExpr; its result is dropped
};

struct IfStmt : Stmt {
  explicit IfStmt(Position p) : Stmt(StmtKind::If, p) {}
  struct Branch {
    ExprPtr condition;
    Block body;
  };
  std::vector<Branch> branches;  // If, then each ElseIf
  Block otherwise;
};

struct ForStmt : Stmt {
  explicit ForStmt(Position p) : Stmt(StmtKind::For, p) {}
  std::string variable;
  TypeName declared;  // empty name: the variable exists already
  ExprPtr from, to, step;
  bool down = false;  // DownTo
  Block body;
};

struct ForEachStmt : Stmt {
  explicit ForEachStmt(Position p) : Stmt(StmtKind::ForEach, p) {}
  std::string variable;
  TypeName declared;
  ExprPtr collection;
  Block body;
};

struct WhileStmt : Stmt {
  explicit WhileStmt(Position p) : Stmt(StmtKind::While, p) {}
  ExprPtr condition;
  Block body;
};

// Do [Until|While c] ... Loop [Until|While c]
struct DoStmt : Stmt {
  explicit DoStmt(Position p) : Stmt(StmtKind::Do, p) {}
  ExprPtr before, after;  // either or both may be absent
  bool beforeUntil = false, afterUntil = false;
  Block body;
};

struct CaseClause {
  enum class Kind { Value, Range, Compare } kind = Kind::Value;
  Op op = Op::Eq;  // for Case Is <op> value
  ExprPtr value, upper;
};

struct SelectStmt : Stmt {
  explicit SelectStmt(Position p) : Stmt(StmtKind::Select, p) {}
  ExprPtr subject;
  struct Case {
    std::vector<CaseClause> clauses;
    Block body;
    Position at;
  };
  std::vector<Case> cases;
  bool hasElse = false;
  Block otherwise;
};

// What Exit and Continue leave: the innermost loop, a loop of one kind, or the method.
enum class Target { Loop, For, While, Do, Method };

struct JumpStmt : Stmt {
  JumpStmt(StmtKind k, Position p, Target t) : Stmt(k, p), target(t) {}
  Target target;
};

// Return, Print, Quit and Raise, each with a value (optional but for Raise).
struct ValueStmt : Stmt {
  ValueStmt(StmtKind k, Position p) : Stmt(k, p) {}
  ExprPtr value;
};

// Catch [e As Class] in a Try, or Exception [e As Class] at a method's end.
struct Handler {
  Position at;
  std::string variable;  // empty: catches every exception, unnamed
  TypeName type;         // empty name: RuntimeException
  Block body;
};

// A block with its handlers and the code that runs however it ends.
struct Protected {
  Block body;
  std::vector<Handler> handlers;
  bool hasFinally = false;
  Block finally;
};

struct TryStmt : Stmt {
  explicit TryStmt(Position p) : Stmt(StmtKind::Try, p) {}
  Protected guarded;
};

// ---- Methods and the program

struct Parameter {
  std::string name;
  TypeName type;
  bool byRef = false;
  Position at;
};

struct Method {
  std::string name;
  Position at;
  bool isFunction = false;
  std::vector<Parameter> params;
  TypeName result;
  Protected body;  // its Exception blocks and Finally, when it has them
};

struct Program {
  Block main;
  std::vector<std::unique_ptr<Method>> methods;
};

}  // namespace basic
