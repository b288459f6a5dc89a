
/*
 * Turns a stream of Python tokens into a parse tree by recursive descent, steered by ANTLR's
 * prediction tables. A grammar rule is a method that returns its own context node, and the rule
 * methods call one another from root() down to atoms, hanging the results under the caller's node.
 * The grammar takes older forms such as the print and exec statements beside newer ones such as
 * async, nonlocal and annotations. The tables must be in place before a rule method runs, and they
 * are either shared by the process or private to one parser. Consumers then read the nodes through
 * typed accessors, or walk them with a listener or visitor, while the parser is still alive.
 */
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2

#pragma once


#include "antlr4-runtime.h"


namespace antlr_pp {

// A declaration is enough here because the parser holds the tables through a shared_ptr, which
// accepts an incomplete type. The layout can therefore change without touching the users of this
// header.
struct TParser2StaticData;

// Options of a parser; the defaults give the runtime's own behaviour over the shared tables.
struct TParser2Options {
  // Tables, ATN and DFAs of its own instead of the process's shared ones.
  bool private_tables = false;
  // A first, fast attempt: SLL prediction, the bail-out error strategy, no error listeners,
  // and a log site cancels the parse (ParseCancellationException) instead of logging.
  bool bail_out = false;
};

// Rule methods and context classes come in pairs: the method builds the node, the class describes
// what can hang below it. An accessor searches the node's children when called and gives null, or
// an empty vector, when nothing matches. After error recovery even a child that the grammar
// requires can be absent, so code that reads a tree with syntax errors has to test for null
// everywhere.
class  TParser2 : public PythonParserBase {
public:
  // Token types, which must agree with the numbers the lexer emits and with those baked into the
  // serialized ATN, so they change only by regenerating from the grammar. Numbering starts at 1
  // because ANTLR reserves 0 as the invalid type. The last four, LINE_JOIN to COMMENT, have no
  // accessor in the contexts below.
  enum {
    INDENT = 1, DEDENT = 2, LINE_BREAK = 3, DEF = 4, RETURN = 5, RAISE = 6, 
    FROM = 7, IMPORT = 8, NONLOCAL = 9, AS = 10, GLOBAL = 11, ASSERT = 12, 
    IF = 13, ELIF = 14, ELSE = 15, WHILE = 16, FOR = 17, IN = 18, TRY = 19, 
    NONE = 20, FINALLY = 21, WITH = 22, EXCEPT = 23, LAMBDA = 24, OR = 25, 
    AND = 26, NOT = 27, IS = 28, CLASS = 29, YIELD = 30, DEL = 31, PASS = 32, 
    CONTINUE = 33, BREAK = 34, ASYNC = 35, AWAIT = 36, PRINT = 37, EXEC = 38, 
    TRUE = 39, FALSE = 40, DOT = 41, ELLIPSIS = 42, REVERSE_QUOTE = 43, 
    STAR = 44, COMMA = 45, COLON = 46, SEMI_COLON = 47, POWER = 48, ASSIGN = 49, 
    OR_OP = 50, XOR = 51, AND_OP = 52, LEFT_SHIFT = 53, RIGHT_SHIFT = 54, 
    ADD = 55, MINUS = 56, DIV = 57, MOD = 58, IDIV = 59, NOT_OP = 60, LESS_THAN = 61, 
    GREATER_THAN = 62, EQUALS = 63, GT_EQ = 64, LT_EQ = 65, NOT_EQ_1 = 66, 
    NOT_EQ_2 = 67, AT = 68, ARROW = 69, ADD_ASSIGN = 70, SUB_ASSIGN = 71, 
    MULT_ASSIGN = 72, AT_ASSIGN = 73, DIV_ASSIGN = 74, MOD_ASSIGN = 75, 
    AND_ASSIGN = 76, OR_ASSIGN = 77, XOR_ASSIGN = 78, LEFT_SHIFT_ASSIGN = 79, 
    RIGHT_SHIFT_ASSIGN = 80, POWER_ASSIGN = 81, IDIV_ASSIGN = 82, STRING = 83, 
    DECIMAL_INTEGER = 84, OCT_INTEGER = 85, HEX_INTEGER = 86, BIN_INTEGER = 87, 
    IMAG_NUMBER = 88, FLOAT_NUMBER = 89, OPEN_PAREN = 90, CLOSE_PAREN = 91, 
    OPEN_BRACE = 92, CLOSE_BRACE = 93, OPEN_BRACKET = 94, CLOSE_BRACKET = 95, 
    NAME = 96, LINE_JOIN = 97, NEWLINE = 98, WS = 99, COMMENT = 100
  };

  // Rule numbers 0 to 58, used as getRuleIndex() results, as the ruleIndex given to sempred() and
  // as positions in getRuleNames(): entry 40 there names the atom rule. Labelled alternatives such
  // as the while or print statement have no number of their own.
  enum {
    RuleRoot = 0, RuleSingle_input = 1, RuleFile_input = 2, RuleEval_input = 3, 
    RuleStmt = 4, RuleCompound_stmt = 5, RuleSuite = 6, RuleDecorator = 7, 
    RuleElif_clause = 8, RuleElse_clause = 9, RuleFinally_clause = 10, RuleWith_item = 11, 
    RuleExcept_clause = 12, RuleClassdef = 13, RuleFuncdef = 14, RuleTypedargslist = 15, 
    RuleArgs = 16, RuleKwargs = 17, RuleDef_parameters = 18, RuleDef_parameter = 19, 
    RuleNamed_parameter = 20, RuleSimple_stmt = 21, RuleSmall_stmt = 22, 
    RuleTestlist_star_expr = 23, RuleStar_expr = 24, RuleAssign_part = 25, 
    RuleExprlist = 26, RuleImport_as_names = 27, RuleImport_as_name = 28, 
    RuleDotted_as_names = 29, RuleDotted_as_name = 30, RuleTest = 31, RuleVarargslist = 32, 
    RuleVardef_parameters = 33, RuleVardef_parameter = 34, RuleVarargs = 35, 
    RuleVarkwargs = 36, RuleLogical_test = 37, RuleComparison = 38, RuleExpr = 39, 
    RuleAtom = 40, RuleDictorsetmaker = 41, RuleTestlist_comp = 42, RuleTestlist = 43, 
    RuleDotted_name = 44, RuleName = 45, RuleNumber = 46, RuleInteger = 47, 
    RuleYield_expr = 48, RuleYield_arg = 49, RuleTrailer = 50, RuleArguments = 51, 
    RuleArglist = 52, RuleArgument = 53, RuleSubscriptlist = 54, RuleSubscript = 55, 
    RuleSliceop = 56, RuleComp_for = 57, RuleComp_iter = 58
  };

  // The token stream is passed as a raw pointer and stays the caller's, so it must outlive the
  // parser and the tree, whose terminals point at its tokens. With bail_out, a failure does not
  // prove the input wrong, since SLL prediction can reject text that full LL accepts. The caller
  // has to catch the cancellation, rewind the stream and parse again with default options.
  TParser2(antlr4::TokenStream *input, const TParser2Options& options);
  // Destroying the parser also frees the context nodes its rule methods returned, because the
  // ANTLR runtime tracks them inside the parser. Copy out what is needed from the tree before this
  // runs.
  ~TParser2();

