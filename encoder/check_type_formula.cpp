/*
 * Sorts ANTLR parse nodes into expression kinds by their shape. type_of_expr drives the work: it
 * asks one predicate after another, and since several can hold for the same node, their order is
 * part of the result. The predicates reach an expression in two ways: strictly, through wrapper
 * layers that must have the expected shape, or loosely, through get_first_element, which takes the
 * outermost match found first below the node. Nearly all look at the tree alone; the
 * business-variable test also reads the mission's variable dictionary, and the constant test runs
 * a trial parse. No result is stored between calls.
 */
#include "encoder/check_type_formula.h"

#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/var_dictionary.h"

namespace zt::enc {

using P = antlr_pp::TParser2;
using utils_analyzeer::get_first_element;

namespace utils_analyzeer {

// Looks at the first trailer alone: for f(a)[i] it returns the arguments (a). The expression must
// start with a name, and a member access such as f.x gives null.
P::ArgumentsContext* get_argument_context(antlr4::tree::ParseTree* node) {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr || e->trailer().empty()) return nullptr;
    return e->trailer(0)->DOT() == nullptr ? e->trailer(0)->arguments() : nullptr;
}

P::ExprContext* get_expr_from_arg(antlr4::tree::ParseTree* node) {
    auto* arg = dynamic_cast<P::ArgumentContext*>(node);
    // A keyword argument such as i = 3 has three children and is refused here.
    if (arg == nullptr || arg->children.size() != 1 || arg->test().size() != 1) return nullptr;
    P::TestContext* test = arg->test(0);
    if (test->logical_test().empty() || test->logical_test(0)->children.empty()) return nullptr;
    antlr4::tree::ParseTree* first = test->logical_test(0)->children[0];
    // A leading token, such as the not of "not x", has no children, and reading children[0] of it
    // would run past the end.
    if (first->children.empty()) return nullptr;
    auto* e = dynamic_cast<P::ExprContext*>(first->children[0]);
    // In a comparison such as a < b the node at this place is another comparison, so the cast
    // gives null. The single-child test then refuses x[1] and a + b, leaving bare atoms.
    return e != nullptr && e->children.size() == 1 ? e : nullptr;
}

P::ExprContext* get_parenthesised_expr(antlr4::tree::ParseTree* node) {
    if (dynamic_cast<P::ArgumentContext*>(node) != nullptr) return get_expr_from_arg(node);
    if (auto* test = dynamic_cast<P::TestContext*>(node)) {
        // Each layer may have just one child, so "not a", "a and b" and a < b give null instead of
        // their first operand.
        if (test->children.size() != 1 || test->logical_test().size() != 1) return nullptr;
        P::ComparisonContext* cmp = test->logical_test(0)->comparison();
        if (test->logical_test(0)->children.size() != 1 || cmp == nullptr || cmp->children.size() != 1) return nullptr;
        return cmp->expr();
    }
    // An expression is returned as it is, whatever its number of children; it may therefore have
    // no atom, which callers must check.
    return dynamic_cast<P::ExprContext*>(node);
}

P::Logical_testContext* keyword_logic(antlr4::tree::ParseTree* node) {
    P::TestContext* test = dynamic_cast<P::TestContext*>(node);
    if (auto* arg = dynamic_cast<P::ArgumentContext*>(node))
        test = arg->children.size() == 1 && arg->test().size() == 1 ? arg->test(0) : nullptr;
    // Only the outermost operator counts. In "(a and b)" the keyword lies inside the atom, below
    // the logical test examined here, so the result is null.
    if (test == nullptr || test->children.size() != 1 || test->logical_test().size() != 1) return nullptr;
    P::Logical_testContext* logical = test->logical_test(0);
    return logical->NOT() != nullptr || logical->AND() != nullptr || logical->OR() != nullptr ? logical
                                                                                              : nullptr;
}

// For "a and b" the first expression is a alone; taking it would lose the operator and b, hence
// the keyword test comes first. A null test gives null.
antlr4::tree::ParseTree* comprehension_body(P::TestContext* test) {
    if (keyword_logic(test) != nullptr) return test;
    return get_first_element<P::ExprContext>(test);
}

P::ExprContext* find_child_expr_once_child(antlr4::tree::ParseTree* node) {
    auto* e = dynamic_cast<P::ExprContext*>(node);
    if (e == nullptr || e->atom() == nullptr) return nullptr;
    // The search starts below the atom, because get_first_element on node would return node
    // itself. "(a)" gives the expression a; a bare name has none and gives null.
    for (antlr4::tree::ParseTree* child : e->atom()->children) {
        if (P::ExprContext* hit = get_first_element<P::ExprContext>(child)) return hit;
    }
    return nullptr;
}

} // namespace utils_analyzeer

