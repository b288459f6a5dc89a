
/*
 * Declares the visitor by which code computes a result from a TParser2 parse tree. A call of
 * visit(tree) goes to the node's accept, which calls the method here that matches the node's type,
 * and the result comes back as an antlrcpp::Any. Unlike with a listener, the override controls the
 * descent: children are visited only if it calls visit or visitChildren on them, and in the order
 * it chooses. The methods are pure virtual, so a new grammar rule, once the code is generated
 * again, leaves concrete visitors abstract until they implement its method.
 */
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2

#pragma once


#include "antlr4-runtime.h"
#include "TParser2.h"


namespace antlr_pp {

/**
 * This class defines an abstract visitor for a parse tree
 * produced by TParser2.
 */
class  TParser2Visitor : public antlr4::tree::AbstractParseTreeVisitor {
public:

  /**
   * Visit parse trees produced by TParser2.
   */
    virtual antlrcpp::Any visitRoot(TParser2::RootContext *context) = 0;

    virtual antlrcpp::Any visitSingle_input(TParser2::Single_inputContext *context) = 0;

    // The top node of the trees that formula_parse returns. Its file_input() gives null when the
    // parse was stopped, so test the pointer before visiting.
    virtual antlrcpp::Any visitFile_input(TParser2::File_inputContext *context) = 0;

    virtual antlrcpp::Any visitEval_input(TParser2::Eval_inputContext *context) = 0;

    virtual antlrcpp::Any visitStmt(TParser2::StmtContext *context) = 0;

    // An evaluating override can visit the condition first and then only the branch that applies;
    // calling visitChildren here would run through the condition and every branch in turn.
    virtual antlrcpp::Any visitIf_stmt(TParser2::If_stmtContext *context) = 0;

    virtual antlrcpp::Any visitWhile_stmt(TParser2::While_stmtContext *context) = 0;

    virtual antlrcpp::Any visitFor_stmt(TParser2::For_stmtContext *context) = 0;

    virtual antlrcpp::Any visitTry_stmt(TParser2::Try_stmtContext *context) = 0;

    virtual antlrcpp::Any visitWith_stmt(TParser2::With_stmtContext *context) = 0;

    virtual antlrcpp::Any visitClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext *context) = 0;

    virtual antlrcpp::Any visitSuite(TParser2::SuiteContext *context) = 0;

    virtual antlrcpp::Any visitDecorator(TParser2::DecoratorContext *context) = 0;

    virtual antlrcpp::Any visitElif_clause(TParser2::Elif_clauseContext *context) = 0;

    virtual antlrcpp::Any visitElse_clause(TParser2::Else_clauseContext *context) = 0;

    virtual antlrcpp::Any visitFinally_clause(TParser2::Finally_clauseContext *context) = 0;

    virtual antlrcpp::Any visitWith_item(TParser2::With_itemContext *context) = 0;

    virtual antlrcpp::Any visitExcept_clause(TParser2::Except_clauseContext *context) = 0;

    virtual antlrcpp::Any visitClassdef(TParser2::ClassdefContext *context) = 0;

    virtual antlrcpp::Any visitFuncdef(TParser2::FuncdefContext *context) = 0;

    virtual antlrcpp::Any visitTypedargslist(TParser2::TypedargslistContext *context) = 0;

    virtual antlrcpp::Any visitArgs(TParser2::ArgsContext *context) = 0;

    virtual antlrcpp::Any visitKwargs(TParser2::KwargsContext *context) = 0;

    virtual antlrcpp::Any visitDef_parameters(TParser2::Def_parametersContext *context) = 0;

    virtual antlrcpp::Any visitDef_parameter(TParser2::Def_parameterContext *context) = 0;

    virtual antlrcpp::Any visitNamed_parameter(TParser2::Named_parameterContext *context) = 0;

    // With the default aggregateResult, visitChildren returns the result of the last child only,
    // so the results of earlier statements on the line are dropped unless an override gathers
    // them.
    virtual antlrcpp::Any visitSimple_stmt(TParser2::Simple_stmtContext *context) = 0;

    virtual antlrcpp::Any visitExpr_stmt(TParser2::Expr_stmtContext *context) = 0;

    virtual antlrcpp::Any visitPrint_stmt(TParser2::Print_stmtContext *context) = 0;

    virtual antlrcpp::Any visitDel_stmt(TParser2::Del_stmtContext *context) = 0;

    virtual antlrcpp::Any visitPass_stmt(TParser2::Pass_stmtContext *context) = 0;

    virtual antlrcpp::Any visitBreak_stmt(TParser2::Break_stmtContext *context) = 0;

    virtual antlrcpp::Any visitContinue_stmt(TParser2::Continue_stmtContext *context) = 0;

    virtual antlrcpp::Any visitReturn_stmt(TParser2::Return_stmtContext *context) = 0;

    virtual antlrcpp::Any visitRaise_stmt(TParser2::Raise_stmtContext *context) = 0;

    virtual antlrcpp::Any visitYield_stmt(TParser2::Yield_stmtContext *context) = 0;

    virtual antlrcpp::Any visitImport_stmt(TParser2::Import_stmtContext *context) = 0;