  // Takes the process's shared tables, ATN and DFAs, or builds a set of its own with
  // private_tables; true when the parser holds them.
  bool initialize_parser(bool private_tables = false);

  virtual std::string getGrammarFileName() const override;
  // The result is a reference into the tables the parser holds. With private tables it must not be
  // kept after the parser is gone.
  virtual const antlr4::atn::ATN& getATN() const override;
  virtual const std::vector<std::string>& getTokenNames() const override; // deprecated: use vocabulary instead.
  // Unlike its neighbours this returns by value, so a call produces a whole vector; keep the
  // result instead of calling in a loop.
  virtual const std::vector<uint16_t> getSerializedATN() const override;
  virtual const std::vector<std::string>& getRuleNames() const override;
  // Maps a token type to its literal or symbolic name, which is how the runtime words its
  // "expecting ..." messages.
  virtual antlr4::dfa::Vocabulary& getVocabulary() const override;


  // The contexts refer to one another in circles, for example test to lambda parameters and back
  // to test, so the names must exist before the first class body. Pointers to incomplete types are
  // enough for the accessors. The labelled alternatives are left out because they are defined
  // right after their base and not mentioned earlier.
  class RootContext;
  class Single_inputContext;
  class File_inputContext;
  class Eval_inputContext;
  class StmtContext;
  class Compound_stmtContext;
  class SuiteContext;
  class DecoratorContext;
  class Elif_clauseContext;
  class Else_clauseContext;
  class Finally_clauseContext;
  class With_itemContext;
  class Except_clauseContext;
  class ClassdefContext;
  class FuncdefContext;
  class TypedargslistContext;
  class ArgsContext;
  class KwargsContext;
  class Def_parametersContext;
  class Def_parameterContext;
  class Named_parameterContext;
  class Simple_stmtContext;
  class Small_stmtContext;
  class Testlist_star_exprContext;
  class Star_exprContext;
  class Assign_partContext;
  class ExprlistContext;
  class Import_as_namesContext;
  class Import_as_nameContext;
  class Dotted_as_namesContext;
  class Dotted_as_nameContext;
  class TestContext;
  class VarargslistContext;
  class Vardef_parametersContext;
  class Vardef_parameterContext;
  class VarargsContext;
  class VarkwargsContext;
  class Logical_testContext;
  class ComparisonContext;
  class ExprContext;
  class AtomContext;
  class DictorsetmakerContext;
  class Testlist_compContext;
  class TestlistContext;
  class Dotted_nameContext;
  class NameContext;
  class NumberContext;
  class IntegerContext;
  class Yield_exprContext;
  class Yield_argContext;
  class TrailerContext;
  class ArgumentsContext;
  class ArglistContext;
  class ArgumentContext;
  class SubscriptlistContext;
  class SubscriptContext;
  class SliceopContext;
  class Comp_forContext;
  class Comp_iterContext; 

  // Top node of a complete parse, with the interactive, file and expression forms of input as
  // possible children. Test the three accessors for null to learn which form was recognised.
  class  RootContext : public antlr4::ParserRuleContext {
  public:
    // The invoking state is the ATN state from which the caller entered the rule; together with
    // the parent chain it gives prediction the call stack. A rule called from outside the parser
    // has no parent.
    RootContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    // Returns the matching Rule constant, here RuleRoot, which lets generic tree code identify a
    // node without a cast.
    virtual size_t getRuleIndex() const override;
    // Because the rule itself names EOF, a parse through root() has to account for the input up to
    // its end. The declaration relies on the C library's EOF macro being undefined at this point,
    // otherwise the name would be replaced by a number.
    antlr4::tree::TerminalNode *EOF();
    Single_inputContext *single_input();
    File_inputContext *file_input();
    Eval_inputContext *eval_input();

    // Called by a tree walker before the children are visited, and exitRule after them. Both cast
    // the listener to this grammar's listener type and do nothing when it is another kind.
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    // Double dispatch for visitors: a visitor of this grammar gets the call made for this node
    // type, another visitor falls back to visiting the children.
    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  // Starting point for whole input. With the default error strategy a syntax error is reported,
  // recovery is tried and a node still comes back, so a non-null result is no sign of success;
  // look at the parser's error count. With the bail-out strategy the first error leaves as an
  // exception instead.
  RootContext* root();

  // One interactive entry: an empty line, a simple statement or a compound one. The LINE_BREAK
  // lies outside the statement nodes, since a suite's own line breaks belong to the suite.
  class  Single_inputContext : public antlr4::ParserRuleContext {
  public:
    Single_inputContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *LINE_BREAK();
    Simple_stmtContext *simple_stmt();
    Compound_stmtContext *compound_stmt();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Single_inputContext* single_input();

