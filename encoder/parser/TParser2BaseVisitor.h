
/*
 * Gives the visit methods for the TParser2 rule contexts a default that descends into the
 * children, so an unmodified visitor goes through the whole tree without computing anything.
 * Calling visit on a tree makes the node's accept method select the visit method for its type;
 * that method calls visitChildren, which calls accept on the children in turn. Unlike a listener,
 * the visitor itself drives the traversal: an override decides whether, when and in what order the
 * children are visited. Results travel upwards as antlrcpp::Any return values, and the class has
 * no fields of its own.
 */
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2

#pragma once


#include "antlr4-runtime.h"
#include "TParser2Visitor.h"


namespace antlr_pp {

/**
 * This class provides an empty implementation of TParser2Visitor, which can be
 * extended to create a visitor which only needs to handle a subset of the available methods.
 */
class  TParser2BaseVisitor : public TParser2Visitor {
public:

  // The context must not be null, because visitChildren reads its list of children. An override
  // that picks out an optional child has to check that pointer before passing it to visit.
  virtual antlrcpp::Any visitRoot(TParser2::RootContext *ctx) override {
    // The inherited visitChildren starts with an empty Any and replaces it with the result of each
    // child in turn, so the last child wins. Children that return 1, 2 and 3 give 3, and if a
    // token follows them the result is empty, because visitTerminal returns an empty Any by
    // default. To combine the values, override aggregateResult or visit the children one by one.
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSingle_input(TParser2::Single_inputContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitFile_input(TParser2::File_inputContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitEval_input(TParser2::Eval_inputContext *ctx) override {
    return visitChildren(ctx);
  }

  // An override that returns without calling visitChildren, or visit on the children, cuts off the
  // subtree: overrides for nodes further down are not reached from here. That is useful for
  // skipping, but an easy way to lose nested nodes by accident.
  virtual antlrcpp::Any visitStmt(TParser2::StmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitIf_stmt(TParser2::If_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitWhile_stmt(TParser2::While_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitFor_stmt(TParser2::For_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTry_stmt(TParser2::Try_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitWith_stmt(TParser2::With_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitClass_or_func_def_stmt(TParser2::Class_or_func_def_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSuite(TParser2::SuiteContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDecorator(TParser2::DecoratorContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitElif_clause(TParser2::Elif_clauseContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitElse_clause(TParser2::Else_clauseContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitFinally_clause(TParser2::Finally_clauseContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitWith_item(TParser2::With_itemContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitExcept_clause(TParser2::Except_clauseContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitClassdef(TParser2::ClassdefContext *ctx) override {
    return visitChildren(ctx);
  }

  // There is no enter and exit pair as in the listener. An override gets the same effect by
  // placing code before and after its call to visitChildren, and it can keep per-node state in
  // local variables, which nesting does not overwrite.
  virtual antlrcpp::Any visitFuncdef(TParser2::FuncdefContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTypedargslist(TParser2::TypedargslistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitArgs(TParser2::ArgsContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitKwargs(TParser2::KwargsContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDef_parameters(TParser2::Def_parametersContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDef_parameter(TParser2::Def_parameterContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitNamed_parameter(TParser2::Named_parameterContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSimple_stmt(TParser2::Simple_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitExpr_stmt(TParser2::Expr_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitPrint_stmt(TParser2::Print_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDel_stmt(TParser2::Del_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitPass_stmt(TParser2::Pass_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitBreak_stmt(TParser2::Break_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitContinue_stmt(TParser2::Continue_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitReturn_stmt(TParser2::Return_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitRaise_stmt(TParser2::Raise_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitYield_stmt(TParser2::Yield_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  // Calling visitChildren twice in an override walks the subtree twice and repeats its side
  // effects, so a result that is needed again should be kept in a variable.
  virtual antlrcpp::Any visitImport_stmt(TParser2::Import_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitFrom_stmt(TParser2::From_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitGlobal_stmt(TParser2::Global_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitExec_stmt(TParser2::Exec_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitAssert_stmt(TParser2::Assert_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitNonlocal_stmt(TParser2::Nonlocal_stmtContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTestlist_star_expr(TParser2::Testlist_star_exprContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitStar_expr(TParser2::Star_exprContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitAssign_part(TParser2::Assign_partContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitExprlist(TParser2::ExprlistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitImport_as_names(TParser2::Import_as_namesContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitImport_as_name(TParser2::Import_as_nameContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDotted_as_names(TParser2::Dotted_as_namesContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDotted_as_name(TParser2::Dotted_as_nameContext *ctx) override {
    return visitChildren(ctx);
  }

  // To stop early among the children of a node, override the inherited shouldVisitNextChild. It is
  // asked before each child with the result so far, and returning false ends the loop and keeps
  // that result.
  virtual antlrcpp::Any visitTest(TParser2::TestContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitVarargslist(TParser2::VarargslistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitVardef_parameters(TParser2::Vardef_parametersContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitVardef_parameter(TParser2::Vardef_parameterContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitVarargs(TParser2::VarargsContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitVarkwargs(TParser2::VarkwargsContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitLogical_test(TParser2::Logical_testContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitComparison(TParser2::ComparisonContext *ctx) override {
    return visitChildren(ctx);
  }

  // The caller of an override has to read the Any with the type that was stored. Asking for
  // another type with as throws std::bad_cast, also for an empty Any or when a pointer to a
  // derived class is read as a pointer to its base.
  virtual antlrcpp::Any visitExpr(TParser2::ExprContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitAtom(TParser2::AtomContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDictorsetmaker(TParser2::DictorsetmakerContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTestlist_comp(TParser2::Testlist_compContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTestlist(TParser2::TestlistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitDotted_name(TParser2::Dotted_nameContext *ctx) override {
    return visitChildren(ctx);
  }

  // If the children of a node are all tokens, this default yields an empty Any and not their text.
  // A visitor that needs the text has to override the method and return, for example,
  // ctx->getText().
  virtual antlrcpp::Any visitName(TParser2::NameContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitNumber(TParser2::NumberContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitInteger(TParser2::IntegerContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitYield_expr(TParser2::Yield_exprContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitYield_arg(TParser2::Yield_argContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitTrailer(TParser2::TrailerContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitArguments(TParser2::ArgumentsContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitArglist(TParser2::ArglistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitArgument(TParser2::ArgumentContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSubscriptlist(TParser2::SubscriptlistContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSubscript(TParser2::SubscriptContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitSliceop(TParser2::SliceopContext *ctx) override {
    return visitChildren(ctx);
  }

  virtual antlrcpp::Any visitComp_for(TParser2::Comp_forContext *ctx) override {
    return visitChildren(ctx);
  }

  // Nodes nested in each other are handled by recursion, with accept, the visit method and
  // visitChildren on the call stack for a level, so stack use grows with the depth of the tree.
  virtual antlrcpp::Any visitComp_iter(TParser2::Comp_iterContext *ctx) override {
    return visitChildren(ctx);
  }


};

}  // namespace antlr_pp
