
/*
 * Supplies do-nothing bodies for the enter and exit callbacks that ANTLR fires for the TParser2
 * grammar rules, plus the generic callbacks for rules, tokens and error nodes. Control comes from
 * outside: a ParseTreeWalker goes through the tree depth first, and the context object of a rule
 * node calls the enter method that fits its own type, then the exit method once its children are
 * done. A subclass overrides the callbacks it needs, and other events end in the empty bodies. The
 * class holds no state and its callbacks return nothing, so results have to be gathered in fields
 * of the subclass.
 */
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2

#pragma once


#include "antlr4-runtime.h"
#include "TParser2Listener.h"


namespace antlr_pp {

/**
 * This class provides an empty implementation of TParser2Listener,
 * which can be extended to create a listener which only needs to handle a subset
 * of the available methods.
 */
class  TParser2BaseListener : public TParser2Listener {
public:

  // The parameter name is commented out because the body does not use it, which avoids
  // unused-parameter warnings; an overriding method gives it a name again. The override keyword
  // makes the compiler check the signature against TParser2Listener. A subclass gains by using it
  // too, since a misspelt name or a different context type would otherwise compile as a new,
  // unrelated method that the walker does not call.
  virtual void enterRoot(TParser2::RootContext * /*ctx*/) override { }
  // Runs after the callbacks of the whole subtree below the node. When a walk starts at a Root
  // node, this is the last rule-specific callback, with just exitEveryRule after it, so results
  // collected on the way can be finished here.
  virtual void exitRoot(TParser2::RootContext * /*ctx*/) override { }

  virtual void enterSingle_input(TParser2::Single_inputContext * /*ctx*/) override { }
  virtual void exitSingle_input(TParser2::Single_inputContext * /*ctx*/) override { }

  // The type of the node decides which callback runs. Handling File_input nodes therefore has no
  // effect on Single_input or Eval_input nodes; logic meant for all three has to be called from
  // three overrides.
  virtual void enterFile_input(TParser2::File_inputContext * /*ctx*/) override { }
  virtual void exitFile_input(TParser2::File_inputContext * /*ctx*/) override { }

  virtual void enterEval_input(TParser2::Eval_inputContext * /*ctx*/) override { }
  virtual void exitEval_input(TParser2::Eval_inputContext * /*ctx*/) override { }

  // If one Stmt node lies inside another, the calls arrive as enter outer, enter inner, exit
  // inner, exit outer. A single field set on enter would be overwritten by the inner node and be
  // wrong when the outer one exits, so per-node state belongs on a stack that is pushed here and
  // popped in exitStmt.
  virtual void enterStmt(TParser2::StmtContext * /*ctx*/) override { }
  virtual void exitStmt(TParser2::StmtContext * /*ctx*/) override { }

  virtual void enterIf_stmt(TParser2::If_stmtContext * /*ctx*/) override { }
  virtual void exitIf_stmt(TParser2::If_stmtContext * /*ctx*/) override { }

  virtual void enterWhile_stmt(TParser2::While_stmtContext * /*ctx*/) override { }
  virtual void exitWhile_stmt(TParser2::While_stmtContext * /*ctx*/) override { }

  virtual void enterFor_stmt(TParser2::For_stmtContext * /*ctx*/) override { }
  virtual void exitFor_stmt(TParser2::For_stmtContext * /*ctx*/) override { }

  virtual void enterTry_stmt(TParser2::Try_stmtContext * /*ctx*/) override { }
  virtual void exitTry_stmt(TParser2::Try_stmtContext * /*ctx*/) override { }

  virtual void enterWith_stmt(TParser2::With_stmtContext * /*ctx*/) override { }
  virtual void exitWith_stmt(TParser2::With_stmtContext * /*ctx*/) override { }

