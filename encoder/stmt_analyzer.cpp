/*
 * Turns each statement met in the parse-tree walk into a part of the mission. The listener hands
 * every statement to a temporary stmt_analyzer, which classifies it by its leading atom and stores
 * a "for all" statement in mission_->foralls or an expression statement in mission_->formula. Each
 * store is a plain assignment, so a later statement of the same kind replaces the earlier one.
 * formula_analyzer builds the expression and chooses between the inequality and the expression
 * analysis. An expression it cannot build comes back as null.
 */
#include "encoder/stmt_analyzer.h"

#include "encoder/check_type_formula.h"
#include "encoder/expression_analyzer.h"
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

// The assign part counts only together with a left-hand side, so callers get null for a statement
// that lacks either of them.
P::Assign_partContext* stmt_analyzer::get_assign_part_from_stmt(P::StmtContext* stmt) {
    P::Expr_stmtContext* e = get_expr_stmt(stmt);
    return e != nullptr && e->testlist_star_expr() != nullptr ? e->assign_part() : nullptr;
}

// Walks down the first operand only: first child of the list, its test, its logical test, its
// comparison, its expression. The emptiness checks come before each indexing of children, because
// indexing an empty vector is undefined.
P::AtomContext* stmt_analyzer::get_atom_from_stmt(P::StmtContext* stmt) {
    P::Expr_stmtContext* e = get_expr_stmt(stmt);
    P::Testlist_star_exprContext* list = e != nullptr ? e->testlist_star_expr() : nullptr;
    if (list == nullptr || list->children.empty() || list->children[0]->children.empty()) return nullptr;
    auto* test = dynamic_cast<P::TestContext*>(list->children[0]->children[0]);
    if (test == nullptr || test->logical_test().empty()) return nullptr;
    // Negations in front, `not` and `~` repeated, lead to the operand they negate.
    P::Logical_testContext* logical = test->logical_test(0);
    // For "not not x[0]" this steps down twice and stops at the logical test that holds the
    // comparison.
    while (logical->NOT() != nullptr && logical->logical_test().size() == 1)
        logical = logical->logical_test(0);
    if (logical->comparison() == nullptr) return nullptr;
    // A comparison with two sides, such as a == b, has no expr of its own. The result is then
    // null, which makes parse_expr_ctx report a bare comparison instead of analysing it.
    P::ExprContext* expr = logical->comparison()->expr();
    while (expr != nullptr && expr->NOT_OP() != nullptr && !expr->expr().empty()) expr = expr->expr(0);
    return expr != nullptr ? expr->atom() : nullptr;
}

P::DictorsetmakerContext* stmt_analyzer::get_dictorsetmaker_from_assign_part(P::Assign_partContext* assign) {
    P::TestContext* test = assign != nullptr ? assign->test() : nullptr;
    P::AtomContext* atom = ranges_analyzer::get_atom_name_from_test(test);
    return atom != nullptr ? atom->dictorsetmaker() : nullptr;
}

// Both the exact name and the assign part are required. A bare Foralls without a value fails here
// and is then taken as an expression, because its atom holds a name node and not a token.
bool stmt_analyzer::check_is_foralls(P::StmtContext* stmt) {
    P::AtomContext* atom = get_atom_from_stmt(stmt);
    return get_assign_part_from_stmt(stmt) != nullptr && atom != nullptr && atom->name() != nullptr &&
           atom->name()->getText() == "Foralls";
}

// An atom made of one single token is no expression. A name is a rule node and a parenthesised or
// bracketed atom has several children, so those pass. For a non-null atom this is the exact
// opposite of check_is_comment.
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
    // The brace is tested before the body, because a name or a list has no dictorsetmaker either.
    // Only with the brace seen does a missing body mean an empty dictionary, which gives true and
    // leaves out unchanged.
    if (atom == nullptr || atom->OPEN_BRACE() == nullptr) return false;
    P::DictorsetmakerContext* body = atom->dictorsetmaker();
    if (body == nullptr) return true;  // "Foralls: {}"
    return ranges_analyzer(mission_).parse_range(body, out);
}

// The statement is stored even when parse_formula returns null, so a reader of mission_->formula
// has to check its expression as well.
void stmt_analyzer::parse_main_expr(P::StmtContext* stmt) {
    auto statement = std::make_shared<foralls_stmt>();
    statement->expression = formula_analyzer(mission_).parse_formula(stmt);
    mission_->formula = statement;
}

