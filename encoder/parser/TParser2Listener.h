
/*
 * Declares the callbacks by which a walk over a TParser2 parse tree reports its nodes to a
 * listener. An antlr4 ParseTreeWalker goes depth first: it calls a node's enter method, walks the
 * children from left to right, then calls the exit method, so the pairs nest like brackets. The
 * methods return nothing, so results pass between them through state that the subclass keeps. They
 * are pure virtual: a concrete listener overrides the whole set or derives from a base that does.
 * The contexts belong to the parser that built them and must not be deleted or used after it is
 * gone.
 */
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2

#pragma once


#include "antlr4-runtime.h"
#include "TParser2.h"


namespace antlr_pp {

/**
 * This interface defines an abstract listener for a parse tree produced by TParser2.
 */
class  TParser2Listener : public antlr4::tree::ParseTreeListener {
public:

  // The general callbacks inherited from ParseTreeListener frame these: enterEveryRule runs just
  // before a node's own enter method and exitEveryRule just after its own exit method. Tokens
  // arrive through visitTerminal, between the enter and exit of the rule that holds them.
  virtual void enterRoot(TParser2::RootContext *ctx) = 0;
  virtual void exitRoot(TParser2::RootContext *ctx) = 0;

  virtual void enterSingle_input(TParser2::Single_inputContext *ctx) = 0;
  virtual void exitSingle_input(TParser2::Single_inputContext *ctx) = 0;

  // formula_parse starts the grammar at this rule, so its trees have a File_inputContext on top
  // and no RootContext above it. After a syntax error the tree holds what was parsed up to there,
  // so a child looked up in a ctx may be null.
  virtual void enterFile_input(TParser2::File_inputContext *ctx) = 0;
  virtual void exitFile_input(TParser2::File_inputContext *ctx) = 0;

  virtual void enterEval_input(TParser2::Eval_inputContext *ctx) = 0;
  virtual void exitEval_input(TParser2::Eval_inputContext *ctx) = 0;

  virtual void enterStmt(TParser2::StmtContext *ctx) = 0;
  virtual void exitStmt(TParser2::StmtContext *ctx) = 0;

  virtual void enterIf_stmt(TParser2::If_stmtContext *ctx) = 0;
  virtual void exitIf_stmt(TParser2::If_stmtContext *ctx) = 0;

  virtual void enterWhile_stmt(TParser2::While_stmtContext *ctx) = 0;
  virtual void exitWhile_stmt(TParser2::While_stmtContext *ctx) = 0;

  virtual void enterFor_stmt(TParser2::For_stmtContext *ctx) = 0;
  virtual void exitFor_stmt(TParser2::For_stmtContext *ctx) = 0;

  virtual void enterTry_stmt(TParser2::Try_stmtContext *ctx) = 0;
  virtual void exitTry_stmt(TParser2::Try_stmtContext *ctx) = 0;

  virtual void enterWith_stmt(TParser2::With_stmtContext *ctx) = 0;
  virtual void exitWith_stmt(TParser2::With_stmtContext *ctx) = 0;