// Examines direct children and follows the first child at each level. A child of another shape is
// passed over and the next one tried. For a < b the comparison starts with a comparison
// (inequality), for a + b with an expression (foralls_stmt); "not a" starts with a token and
// matches neither.
bformula_type check_type_formula::check_is_formula_type(antlr4::tree::ParseTree* node) {
    if (node == nullptr) return bformula_type::none;
    for (antlr4::tree::ParseTree* child : node->children) {
        auto* test = dynamic_cast<P::TestContext*>(child);
        if (test == nullptr || test->children.empty()) continue;
        auto* lt = dynamic_cast<P::Logical_testContext*>(test->children[0]);
        if (lt == nullptr || lt->children.empty()) continue;
        auto* cmp = dynamic_cast<P::ComparisonContext*>(lt->children[0]);
        if (cmp == nullptr || cmp->children.empty()) continue;
        if (dynamic_cast<P::ComparisonContext*>(cmp->children[0]) != nullptr) return bformula_type::inequality;
        if (dynamic_cast<P::ExprContext*>(cmp->children[0]) != nullptr) return bformula_type::foralls_stmt;
    }
    return bformula_type::none;
}

bool check_type_formula::check_argument_empty_atom(antlr4::tree::ParseTree* node) const {
    auto* arg = dynamic_cast<P::ArgumentContext*>(node);
    if (arg == nullptr || arg->test().empty() || arg->test(0)->logical_test().empty()) return false;
    P::ComparisonContext* cmp = arg->test(0)->logical_test(0)->comparison();
    P::AtomContext* atom = cmp != nullptr && cmp->expr() != nullptr ? cmp->expr()->atom() : nullptr;
    // Exactly two children means the brackets enclose nothing: [] passes, while [a] has its
    // content as a third child.
    return atom != nullptr && atom->children.size() == 2 && atom->OPEN_BRACKET() != nullptr &&
           atom->CLOSE_BRACKET() != nullptr;
}

bool check_type_formula::check_is_variable_name_ctx(antlr4::tree::ParseTree* node) {
    return dynamic_cast<P::NameContext*>(node) != nullptr;
}

bool check_type_formula::check_is_variable_expr_ctx(antlr4::tree::ParseTree* node) {
    auto* e = dynamic_cast<P::ExprContext*>(node);
    // A trailer would be a second child, so x passes and x[1] does not.
    return e != nullptr && e->children.size() <= 1 && e->atom() != nullptr && e->atom()->name() != nullptr;
}

bool check_type_formula::check_is_variable_test_ctx(antlr4::tree::ParseTree*) { return false; }

bool check_type_formula::check_is_variable(antlr4::tree::ParseTree* node) const {
    return check_is_variable_name_ctx(node) || check_is_variable_expr_ctx(node) || check_is_variable_test_ctx(node);
}

bool check_type_formula::check_is_inequality(antlr4::tree::ParseTree* node) {
    return node != nullptr && check_is_formula_type(node) == bformula_type::inequality;
}

// The token's text is not compared, so a parenthesis or bracket passes just as a comma does.
bool check_type_formula::check_is_comma(antlr4::tree::ParseTree* node) {
    return dynamic_cast<antlr4::tree::TerminalNode*>(node) != nullptr;
}

// Takes an argument that is a lone integer literal. A number of another form has no integer node
// and is left to the later tests.
bool check_type_formula::check_is_const_in_arg(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = utils_analyzeer::get_expr_from_arg(node);
    return e != nullptr && e->atom() != nullptr && e->atom()->number() != nullptr &&
           e->atom()->number()->integer() != nullptr;
}

