#pragma once
// Classification of parse-tree nodes for the expression analysis: type_of_expr applies its tests
// in a fixed order and returns the kind of the first that holds; check_is_formula_type tells a
// comparison from a plain expression. The parse-tree finders of the analyzers are here too.
#include "encoder/base_expression.h"
#include "encoder/parser/TParser2.h"

namespace zt::enc {

class mission;

namespace utils_analyzeer {

// The node itself when it is a T, else the first T below it in depth-first pre-order; null if none.
template <class T>
T* get_first_element(antlr4::tree::ParseTree* node) {
    if (node == nullptr) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (antlr4::tree::ParseTree* child : node->children) {
        if (T* hit = get_first_element<T>(child)) return hit;
    }
    return nullptr;
}

antlr_pp::TParser2::ArgumentsContext* get_argument_context(antlr4::tree::ParseTree* node);
antlr_pp::TParser2::ExprContext* get_expr_from_arg(antlr4::tree::ParseTree* node);
antlr_pp::TParser2::ExprContext* find_child_expr_once_child(antlr4::tree::ParseTree* node);
// The expression of node when it is one, or an argument or list element that holds only one.
antlr_pp::TParser2::ExprContext* get_parenthesised_expr(antlr4::tree::ParseTree* node);
// The logical test `not a`, `a and b` or `a or b` that node (an argument or a test) is, or null.
antlr_pp::TParser2::Logical_testContext* keyword_logic(antlr4::tree::ParseTree* node);
// What the analysis takes of the body of a comprehension: the test itself when it is keyword logic
// (so its keywords are seen), else its first expression.
antlr4::tree::ParseTree* comprehension_body(antlr_pp::TParser2::TestContext* test);

} // namespace utils_analyzeer

class check_type_formula {
public:
    explicit check_type_formula(const mission* m) : mission_(m) {}

    bformula_type type_of_expr(antlr4::tree::ParseTree* node) const;
    // inequality when the first test child holds a comparison with an operator, foralls_stmt when
    // it holds a plain expression, none otherwise.
    static bformula_type check_is_formula_type(antlr4::tree::ParseTree* node);

    bool check_argument_empty_atom(antlr4::tree::ParseTree* node) const;
    // A name node, or an expression that is a bare name; the test form never counts.
    bool check_is_variable(antlr4::tree::ParseTree* node) const;
    static bool check_is_variable_name_ctx(antlr4::tree::ParseTree* node);
    static bool check_is_variable_expr_ctx(antlr4::tree::ParseTree* node);
    static bool check_is_variable_test_ctx(antlr4::tree::ParseTree* node);
    // check_is_formula_type gives inequality.
    static bool check_is_inequality(antlr4::tree::ParseTree* node);
    // The node is a token.
    static bool check_is_comma(antlr4::tree::ParseTree* node);
    bool check_is_const_in_arg(antlr4::tree::ParseTree* node) const;
    bool check_is_var_in_arg(antlr4::tree::ParseTree* node) const;
    bool check_is_bx_expr(antlr4::tree::ParseTree* node) const;
    bool check_business_variable(antlr4::tree::ParseTree* node) const;
    bool check_is_pb_inequality(antlr4::tree::ParseTree* node) const;
    bool check_is_logic(antlr4::tree::ParseTree* node) const;
    bool check_next_expr(antlr4::tree::ParseTree* node) const;
    bool check_parent_expr(antlr4::tree::ParseTree* node) const;
    bool check_is_extract(antlr4::tree::ParseTree* node) const;
    bool check_is_for_formula(antlr4::tree::ParseTree* node) const;
    // The first expression's atom is bracketed (a list or comprehension); type_of_expr does not ask.
    bool check_is_for_range_arr(antlr4::tree::ParseTree* node) const;
    bool check_is_for_args(antlr4::tree::ParseTree* node) const;
    bool check_is_if(antlr4::tree::ParseTree* node) const;
    bool check_range(antlr4::tree::ParseTree* node) const;
    bool check_is_const(antlr4::tree::ParseTree* node) const;

private:
    const mission* mission_;
};

} // namespace zt::enc