  virtual void enterClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext *ctx) = 0;
  virtual void exitClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext *ctx) = 0;

  // Suites nest: with an if inside the body of another if, enterSuite runs twice before the first
  // exitSuite. State kept for a block therefore needs a stack; a single field would be overwritten
  // by the inner block.
  virtual void enterSuite(TParser2::SuiteContext *ctx) = 0;
  virtual void exitSuite(TParser2::SuiteContext *ctx) = 0;

  // Decorators stand before the definition in the text, so they are walked before enterFuncdef or
  // enterClassdef is called. A listener that needs them there has to keep them until then.
  virtual void enterDecorator(TParser2::DecoratorContext *ctx) = 0;
  virtual void exitDecorator(TParser2::DecoratorContext *ctx) = 0;

  virtual void enterElif_clause(TParser2::Elif_clauseContext *ctx) = 0;
  virtual void exitElif_clause(TParser2::Elif_clauseContext *ctx) = 0;

  // Python allows else after if, while, for and try, and this one pair serves them; ctx->parent
  // tells which statement the clause belongs to.
  virtual void enterElse_clause(TParser2::Else_clauseContext *ctx) = 0;
  virtual void exitElse_clause(TParser2::Else_clauseContext *ctx) = 0;

  virtual void enterFinally_clause(TParser2::Finally_clauseContext *ctx) = 0;
  virtual void exitFinally_clause(TParser2::Finally_clauseContext *ctx) = 0;

  virtual void enterWith_item(TParser2::With_itemContext *ctx) = 0;
  virtual void exitWith_item(TParser2::With_itemContext *ctx) = 0;

  virtual void enterExcept_clause(TParser2::Except_clauseContext *ctx) = 0;
  virtual void exitExcept_clause(TParser2::Except_clauseContext *ctx) = 0;

  virtual void enterClassdef(TParser2::ClassdefContext *ctx) = 0;
  virtual void exitClassdef(TParser2::ClassdefContext *ctx) = 0;

  virtual void enterFuncdef(TParser2::FuncdefContext *ctx) = 0;
  virtual void exitFuncdef(TParser2::FuncdefContext *ctx) = 0;

  // Python's grammar uses this list for the parameters of def and varargslist for those of lambda.
  // Code that handles parameters has to cover both families, or it misses one of the two kinds of
  // function.
  virtual void enterTypedargslist(TParser2::TypedargslistContext *ctx) = 0;
  virtual void exitTypedargslist(TParser2::TypedargslistContext *ctx) = 0;

  virtual void enterArgs(TParser2::ArgsContext *ctx) = 0;
  virtual void exitArgs(TParser2::ArgsContext *ctx) = 0;

  virtual void enterKwargs(TParser2::KwargsContext *ctx) = 0;
  virtual void exitKwargs(TParser2::KwargsContext *ctx) = 0;

  virtual void enterDef_parameters(TParser2::Def_parametersContext *ctx) = 0;
  virtual void exitDef_parameters(TParser2::Def_parametersContext *ctx) = 0;

  virtual void enterDef_parameter(TParser2::Def_parameterContext *ctx) = 0;
  virtual void exitDef_parameter(TParser2::Def_parameterContext *ctx) = 0;

  virtual void enterNamed_parameter(TParser2::Named_parameterContext *ctx) = 0;
  virtual void exitNamed_parameter(TParser2::Named_parameterContext *ctx) = 0;

  // One simple statement line may hold several small ones: a = 1; b = 2 gives one enterSimple_stmt
  // and, inside it, two enterExpr_stmt calls.
  virtual void enterSimple_stmt(TParser2::Simple_stmtContext *ctx) = 0;
  virtual void exitSimple_stmt(TParser2::Simple_stmtContext *ctx) = 0;

  // Covers a bare expression as well as an assignment, so a call here does not by itself mean that
  // a variable is written; the children of ctx decide.
  virtual void enterExpr_stmt(TParser2::Expr_stmtContext *ctx) = 0;
  virtual void exitExpr_stmt(TParser2::Expr_stmtContext *ctx) = 0;

  // print and exec are statements in Python 2 only, while nonlocal exists in Python 3 only. The
  // interface has callbacks for all three, so none of them may be taken as impossible.
  virtual void enterPrint_stmt(TParser2::Print_stmtContext *ctx) = 0;
  virtual void exitPrint_stmt(TParser2::Print_stmtContext *ctx) = 0;

  virtual void enterDel_stmt(TParser2::Del_stmtContext *ctx) = 0;
  virtual void exitDel_stmt(TParser2::Del_stmtContext *ctx) = 0;

  virtual void enterPass_stmt(TParser2::Pass_stmtContext *ctx) = 0;
  virtual void exitPass_stmt(TParser2::Pass_stmtContext *ctx) = 0;

  virtual void enterBreak_stmt(TParser2::Break_stmtContext *ctx) = 0;
  virtual void exitBreak_stmt(TParser2::Break_stmtContext *ctx) = 0;

  virtual void enterContinue_stmt(TParser2::Continue_stmtContext *ctx) = 0;
  virtual void exitContinue_stmt(TParser2::Continue_stmtContext *ctx) = 0;

  virtual void enterReturn_stmt(TParser2::Return_stmtContext *ctx) = 0;
  virtual void exitReturn_stmt(TParser2::Return_stmtContext *ctx) = 0;

  virtual void enterRaise_stmt(TParser2::Raise_stmtContext *ctx) = 0;
  virtual void exitRaise_stmt(TParser2::Raise_stmtContext *ctx) = 0;

  virtual void enterYield_stmt(TParser2::Yield_stmtContext *ctx) = 0;
  virtual void exitYield_stmt(TParser2::Yield_stmtContext *ctx) = 0;

  virtual void enterImport_stmt(TParser2::Import_stmtContext *ctx) = 0;
  virtual void exitImport_stmt(TParser2::Import_stmtContext *ctx) = 0;

  virtual void enterFrom_stmt(TParser2::From_stmtContext *ctx) = 0;
  virtual void exitFrom_stmt(TParser2::From_stmtContext *ctx) = 0;

  virtual void enterGlobal_stmt(TParser2::Global_stmtContext *ctx) = 0;
  virtual void exitGlobal_stmt(TParser2::Global_stmtContext *ctx) = 0;

  virtual void enterExec_stmt(TParser2::Exec_stmtContext *ctx) = 0;
  virtual void exitExec_stmt(TParser2::Exec_stmtContext *ctx) = 0;

  virtual void enterAssert_stmt(TParser2::Assert_stmtContext *ctx) = 0;
  virtual void exitAssert_stmt(TParser2::Assert_stmtContext *ctx) = 0;

  virtual void enterNonlocal_stmt(TParser2::Nonlocal_stmtContext *ctx) = 0;
  virtual void exitNonlocal_stmt(TParser2::Nonlocal_stmtContext *ctx) = 0;

  virtual void enterTestlist_star_expr(TParser2::Testlist_star_exprContext *ctx) = 0;
  virtual void exitTestlist_star_expr(TParser2::Testlist_star_exprContext *ctx) = 0;

  virtual void enterStar_expr(TParser2::Star_exprContext *ctx) = 0;
  virtual void exitStar_expr(TParser2::Star_exprContext *ctx) = 0;

  virtual void enterAssign_part(TParser2::Assign_partContext *ctx) = 0;
  virtual void exitAssign_part(TParser2::Assign_partContext *ctx) = 0;

  virtual void enterExprlist(TParser2::ExprlistContext *ctx) = 0;
  virtual void exitExprlist(TParser2::ExprlistContext *ctx) = 0;

  // Serves the names of a from import, where each is a single name with an optional alias;
  // dotted_as_names serves a plain import, whose names may have dots, as in import a.b as c.
  virtual void enterImport_as_names(TParser2::Import_as_namesContext *ctx) = 0;
  virtual void exitImport_as_names(TParser2::Import_as_namesContext *ctx) = 0;

  virtual void enterImport_as_name(TParser2::Import_as_nameContext *ctx) = 0;
  virtual void exitImport_as_name(TParser2::Import_as_nameContext *ctx) = 0;

  virtual void enterDotted_as_names(TParser2::Dotted_as_namesContext *ctx) = 0;
  virtual void exitDotted_as_names(TParser2::Dotted_as_namesContext *ctx) = 0;

  virtual void enterDotted_as_name(TParser2::Dotted_as_nameContext *ctx) = 0;
  virtual void exitDotted_as_name(TParser2::Dotted_as_nameContext *ctx) = 0;

  // getText() on a context joins its tokens without the blanks between them: a if b else c comes
  // back as aifbelsec. Where the source text matters, take it from the input or token stream over
  // the range of the ctx.
  virtual void enterTest(TParser2::TestContext *ctx) = 0;
  virtual void exitTest(TParser2::TestContext *ctx) = 0;

  virtual void enterVarargslist(TParser2::VarargslistContext *ctx) = 0;
  virtual void exitVarargslist(TParser2::VarargslistContext *ctx) = 0;

  virtual void enterVardef_parameters(TParser2::Vardef_parametersContext *ctx) = 0;
  virtual void exitVardef_parameters(TParser2::Vardef_parametersContext *ctx) = 0;

  virtual void enterVardef_parameter(TParser2::Vardef_parameterContext *ctx) = 0;
  virtual void exitVardef_parameter(TParser2::Vardef_parameterContext *ctx) = 0;

  virtual void enterVarargs(TParser2::VarargsContext *ctx) = 0;
  virtual void exitVarargs(TParser2::VarargsContext *ctx) = 0;

  virtual void enterVarkwargs(TParser2::VarkwargsContext *ctx) = 0;
  virtual void exitVarkwargs(TParser2::VarkwargsContext *ctx) = 0;

  // The walker goes into both operands of and and or, so a listener sees the right side even where
  // Python would not evaluate it.
  virtual void enterLogical_test(TParser2::Logical_testContext *ctx) = 0;
  virtual void exitLogical_test(TParser2::Logical_testContext *ctx) = 0;

  virtual void enterComparison(TParser2::ComparisonContext *ctx) = 0;
  virtual void exitComparison(TParser2::ComparisonContext *ctx) = 0;

  // The operators share this pair, so ctx has to be examined to learn which one applies. Exits
  // come innermost first: in 1 + 2 * 3 the exit for 2 * 3 precedes the exit for the whole sum,
  // which suits a stack of operand values.
  virtual void enterExpr(TParser2::ExprContext *ctx) = 0;
  virtual void exitExpr(TParser2::ExprContext *ctx) = 0;

  virtual void enterAtom(TParser2::AtomContext *ctx) = 0;
  virtual void exitAtom(TParser2::AtomContext *ctx) = 0;

  // Dict and set displays share this context; the children of ctx tell them apart.
  virtual void enterDictorsetmaker(TParser2::DictorsetmakerContext *ctx) = 0;
  virtual void exitDictorsetmaker(TParser2::DictorsetmakerContext *ctx) = 0;

  virtual void enterTestlist_comp(TParser2::Testlist_compContext *ctx) = 0;
  virtual void exitTestlist_comp(TParser2::Testlist_compContext *ctx) = 0;

  virtual void enterTestlist(TParser2::TestlistContext *ctx) = 0;
  virtual void exitTestlist(TParser2::TestlistContext *ctx) = 0;

  virtual void enterDotted_name(TParser2::Dotted_nameContext *ctx) = 0;
  virtual void exitDotted_name(TParser2::Dotted_nameContext *ctx) = 0;

  // Also called for the name after a dot in a trailer: in a.b the b is an attribute. A listener
  // that collects variables has to check ctx->parent.
  virtual void enterName(TParser2::NameContext *ctx) = 0;
  virtual void exitName(TParser2::NameContext *ctx) = 0;

  virtual void enterNumber(TParser2::NumberContext *ctx) = 0;
  virtual void exitNumber(TParser2::NumberContext *ctx) = 0;

  virtual void enterInteger(TParser2::IntegerContext *ctx) = 0;
  virtual void exitInteger(TParser2::IntegerContext *ctx) = 0;

  virtual void enterYield_expr(TParser2::Yield_exprContext *ctx) = 0;
  virtual void exitYield_expr(TParser2::Yield_exprContext *ctx) = 0;

  virtual void enterYield_arg(TParser2::Yield_argContext *ctx) = 0;
  virtual void exitYield_arg(TParser2::Yield_argContext *ctx) = 0;

  // The optional arguments after a dotted name go to the same trailer, so a.f(x)(y) has two
  // trailers, .f(x) and (y), and not three.
  virtual void enterTrailer(TParser2::TrailerContext *ctx) = 0;
  virtual void exitTrailer(TParser2::TrailerContext *ctx) = 0;

  // Entered for an opening parenthesis and for an opening bracket alike, so this is not always a
  // call: x[0] comes here too. An empty call f() has no argument list to enter.
  virtual void enterArguments(TParser2::ArgumentsContext *ctx) = 0;
  virtual void exitArguments(TParser2::ArgumentsContext *ctx) = 0;

  virtual void enterArglist(TParser2::ArglistContext *ctx) = 0;
  virtual void exitArglist(TParser2::ArglistContext *ctx) = 0;

  // Positional, keyword and starred arguments share this pair, so f(a, k=1) enters it twice and
  // the form has to be read from ctx.
  virtual void enterArgument(TParser2::ArgumentContext *ctx) = 0;
  virtual void exitArgument(TParser2::ArgumentContext *ctx) = 0;

  virtual void enterSubscriptlist(TParser2::SubscriptlistContext *ctx) = 0;
  virtual void exitSubscriptlist(TParser2::SubscriptlistContext *ctx) = 0;

  virtual void enterSubscript(TParser2::SubscriptContext *ctx) = 0;
  virtual void exitSubscript(TParser2::SubscriptContext *ctx) = 0;

  // Holds the second colon of a slice and what follows it: in x[1:8:2] that is :2. The step may be
  // left out, as in x[1:8:], so test for it before use.
  virtual void enterSliceop(TParser2::SliceopContext *ctx) = 0;
  virtual void exitSliceop(TParser2::SliceopContext *ctx) = 0;

  // Comprehension clauses nest through comp_iter: in [a for b in c for d in b] the clause for d is
  // entered and left before the clause for b is left.
  virtual void enterComp_for(TParser2::Comp_forContext *ctx) = 0;
  virtual void exitComp_for(TParser2::Comp_forContext *ctx) = 0;

  virtual void enterComp_iter(TParser2::Comp_iterContext *ctx) = 0;
  virtual void exitComp_iter(TParser2::Comp_iterContext *ctx) = 0;


};

}  // namespace antlr_pp
