#pragma once
// Turns the expression part of a constraint's parse tree into its syntax tree: variables,
// constants, array elements (x[i, j+1] and x(i, j+1) give the same element node), bx. operator
// calls, operators, function calls with keyword and generator ranges, comprehensions and lists.
// A shape that is not understood is reported with an error naming its text and marks the
// mission's analysis failed; the result is then empty.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "encoder/base_expression.h"
#include "encoder/parser/TParser2.h"

namespace zt::enc {

class mission;

// Marks the mission's analysis failed (for a failure whose own message is already logged).
void mark_failed(mission* m);
// Logs "Unable to analyse <text>: why" on encd and marks the mission's analysis failed.
void report_analysis_failure(mission* m, const char* function, antlr4::tree::ParseTree* node, const char* why);

class expression_analyzer {
public:
    explicit expression_analyzer(mission* m) : mission_(m) {}

    std::shared_ptr<base_expression> parse_expr_formula(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_variable(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_var_in_arg(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_const(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_const_in_arg(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_elem_of_array(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_elem_of_array_with_paren(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_logic(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_bx_expr(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_function_range_formula(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_for_args(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_for_expression(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_extract(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_parent_expr(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_next_expr(antlr4::tree::ParseTree* tree);
    std::shared_ptr<base_expression> parse_next_child_expr(antlr4::tree::ParseTree* tree);
    // Appends the analysis of tree to out when it is an inequality; nothing else is kept.
    void parse_if_expr(antlr4::tree::ParseTree* tree, std::vector<std::shared_ptr<base_expression>>& out);
    // The keyword ranges of call arguments, through a ranges analyzer of the mission (its
    // parse_ranges_of_formula: false for no arguments).
    bool parse_range_of_function(const std::vector<antlr4::tree::ParseTree*>& args,
                                 std::vector<std::shared_ptr<range>>& out);

private:
    // A ranged operation: body plus the ranges of its for clauses.
    std::shared_ptr<base_expression> ranged(antlr4::tree::ParseTree* body, antlr_pp::TParser2::Comp_forContext* clauses);
    // One index node of an element: the index arithmetic of the subscript or argument.
    std::shared_ptr<base_expression> index_node(antlr4::tree::ParseTree* tree);

    mission* mission_;
};

class inequality_formula_analyzer {
public:
    explicit inequality_formula_analyzer(mission* m) : mission_(m) {}
    // A comparison with ==, > or < and a plain left side; anything else is reported.
    std::shared_ptr<base_expression> parse(antlr_pp::TParser2::ComparisonContext* ctx);

private:
    mission* mission_;
};

class inequality_analyzer {
public:
    explicit inequality_analyzer(mission* m) : mission_(m) {}
    // FormulaPB(lhs, pb.LEQ|GEQ|BOTH, bound), optionally followed by a dotted call.
    std::shared_ptr<base_expression> parse_PB(antlr4::tree::ParseTree* tree);
    ineq_op_type get_type_ineq(antlr_pp::TParser2::ArgumentContext* arg);
    // A dotted argument a.b split into the analyses of a and of the name after the last dot;
    // false (out untouched) when the argument has no such form.
    bool get_splited_point(std::pair<std::shared_ptr<base_expression>, std::shared_ptr<base_expression>>& out,
                           antlr_pp::TParser2::ArgumentContext* arg);

private:
    mission* mission_;
};

// The bound of a comparison: the index arithmetic of tree reduced to a number, or empty.
std::shared_ptr<base_expression> reduce_bound(mission* m, antlr4::tree::ParseTree* tree);

} // namespace zt::enc