  virtual void enterClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext * /*ctx*/) override { }
  virtual void exitClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext * /*ctx*/) override { }

  // The context pointer is lent for the call. The tree nodes are owned by the parser that built
  // them, so a subclass that stores such pointers must not use them after that parser is destroyed
  // or reset, and must not delete them.
  virtual void enterSuite(TParser2::SuiteContext * /*ctx*/) override { }
  virtual void exitSuite(TParser2::SuiteContext * /*ctx*/) override { }

  virtual void enterDecorator(TParser2::DecoratorContext * /*ctx*/) override { }
  virtual void exitDecorator(TParser2::DecoratorContext * /*ctx*/) override { }

  // In a walk over a finished tree the children of the context are already present on entry. If
  // the listener is attached to the parser with addParseListener instead, enter callbacks run
  // while the node is still being built, and its children should be read in the matching exit
  // callback.
  virtual void enterElif_clause(TParser2::Elif_clauseContext * /*ctx*/) override { }
  virtual void exitElif_clause(TParser2::Elif_clauseContext * /*ctx*/) override { }

  virtual void enterElse_clause(TParser2::Else_clauseContext * /*ctx*/) override { }
  virtual void exitElse_clause(TParser2::Else_clauseContext * /*ctx*/) override { }

  virtual void enterFinally_clause(TParser2::Finally_clauseContext * /*ctx*/) override { }
  virtual void exitFinally_clause(TParser2::Finally_clauseContext * /*ctx*/) override { }

  virtual void enterWith_item(TParser2::With_itemContext * /*ctx*/) override { }
  virtual void exitWith_item(TParser2::With_itemContext * /*ctx*/) override { }

  virtual void enterExcept_clause(TParser2::Except_clauseContext * /*ctx*/) override { }
  virtual void exitExcept_clause(TParser2::Except_clauseContext * /*ctx*/) override { }

  virtual void enterClassdef(TParser2::ClassdefContext * /*ctx*/) override { }
  virtual void exitClassdef(TParser2::ClassdefContext * /*ctx*/) override { }

  // Enter and exit are separate overrides, and overriding one leaves the other empty. A subclass
  // that opens something here, such as a scope, has to close it in exitFuncdef, or it stays open
  // for the nodes that follow.
  virtual void enterFuncdef(TParser2::FuncdefContext * /*ctx*/) override { }
  virtual void exitFuncdef(TParser2::FuncdefContext * /*ctx*/) override { }

  virtual void enterTypedargslist(TParser2::TypedargslistContext * /*ctx*/) override { }
  virtual void exitTypedargslist(TParser2::TypedargslistContext * /*ctx*/) override { }

  virtual void enterArgs(TParser2::ArgsContext * /*ctx*/) override { }
  virtual void exitArgs(TParser2::ArgsContext * /*ctx*/) override { }

  virtual void enterKwargs(TParser2::KwargsContext * /*ctx*/) override { }
  virtual void exitKwargs(TParser2::KwargsContext * /*ctx*/) override { }

  virtual void enterDef_parameters(TParser2::Def_parametersContext * /*ctx*/) override { }
  virtual void exitDef_parameters(TParser2::Def_parametersContext * /*ctx*/) override { }

  virtual void enterDef_parameter(TParser2::Def_parameterContext * /*ctx*/) override { }
  virtual void exitDef_parameter(TParser2::Def_parameterContext * /*ctx*/) override { }

  virtual void enterNamed_parameter(TParser2::Named_parameterContext * /*ctx*/) override { }
  virtual void exitNamed_parameter(TParser2::Named_parameterContext * /*ctx*/) override { }

  // ParseTreeWalker does not catch exceptions from callbacks. One thrown here ends the walk, and
  // the exit callbacks of the nodes still open are not run, so cleanup that must happen should not
  // depend on them.
  virtual void enterSimple_stmt(TParser2::Simple_stmtContext * /*ctx*/) override { }
  virtual void exitSimple_stmt(TParser2::Simple_stmtContext * /*ctx*/) override { }

  virtual void enterExpr_stmt(TParser2::Expr_stmtContext * /*ctx*/) override { }
  virtual void exitExpr_stmt(TParser2::Expr_stmtContext * /*ctx*/) override { }

  virtual void enterPrint_stmt(TParser2::Print_stmtContext * /*ctx*/) override { }
  virtual void exitPrint_stmt(TParser2::Print_stmtContext * /*ctx*/) override { }

  virtual void enterDel_stmt(TParser2::Del_stmtContext * /*ctx*/) override { }
  virtual void exitDel_stmt(TParser2::Del_stmtContext * /*ctx*/) override { }

  virtual void enterPass_stmt(TParser2::Pass_stmtContext * /*ctx*/) override { }
  virtual void exitPass_stmt(TParser2::Pass_stmtContext * /*ctx*/) override { }

  virtual void enterBreak_stmt(TParser2::Break_stmtContext * /*ctx*/) override { }
  virtual void exitBreak_stmt(TParser2::Break_stmtContext * /*ctx*/) override { }

  virtual void enterContinue_stmt(TParser2::Continue_stmtContext * /*ctx*/) override { }
  virtual void exitContinue_stmt(TParser2::Continue_stmtContext * /*ctx*/) override { }

  virtual void enterReturn_stmt(TParser2::Return_stmtContext * /*ctx*/) override { }
  virtual void exitReturn_stmt(TParser2::Return_stmtContext * /*ctx*/) override { }

  // A tree built from input with syntax errors still contains rule nodes, and these get their
  // callbacks as usual. Such a node may lack children that the rule normally has, and the
  // generated accessors then return a null pointer, so an override should test for null before
  // using a child.
  virtual void enterRaise_stmt(TParser2::Raise_stmtContext * /*ctx*/) override { }
  virtual void exitRaise_stmt(TParser2::Raise_stmtContext * /*ctx*/) override { }

  virtual void enterYield_stmt(TParser2::Yield_stmtContext * /*ctx*/) override { }
  virtual void exitYield_stmt(TParser2::Yield_stmtContext * /*ctx*/) override { }

  virtual void enterImport_stmt(TParser2::Import_stmtContext * /*ctx*/) override { }
  virtual void exitImport_stmt(TParser2::Import_stmtContext * /*ctx*/) override { }

  virtual void enterFrom_stmt(TParser2::From_stmtContext * /*ctx*/) override { }
  virtual void exitFrom_stmt(TParser2::From_stmtContext * /*ctx*/) override { }

  virtual void enterGlobal_stmt(TParser2::Global_stmtContext * /*ctx*/) override { }
  virtual void exitGlobal_stmt(TParser2::Global_stmtContext * /*ctx*/) override { }

  virtual void enterExec_stmt(TParser2::Exec_stmtContext * /*ctx*/) override { }
  virtual void exitExec_stmt(TParser2::Exec_stmtContext * /*ctx*/) override { }

  virtual void enterAssert_stmt(TParser2::Assert_stmtContext * /*ctx*/) override { }
  virtual void exitAssert_stmt(TParser2::Assert_stmtContext * /*ctx*/) override { }

  virtual void enterNonlocal_stmt(TParser2::Nonlocal_stmtContext * /*ctx*/) override { }
  virtual void exitNonlocal_stmt(TParser2::Nonlocal_stmtContext * /*ctx*/) override { }

  virtual void enterTestlist_star_expr(TParser2::Testlist_star_exprContext * /*ctx*/) override { }
  virtual void exitTestlist_star_expr(TParser2::Testlist_star_exprContext * /*ctx*/) override { }

  virtual void enterStar_expr(TParser2::Star_exprContext * /*ctx*/) override { }
  virtual void exitStar_expr(TParser2::Star_exprContext * /*ctx*/) override { }

  virtual void enterAssign_part(TParser2::Assign_partContext * /*ctx*/) override { }
  virtual void exitAssign_part(TParser2::Assign_partContext * /*ctx*/) override { }

  virtual void enterExprlist(TParser2::ExprlistContext * /*ctx*/) override { }
  virtual void exitExprlist(TParser2::ExprlistContext * /*ctx*/) override { }

  // Callbacks of descendants come between the enter and exit of their ancestor. With two
  // Import_as_name nodes below this one, the order is enterImport_as_names, enter and exit of the
  // first, enter and exit of the second, exitImport_as_names. A list filled by the inner callbacks
  // is therefore empty here and complete in the exit method.
  virtual void enterImport_as_names(TParser2::Import_as_namesContext * /*ctx*/) override { }
  virtual void exitImport_as_names(TParser2::Import_as_namesContext * /*ctx*/) override { }

  virtual void enterImport_as_name(TParser2::Import_as_nameContext * /*ctx*/) override { }
  virtual void exitImport_as_name(TParser2::Import_as_nameContext * /*ctx*/) override { }

  virtual void enterDotted_as_names(TParser2::Dotted_as_namesContext * /*ctx*/) override { }
  virtual void exitDotted_as_names(TParser2::Dotted_as_namesContext * /*ctx*/) override { }

  virtual void enterDotted_as_name(TParser2::Dotted_as_nameContext * /*ctx*/) override { }
  virtual void exitDotted_as_name(TParser2::Dotted_as_nameContext * /*ctx*/) override { }

  virtual void enterTest(TParser2::TestContext * /*ctx*/) override { }
  virtual void exitTest(TParser2::TestContext * /*ctx*/) override { }

  virtual void enterVarargslist(TParser2::VarargslistContext * /*ctx*/) override { }
  virtual void exitVarargslist(TParser2::VarargslistContext * /*ctx*/) override { }

  virtual void enterVardef_parameters(TParser2::Vardef_parametersContext * /*ctx*/) override { }
  virtual void exitVardef_parameters(TParser2::Vardef_parametersContext * /*ctx*/) override { }

  virtual void enterVardef_parameter(TParser2::Vardef_parameterContext * /*ctx*/) override { }
  virtual void exitVardef_parameter(TParser2::Vardef_parameterContext * /*ctx*/) override { }

  virtual void enterVarargs(TParser2::VarargsContext * /*ctx*/) override { }
  virtual void exitVarargs(TParser2::VarargsContext * /*ctx*/) override { }

  virtual void enterVarkwargs(TParser2::VarkwargsContext * /*ctx*/) override { }
  virtual void exitVarkwargs(TParser2::VarkwargsContext * /*ctx*/) override { }

  virtual void enterLogical_test(TParser2::Logical_testContext * /*ctx*/) override { }
  virtual void exitLogical_test(TParser2::Logical_testContext * /*ctx*/) override { }

  virtual void enterComparison(TParser2::ComparisonContext * /*ctx*/) override { }
  virtual void exitComparison(TParser2::ComparisonContext * /*ctx*/) override { }

  virtual void enterExpr(TParser2::ExprContext * /*ctx*/) override { }
  virtual void exitExpr(TParser2::ExprContext * /*ctx*/) override { }

  virtual void enterAtom(TParser2::AtomContext * /*ctx*/) override { }
  virtual void exitAtom(TParser2::AtomContext * /*ctx*/) override { }

  virtual void enterDictorsetmaker(TParser2::DictorsetmakerContext * /*ctx*/) override { }
  virtual void exitDictorsetmaker(TParser2::DictorsetmakerContext * /*ctx*/) override { }

  virtual void enterTestlist_comp(TParser2::Testlist_compContext * /*ctx*/) override { }
  virtual void exitTestlist_comp(TParser2::Testlist_compContext * /*ctx*/) override { }

  virtual void enterTestlist(TParser2::TestlistContext * /*ctx*/) override { }
  virtual void exitTestlist(TParser2::TestlistContext * /*ctx*/) override { }

  virtual void enterDotted_name(TParser2::Dotted_nameContext * /*ctx*/) override { }
  virtual void exitDotted_name(TParser2::Dotted_nameContext * /*ctx*/) override { }

  // A rule callback receives the node and not its text. The text is available through getText on
  // the context, which joins the text of the tokens below it; tokens on hidden or skipped channels
  // are not part of that result.
  virtual void enterName(TParser2::NameContext * /*ctx*/) override { }
  virtual void exitName(TParser2::NameContext * /*ctx*/) override { }

  virtual void enterNumber(TParser2::NumberContext * /*ctx*/) override { }
  virtual void exitNumber(TParser2::NumberContext * /*ctx*/) override { }

  virtual void enterInteger(TParser2::IntegerContext * /*ctx*/) override { }
  virtual void exitInteger(TParser2::IntegerContext * /*ctx*/) override { }

  virtual void enterYield_expr(TParser2::Yield_exprContext * /*ctx*/) override { }
  virtual void exitYield_expr(TParser2::Yield_exprContext * /*ctx*/) override { }

  virtual void enterYield_arg(TParser2::Yield_argContext * /*ctx*/) override { }
  virtual void exitYield_arg(TParser2::Yield_argContext * /*ctx*/) override { }

  virtual void enterTrailer(TParser2::TrailerContext * /*ctx*/) override { }
  virtual void exitTrailer(TParser2::TrailerContext * /*ctx*/) override { }

  virtual void enterArguments(TParser2::ArgumentsContext * /*ctx*/) override { }
  virtual void exitArguments(TParser2::ArgumentsContext * /*ctx*/) override { }

  virtual void enterArglist(TParser2::ArglistContext * /*ctx*/) override { }
  virtual void exitArglist(TParser2::ArglistContext * /*ctx*/) override { }

  virtual void enterArgument(TParser2::ArgumentContext * /*ctx*/) override { }
  virtual void exitArgument(TParser2::ArgumentContext * /*ctx*/) override { }

  virtual void enterSubscriptlist(TParser2::SubscriptlistContext * /*ctx*/) override { }
  virtual void exitSubscriptlist(TParser2::SubscriptlistContext * /*ctx*/) override { }

  virtual void enterSubscript(TParser2::SubscriptContext * /*ctx*/) override { }
  virtual void exitSubscript(TParser2::SubscriptContext * /*ctx*/) override { }

  virtual void enterSliceop(TParser2::SliceopContext * /*ctx*/) override { }
  virtual void exitSliceop(TParser2::SliceopContext * /*ctx*/) override { }

  virtual void enterComp_for(TParser2::Comp_forContext * /*ctx*/) override { }
  virtual void exitComp_for(TParser2::Comp_forContext * /*ctx*/) override { }

  virtual void enterComp_iter(TParser2::Comp_iterContext * /*ctx*/) override { }
  virtual void exitComp_iter(TParser2::Comp_iterContext * /*ctx*/) override { }


  // Called for a rule node of whatever type, just before its specific enter method. For a Root
  // node with a single Name child the order is enterEveryRule, enterRoot, enterEveryRule,
  // enterName, exitName, exitEveryRule, exitRoot, exitEveryRule. Work done here is thus already
  // visible to the specific enter method.
  virtual void enterEveryRule(antlr4::ParserRuleContext * /*ctx*/) override { }
  // Mirrors enterEveryRule by running after the specific exit method. State pushed in the one and
  // popped in the other therefore stays available to both specific callbacks of the node.
  virtual void exitEveryRule(antlr4::ParserRuleContext * /*ctx*/) override { }
  // Called once for a token leaf, which has no enter and exit pair and does not trigger the
  // EveryRule callbacks. Tokens arrive in input order, mixed with the rule callbacks around them.
  virtual void visitTerminal(antlr4::tree::TerminalNode * /*node*/) override { }
  // Takes the place of visitTerminal for leaves created during error recovery, such as an
  // unexpected token that was skipped or a missing one that was made up. A subclass that looks
  // just at visitTerminal does not see them.
  virtual void visitErrorNode(antlr4::tree::ErrorNode * /*node*/) override { }

};

}  // namespace antlr_pp
