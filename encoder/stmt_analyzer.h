#pragma once
// Statement level of a constraint's analysis: the listener that the compiler walks over the parse
// tree of file_input, and the statement analyzer it runs on every statement. A Foralls statement
// (the annotated form "Foralls: {...}") becomes the mission's "for all" statement with its ranges;
// an expression statement becomes the mission's formula; a lone string is a comment.
#include <memory>
#include <vector>

#include "encoder/base_expression.h"
#include "encoder/parser/TParser2.h"
#include "encoder/parser/TParser2BaseListener.h"

namespace zt::enc {

class mission;

class base_analyzer {};

class main_formula_listener : public base_analyzer, public antlr_pp::TParser2BaseListener {
public:
    explicit main_formula_listener(mission* m) : mission_(m) {}
    void enterStmt(antlr_pp::TParser2::StmtContext* ctx) override;
    void exitStmt(antlr_pp::TParser2::StmtContext*) override {}

private:
    mission* mission_;
};

class stmt_analyzer {
public:
    explicit stmt_analyzer(mission* m) : mission_(m) {}

    void parse_expr_ctx(antlr_pp::TParser2::StmtContext* stmt);
    bool check_is_foralls(antlr_pp::TParser2::StmtContext* stmt);
    bool check_is_expr(antlr_pp::TParser2::StmtContext* stmt);
    bool check_is_comment(antlr_pp::TParser2::StmtContext* stmt);
    static antlr_pp::TParser2::Expr_stmtContext* get_expr_stmt(antlr_pp::TParser2::StmtContext* stmt);
    static antlr_pp::TParser2::Assign_partContext* get_assign_part_from_stmt(antlr_pp::TParser2::StmtContext* stmt);
    static antlr_pp::TParser2::AtomContext* get_atom_from_stmt(antlr_pp::TParser2::StmtContext* stmt);
    static antlr_pp::TParser2::DictorsetmakerContext* get_dictorsetmaker_from_assign_part(
        antlr_pp::TParser2::Assign_partContext* assign);
    bool parse_foralls(antlr_pp::TParser2::StmtContext* stmt, std::vector<std::shared_ptr<range>>& out);
    void parse_main_expr(antlr_pp::TParser2::StmtContext* stmt);
    void parse_comment() {}

private:
    mission* mission_;
};

// The expression of a statement or of an argument as a syntax tree; empty (reported) when the
// expression is not understood, a statement-level comparison included.
class formula_analyzer {
public:
    explicit formula_analyzer(mission* m) : mission_(m) {}
    std::shared_ptr<base_expression> parse_formula(antlr4::tree::ParseTree* tree);

private:
    mission* mission_;
};

} // namespace zt::enc