// Accepts an argument or a statement. Null, an argument without children and any other node give
// null with no report from here.
std::shared_ptr<base_expression> formula_analyzer::parse_formula(antlr4::tree::ParseTree* tree) {
    if (tree == nullptr) return nullptr;
    if (auto* arg = dynamic_cast<P::ArgumentContext*>(tree)) {
        if (arg->children.empty()) return nullptr;
        const bformula_type kind = check_type_formula::check_is_formula_type(arg);
        if (kind == bformula_type::inequality) {
            P::ComparisonContext* cmp = utils_analyzeer::get_first_element<P::ComparisonContext>(arg);
            return cmp != nullptr ? inequality_formula_analyzer(mission_).parse(cmp) : nullptr;
        }
        if (kind == bformula_type::foralls_stmt) {
            std::shared_ptr<base_expression> out = expression_analyzer(mission_).parse_expr_formula(arg);
            // The root node is retagged after the analysis so that it carries the kind the
            // classification found, whatever type the expression analysis gave it.
            if (out != nullptr) out->set_formula_type(bformula_type::foralls_stmt);
            return out;
        }
        report_analysis_failure(mission_, "parse_formula", arg, "the argument is not understood");
        return nullptr;
    }
    // Past this point the tree is known to be a statement, which the static_cast further down
    // relies on.
    if (dynamic_cast<P::StmtContext*>(tree) == nullptr) return nullptr;
    // A statement under `not`: the expression analysis takes the negations.
    P::TestlistContext* negated = utils_analyzeer::get_first_element<P::TestlistContext>(tree);
    // This has to run before the parenthesis case. get_atom_from_stmt skips negations, so "not (a
    // == b)" would otherwise be read as "(a == b)" and lose its not.
    if (negated != nullptr && negated->test().size() == 1) {
        P::Logical_testContext* logical = utils_analyzeer::keyword_logic(negated->test(0));
        if (logical != nullptr && logical->NOT() != nullptr)
            return expression_analyzer(mission_).parse_expr_formula(negated->test(0));
    }
    // A parenthesised statement, "(a == b)" or "(x[0] & x[1])": its inside is the constraint.
    P::AtomContext* atom = stmt_analyzer::get_atom_from_stmt(static_cast<P::StmtContext*>(tree));
    auto* lead = atom != nullptr ? dynamic_cast<P::ExprContext*>(atom->parent) : nullptr;
    // The parentheses must be the whole operand. One child rules out an atom with something after
    // it, such as a call or an index. The comparison as parent rules out "~(x)", where the parent
    // is the negating expression.
    if (lead != nullptr && lead->children.size() == 1 && dynamic_cast<P::ComparisonContext*>(lead->parent) != nullptr &&
        atom->OPEN_PAREN() != nullptr && atom->testlist_comp() != nullptr) {
        P::Testlist_compContext* inside = atom->testlist_comp();
        // Each size check rules out one shape: several tests as in "(a, b)", a for clause, a test
        // with more than one part, and a logical test with an operator. "(a and b)" therefore
        // leaves cmp null and is reported.
        P::TestContext* test = inside->test().size() == 1 && inside->comp_for() == nullptr ? inside->test(0) : nullptr;
        P::ComparisonContext* cmp = test != nullptr && test->children.size() == 1 && !test->logical_test().empty() &&
                                            test->logical_test(0)->children.size() == 1
                                        ? test->logical_test(0)->comparison()
                                        : nullptr;
        if (cmp == nullptr) {
            report_analysis_failure(mission_, "parse_formula", tree, "parentheses hold one expression or comparison");
            return nullptr;
        }
        // A comparison node without an expr is a real comparison: "(a == b)" goes to the
        // inequality analysis, while "(x[0] & x[1])" wraps one expr and goes to the expression
        // analysis.
        if (cmp->expr() == nullptr) return inequality_formula_analyzer(mission_).parse(cmp);
        return expression_analyzer(mission_).parse_expr_formula(cmp->expr());
    }
    P::TestlistContext* list = utils_analyzeer::get_first_element<P::TestlistContext>(tree);
    const bformula_type kind = list != nullptr ? check_type_formula::check_is_formula_type(list) : bformula_type::none;
    if (kind == bformula_type::foralls_stmt) return expression_analyzer(mission_).parse_expr_formula(tree);
    report_analysis_failure(mission_, "parse_formula", tree,
                            kind == bformula_type::inequality ? "a comparison is no constraint statement"
                                                              : "the statement is not understood");
    return nullptr;
}

void stmt_analyzer::parse_expr_ctx(P::StmtContext* stmt) {
    if (stmt == nullptr) return;
    // The order matters: the atom of "Foralls: {...}" also satisfies check_is_expr, so testing
    // that first would turn the ranges into a formula.
    if (check_is_foralls(stmt)) {
        auto statement = std::make_shared<foralls_stmt>();
        parse_foralls(stmt, statement->foralls);
        mission_->foralls = statement;
    } else if (check_is_expr(stmt)) {
        parse_main_expr(stmt);
    } else if (check_is_comment(stmt)) {
        parse_comment();
    } else if (get_expr_stmt(stmt) != nullptr) {
        // Reached only when no leading atom was found, since an atom satisfies one of the two
        // checks above. Statements that are not expression statements match no branch and change
        // nothing.
        report_analysis_failure(mission_, "parse_expr_ctx", stmt,
                                "a constraint statement is a call, an element, a list or a parenthesised expression");
    }
}

} // namespace zt::enc