bool check_type_formula::check_is_var_in_arg(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = utils_analyzeer::get_expr_from_arg(node);
    return e != nullptr && e->atom() != nullptr && e->atom()->name() != nullptr;
}

// Needs the name and exactly one trailer, so bx(a).c fails. type_of_expr must ask this before its
// call branch, which would otherwise class bx(a) as a function or a dictionary element.
bool check_type_formula::check_is_bx_expr(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    return e != nullptr && e->children.size() == 2 && e->atom() != nullptr && e->trailer().size() == 1 &&
           e->atom()->name() != nullptr && e->atom()->name()->getText() == "bx";
}

bool check_type_formula::check_business_variable(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr) return false;
    const std::string name = e->atom()->name()->getText();
    if (name.empty() || mission_ == nullptr || mission_->var_dict == nullptr) return false;
    // The lookup uses at most the first 155 bytes of the name, so longer names that agree that far
    // find the same entry. Without a mission or dictionary the result is false.
    return mission_->var_dict->find(name.substr(0, 155)) != nullptr;
}

// Compares the name and nothing else; type_of_expr asks it after it has found a parenthesised
// argument list.
bool check_type_formula::check_is_pb_inequality(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    return e != nullptr && e->atom() != nullptr && e->atom()->name() != nullptr &&
           e->atom()->name()->getText() == "FormulaPB";
}

bool check_type_formula::check_is_logic(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    // Arithmetic operators count as well as logical ones, so a + b is logic. These accessors see
    // direct children only: the plus in x[a + b] belongs to an inner expression and does not
    // count.
    return e != nullptr && (e->AND_OP() || e->OR_OP() || e->NOT_OP() || e->ADD() || e->MINUS() || e->STAR() ||
                            e->DIV() || e->POWER());
}

bool check_type_formula::check_next_expr(antlr4::tree::ParseTree* node) const {
    auto* e = dynamic_cast<P::ExprContext*>(node);
    return e != nullptr && e->children.size() == 1 && dynamic_cast<P::ExprContext*>(e->children[0]) != nullptr;
}

bool check_type_formula::check_parent_expr(antlr4::tree::ParseTree* node) const {
    // a parenthesised expression, also as a call argument
    const bool wrapped = dynamic_cast<P::ExprContext*>(node) == nullptr;
    P::ExprContext* e = utils_analyzeer::get_parenthesised_expr(node);
    if (e == nullptr || e->atom() == nullptr || e->atom()->testlist_comp() == nullptr) return false;
    // A list argument such as [a] also has a testlist_comp; for arguments and list elements the
    // parenthesis tells the two apart.
    if (wrapped && e->atom()->OPEN_PAREN() == nullptr) return false;
    std::vector<P::TestContext*> tests = e->atom()->testlist_comp()->test();
    if (tests.empty() || tests[0]->logical_test().empty()) return false;
    P::ComparisonContext* cmp = tests[0]->logical_test(0)->comparison();
    // The first element must be a plain expression. (a < b) and (not a) fail, because their
    // comparison has no direct expression or is missing.
    return cmp != nullptr && cmp->expr() != nullptr;
}

namespace {

// The bracket must belong to the atom, so the one in x[1] does not count, and [] gives null for
// want of content. check_is_extract and check_is_for_formula share this and differ only in
// comp_for, so a non-empty list satisfies exactly one of them.
P::Testlist_compContext* bracket_list(antlr4::tree::ParseTree* node) {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    if (e == nullptr || e->atom() == nullptr || e->atom()->OPEN_BRACKET() == nullptr) return nullptr;
    P::Testlist_compContext* list = e->atom()->testlist_comp();
    return list != nullptr && !list->test().empty() ? list : nullptr;
}

} // namespace

bool check_type_formula::check_is_extract(antlr4::tree::ParseTree* node) const {
    P::Testlist_compContext* list = bracket_list(node);
    return list != nullptr && list->comp_for() == nullptr;
}

bool check_type_formula::check_is_for_formula(antlr4::tree::ParseTree* node) const {
    P::Testlist_compContext* list = bracket_list(node);
    return list != nullptr && list->comp_for() != nullptr;
}