  // A module: statements mixed with blank lines. The two kinds come back in separate vectors, so
  // their relative order can be seen only by walking the children.
  class  File_inputContext : public antlr4::ParserRuleContext {
  public:
    File_inputContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<antlr4::tree::TerminalNode *> LINE_BREAK();
    antlr4::tree::TerminalNode* LINE_BREAK(size_t i);
    std::vector<StmtContext *> stmt();
    StmtContext* stmt(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  // The rule does not name EOF, so a direct call may return with tokens left over. Going through
  // root() avoids that.
  File_inputContext* file_input();

  // Input that is a single expression list, as for Python's eval, with line breaks allowed after
  // it.
  class  Eval_inputContext : public antlr4::ParserRuleContext {
  public:
    Eval_inputContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    TestlistContext *testlist();
    std::vector<antlr4::tree::TerminalNode *> LINE_BREAK();
    antlr4::tree::TerminalNode* LINE_BREAK(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Eval_inputContext* eval_input();

  // Thin wrapper with a single child that is either a simple or a compound statement; the accessor
  // of the other kind gives null.
  class  StmtContext : public antlr4::ParserRuleContext {
  public:
    StmtContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    Simple_stmtContext *simple_stmt();
    Compound_stmtContext *compound_stmt();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  StmtContext* stmt();

  // Common base of the six labelled compound statements below. compound_stmt() first creates a
  // node of this base type and replaces it with the derived one when the alternative has been
  // predicted. If an error strikes before that point, the plain base node stays in the tree, and
  // it has no listener or visitor call of its own.
  class  Compound_stmtContext : public antlr4::ParserRuleContext {
  public:
    Compound_stmtContext(antlr4::ParserRuleContext *parent, size_t invokingState);
   
    // The derived classes need this: their constructors receive the provisional node rather than a
    // parent and state, so the base is default-constructed first and then filled by copyFrom().
    Compound_stmtContext() = default;
    // Moves the position in the tree, that is the parent, the invoking state and the start token,
    // from the provisional node to its replacement. Declaring this overload would hide the
    // inherited ones, which is why a using declaration follows it.
    void copyFrom(Compound_stmtContext *context);
    using antlr4::ParserRuleContext::copyFrom;

    // The derived statements do not override this, so a while and an if both answer
    // RuleCompound_stmt, 5. Tell them apart by dynamic type or through a visitor.
    virtual size_t getRuleIndex() const override;

   
  };

  // A while loop. else_clause() is null for a loop without else; when present, its body is the
  // part Python runs if the loop ends without break.
  class  While_stmtContext : public Compound_stmtContext {
  public:
    // Takes over the place of the provisional node passed in; it does not become a child of it.
    While_stmtContext(Compound_stmtContext *ctx);

    antlr4::tree::TerminalNode *WHILE();
    TestContext *test();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    Else_clauseContext *else_clause();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A try statement, in its forms with handlers, with finally, or with both. Handlers keep their
  // source order, which matters because Python takes the first one that matches.
  class  Try_stmtContext : public Compound_stmtContext {
  public:
    Try_stmtContext(Compound_stmtContext *ctx);

    antlr4::tree::TerminalNode *TRY();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    Finally_clauseContext *finally_clause();
    // Empty for a plain try/finally, so do not read except_clause(0) without a check.
    std::vector<Except_clauseContext *> except_clause();
    Except_clauseContext* except_clause(size_t i);
    Else_clauseContext *else_clause();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // An if statement with its whole elif chain kept flat: "if a: .. elif b: .. elif c: .. else: .."
  // is one node with two elif clauses and one else clause, not three nested ifs.
  class  If_stmtContext : public Compound_stmtContext {
  public:
    If_stmtContext(Compound_stmtContext *ctx);

    // Label set while parsing to the test after the if keyword. It refers to the same child that
    // test() finds, and it stays null if parsing failed before that expression. The elif
    // conditions are inside their own clause nodes.
    TParser2::TestContext *condition = nullptr;
    antlr4::tree::TerminalNode *IF();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    TestContext *test();
    std::vector<Elif_clauseContext *> elif_clause();
    Elif_clauseContext* elif_clause(size_t i);
    Else_clauseContext *else_clause();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A with statement, synchronous or not: ASYNC() is non-null for "async with". For "with a as b,
  // c as d:" there are two items and one comma, and Python enters the items from left to right.
  class  With_stmtContext : public Compound_stmtContext {
  public:
    With_stmtContext(Compound_stmtContext *ctx);

    antlr4::tree::TerminalNode *WITH();
    std::vector<With_itemContext *> with_item();
    With_itemContext* with_item(size_t i);
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    antlr4::tree::TerminalNode *ASYNC();
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A class or function definition together with its decorators; one of classdef() and funcdef()
  // is null.
  class  Class_or_func_def_stmtContext : public Compound_stmtContext {
  public:
    Class_or_func_def_stmtContext(Compound_stmtContext *ctx);

    ClassdefContext *classdef();
    FuncdefContext *funcdef();
    // Decorators hang here and not on the definition, so code that starts from a classdef or
    // funcdef node must go up to its parent to find them. They are in source order, whereas Python
    // applies them from the last to the first.
    std::vector<DecoratorContext *> decorator();
    DecoratorContext* decorator(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A for loop, synchronous or not. exprlist() holds the targets and testlist() the iterable, so
  // "for k, v in d, e:" has two entries in each.
  class  For_stmtContext : public Compound_stmtContext {
  public:
    For_stmtContext(Compound_stmtContext *ctx);

    antlr4::tree::TerminalNode *FOR();
    ExprlistContext *exprlist();
    antlr4::tree::TerminalNode *IN();
    TestlistContext *testlist();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    antlr4::tree::TerminalNode *ASYNC();
    Else_clauseContext *else_clause();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // The static return type is the base class; the object is one of the six statement classes above
  // when an alternative was chosen. Cast dynamically or let a visitor dispatch.
  Compound_stmtContext* compound_stmt();

  // The body of a compound statement or clause, in two shapes that consumers have to handle
  // separately: on the same line as the colon, or as an indented block.
  class  SuiteContext : public antlr4::ParserRuleContext {
  public:
    SuiteContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    // Set for the one-line shape. In "if x: y; z" both small statements are under this child,
    // while stmt() is empty.
    Simple_stmtContext *simple_stmt();
    antlr4::tree::TerminalNode *LINE_BREAK();
    // INDENT and DEDENT are tokens without text of their own in Python source; the token supply
    // has to produce them in balanced pairs, or the block cannot be closed here.
    antlr4::tree::TerminalNode *INDENT();
    antlr4::tree::TerminalNode *DEDENT();
    std::vector<StmtContext *> stmt();
    StmtContext* stmt(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  SuiteContext* suite();

  // One decorator line, from the at sign to its line break. The callable is a dotted name,
  // optionally followed by a call.
  class  DecoratorContext : public antlr4::ParserRuleContext {
  public:
    DecoratorContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *AT();
    Dotted_nameContext *dotted_name();
    antlr4::tree::TerminalNode *LINE_BREAK();
    // The parenthesis is what separates "@a" from "@a()": arglist() is null in both, yet Python
    // calls a in the second case before decorating.
    antlr4::tree::TerminalNode *OPEN_PAREN();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    ArglistContext *arglist();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  DecoratorContext* decorator();

  // One elif branch with its condition and body. It has no link to an else, which belongs to the
  // enclosing if node.
  class  Elif_clauseContext : public antlr4::ParserRuleContext {
  public:
    Elif_clauseContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *ELIF();
    TestContext *test();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Elif_clauseContext* elif_clause();

  // Shared by if, while, for and try, so its meaning depends on the parent: the false branch of an
  // if, the no-break ending of a loop, or the no-exception path of a try.
  class  Else_clauseContext : public antlr4::ParserRuleContext {
  public:
    Else_clauseContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *ELSE();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Else_clauseContext* else_clause();

  // The body Python runs on leaving the try statement, whether or not an exception was raised.
  class  Finally_clauseContext : public antlr4::ParserRuleContext {
  public:
    Finally_clauseContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *FINALLY();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Finally_clauseContext* finally_clause();

  // A context manager and its optional target. The target is an expr and not a name, because
  // Python also allows an attribute, a subscript or a parenthesised tuple there.
  class  With_itemContext : public antlr4::ParserRuleContext {
  public:
    With_itemContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    TestContext *test();
    antlr4::tree::TerminalNode *AS();
    ExprContext *expr();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  With_itemContext* with_item();

  // One handler in one of three shapes: bare "except:", with a type, or with a type and a name.
  // The older "except E, e" and the newer "except E as e" give the same test() and name() and
  // differ in whether COMMA() or AS() is set.
  class  Except_clauseContext : public antlr4::ParserRuleContext {
  public:
    Except_clauseContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *EXCEPT();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    // Null for a bare except, which catches everything. A tuple of types is a single test here,
    // since the parentheses make it one expression.
    TestContext *test();
    antlr4::tree::TerminalNode *COMMA();
    NameContext *name();
    antlr4::tree::TerminalNode *AS();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Except_clauseContext* except_clause();

  // A class header and body. "class A:" and "class A():" both give a null arglist() and differ
  // just in the parentheses.
  class  ClassdefContext : public antlr4::ParserRuleContext {
  public:
    ClassdefContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *CLASS();
    NameContext *name();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    antlr4::tree::TerminalNode *OPEN_PAREN();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    // Bases share the rule of call arguments, so keyword entries such as metaclass=M appear in
    // this list beside the real bases.
    ArglistContext *arglist();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ClassdefContext* classdef();

  // A function definition. ASYNC() is non-null for "async def"; without parameters typedargslist()
  // is null, although both parentheses are there.
  class  FuncdefContext : public antlr4::ParserRuleContext {
  public:
    FuncdefContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *DEF();
    NameContext *name();
    antlr4::tree::TerminalNode *OPEN_PAREN();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    antlr4::tree::TerminalNode *COLON();
    SuiteContext *suite();
    antlr4::tree::TerminalNode *ASYNC();
    TypedargslistContext *typedargslist();
    antlr4::tree::TerminalNode *ARROW();
    // The return annotation that follows the arrow, not a condition or default value; null when
    // there is no arrow.
    TestContext *test();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  FuncdefContext* funcdef();

  // Parameters of a def, whose plain runs are split around the starred ones. For "a, b=1, *args,
  // c, **kw" the first def_parameters group holds a and b, args() follows, the second group holds
  // c, and kwargs() comes last.
  class  TypedargslistContext : public antlr4::ParserRuleContext {
  public:
    TypedargslistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    ArgsContext *args();
    KwargsContext *kwargs();
    // The index does not tell on which side of *args a group stands: for "*args, c" group 0 is the
    // keyword-only part. Compare its position with that of args() among the children.
    std::vector<Def_parametersContext *> def_parameters();
    Def_parametersContext* def_parameters(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  TypedargslistContext* typedargslist();

  // The starred parameter that collects extra positional arguments. A bare star, which has no
  // name, is handled in Def_parameterContext instead.
  class  ArgsContext : public antlr4::ParserRuleContext {
  public:
    ArgsContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *STAR();
    Named_parameterContext *named_parameter();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ArgsContext* args();

  // The parameter that collects extra keyword arguments. Its double star is the same POWER token
  // that serves as the exponent operator.
  class  KwargsContext : public antlr4::ParserRuleContext {
  public:
    KwargsContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *POWER();
    Named_parameterContext *named_parameter();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  KwargsContext* kwargs();

  // A run of comma-separated parameters without *args or **kwargs among them; a bare star can be
  // one of its items.
  class  Def_parametersContext : public antlr4::ParserRuleContext {
  public:
    Def_parametersContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<Def_parameterContext *> def_parameter();
    Def_parameterContext* def_parameter(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Def_parametersContext* def_parameters();

  // One parameter with an optional default, or a bare star. For "x: int = 3" the name and
  // annotation are in named_parameter() and test() is the default 3.
  class  Def_parameterContext : public antlr4::ParserRuleContext {
  public:
    Def_parameterContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    Named_parameterContext *named_parameter();
    antlr4::tree::TerminalNode *ASSIGN();
    TestContext *test();
    // Set when the item is the bare star, in which case named_parameter() is null. In "a, *, b"
    // the items are a, the star and b, so b has to be passed by keyword; counting items as
    // parameters would give three instead of two.
    antlr4::tree::TerminalNode *STAR();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Def_parameterContext* def_parameter();

  // A parameter name with an optional annotation, where test() is the annotation. Defaults are
  // kept one level up, so this node can serve starred parameters too, which have none.
  class  Named_parameterContext : public antlr4::ParserRuleContext {
  public:
    Named_parameterContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    NameContext *name();
    antlr4::tree::TerminalNode *COLON();
    TestContext *test();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Named_parameterContext* named_parameter();

  // One logical line of small statements. "a; b;" has two statements and two semicolons, as a
  // trailing semicolon is allowed.
  class  Simple_stmtContext : public antlr4::ParserRuleContext {
  public:
    Simple_stmtContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<Small_stmtContext *> small_stmt();
    Small_stmtContext* small_stmt(size_t i);
    // An alternative to LINE_BREAK() as the end of the line, so that a file whose last line has no
    // newline still parses. One of the two is normally null.
    antlr4::tree::TerminalNode *EOF();
    antlr4::tree::TerminalNode *LINE_BREAK();
    std::vector<antlr4::tree::TerminalNode *> SEMI_COLON();
    antlr4::tree::TerminalNode* SEMI_COLON(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Simple_stmtContext* simple_stmt();

  // Common base of the fifteen labelled small statements below, built in the same two steps as the
  // compound ones: a provisional node first, then a derived node that copies its position. All
  // answer RuleSmall_stmt as their rule index.
  class  Small_stmtContext : public antlr4::ParserRuleContext {
  public:
    Small_stmtContext(antlr4::ParserRuleContext *parent, size_t invokingState);
   
    Small_stmtContext() = default;
    void copyFrom(Small_stmtContext *context);
    using antlr4::ParserRuleContext::copyFrom;

    virtual size_t getRuleIndex() const override;

   
  };

  // An assert statement: test(0) is the condition and test(1) the message. test(1) is null when no
  // message was given, which COMMA() shows as well.
  class  Assert_stmtContext : public Small_stmtContext {
  public:
    Assert_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *ASSERT();
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    antlr4::tree::TerminalNode *COMMA();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // Names to be looked up in an enclosing function. "nonlocal a, b" gives two names and one comma.
  class  Nonlocal_stmtContext : public Small_stmtContext {
  public:
    Nonlocal_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *NONLOCAL();
    std::vector<NameContext *> name();
    NameContext* name(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // Has nothing but its keyword, like break and continue below; the node's type carries the whole
  // meaning.
  class  Pass_stmtContext : public Small_stmtContext {
  public:
    Pass_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *PASS();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // The plain import form; "import a.b as c, d" yields two entries under dotted_as_names().
  // Imports that start with from have a separate class.
  class  Import_stmtContext : public Small_stmtContext {
  public:
    Import_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *IMPORT();
    Dotted_as_namesContext *dotted_as_names();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // An expression used as a statement, and also the node for plain, annotated and augmented
  // assignment. With a null assign_part() it is a bare expression such as a call; otherwise
  // testlist_star_expr() is the first target.
  class  Expr_stmtContext : public Small_stmtContext {
  public:
    Expr_stmtContext(Small_stmtContext *ctx);

    Testlist_star_exprContext *testlist_star_expr();
    Assign_partContext *assign_part();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A raise statement in its older and newer forms; with no expression it re-raises the current
  // exception.
  class  Raise_stmtContext : public Small_stmtContext {
  public:
    Raise_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *RAISE();
    // What test(1) means depends on the separator. In "raise E, v, tb" the entries are type, value
    // and traceback, while in "raise E from c" test(1) is the cause, which a non-null FROM()
    // reveals.
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    antlr4::tree::TerminalNode *FROM();
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A yield used as a statement. The same yield_expr rule also appears in assignments and
  // parentheses, so code that collects yields should look for that node rather than this one.
  class  Yield_stmtContext : public Small_stmtContext {
  public:
    Yield_stmtContext(Small_stmtContext *ctx);

    Yield_exprContext *yield_expr();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // A from import. The names come either as STAR() or through import_as_names(), whose parentheses
  // are optional. dotted_name() is null for a purely relative import such as "from . import x".
  class  From_stmtContext : public Small_stmtContext {
  public:
    From_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *FROM();
    antlr4::tree::TerminalNode *IMPORT();
    Dotted_nameContext *dotted_name();
    antlr4::tree::TerminalNode *STAR();
    antlr4::tree::TerminalNode *OPEN_PAREN();
    Import_as_namesContext *import_as_names();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    // Leading dots of a relative import. Three dots in a row reach the parser as one ELLIPSIS
    // token, so the level is the number of DOT tokens plus three times the number of ELLIPSIS
    // tokens: "from ....a import b" has one of each, which makes 4.
    std::vector<antlr4::tree::TerminalNode *> DOT();
    antlr4::tree::TerminalNode* DOT(size_t i);
    std::vector<antlr4::tree::TerminalNode *> ELLIPSIS();
    antlr4::tree::TerminalNode* ELLIPSIS(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // Same shape as the nonlocal statement, but the names are bound at module level.
  class  Global_stmtContext : public Small_stmtContext {
  public:
    Global_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *GLOBAL();
    std::vector<NameContext *> name();
    NameContext* name(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  class  Continue_stmtContext : public Small_stmtContext {
  public:
    Continue_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *CONTINUE();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // The older exec statement. In "exec code in g, l" expr() is the code, test(0) the globals and
  // test(1) the locals.
  class  Exec_stmtContext : public Small_stmtContext {
  public:
    Exec_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *EXEC();
    // An expr rather than a test, because a test would swallow the following in as a membership
    // operator.
    ExprContext *expr();
    antlr4::tree::TerminalNode *IN();
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    antlr4::tree::TerminalNode *COMMA();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  class  Break_stmtContext : public Small_stmtContext {
  public:
    Break_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *BREAK();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // The targets to delete, as an expression list; "del a, b[0]" has two entries.
  class  Del_stmtContext : public Small_stmtContext {
  public:
    Del_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *DEL();
    ExprlistContext *exprlist();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // The older print statement. PRINT is also accepted as an atom, so a search for printing code
  // has to consider calls on such an atom as well.
  class  Print_stmtContext : public Small_stmtContext {
  public:
    Print_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *PRINT();
    // Non-null for the redirected form. Then test(0) is the stream and not a value: "print >>f, a"
    // has two tests, of which just a is printed.
    antlr4::tree::TerminalNode *RIGHT_SHIFT();
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    // A trailing comma suppresses the newline, and counting shows it: "print a, b" has two tests
    // and one comma, "print a, b," has two of each.
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // testlist() is null for a bare return. A comma inside it makes the result a tuple.
  class  Return_stmtContext : public Small_stmtContext {
  public:
    Return_stmtContext(Small_stmtContext *ctx);

    antlr4::tree::TerminalNode *RETURN();
    TestlistContext *testlist();
    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
  };

  // Returns a base pointer whose dynamic type tells the statement. The choice among alternatives
  // can depend on small_stmtSempred() as well as on the tokens ahead.
  Small_stmtContext* small_stmt();

  // Expression list in which starred items are allowed, used for both sides of an assignment, as
  // in "a, *b = c".
  class  Testlist_star_exprContext : public antlr4::ParserRuleContext {
  public:
    Testlist_star_exprContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    // Starred and plain items come in two separate vectors, so "*a, b" and "b, *a" look alike
    // through them. Walk the children when the order matters.
    std::vector<Star_exprContext *> star_expr();
    Star_exprContext* star_expr(size_t i);
    // A second way to hold the items: a list without stars may be one level deeper in this child,
    // with test() here empty. Readers must check both places.
    TestlistContext *testlist();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Testlist_star_exprContext* testlist_star_expr();

  // A starred item, to be unpacked or to collect the rest. Its operand is an expr, so a comparison
  // or boolean operator needs parentheses.
  class  Star_exprContext : public antlr4::ParserRuleContext {
  public:
    Star_exprContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *STAR();
    ExprContext *expr();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Star_exprContext* star_expr();

  // What follows the first target of an assignment. There are three shapes: a chain of "=", an
  // annotation with an optional value, and an augmented assignment. ASSIGN(), COLON() and the
  // operator accessors tell which one it is.
  class  Assign_partContext : public antlr4::ParserRuleContext {
  public:
    // The operator token when the parser labelled one, which saves testing the thirteen augmented
    // accessors one by one. It stays null if no labelled operator was matched.
    antlr4::Token *op_token = nullptr;;
    Assign_partContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    // Counts the links of a chain. For "a = b = c" the first target a is in the parent statement,
    // and here are two ASSIGN tokens with b and c, where the last is the value and b another
    // target.
    std::vector<antlr4::tree::TerminalNode *> ASSIGN();
    antlr4::tree::TerminalNode* ASSIGN(size_t i);
    std::vector<Testlist_star_exprContext *> testlist_star_expr();
    Testlist_star_exprContext* testlist_star_expr(size_t i);
    // The value when it is a yield. In "a = b = yield c" testlist_star_expr() then has b alone, so
    // its last entry is a target and not the value.
    Yield_exprContext *yield_expr();
    // Marks an annotated assignment: in "x: int = 1" test() is the annotation int and testlist()
    // the value 1. Without a value, as in "x: int", testlist() is null.
    antlr4::tree::TerminalNode *COLON();
    TestContext *test();
    TestlistContext *testlist();
    antlr4::tree::TerminalNode *ADD_ASSIGN();
    antlr4::tree::TerminalNode *SUB_ASSIGN();
    antlr4::tree::TerminalNode *MULT_ASSIGN();
    antlr4::tree::TerminalNode *AT_ASSIGN();
    antlr4::tree::TerminalNode *DIV_ASSIGN();
    antlr4::tree::TerminalNode *MOD_ASSIGN();
    antlr4::tree::TerminalNode *AND_ASSIGN();
    antlr4::tree::TerminalNode *OR_ASSIGN();
    antlr4::tree::TerminalNode *XOR_ASSIGN();
    antlr4::tree::TerminalNode *LEFT_SHIFT_ASSIGN();
    antlr4::tree::TerminalNode *RIGHT_SHIFT_ASSIGN();
    antlr4::tree::TerminalNode *POWER_ASSIGN();
    antlr4::tree::TerminalNode *IDIV_ASSIGN();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Assign_partContext* assign_part();

  // Targets of for, del and comprehensions. They are made of expr and not test, because in is a
  // comparison operator: with test, "for x in y" would read "x in y" as one membership test and
  // find no in keyword left. A trailing comma matters, since "for x, in y" unpacks one-element
  // items.
  class  ExprlistContext : public antlr4::ParserRuleContext {
  public:
    ExprlistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<ExprContext *> expr();
    ExprContext* expr(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ExprlistContext* exprlist();

  // The names of a from import, without the surrounding parentheses, which belong to the statement
  // node.
  class  Import_as_namesContext : public antlr4::ParserRuleContext {
  public:
    Import_as_namesContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<Import_as_nameContext *> import_as_name();
    Import_as_nameContext* import_as_name(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Import_as_namesContext* import_as_names();

  // One imported name. For "a as b" name(0) is the name in the module and name(1) the local alias;
  // without AS() there is one entry, which serves as both.
  class  Import_as_nameContext : public antlr4::ParserRuleContext {
  public:
    Import_as_nameContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<NameContext *> name();
    NameContext* name(size_t i);
    antlr4::tree::TerminalNode *AS();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Import_as_nameContext* import_as_name();

  // The comma-separated modules of a plain import statement.
  class  Dotted_as_namesContext : public antlr4::ParserRuleContext {
  public:
    Dotted_as_namesContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<Dotted_as_nameContext *> dotted_as_name();
    Dotted_as_nameContext* dotted_as_name(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Dotted_as_namesContext* dotted_as_names();

  // A module path with an optional alias. Without the alias, Python binds just the first part of
  // the path: "import a.b" defines a, while "import a.b as c" binds the submodule to c.
  class  Dotted_as_nameContext : public antlr4::ParserRuleContext {
  public:
    Dotted_as_nameContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    Dotted_nameContext *dotted_name();
    antlr4::tree::TerminalNode *AS();
    NameContext *name();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Dotted_as_nameContext* dotted_as_name();

  // A full expression: a plain logical test, a conditional expression or a lambda. IF() and
  // LAMBDA() tell the last two from the first, in which logical_test(0) is the lone child.
  class  TestContext : public antlr4::ParserRuleContext {
  public:
    TestContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    // In "a if c else b" entry 0 is the value a and entry 1 the condition c, so the order in the
    // vector is not the order of evaluation.
    std::vector<Logical_testContext *> logical_test();
    Logical_testContext* logical_test(size_t i);
    antlr4::tree::TerminalNode *IF();
    antlr4::tree::TerminalNode *ELSE();
    // The else value of a conditional or the body of a lambda. Being a test itself it nests to the
    // right: "a if c else b if d else e" has "b if d else e" as this child.
    TestContext *test();
    antlr4::tree::TerminalNode *LAMBDA();
    antlr4::tree::TerminalNode *COLON();
    VarargslistContext *varargslist();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  TestContext* test();

  // Parameters of a lambda, arranged like those of a def: plain groups before and after the
  // starred one. These rules are separate because a lambda parameter cannot be annotated, as its
  // colon already starts the body.
  class  VarargslistContext : public antlr4::ParserRuleContext {
  public:
    VarargslistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    VarargsContext *varargs();
    VarkwargsContext *varkwargs();
    // As with def, group 0 is the keyword-only part when the list begins with the starred
    // parameter.
    std::vector<Vardef_parametersContext *> vardef_parameters();
    Vardef_parametersContext* vardef_parameters(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  VarargslistContext* varargslist();

  class  Vardef_parametersContext : public antlr4::ParserRuleContext {
  public:
    Vardef_parametersContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<Vardef_parameterContext *> vardef_parameter();
    Vardef_parameterContext* vardef_parameter(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Vardef_parametersContext* vardef_parameters();

  // One lambda parameter with an optional default, or a bare star with name() null. It holds the
  // name directly, where the def counterpart goes through named_parameter().
  class  Vardef_parameterContext : public antlr4::ParserRuleContext {
  public:
    Vardef_parameterContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    NameContext *name();
    antlr4::tree::TerminalNode *ASSIGN();
    TestContext *test();
    antlr4::tree::TerminalNode *STAR();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Vardef_parameterContext* vardef_parameter();

  // The lambda form of a starred parameter, with a plain name.
  class  VarargsContext : public antlr4::ParserRuleContext {
  public:
    VarargsContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *STAR();
    NameContext *name();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  VarargsContext* varargs();

  // The lambda form of a double-starred parameter.
  class  VarkwargsContext : public antlr4::ParserRuleContext {
  public:
    VarkwargsContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *POWER();
    NameContext *name();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  VarkwargsContext* varkwargs();

  // Boolean operators as a left-recursive rule, so one class covers leaves and operators. A leaf
  // has comparison(), a negation has NOT() and one logical_test, and a binary node has AND() or
  // OR() and two. In "a or b and c" the OR node is on top, with a and the AND node as its
  // operands.
  class  Logical_testContext : public antlr4::ParserRuleContext {
  public:
    // The operator as a token, for its type and source position; null on a leaf.
    antlr4::Token *op_token = nullptr;;
    Logical_testContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    ComparisonContext *comparison();
    antlr4::tree::TerminalNode *NOT();
    std::vector<Logical_testContext *> logical_test();
    Logical_testContext* logical_test(size_t i);
    antlr4::tree::TerminalNode *AND();
    antlr4::tree::TerminalNode *OR();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  // Entry for callers outside the rule; it starts at precedence 0, so operators of this rule at
  // whatever level may be taken in.
  Logical_testContext* logical_test();
  // Does the work of left recursion in a loop: it parses a first operand, then wraps it in a new
  // node as long as the next operator binds at least as tightly as the given precedence. Looser
  // operators are left to the caller, which gives the tree its shape.
  Logical_testContext* logical_test(int precedence);
  // Comparisons, membership and identity tests in binary nodes; a leaf has expr() and an empty
  // comparison(). Python reads "a < b < c" as "a < b and b < c", but here it becomes one
  // comparison nested in another, so a consumer has to recognise and unfold the chain.
  class  ComparisonContext : public antlr4::ParserRuleContext {
  public:
    // The not token of a two-word operator, when the parser labelled one; null otherwise.
    antlr4::Token *not_token = nullptr;;
    ComparisonContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    ExprContext *expr();
    std::vector<ComparisonContext *> comparison();
    ComparisonContext* comparison(size_t i);
    antlr4::tree::TerminalNode *LESS_THAN();
    antlr4::tree::TerminalNode *GREATER_THAN();
    antlr4::tree::TerminalNode *EQUALS();
    antlr4::tree::TerminalNode *GT_EQ();
    antlr4::tree::TerminalNode *LT_EQ();
    antlr4::tree::TerminalNode *NOT_EQ_1();
    antlr4::tree::TerminalNode *NOT_EQ_2();
    antlr4::tree::TerminalNode *IN();
    antlr4::tree::TerminalNode *IS();
    // Half of "not in" or "is not", unlike the prefix not, which is a logical_test. Code that
    // looks at IN() or IS() alone would take "a not in b" for "a in b".
    antlr4::tree::TerminalNode *NOT();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ComparisonContext* comparison();
  // Same precedence loop as for logical_test; callers from other rules use the overload without
  // argument.
  ComparisonContext* comparison(int precedence);
  // Arithmetic, bitwise and shift operators together with the operand itself. An operand node has
  // atom(), possibly an await and a list of trailers; an operator node has one or two expr
  // children.
  class  ExprContext : public antlr4::ParserRuleContext {
  public:
    antlr4::Token *op_token = nullptr;;
    ExprContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    AtomContext *atom();
    antlr4::tree::TerminalNode *AWAIT();
    // Trailers are kept flat and apply from left to right: in "a[0][1]" the atom a has two
    // trailers, and the second works on the result of the first.
    std::vector<TrailerContext *> trailer();
    TrailerContext* trailer(size_t i);
    // Its size separates unary from binary use of the same token: "-a" has MINUS() with one entry,
    // "a - b" has MINUS() with two.
    std::vector<ExprContext *> expr();
    ExprContext* expr(size_t i);
    antlr4::tree::TerminalNode *ADD();
    antlr4::tree::TerminalNode *MINUS();
    antlr4::tree::TerminalNode *NOT_OP();
    antlr4::tree::TerminalNode *POWER();
    antlr4::tree::TerminalNode *STAR();
    antlr4::tree::TerminalNode *DIV();
    antlr4::tree::TerminalNode *MOD();
    antlr4::tree::TerminalNode *IDIV();
    antlr4::tree::TerminalNode *AT();
    antlr4::tree::TerminalNode *LEFT_SHIFT();
    antlr4::tree::TerminalNode *RIGHT_SHIFT();
    antlr4::tree::TerminalNode *AND_OP();
    antlr4::tree::TerminalNode *XOR();
    antlr4::tree::TerminalNode *OR_OP();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ExprContext* expr();
  // The precedence argument keeps "a + b * c" from grouping as "(a + b) * c": the operand after
  // the plus is parsed by a call that may still take the tighter star, so the product becomes the
  // right child.
  ExprContext* expr(int precedence);
  // The smallest operand: a bracketed display, a name, a number, strings or a keyword constant.
  // Look at the opening token first, since the content accessors are null for an empty "()", "[]"
  // or "{}".
  class  AtomContext : public antlr4::ParserRuleContext {
  public:
    AtomContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *OPEN_PAREN();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    Yield_exprContext *yield_expr();
    // Used within parentheses as well as within square brackets, so this child alone does not tell
    // a tuple or generator from a list.
    Testlist_compContext *testlist_comp();
    antlr4::tree::TerminalNode *OPEN_BRACKET();
    antlr4::tree::TerminalNode *CLOSE_BRACKET();
    antlr4::tree::TerminalNode *OPEN_BRACE();
    antlr4::tree::TerminalNode *CLOSE_BRACE();
    DictorsetmakerContext *dictorsetmaker();
    // Backquotes, the older spelling of repr(). Opening and closing quote are the same token type,
    // so a complete pair gives two entries here around testlist().
    std::vector<antlr4::tree::TerminalNode *> REVERSE_QUOTE();
    antlr4::tree::TerminalNode* REVERSE_QUOTE(size_t i);
    TestlistContext *testlist();
    antlr4::tree::TerminalNode *COMMA();
    antlr4::tree::TerminalNode *ELLIPSIS();
    NameContext *name();
    // PRINT and EXEC are keywords for the lexer; accepting them as atoms lets "print(x)" parse as
    // an ordinary call. In that case name() is null and the text must come from this token.
    antlr4::tree::TerminalNode *PRINT();
    antlr4::tree::TerminalNode *EXEC();
    NumberContext *number();
    // The expr rule has a MINUS of its own, so code that looks for negative literals should be
    // ready to find the sign in either node.
    antlr4::tree::TerminalNode *MINUS();
    // None has its own token, while True and False are found through name().
    antlr4::tree::TerminalNode *NONE();
    // Adjacent literals are gathered in one atom: "'a' 'b'" gives two entries, which Python joins
    // to one string. Reading just STRING(0) would lose the rest.
    std::vector<antlr4::tree::TerminalNode *> STRING();
    antlr4::tree::TerminalNode* STRING(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  AtomContext* atom();

  // The content of braces. Dictionary entries are stored directly in this node, whereas the
  // content of a set goes through testlist_comp(), so that child decides between the two.
  class  DictorsetmakerContext : public antlr4::ParserRuleContext {
  public:
    DictorsetmakerContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    // Keys and values alternate: "{1: 2, 3: 4}" gives four tests, with the key of pair i at 2*i
    // and its value at 2*i + 1.
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COLON();
    antlr4::tree::TerminalNode* COLON(size_t i);
    std::vector<antlr4::tree::TerminalNode *> POWER();
    antlr4::tree::TerminalNode* POWER(size_t i);
    // Operands of "**" entries. They are apart from the pairs, so "{**a, 'k': 1}" gives one expr
    // and two tests with no hint of which came first. Later entries override earlier ones in
    // Python, so read the children in order.
    std::vector<ExprContext *> expr();
    ExprContext* expr(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);
    Comp_forContext *comp_for();
    Testlist_compContext *testlist_comp();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  DictorsetmakerContext* dictorsetmaker();

  // The inside of parentheses, of square brackets or of a set: either a list of items or one item
  // followed by a comprehension, in which case comp_for() is non-null.
  class  Testlist_compContext : public antlr4::ParserRuleContext {
  public:
    Testlist_compContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    std::vector<Star_exprContext *> star_expr();
    Star_exprContext* star_expr(size_t i);
    Comp_forContext *comp_for();
    // Needed to tell "(a)" from "(a,)": both have one test, but the second has one comma and is a
    // tuple.
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Testlist_compContext* testlist_comp();

  // Expressions separated by commas, with no starred items. One test without a comma is the plain
  // value; one test with a comma is a one-element tuple.
  class  TestlistContext : public antlr4::ParserRuleContext {
  public:
    TestlistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  TestlistContext* testlist();

  // A dotted path nested to the left. "a.b.c" is a node with name c whose dotted_name() is "a.b",
  // which in turn has name b and the child a. To list the parts in source order, descend to the
  // innermost node and collect on the way back.
  class  Dotted_nameContext : public antlr4::ParserRuleContext {
  public:
    Dotted_nameContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    NameContext *name();
    // Null on the innermost node, which ends the descent; DOT() is null there too.
    Dotted_nameContext *dotted_name();
    antlr4::tree::TerminalNode *DOT();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Dotted_nameContext* dotted_name();
  // Grows the path by a loop like that of the operators: each further dot wraps the path read so
  // far in a new outer node.
  Dotted_nameContext* dotted_name(int precedence);
  // An identifier, or True or False, which older Python treated as ordinary names. A consumer must
  // test TRUE() and FALSE() before it takes the text for a variable.
  class  NameContext : public antlr4::ParserRuleContext {
  public:
    NameContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *NAME();
    antlr4::tree::TerminalNode *TRUE();
    antlr4::tree::TerminalNode *FALSE();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  NameContext* name();

  // An unsigned numeric literal; one of its three accessors is non-null, and integers go one level
  // deeper to keep their base.
  class  NumberContext : public antlr4::ParserRuleContext {
  public:
    NumberContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    IntegerContext *integer();
    antlr4::tree::TerminalNode *IMAG_NUMBER();
    antlr4::tree::TerminalNode *FLOAT_NUMBER();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  NumberContext* number();

  // Keeps the four notations apart, so the token found tells the base for converting the text.
  // Python integers have no size limit, so the text may not fit a machine integer.
  class  IntegerContext : public antlr4::ParserRuleContext {
  public:
    IntegerContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *DECIMAL_INTEGER();
    antlr4::tree::TerminalNode *OCT_INTEGER();
    antlr4::tree::TerminalNode *HEX_INTEGER();
    antlr4::tree::TerminalNode *BIN_INTEGER();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  IntegerContext* integer();

  // A yield expression; yield_arg() is null for a bare yield, which produces None.
  class  Yield_exprContext : public antlr4::ParserRuleContext {
  public:
    Yield_exprContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *YIELD();
    Yield_argContext *yield_arg();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Yield_exprContext* yield_expr();

  // The operand of a yield. With FROM() non-null it is a delegation and test() holds the iterable;
  // otherwise the values are in testlist().
  class  Yield_argContext : public antlr4::ParserRuleContext {
  public:
    Yield_argContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *FROM();
    TestContext *test();
    TestlistContext *testlist();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Yield_argContext* yield_arg();

  // One step after an atom: an attribute access, a call or a subscript. Check name() and
  // arguments() separately, since a node that has one is not thereby proved to lack the other.
  class  TrailerContext : public antlr4::ParserRuleContext {
  public:
    TrailerContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *DOT();
    NameContext *name();
    ArgumentsContext *arguments();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  TrailerContext* trailer();

  // A call or a subscript, told apart by the opening token. "f()" has a null arglist(), so a
  // missing list does not mean that there was no call.
  class  ArgumentsContext : public antlr4::ParserRuleContext {
  public:
    ArgumentsContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *OPEN_PAREN();
    antlr4::tree::TerminalNode *CLOSE_PAREN();
    ArglistContext *arglist();
    antlr4::tree::TerminalNode *OPEN_BRACKET();
    SubscriptlistContext *subscriptlist();
    antlr4::tree::TerminalNode *CLOSE_BRACKET();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ArgumentsContext* arguments();

  // Arguments in source order, positional, keyword and starred ones mixed. It serves calls,
  // decorators and the base list of a class. A trailing comma has no meaning here.
  class  ArglistContext : public antlr4::ParserRuleContext {
  public:
    ArglistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<ArgumentContext *> argument();
    ArgumentContext* argument(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ArglistContext* arglist();

  // One argument in one of four forms: a value, "k=v", "*a" or "**k". ASSIGN(), STAR() and POWER()
  // tell them apart, and all three are null for a plain value.
  class  ArgumentContext : public antlr4::ParserRuleContext {
  public:
    ArgumentContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    // For "k=v" entry 0 is the keyword and entry 1 the value. The keyword is parsed as a full
    // expression, so its name has to be dug out of the nested node or read as text.
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    // Set for a generator passed without its own parentheses, as in "sum(x for x in y)", where
    // test(0) is the element expression.
    Comp_forContext *comp_for();
    antlr4::tree::TerminalNode *ASSIGN();
    antlr4::tree::TerminalNode *STAR();
    antlr4::tree::TerminalNode *POWER();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  ArgumentContext* argument();

  // The inside of a subscript. As in other lists a comma makes a tuple: "a[1,]" has one subscript
  // and one comma and is indexed with a tuple.
  class  SubscriptlistContext : public antlr4::ParserRuleContext {
  public:
    SubscriptlistContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    std::vector<SubscriptContext *> subscript();
    SubscriptContext* subscript(size_t i);
    std::vector<antlr4::tree::TerminalNode *> COMMA();
    antlr4::tree::TerminalNode* COMMA(size_t i);

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  SubscriptlistContext* subscriptlist();

  // One index, slice or ellipsis. COLON() non-null marks a slice; without it test(0) is a plain
  // index.
  class  SubscriptContext : public antlr4::ParserRuleContext {
  public:
    SubscriptContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *ELLIPSIS();
    // The bounds of a slice have no fixed index: "a[1:]" and "a[:2]" both give one entry, the
    // lower bound in the first and the upper bound in the second. Compare the position of the test
    // with that of COLON() to know which it is.
    std::vector<TestContext *> test();
    TestContext* test(size_t i);
    antlr4::tree::TerminalNode *COLON();
    SliceopContext *sliceop();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  SubscriptContext* subscript();

  // The step of a slice with its own colon, so COLON() in the parent stays a single token. In
  // "a[1:2:3]" test() is 3; in "a[1:2:]" the node can exist with test() null, which means the
  // default step.
  class  SliceopContext : public antlr4::ParserRuleContext {
  public:
    SliceopContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *COLON();
    TestContext *test();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  SliceopContext* sliceop();

  // One for clause of a comprehension. Further clauses are not siblings but hang below it through
  // comp_iter().
  class  Comp_forContext : public antlr4::ParserRuleContext {
  public:
    Comp_forContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    antlr4::tree::TerminalNode *FOR();
    ExprlistContext *exprlist();
    antlr4::tree::TerminalNode *IN();
    // The iterable is a logical_test rather than a test so that a following if stays outside it.
    // In "[x for x in a if c]" a test could start to read "a if c" as a conditional expression and
    // then miss the else.
    Logical_testContext *logical_test();
    Comp_iterContext *comp_iter();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Comp_forContext* comp_for();

  // The next clause of a comprehension: another for, or a filter with an optional continuation.
  // "for x in a if p for y in b" is a comp_for for x, a comp_iter with filter p, and below it a
  // comp_iter that holds the comp_for for y. Following the chain downwards gives Python's nesting
  // order.
  class  Comp_iterContext : public antlr4::ParserRuleContext {
  public:
    Comp_iterContext(antlr4::ParserRuleContext *parent, size_t invokingState);
    virtual size_t getRuleIndex() const override;
    Comp_forContext *comp_for();
    antlr4::tree::TerminalNode *IF();
    TestContext *test();
    Comp_iterContext *comp_iter();

    virtual void enterRule(antlr4::tree::ParseTreeListener *listener) override;
    virtual void exitRule(antlr4::tree::ParseTreeListener *listener) override;

    virtual antlrcpp::Any accept(antlr4::tree::ParseTreeVisitor *visitor) override;
   
  };

  Comp_iterContext* comp_iter();


  // Called by the runtime to test a predicate: ruleIndex selects one of the helpers below and
  // predicateIndex the condition within that rule. Prediction can evaluate a predicate repeatedly
  // and for alternatives it then drops, so the helpers must not have side effects.
  virtual bool sempred(antlr4::RuleContext *_localctx, size_t ruleIndex, size_t predicateIndex) override;
  // This helper and the next two belong to rules without left recursion, so their conditions are
  // ones written into the grammar and not precedence checks. A false result removes the guarded
  // alternative from prediction.
  bool except_clauseSempred(Except_clauseContext *_localctx, size_t predicateIndex);
  bool small_stmtSempred(Small_stmtContext *_localctx, size_t predicateIndex);
  bool assign_partSempred(Assign_partContext *_localctx, size_t predicateIndex);
  // From here on the helpers serve the four left-recursive rules, the ones with an int overload.
  // They compare an operator's level with the precedence of the running call and so end its loop
  // in time.
  bool logical_testSempred(Logical_testContext *_localctx, size_t predicateIndex);
  bool comparisonSempred(ComparisonContext *_localctx, size_t predicateIndex);
  bool exprSempred(ExprContext *_localctx, size_t predicateIndex);
  bool dotted_nameSempred(Dotted_nameContext *_localctx, size_t predicateIndex);

private:
  // Shared ownership keeps the tables alive as long as a parser uses them, whether they are the
  // process's set or a private one. The prediction caches in them grow during parsing, so parsers
  // on the shared set profit from each other's work.
  std::shared_ptr<TParser2StaticData> _staticData;
  // Remembered beyond construction because log sites consult the mode in the middle of a parse,
  // when they must choose between logging and cancelling.
  bool _bailOut = false;


};

}  // namespace antlr_pp