    virtual antlrcpp::Any visitFrom_stmt(TParser2::From_stmtContext *context) = 0;

    virtual antlrcpp::Any visitGlobal_stmt(TParser2::Global_stmtContext *context) = 0;

    virtual antlrcpp::Any visitExec_stmt(TParser2::Exec_stmtContext *context) = 0;

    virtual antlrcpp::Any visitAssert_stmt(TParser2::Assert_stmtContext *context) = 0;

    virtual antlrcpp::Any visitNonlocal_stmt(TParser2::Nonlocal_stmtContext *context) = 0;

    virtual antlrcpp::Any visitTestlist_star_expr(TParser2::Testlist_star_exprContext *context) = 0;

    virtual antlrcpp::Any visitStar_expr(TParser2::Star_exprContext *context) = 0;

    virtual antlrcpp::Any visitAssign_part(TParser2::Assign_partContext *context) = 0;

    virtual antlrcpp::Any visitExprlist(TParser2::ExprlistContext *context) = 0;

    virtual antlrcpp::Any visitImport_as_names(TParser2::Import_as_namesContext *context) = 0;

    virtual antlrcpp::Any visitImport_as_name(TParser2::Import_as_nameContext *context) = 0;

    virtual antlrcpp::Any visitDotted_as_names(TParser2::Dotted_as_namesContext *context) = 0;

    virtual antlrcpp::Any visitDotted_as_name(TParser2::Dotted_as_nameContext *context) = 0;

    virtual antlrcpp::Any visitTest(TParser2::TestContext *context) = 0;

    virtual antlrcpp::Any visitVarargslist(TParser2::VarargslistContext *context) = 0;

    virtual antlrcpp::Any visitVardef_parameters(TParser2::Vardef_parametersContext *context) = 0;

    virtual antlrcpp::Any visitVardef_parameter(TParser2::Vardef_parameterContext *context) = 0;

    virtual antlrcpp::Any visitVarargs(TParser2::VarargsContext *context) = 0;

    virtual antlrcpp::Any visitVarkwargs(TParser2::VarkwargsContext *context) = 0;

    // Short-circuit evaluation is up to the override: visit the left operand, and the right one
    // only if the left has not settled the result.
    virtual antlrcpp::Any visitLogical_test(TParser2::Logical_testContext *context) = 0;

    virtual antlrcpp::Any visitComparison(TParser2::ComparisonContext *context) = 0;

    // Overrides have to agree on the type put into the Any, since as<T>() throws std::bad_cast for
    // another type: a result stored as int 1 cannot be read with as<size_t>().
    virtual antlrcpp::Any visitExpr(TParser2::ExprContext *context) = 0;

    // Plain visitChildren loses the value of a parenthesized expression: for (1) the last child is
    // the closing parenthesis, whose default result replaces that of the 1. Visit the inner node
    // directly.
    virtual antlrcpp::Any visitAtom(TParser2::AtomContext *context) = 0;

    virtual antlrcpp::Any visitDictorsetmaker(TParser2::DictorsetmakerContext *context) = 0;

    virtual antlrcpp::Any visitTestlist_comp(TParser2::Testlist_compContext *context) = 0;

    virtual antlrcpp::Any visitTestlist(TParser2::TestlistContext *context) = 0;

    virtual antlrcpp::Any visitDotted_name(TParser2::Dotted_nameContext *context) = 0;

    virtual antlrcpp::Any visitName(TParser2::NameContext *context) = 0;

    virtual antlrcpp::Any visitNumber(TParser2::NumberContext *context) = 0;

    virtual antlrcpp::Any visitInteger(TParser2::IntegerContext *context) = 0;

    virtual antlrcpp::Any visitYield_expr(TParser2::Yield_exprContext *context) = 0;

    virtual antlrcpp::Any visitYield_arg(TParser2::Yield_argContext *context) = 0;

    // A trailer applies to the value before it, which is not an argument of this method, so the
    // override for the atom has to keep that value where this one can reach it. In a.b(c) the name
    // and the arguments arrive in one trailer.
    virtual antlrcpp::Any visitTrailer(TParser2::TrailerContext *context) = 0;

    virtual antlrcpp::Any visitArguments(TParser2::ArgumentsContext *context) = 0;

    virtual antlrcpp::Any visitArglist(TParser2::ArglistContext *context) = 0;

    virtual antlrcpp::Any visitArgument(TParser2::ArgumentContext *context) = 0;

    virtual antlrcpp::Any visitSubscriptlist(TParser2::SubscriptlistContext *context) = 0;

    virtual antlrcpp::Any visitSubscript(TParser2::SubscriptContext *context) = 0;

    virtual antlrcpp::Any visitSliceop(TParser2::SliceopContext *context) = 0;

    virtual antlrcpp::Any visitComp_for(TParser2::Comp_forContext *context) = 0;

    // Carries the further for and if clauses of a comprehension; the clauses after it lie below it
    // in the tree, so an override that does not descend skips them too.
    virtual antlrcpp::Any visitComp_iter(TParser2::Comp_iterContext *context) = 0;


};

}  // namespace antlr_pp