// Unlike bracket_list this asks for no content, so [] passes too.
bool check_type_formula::check_is_for_range_arr(antlr4::tree::ParseTree* node) const {
    P::ExprContext* e = get_first_element<P::ExprContext>(node);
    return e != nullptr && e->atom() != nullptr && e->atom()->OPEN_BRACKET() != nullptr;
}

// Tests the node itself and does not search below it, so an expression that merely contains a
// comprehension is not taken for its for part.
bool check_type_formula::check_is_for_args(antlr4::tree::ParseTree* node) const {
    return dynamic_cast<P::Comp_forContext*>(node) != nullptr;
}

bool check_type_formula::check_is_if(antlr4::tree::ParseTree* node) const {
    // Just the first Comp_iter below the node is examined; an IF held by a later one is not seen.
    P::Comp_iterContext* it = get_first_element<P::Comp_iterContext>(node);
    return it != nullptr && it->IF() != nullptr;
}

bool check_type_formula::check_range(antlr4::tree::ParseTree* node) const {
    auto* arg = dynamic_cast<P::ArgumentContext*>(node);
    if (arg == nullptr || arg->children.size() != 3) return false;
    // With three children, index 2 is the right side of the equals sign: in i = range(1, n) the
    // first name there is range, while i = 3 has no name and fails.
    P::NameContext* name = get_first_element<P::NameContext>(arg->children[2]);
    return name != nullptr && name->NAME() != nullptr && name->NAME()->getText() == "range";
}

bool check_type_formula::check_is_const(antlr4::tree::ParseTree* node) const {
    // A literal beyond 64 bits is a constant too: its analysis names it.
    int64_t value = 0;
    std::string text;
    if (number_literal(node, value, text) == literal_kind::out_of_range) return true;
    // A trial parse into a temporary math_expr that is dropped afterwards. The node is a constant
    // when the parse succeeds with exactly one element and that element is not null.
    auto e = std::make_shared<math_expr>(mission_);
    return e->parse(node) && e->size() == 1 && e->get_expression(0) != nullptr;
}

bformula_type check_type_formula::type_of_expr(antlr4::tree::ParseTree* node) const {
    using t = bformula_type;
    if (node == nullptr) return t::none;
    if (check_argument_empty_atom(node)) return t::test_empty_atom;
    if (check_is_variable(node)) return t::var_stmt;
    if (check_is_const_in_arg(node)) return t::const_in_arg;
    if (check_is_var_in_arg(node)) return t::var_in_arg;
    if (check_is_inequality(node)) return t::inequality;
    if (check_is_bx_expr(node)) return t::bx_expression;
    // A sum such as x[1] + y has no atom at its top, so it yields no arguments here and goes on to
    // the logic test.
    if (P::ArgumentsContext* args = utils_analyzeer::get_argument_context(node)) {
        if (args->OPEN_PAREN() != nullptr) {
            // A name in the dictionary wins over any call: x(1, 2) is an array element when x is
            // known, otherwise a pb_inequality or a function. Square brackets give element_array
            // without a lookup.
            if (check_business_variable(node)) return t::element_array_with_parent;
            return check_is_pb_inequality(node) ? t::pb_inequality : t::function;
        }
        if (args->OPEN_BRACKET() != nullptr) return t::element_array;
    }
    if (check_is_logic(node)) return t::logic;
    if (check_next_expr(node)) return t::next_expr;
    if (check_parent_expr(node)) return t::parent_expr;
    if (check_is_extract(node)) return t::extract;
    if (check_is_for_formula(node)) return t::for_formula;
    if (check_is_for_args(node)) return t::for_args;
    if (check_is_if(node)) return t::if_op;
    if (check_range(node)) return t::range;
    // Placed late because it may run a whole parse, where the tests above mostly inspect a few
    // nodes.
    if (check_is_const(node)) return t::constant;
    // Last resort: no test has matched, but the atom holds an inner expression, so next_child is
    // returned rather than none.
    if (utils_analyzeer::find_child_expr_once_child(node) != nullptr) return t::next_child;
    return t::none;
}

} // namespace zt::enc
