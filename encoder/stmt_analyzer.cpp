#include "encoder/stmt_analyzer.h"

#include "encoder/mission.h"
#include "encoder/ranges_analyzer.h"

namespace zt::enc {

using P = antlr_pp::TParser2;

void main_formula_listener::enterStmt(P::StmtContext* ctx) {
    stmt_analyzer(mission_).parse_expr_ctx(ctx);
}

P::Expr_stmtContext* stmt_analyzer::get_expr_stmt(P::StmtContext* stmt) {
    if (stmt == nullptr || stmt->simple_stmt() == nullptr) return nullptr;
    std::vector<P::Small_stmtContext*> smalls = stmt->simple_stmt()->small_stmt();
    return smalls.empty() ? nullptr : dynamic_cast<P::Expr_stmtContext*>(smalls[0]);
}

P::Assign_partContext* stmt_analyzer::get_assign_part_from_stmt(P::StmtContext* stmt) {
    P::Expr_stmtContext* e = get_expr_stmt(stmt);
    return e != nullptr && e->testlist_star_expr() != nullptr ? e->assign_part() : nullptr;
}

P::AtomContext* stmt_analyzer::get_atom_from_stmt(P::StmtContext* stmt) {
    P::Expr_stmtContext* e = get_expr_stmt(stmt);
    P::Testlist_star_exprContext* list = e != nullptr ? e->testlist_star_expr() : nullptr;
    if (list == nullptr || list->children.empty() || list->children[0]->children.empty()) return nullptr;
    auto* test = dynamic_cast<P::TestContext*>(list->children[0]->children[0]);
    if (test == nullptr || test->logical_test().empty() || test->logical_test(0)->comparison() == nullptr) {
        return nullptr;
    }
    P::ExprContext* expr = test->logical_test(0)->comparison()->expr();
    if (expr != nullptr && expr->NOT_OP() != nullptr && !expr->expr().empty()) expr = expr->expr(0);
    return expr != nullptr ? expr->atom() : nullptr;
}

P::DictorsetmakerContext* stmt_analyzer::get_dictorsetmaker_from_assign_part(P::Assign_partContext* assign) {
    P::TestContext* test = assign != nullptr ? assign->test() : nullptr;
    P::AtomContext* atom = ranges_analyzer::get_atom_name_from_test(test);
    return atom != nullptr ? atom->dictorsetmaker() : nullptr;
}

bool stmt_analyzer::check_is_foralls(P::StmtContext* stmt) {
    P::AtomContext* atom = get_atom_from_stmt(stmt);
    return get_assign_part_from_stmt(stmt) != nullptr && atom != nullptr && atom->name() != nullptr &&
           atom->name()->getText() == "Foralls";
}

bool stmt_analyzer::check_is_expr(P::StmtContext* stmt) {
    P::AtomContext* atom = get_atom_from_stmt(stmt);
    return atom != nullptr &&
           !(atom->children.size() == 1 && dynamic_cast<antlr4::tree::TerminalNode*>(atom->children[0]) != nullptr);
}

bool stmt_analyzer::check_is_comment(P::StmtContext* stmt) {
    P::AtomContext* atom = get_atom_from_stmt(stmt);
    return atom != nullptr && atom->children.size() == 1 &&
           dynamic_cast<antlr4::tree::TerminalNode*>(atom->children[0]) != nullptr;
}

bool stmt_analyzer::parse_foralls(P::StmtContext* stmt, std::vector<std::shared_ptr<range>>& out) {
    P::Assign_partContext* assign = get_assign_part_from_stmt(stmt);
    if (assign == nullptr || assign->test() == nullptr) return false;
    P::AtomContext* atom = ranges_analyzer::get_atom_name_from_test(assign->test());
    if (atom == nullptr || atom->OPEN_BRACE() == nullptr) return false;
    P::DictorsetmakerContext* body = atom->dictorsetmaker();
    if (body == nullptr) return true;  // "Foralls: {}"
    return ranges_analyzer(mission_).parse_range(body, out);
}

void stmt_analyzer::parse_main_expr(P::StmtContext*) {
    // The expression analyzer is not part of this build: the statement is kept without expression.
    mission_->formula = std::make_shared<foralls_stmt>();
}

void stmt_analyzer::parse_expr_ctx(P::StmtContext* stmt) {
    if (stmt == nullptr) return;
    if (check_is_foralls(stmt)) {
        auto statement = std::make_shared<foralls_stmt>();
        parse_foralls(stmt, statement->foralls);
        mission_->foralls = statement;
    } else if (check_is_expr(stmt)) {
        parse_main_expr(stmt);
    } else if (check_is_comment(stmt)) {
        parse_comment();
    }
}

} // namespace zt::enc
