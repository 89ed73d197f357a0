/*
 * Turns program text into a syntax tree by recursive descent over a list of tokens made
 * beforehand. Statements at the top level go to the main program and Sub and Function bodies to
 * the list of methods, and the two may be mixed in the text. Each parsing method starts at the
 * current token, moves the shared position past what it consumes and leaves the next token for its
 * caller; blocks leave their closing words for the statement that opened them. The first thing
 * that does not fit throws a ParseError with its position, and no partial tree is returned. Limits
 * on nesting and on chains of operators bound the depth of the recursion and of the tree.
 */
#include "Parser.h"

#include <cctype>
#include <initializer_list>
#include <set>
#include <unordered_set>
#include <utility>

#include "Lexer.h"
#include "ParseError.h"

namespace basic {

// The spelling used in error messages. Neg and Sub share "-", and Plus and Add share "+", so the
// text alone does not tell a sign from a binary operator.
const char *opText(Op op) {
  switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::IntDiv: return "\\";
    case Op::Mod: return "Mod";
    case Op::Pow: return "^";
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Gt: return ">";
    case Op::Le: return "<=";
    case Op::Ge: return ">=";
    case Op::And: return "And";
    case Op::Or: return "Or";
    case Op::Xor: return "Xor";
    case Op::Is: return "Is";
    case Op::Not: return "Not";
    case Op::Neg: return "-";
    case Op::Plus: return "+";
  }
  return "?";
}

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char of a non-ASCII byte can be.
std::string lowered(const std::string &s) {
  std::string l = s;
  for (char &c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l;
}

// Words that cannot name a variable, a method or a type.
bool reserved(const Token &t) {
  // The entries must be in lower case, since the word is folded before the lookup. "exception" is
  // left out on purpose of the grammar: it may name a variable, and atHandler tells the two uses
  // apart.
  static const std::set<std::string> kWords = {
      "and",   "as",     "byref", "byval",  "call",     "case",   "catch",  "const",  "continue", "dim",
      "do",    "downto", "each",  "else",   "elseif",   "end",    "exit",   "false",  "finally",  "for",
      "function", "if",  "in",    "is",     "isa",      "loop",   "mod",    "new",    "next",     "nil",
      "not",   "or",     "print", "quit",   "raise",    "redim",  "return", "select", "step",     "sub",
      "then",  "to",     "true",  "try",    "until",    "wend",   "while",  "xor"};
  return t.kind == TokenKind::Word && kWords.count(lowered(t.text)) != 0;
}

// Deeper nesting than any program needs, and shallow enough for the C++
// stack that parses it.
constexpr int kMaxNesting = 200;
// Operators of one level in a row (a + b + c ...) make a tree as deep as
// they are many, which running it descends.
constexpr int kMaxChain = 1000;

// A block ends at one of these: a word, or two words ("End If").
struct Stop {
  const char *first;
  // Null when the first word alone ends the block, as with Next or Wend.
  const char *second;
};

class Parser {
 public:
  // The list must not be empty and its last token must be End: peek falls back on that token, and
  // the loops stop when they meet it.
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Program program() {
    Program p;
    for (;;) {
      skipNewlines();
      if (peek().kind == TokenKind::End) break;
      // Methods are recognised only here, at the top level; block refuses Sub and Function inside
      // any other code.
      if (atWord("sub") || atWord("function")) {
        p.methods.push_back(method());
      } else if (stopWord()) {
        fail("a statement");
      } else {
        p.main.push_back(statement(false));
        endOfStatement();
      }
    }
    return p;
  }

 private:
  // ---- tokens

  const Token &peek(size_t ahead = 0) const {
    const size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  // The position never passes the last token, so calling this at the end returns End again. The
  // reference stays valid while parsing goes on, because the list of tokens does not change.
  const Token &next() {
    const Token &t = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  Position here() const { return {peek().line, peek().column}; }

  bool atWord(const char *w) const { return peek().isWord(w); }
  bool acceptWord(const char *w) {
    if (!atWord(w)) return false;
    next();
    return true;
  }
  void expectWord(const char *w, const char *shown) {
    if (!acceptWord(w)) fail(shown);
  }
  bool atSymbol(const char *s) const { return peek().isSymbol(s); }
  bool acceptSymbol(const char *s) {
    if (!atSymbol(s)) return false;
    next();
    return true;
  }
  void expectSymbol(const char *s) {
    if (!acceptSymbol(s)) fail(std::string("'") + s + "'");
  }

  // Reports the current token as the one found, so it must be called before that token is
  // consumed.
  [[noreturn]] void fail(const std::string &expected) const {
    throw ParseError(peek().line, peek().column, expected, peek().describe());
  }

  void skipNewlines() {
    while (peek().kind == TokenKind::Newline) next();
  }
  bool atLineEnd() const { return peek().kind == TokenKind::Newline || peek().kind == TokenKind::End; }
  // A statement of a one-line If also ends before its Else.
  bool atStatementEnd() const { return atLineEnd() || atWord("else"); }
  // Takes the newline but leaves End in place, so that the last line of a program needs no newline
  // and the enclosing loops still see the end.
  void endOfStatement() {
    if (peek().kind == TokenKind::Newline) {
      next();
      return;
    }
    if (peek().kind != TokenKind::End) fail("the end of the line");
  }

  // Accepts one word that is not reserved and returns its spelling unchanged; what names the
  // expected thing in the error.
  std::string name(const char *what) {
    if (peek().kind != TokenKind::Word || reserved(peek())) fail(what);
    return next().text;
  }

  TypeName typeName() {
    TypeName t;
    t.at = here();
    t.name = name("a type name");
    return t;
  }

  // ---- blocks

  bool atStop(std::initializer_list<Stop> stops) const {
    for (const Stop &s : stops) {
      if (!peek().isWord(s.first) || (s.second && !peek(1).isWord(s.second))) continue;
      // A word that matched as a stop but reads as a variable, as in "exception = 3", does not end
      // the block.
      if (peek().isWord("exception") && !atHandler()) continue;
      return true;
    }
    return false;
  }

  // Exception [e [As Class]] at a method's end; "exception" names a variable elsewhere.
  bool atHandler() const {
    // Decides by what follows the word: "Exception", "Exception e" and "Exception e As T" are
    // handlers, while "exception = 3" and "exception.x" are statements. A call written as
    // "exception e" therefore reads as a handler.
    if (peek(1).kind == TokenKind::Newline || peek(1).kind == TokenKind::End) return true;
    return peek(1).kind == TokenKind::Word && !reserved(peek(1)) &&
           (peek(2).kind == TokenKind::Newline || peek(2).kind == TokenKind::End || peek(2).isWord("as"));
  }

  // Words that end some block: met where no block ends, they are out of place.
  bool stopWord() const {
    return atWord("end") || atWord("next") || atWord("wend") || atWord("loop") || atWord("else") ||
           atWord("elseif") || atWord("case") || atWord("catch") || atWord("finally") ||
           (atWord("exception") && atHandler());
  }

  // Counts the blocks and parentheses the parser is inside of.
  class Nesting {
   public:
    // Counts up on entry and down when the scope is left, whichever return is taken. Level 200 is
    // still accepted and level 201 fails.
    explicit Nesting(Parser &p) : p_(p) {
      if (++p_.depth_ > kMaxNesting) p_.fail("code nested at most " + std::to_string(kMaxNesting) + " deep");
    }
    ~Nesting() { --p_.depth_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

   private:
    Parser &p_;
  };

  // The counter belongs to the calling loop, so the limit applies to one run of operators and not
  // to the whole expression: the 1000th is accepted, the 1001st fails.
  void chain(int &operators) {
    if (++operators > kMaxChain) fail("at most " + std::to_string(kMaxChain) + " operators in a row");
  }

  // Reads statements up to one of stops and leaves that stop unread, so the caller can tell which
  // one ended the block. The stops are tested before the check for misplaced words, because a
  // valid stop such as Next is also a stopWord.
  Block block(std::initializer_list<Stop> stops, const char *expected) {
    Nesting nesting(*this);
    Block b;
    for (;;) {
      skipNewlines();
      if (atStop(stops)) return b;
      if (peek().kind == TokenKind::End || stopWord() || atWord("sub") || atWord("function")) fail(expected);
      b.push_back(statement(false));
      endOfStatement();
    }
  }

  // ---- statements

  // Leaves the token after the statement (its end of line, or a one-line If's Else) in place.
  StmtPtr statement(bool oneLine) {
    const Position at = here();
    if (acceptWord("dim")) return dim(at);
    if (acceptWord("const")) return constant(at);
    if (acceptWord("redim")) return redim(at);
    if (acceptWord("if")) return ifStatement(at, oneLine);
    if (!oneLine) {
      if (acceptWord("for")) return forStatement(at);
      if (acceptWord("while")) return whileStatement(at);
      if (acceptWord("do")) return doStatement(at);
      if (acceptWord("select")) return selectStatement(at);
      if (acceptWord("try")) return tryStatement(at);
    }
    if (acceptWord("exit")) return jump(StmtKind::Exit, at, true);
    if (acceptWord("continue")) return jump(StmtKind::Continue, at, false);
    if (acceptWord("return")) return valueStatement(StmtKind::Return, at);
    if (acceptWord("print")) return valueStatement(StmtKind::Print, at);
    if (acceptWord("quit")) return valueStatement(StmtKind::Quit, at);
    if (acceptWord("raise")) {
      // Unlike Return, Print and Quit, whose value may be absent, Raise needs one.
      if (atStatementEnd()) fail("the exception to raise");
      return valueStatement(StmtKind::Raise, at);
    }
    // The position is taken after the word Call, so the statement is placed at its target, as it
    // would be without Call.
    if (acceptWord("call")) return expressionStatement(here());
    return expressionStatement(at);
  }

  // Commas have two roles. The inner loop gathers names that share one type, and the outer loop
  // starts a new group after a type: "Dim a, b As Integer, c As String" makes the groups a, b and
  // c, stored as three declarators in order.
  StmtPtr dim(Position at) {
    auto d = std::make_unique<DimStmt>(at);
    do {
      std::vector<Declarator> group;
      do {
        Declarator x;
        x.at = here();
        x.name = name("a variable name");
        if (acceptSymbol("(")) {
          x.array = true;
          // "a()" leaves the bound null, while array is set in both forms.
          if (!atSymbol(")")) x.bound = expression();
          expectSymbol(")");
        }
        group.push_back(std::move(x));
      } while (acceptSymbol(","));
      expectWord("as", "'As'");
      const Position newAt = here();
      const bool isNew = acceptWord("new");
      TypeName type = typeName();
      if (isNew) {
        // A New expression has one owner and makes one object, so it cannot serve a group of names
        // or an array.
        if (group.size() != 1 || group[0].array)
          throw ParseError(newAt.line, newAt.column, "one variable that is no array before 'As New'", "'New'");
        auto n = std::make_unique<NewExpr>(newAt, type.name);
        if (atSymbol("(")) n->args = arguments();
        group[0].init = std::move(n);
      } else if (group.size() == 1 && !group[0].bound && acceptSymbol("=")) {
        group[0].init = expression();
      }
      for (Declarator &x : group) {
        x.type = type;
        d->names.push_back(std::move(x));
      }
    } while (acceptSymbol(","));
    return d;
  }

  StmtPtr constant(Position at) {
    auto c = std::make_unique<ConstStmt>(at);
    c->name = name("a constant's name");
    if (acceptWord("as")) c->type = typeName();
    expectSymbol("=");
    c->value = expression();
    return c;
  }

  // Catch or Exception: [name [As Class]], then its block up to the next of stops.
  Handler handler(std::initializer_list<Stop> stops, const char *expected) {
    Handler h;
    h.at = here();
    next();
    if (!atLineEnd()) {
      h.variable = name("a variable for the exception");
      if (acceptWord("as")) h.type = typeName();
    }
    endOfStatement();
    h.body = block(stops, expected);
    return h;
  }

  // The handlers (Catch in a Try, Exception at a method's end) and Finally
  // after a protected block; the block's own end (End Try, End Sub) is next.
  void handlers(Protected &p, const char *word, const Stop &end, const char *expected) {
    while (atWord(word) && (std::string(word) != "exception" || atHandler()))
      p.handlers.push_back(handler({{word, nullptr}, {"finally", nullptr}, end}, expected));
    if (atWord("finally")) {
      next();
      endOfStatement();
      p.hasFinally = true;
      p.finally = block({end}, expected);
    }
  }

  StmtPtr tryStatement(Position at) {
    auto t = std::make_unique<TryStmt>(at);
    endOfStatement();
    t->guarded.body = block({{"catch", nullptr}, {"finally", nullptr}, {"end", "try"}}, "'End Try'");
    handlers(t->guarded, "catch", {"end", "try"}, "'End Try'");
    expectWord("end", "'End Try'");
    expectWord("try", "'End Try'");
    return t;
  }

  StmtPtr redim(Position at) {
    auto r = std::make_unique<RedimStmt>(at);
    r->name = name("an array name");
    expectSymbol("(");
    r->bound = expression();
    expectSymbol(")");
    return r;
  }

  StmtPtr ifStatement(Position at, bool oneLine) {
    // Needed for If statements nested on one line, which recurse without going through block. An
    // If of several lines counts twice, here and in its block.
    Nesting nesting(*this);
    auto s = std::make_unique<IfStmt>(at);
    IfStmt::Branch first;
    first.condition = expression();
    expectWord("then", "'Then'");
    if (!atLineEnd()) {
      first.body.push_back(statement(true));
      s->branches.push_back(std::move(first));
      // An Else goes to the nearest If: in "If a Then If b Then x Else y" the inner statement
      // takes the Else before the outer one looks for it.
      if (acceptWord("else")) s->otherwise.push_back(statement(true));
      return s;
    }
    // An If inside a one-line If cannot open a block of its own.
    if (oneLine) fail("a statement after 'Then'");
    endOfStatement();
    const std::initializer_list<Stop> stops = {{"elseif", nullptr}, {"else", nullptr}, {"end", "if"}};
    first.body = block(stops, "'End If'");
    s->branches.push_back(std::move(first));
    for (;;) {
      bool elseIf = acceptWord("elseif");
      // Both words must be on one line. With a line break after Else, the If is a nested statement
      // that needs its own End If.
      if (!elseIf && atWord("else") && peek(1).isWord("if")) {  // "Else If" reads as ElseIf
        next();
        next();
        elseIf = true;
      }
      if (elseIf) {
        IfStmt::Branch b;
        b.condition = expression();
        expectWord("then", "'Then'");
        if (!atLineEnd()) fail("the end of the line");
        endOfStatement();
        b.body = block(stops, "'End If'");
        s->branches.push_back(std::move(b));
        continue;
      }
      if (acceptWord("else")) {
        // This block stops only at End If, so an ElseIf or a second Else after it is refused.
        endOfStatement();
        s->otherwise = block({{"end", "if"}}, "'End If'");
      }
      break;
    }
    expectWord("end", "'End If'");
    expectWord("if", "'End If'");
    return s;
  }

  void loopVariable(std::string &variable, TypeName &declared) {
    variable = name("a loop variable");
    if (acceptWord("as")) declared = typeName();
  }

  // The name after Next is optional, but if given it must be the loop's own variable, compared
  // without regard to case. This catches loops closed in the wrong order.
  void nextWord(const std::string &variable) {
    expectWord("next", "'Next'");
    if (peek().kind == TokenKind::Word && !atWord("else")) {
      if (lowered(peek().text) != lowered(variable)) fail("'" + variable + "' after 'Next'");
      next();
    }
  }

  StmtPtr forStatement(Position at) {
    // For Each shares only the first word and the closing Next with the counting loop, and builds
    // a different node.
    if (acceptWord("each")) {
      auto s = std::make_unique<ForEachStmt>(at);
      loopVariable(s->variable, s->declared);
      expectWord("in", "'In'");
      s->collection = expression();
      endOfStatement();
      s->body = block({{"next", nullptr}}, "'Next'");
      nextWord(s->variable);
      return s;
    }
    auto s = std::make_unique<ForStmt>(at);
    loopVariable(s->variable, s->declared);
    expectSymbol("=");
    s->from = expression();
    if (acceptWord("downto")) {
      s->down = true;
    } else {
      expectWord("to", "'To' or 'DownTo'");
    }
    s->to = expression();
    if (acceptWord("step")) s->step = expression();
    endOfStatement();
    s->body = block({{"next", nullptr}}, "'Next'");
    nextWord(s->variable);
    return s;
  }

  StmtPtr whileStatement(Position at) {
    auto s = std::make_unique<WhileStmt>(at);
    s->condition = expression();
    endOfStatement();
    s->body = block({{"wend", nullptr}}, "'Wend'");
    // The block returned, so the current token is known to be Wend and needs no check.
    next();
    return s;
  }

  StmtPtr doStatement(Position at) {
    auto s = std::make_unique<DoStmt>(at);
    // A condition may stand after Do, after Loop, at both or at neither. An absent one leaves its
    // expression null, and the Until flag matters only where there is a condition.
    if (atWord("until") || atWord("while")) {
      s->beforeUntil = next().isWord("until");
      s->before = expression();
    }
    endOfStatement();
    s->body = block({{"loop", nullptr}}, "'Loop'");
    next();
    if (atWord("until") || atWord("while")) {
      s->afterUntil = next().isWord("until");
      s->after = expression();
    }
    return s;
  }

  // Reads one of the items between commas: "Case 1, 3 To 5, Is > 9" gives a single value, a range
  // with 3 and its upper 5, and a comparison with 9.
  CaseClause caseClause() {
    CaseClause c;
    if (acceptWord("is")) {
      c.kind = CaseClause::Kind::Compare;
      static const std::pair<const char *, Op> kOps[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt},
                                                         {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
      bool found = false;
      for (const auto &o : kOps)
        if (acceptSymbol(o.first)) {
          c.op = o.second;
          found = true;
          break;
        }
      if (!found) fail("a comparison after 'Is'");
      c.value = expression();
      return c;
    }
    c.value = expression();
    if (acceptWord("to")) {
      c.kind = CaseClause::Kind::Range;
      c.upper = expression();
    }
    return c;
  }

  StmtPtr selectStatement(Position at) {
    expectWord("case", "'Case'");
    auto s = std::make_unique<SelectStmt>(at);
    s->subject = expression();
    endOfStatement();
    // No block runs between the subject and the first Case, so blank lines there are skipped here.
    skipNewlines();
    while (atWord("case")) {
      const Position caseAt = here();
      next();
      if (acceptWord("else")) {
        endOfStatement();
        s->hasElse = true;
        // Case Else has to be the last: its block accepts End Select alone, and another Case
        // inside it is an error.
        s->otherwise = block({{"end", "select"}}, "'End Select'");
        break;
      }
      SelectStmt::Case c;
      c.at = caseAt;
      do c.clauses.push_back(caseClause());
      while (acceptSymbol(","));
      endOfStatement();
      c.body = block({{"case", nullptr}, {"end", "select"}}, "'End Select'");
      s->cases.push_back(std::move(c));
    }
    if (!atWord("end") || !peek(1).isWord("select")) fail(s->cases.empty() && !s->hasElse ? "'Case'" : "'End Select'");
    next();
    next();
    return s;
  }

  // Without a word after it the jump aims at Loop. Continue passes false for mayLeaveMethod, so in
  // "Continue Sub" the word stays unread and is rejected at the end of the line. Whether a fitting
  // loop encloses the jump is not checked here.
  StmtPtr jump(StmtKind kind, Position at, bool mayLeaveMethod) {
    Target t = Target::Loop;
    if (acceptWord("for")) {
      t = Target::For;
    } else if (acceptWord("while")) {
      t = Target::While;
    } else if (acceptWord("do")) {
      t = Target::Do;
    } else if (mayLeaveMethod && (acceptWord("sub") || acceptWord("function"))) {
      t = Target::Method;
    }
    return std::make_unique<JumpStmt>(kind, at, t);
  }

  StmtPtr valueStatement(StmtKind kind, Position at) {
    auto s = std::make_unique<ValueStmt>(kind, at);
    if (!atStatementEnd()) s->value = expression();
    return s;
  }

  // An assignment, or a call: f, f(a, b), f a, b, x.m, x.m(a), x.m a, b.
  StmtPtr expressionStatement(Position at) {
    if (peek().kind != TokenKind::Word || reserved(peek())) fail("a statement");
    // Parses a postfix and not a full expression, since the latter would take the "=" of an
    // assignment as a comparison. In "a = b = c" the first "=" assigns and the second compares.
    ExprPtr target = postfix();
    if (atSymbol("=")) {
      // name(i) = v is an array's element; x.m(args) = v a property with parameters.
      const bool element = target->kind == ExprKind::Call &&
                           (static_cast<CallExpr &>(*target).callee->kind == ExprKind::Name ||
                            static_cast<CallExpr &>(*target).callee->kind == ExprKind::Member);
      if (target->kind != ExprKind::Name && target->kind != ExprKind::Member && !element)
        throw ParseError(target->at.line, target->at.column, "a variable, a property or an array element before '='",
                         "a method call");
      next();
      auto s = std::make_unique<AssignStmt>(at);
      s->target = std::move(target);
      s->value = expression();
      return s;
    }
    auto s = std::make_unique<CallStmt>(at);
    // Arguments without parentheses follow a bare name or member: "f -1" calls f with -1. A target
    // that already has its parentheses, as in "f(1) 2", takes no more.
    if (!atStatementEnd()) {
      if (target->kind != ExprKind::Name && target->kind != ExprKind::Member) fail("the end of the line");
      auto call = std::make_unique<CallExpr>(target->at, std::move(target));
      do call->args.push_back(expression());
      while (acceptSymbol(","));
      target = std::move(call);
    }
    // A call without arguments remains the bare name or member; no call node is wrapped around it.
    s->call = std::move(target);
    return s;
  }

  // ---- methods

  std::unique_ptr<Method> method() {
    auto m = std::make_unique<Method>();
    m->isFunction = next().isWord("function");
    m->at = here();
    m->name = name("a method name");
    // Names are entered before the body is read and folded first, so "Foo" and "foo" collide. The
    // error points at the second one.
    if (!methodNames_.insert(lowered(m->name)).second)
      throw ParseError(m->at.line, m->at.column, "a name no other method has", "'" + m->name + "'");
    // The parentheses may be missing or empty; the loop runs only if something stands between
    // them.
    if (acceptSymbol("(") && !acceptSymbol(")")) {
      do {
        Parameter prm;
        if (acceptWord("byref")) {
          prm.byRef = true;
        } else {
          // ByVal is accepted and leaves no trace, as it is the same as giving neither word.
          acceptWord("byval");
        }
        prm.at = here();
        prm.name = name("a parameter name");
        bool array = false;
        // A parameter marks an array after its name, "a() As Integer", while a result marks it
        // after the type, "As Integer()".
        if (acceptSymbol("(")) {
          expectSymbol(")");
          array = true;
        }
        expectWord("as", "'As'");
        prm.type = typeName();
        prm.type.array = array;
        m->params.push_back(std::move(prm));
      } while (acceptSymbol(","));
      expectSymbol(")");
    }
    if (m->isFunction) {
      expectWord("as", "'As' and the result's type");
      m->result = typeName();
      if (acceptSymbol("(")) {
        expectSymbol(")");
        m->result.array = true;
      }
    }
    endOfStatement();
    const char *kind = m->isFunction ? "function" : "sub";
    const char *closing = m->isFunction ? "'End Function'" : "'End Sub'";
    // The end must match the opening word: "End Sub" in a Function is no stop here and fails with
    // the Function's closing as what was expected.
    m->body.body = block({{"exception", nullptr}, {"finally", nullptr}, {"end", kind}}, closing);
    handlers(m->body, "exception", {"end", kind}, closing);
    expectWord("end", closing);
    expectWord(kind, closing);
    return m;
  }

  // ---- expressions: precedence climbing over one table, kBinary, whose
  // levels run from the loosest binding to the tightest:
  //   Or Xor / And / comparisons, Is, IsA / + - / * / \ Mod / Not / unary - / ^ / . ()
  // Not and a sign are prefixes between * and ^: their operand takes only
  // the operators that bind tighter than they do. The right side of ^ is a
  // sign or a postfix (2 ^ -1); every binary level associates to the left.

  struct BinaryOperator {
    const char *text;
    bool word;  // a keyword (And), not a symbol (+)
    Op op;
    int level;
    bool isA;   // IsA: a class name on the right, not an expression
  };
  // No binary operator has level 6 or 7. The operand of Not or of a sign thus takes only ^
  // directly, so "Not a = b" is (Not a) = b and "-2 ^ 2" is -(2 ^ 2), or -4.
  static constexpr int kNotLevel = 6, kSignLevel = 7, kPowerLevel = 8;
  static constexpr BinaryOperator kBinary[] = {
      {"or", true, Op::Or, 1, false},   {"xor", true, Op::Xor, 1, false}, {"and", true, Op::And, 2, false},
      {"=", false, Op::Eq, 3, false},   {"<>", false, Op::Ne, 3, false},  {"<", false, Op::Lt, 3, false},
      {">", false, Op::Gt, 3, false},   {"<=", false, Op::Le, 3, false},  {">=", false, Op::Ge, 3, false},
      {"is", true, Op::Is, 3, false},   {"isa", true, Op::Is, 3, true},   {"+", false, Op::Add, 4, false},
      {"-", false, Op::Sub, 4, false},  {"*", false, Op::Mul, 5, false},  {"/", false, Op::Div, 5, false},
      {"\\", false, Op::IntDiv, 5, false}, {"mod", true, Op::Mod, 5, false}, {"^", false, Op::Pow, kPowerLevel, false},
  };

  const BinaryOperator *binaryOperator() const {
    for (const BinaryOperator &o : kBinary)
      if (o.word ? atWord(o.text) : atSymbol(o.text)) return &o;
    return nullptr;
  }

  ExprPtr expression() {
    // Each condition, argument and pair of parentheses comes through here, so this one counter
    // limits them all.
    Nesting nesting(*this);
    return binary(1, true);
  }

  // An operand and the operators of minLevel and tighter after it; a sign's
  // operand cannot start with Not.
  ExprPtr binary(int minLevel, bool mayStartWithNot) {
    ExprPtr left = operand(mayStartWithNot);
    int operators = 0;
    for (;;) {
      const Position at = here();
      const BinaryOperator *o = binaryOperator();
      if (!o || o->level < minLevel) return left;
      next();
      chain(operators);
      if (o->isA) {
        // The right side is a bare name, so it never becomes an expression that would be
        // evaluated.
        left = std::make_unique<IsAExpr>(at, std::move(left), name("a class name"));
      } else {
        // Asking for one level more on the right is what makes a level associate to the left: in
        // "a - b - c" the right side is b alone, and the loop then subtracts c. It also bounds the
        // recursion by the number of levels. The power loops in the same way, so 2 ^ 3 ^ 2 is (2 ^
        // 3) ^ 2, or 64.
        ExprPtr right = o->level == kPowerLevel ? exponent() : binary(o->level + 1, true);
        left = std::make_unique<BinaryExpr>(at, o->op, std::move(left), std::move(right));
      }
    }
  }

  ExprPtr operand(bool mayStartWithNot) {
    const Position at = here();
    if (mayStartWithNot && acceptWord("not")) {
      Nesting nesting(*this);
      return std::make_unique<UnaryExpr>(at, Op::Not, binary(kNotLevel, true));
    }
    if (atSymbol("-") || atSymbol("+")) {
      Nesting nesting(*this);
      const Op op = next().isSymbol("-") ? Op::Neg : Op::Plus;
      // Passing false refuses "- Not x", where an operator of looser binding would stand under a
      // sign.
      return std::make_unique<UnaryExpr>(at, op, binary(kSignLevel, false));
    }
    return postfix();
  }

  // The right side of ^ may carry its own sign: 2 ^ -1.
  ExprPtr exponent() {
    const Position at = here();
    if (atSymbol("-") || atSymbol("+")) {
      Nesting nesting(*this);
      const Op op = next().isSymbol("-") ? Op::Neg : Op::Plus;
      return std::make_unique<UnaryExpr>(at, op, exponent());
    }
    return postfix();
  }

  // An empty pair gives an empty list. After a comma an expression must follow, so "f(a,)" is an
  // error.
  ExprList arguments() {
    ExprList args;
    expectSymbol("(");
    if (acceptSymbol(")")) return args;
    do args.push_back(expression());
    while (acceptSymbol(","));
    expectSymbol(")");
    return args;
  }

  // Wraps the expression so far in a new node for each dot or pair of parentheses, so "a.b(1).c"
  // is member c of the call of member b of a. A long chain makes a deep tree, hence the count of
  // links.
  ExprPtr postfix() {
    ExprPtr e = primary();
    int operators = 0;
    for (;;) {
      if (atSymbol(".") || atSymbol("(")) chain(operators);
      if (acceptSymbol(".")) {
        // After a dot any word names a member, keywords included (x.Type, x.Next).
        if (peek().kind != TokenKind::Word) fail("a member name after '.'");
        const Position start = e->at;  // a member is where its chain starts
        e = std::make_unique<MemberExpr>(start, std::move(e), next().text);
      } else if (atSymbol("(")) {
        auto call = std::make_unique<CallExpr>(e->at, std::move(e));
        call->args = arguments();
        e = std::move(call);
      } else {
        return e;
      }
    }
  }

  ExprPtr primary() {
    // This reference is still the current token at the reserved check below, because the accept
    // calls before it move on only when they match, and then return.
    const Token &t = peek();
    const Position at = here();
    auto literal = [&](LiteralKind k) {
      auto l = std::make_unique<LiteralExpr>(at);
      l->literal = k;
      return l;
    };
    switch (t.kind) {
      case TokenKind::Integer: {
        auto l = literal(LiteralKind::Integer);
        l->integer = next().integer;
        return l;
      }
      case TokenKind::Double: {
        auto l = literal(LiteralKind::Double);
        l->number = next().number;
        return l;
      }
      case TokenKind::String: {
        auto l = literal(LiteralKind::String);
        l->text = next().text;
        return l;
      }
      case TokenKind::Word: {
        if (t.isWord("true") || t.isWord("false")) {
          auto l = literal(LiteralKind::Boolean);
          l->boolean = next().isWord("true");
          return l;
        }
        if (acceptWord("nil")) return literal(LiteralKind::Nil);
        if (acceptWord("new")) {
          auto n = std::make_unique<NewExpr>(at, name("a class name"));
          if (atSymbol("(")) n->args = arguments();
          return n;
        }
        if (reserved(t)) fail("an expression");
        return std::make_unique<NameExpr>(at, next().text);
      }
      case TokenKind::Symbol:
        if (acceptSymbol("(")) {
          // Parentheses leave no node of their own; they only shape the tree. The nested
          // expression starts again at the loosest level.
          ExprPtr inner = expression();
          expectSymbol(")");
          return inner;
        }
        break;
      default: break;
    }
    fail("an expression");
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  // Shared by blocks, Ifs, expressions and prefix operators, so the limit covers their nesting
  // combined.
  int depth_ = 0;
  std::unordered_set<std::string> methodNames_;  // folded, of the methods so far
};

}  // namespace

// The whole text is split into tokens before the first statement is parsed. Each call has a parser
// of its own, so nothing carries over from one program to the next.
Program parse(const std::string &text) { return Parser(tokenize(text)).program(); }

}  // namespace basic
