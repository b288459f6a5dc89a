// Stage 4 of a compiler: the constraint's tree becomes one Boolean template over named
// variables of the compiler's context, whose names keep the "for all" counters as text
// (x(i,j+1)); comprehension counters are expanded here and written as numbers. The template is
// optionally simplified and Tseytin-encoded with the auxiliary prefix "bx". Every part that does
// not compile fails the constraint: nothing is left out silently.
#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "core/base_time.h"
#include "core/log_manager.h"
#include "encoder/compiler.h"
#include "encoder/constraint_metric.h"
#include "encoder/metrics_store.h"
#include "encoder/generate_constraint_iteration.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/range_walk.h"
#include "encoder/stmt.h"
#include "encoder/utils.h"
#include "encoder/var_dictionary.h"

namespace zt::enc {

namespace {

// Takes the caller's function name and line, so the log entry points to the place that reports and
// not to this helper.
void error_line(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::encd, 0, function, line, text);
}

// A null expression gives an empty text, so callers can log or store the result without a test of
// their own.
std::string text_of(const bxpr::expr_t& e) {
    std::string s;
    if (e != nullptr) e->to_string(s);
    return s;
}

bool is_const(const bxpr::expr_t& e, bxpr::BaseExpr::Kind kind) { return e != nullptr && e->get_kind() == kind; }

// The bx operator over its compiled operands; simplified builders when simplified is true,
// otherwise the plain ones followed by one simplification.
bxpr::expr_t combine(bxpr_op_type op, const bxpr::expr_vec& args) {
    // The operands are taken by position without a count check; combine_operands makes sure
    // beforehand that impl_s has two and ite_s three. A null result tells it that the operation is
    // unknown.
    switch (op) {
    case bxpr_op_type::impl_s: return bxpr::impl(args[0], args[1])->simplify();
    case bxpr_op_type::or_s: return bxpr::or_(args)->simplify();
    case bxpr_op_type::xor_s: return bxpr::xor_(args)->simplify();
    case bxpr_op_type::and_s: return bxpr::and_(args)->simplify();
    case bxpr_op_type::eq_s: return bxpr::eq(args)->simplify();
    case bxpr_op_type::ite_s: return bxpr::ite(args[0], args[1], args[2])->simplify();
    case bxpr_op_type::one: return bxpr::one();
    case bxpr_op_type::zero: return bxpr::zero();
    default: return nullptr;
    }
}

} // namespace

// Stage 4. True means that there is something to generate from; false can mean a failure, no "for
// all" points, or clauses that are finished already, so a caller has to ask failed() to tell these
// apart.
bool compiler::compile() {
    const uint64_t start = get_system_time();
    if (failed_ || !check_formulas()) return false;
    if (some_foralls_is_empty()) return false;  // no points: nothing to compile, nothing fails
    // Takes the first value of each range as the sample point against which elements are checked:
    // with i in {2, 3} and j in {5} it is i = 2, j = 5. It must be set before the template is
    // compiled, because element_refusal reads it.
    first_point_.clear();
    for (const range_data& r : data_compile_.forall_ranges) {
        if (!r.values.empty()) first_point_[r.name] = r.values[0];
    }
    // The result is not used, since a missing template is no failure by itself:
    // compile_element_array may have put its clause straight into result_vec_. The tests below
    // sort out the cases.
    generate_template_formula();
    if (failed_) return false;
    // A reference to the member, so after the reset below t is empty too and must not be used.
    const bxpr::expr_t& t = data_compile_.template_expression;
    if (t != nullptr) {
        if (std::shared_ptr<constraint_metric> metric = metric_at(metrics_level::debug)) {
            metric->template_non_simply = text_of(t);
            metric->template_simplified = text_of(t->simplify());
        }
        // A template that holds everywhere needs no clauses, so it is dropped and the stage passes
        // only if direct clauses exist.
        if (is_const(t, bxpr::BaseExpr::ONE)) {
            data_compile_.template_expression.reset();
            return !result_vec_.empty();
        }
        // A constant false template would make a constraint that no assignment meets, so it is
        // refused here with a reason of its own.
        if (is_const(t, bxpr::BaseExpr::ZERO)) return fail("it is always false");
        record_duration(&constraint_metric::generate_template_us, start, metrics_level::generation_info);
        return true;
    }
    if (result_vec_.empty()) return fail("its expression compiles to nothing");
    // For direct clauses, minimising a soft constraint is done by flipping the signs here: the
    // unit clause {7} becomes {-7}. A template for "for all" points gets its negation in
    // compile_element_array instead.
    if (type_ == type_expr::soft && minimize_) {
        for (zt_vector<int>& clause : result_vec_) {
            for (int& literal : clause) literal = -literal;
        }
    }
    // False without a failure: the clauses are in result_vec_ already and there is no template to
    // expand.
    return false;
}

// Builds the raw template, then simplifies and encodes it as the settings ask. The order matters:
// the auxiliaries are counted on the encoded form, and calc_offset needs that count.
bool compiler::generate_template_formula() {
    if (mission_ == nullptr || mission_->formula == nullptr) return false;
    parse_expression(mission_->formula.get());
    // A copy of the pointer: the steps below work on t, and the member gets the result only after
    // the clause form has been checked.
    bxpr::expr_t t = data_compile_.template_expression;
    if (failed_ || t == nullptr) return false;
    util::append_text_to_file(result_file_, text_of(t) + "\n");
    if (enable_simplification_) t = t->simplify();
    const base_expression* root = mission_->formula->expression.get();
    // A comparison at the root is left out, because compile_inequality already delivers clauses
    // with auxiliaries of their own, named pb_N.
    if (root == nullptr || root->get_formula_type() != bformula_type::inequality) {
        if (enable_tseytin_) {
            t = t->tseytin(*context_, "bx");
            data_compile_.bx_aux_count = get_addtional_support_variable(t);
            util::append_text_to_file(result_file_, text_of(t) + "\n");
        }
        // Without Tseytin encoding the template must be a conjunction of clauses by itself. A
        // constant false one is let through, so that compile can refuse it as always false.
        if (!t->is_cnf() && !is_const(t, bxpr::BaseExpr::ZERO)) {
            data_compile_.template_expression.reset();
            return fail("its template is no conjunction of clauses (it needs encd.enable_tseytin)");
        }
    }
    data_compile_.template_expression = t;
    // Has to follow the count above. With 2 bx auxiliaries and no pb ones per point, 5 points give
    // an offset of 10.
    calc_offset("generate_template_formula");
    return true;
}

// The entry for the root of the tree. No comprehension surrounds it, so the counters start empty,
// and the result goes into data_compile_ or result_vec_. Operands further down go through
// get_bx_from_expr, which returns its expression and refuses sums that are accepted here.
void compiler::parse_expression(const base_expression* node) {
    if (node == nullptr || failed_) return;
    known counters;
    switch (node->get_formula_type()) {
    case bformula_type::inequality: data_compile_.template_expression = compile_inequality(node, counters); break;
    case bformula_type::bx_expression: compile_bx_expr(node, counters); break;
    case bformula_type::foralls_stmt: compile_formula(node); break;
    case bformula_type::logic: data_compile_.template_expression = compile_logic(node, counters); break;
    case bformula_type::function: compile_func(node); break;
    case bformula_type::element_array: compile_element_array(node); break;
    default:
        fail(ssb("an expression of kind %s does not compile", node->type_to_string()).c_str());
        break;
    }
}

// True means only that there was an expression to hand on; whether it compiled shows in failed_
// and in the template.
bool compiler::compile_formula(const base_expression* node) {
    const foralls_stmt* statement = node != nullptr ? node->cast_foralls_stmt() : nullptr;
    if (statement == nullptr || statement->expression == nullptr) return false;
    parse_expression(statement->expression.get());
    return true;
}

bool compiler::compile_bx_expr(const base_expression* node, known& counters) {
    data_compile_.template_expression = get_bx_from_expr(node, counters);
    calc_offset("compile_bx_expr");
    return data_compile_.template_expression != nullptr;
}

// Compiles one operand and returns it without touching the template member. Null means that it did
// not compile; after an earlier failure it returns at once, so no further work is done on a
// refused constraint.
compiler::expr_ptr compiler::get_bx_from_expr(const base_expression* node, known& counters) {
    if (node == nullptr || failed_) return nullptr;
    switch (node->get_formula_type()) {
    case bformula_type::inequality: return compile_inequality(node, counters);
    case bformula_type::bx_expression: return compile_bx_under_foralls(node, counters);
    case bformula_type::logic: return compile_logic(node, counters);
    case bformula_type::function: {
        const operation_expr* op = node->cast_operation_expr();
        // A comprehension stands for several operands, while this function returns one expression.
        // compile_bx_under_foralls therefore expands it itself when it is the only argument.
        if (op != nullptr && op->op == expr_op_type::ranged && !op->ranges.empty()) {
            fail("a comprehension compiles only as the one argument of a bx operation");
            return nullptr;
        }
        if (op != nullptr && op->op != expr_op_type::ranged) {
            fail("a sum compiles as a whole constraint or as the left side of a comparison");
            return nullptr;
        }
        return compile_bft_func(node, counters);
    }
    case bformula_type::element_array: return compile_elem_array_under_foralls(node, counters, false);
    default:
        error_line("get_bx_from_expr", __LINE__, [&] {
            return ssb("No default parser for bx expressions with num: %d",
                       static_cast<int>(node->get_formula_type()))
                .c_str();
        });
        fail(ssb("an operand of kind %s does not compile", node->type_to_string()).c_str());
        return nullptr;
    }
}

// Two or more arguments are taken as the operands themselves. A single one is opened first: a list
// or an extract node gives its elements, a comprehension one operand per point, and anything else
// is the one operand.
compiler::expr_ptr compiler::compile_bx_under_foralls(const base_expression* node, known& counters) {
    const bx_expr* bx = node != nullptr ? node->cast_bx_expr() : nullptr;
    if (bx == nullptr) return nullptr;
    // The constants are answered before the size test, since they need no arguments and would be
    // refused there.
    if (bx->op == bxpr_op_type::one) return bxpr::one();
    if (bx->op == bxpr_op_type::zero) return bxpr::zero();
    if (bx->size() == 0) {
        fail("bx." + bx->get_class_name() + " has no arguments");
        return nullptr;
    }
    if (bx->size() >= 2) return compile_bx_under_range(bx, counters);

    bxpr::expr_vec operands;
    // If the item recorded its own reason, the fail here changes nothing; it supplies a reason
    // only when the item returned null silently.
    const auto add = [&](const base_expression* item) {
        expr_ptr e = get_bx_from_expr(item, counters);
        if (e == nullptr) {
            fail("an operand of bx." + bx->get_class_name() + " does not compile");
            return false;
        }
        operands.push_back(std::move(e));
        return true;
    };
    const base_expression* a = bx->get_expression(0).get();
    const operation_expr* op = a != nullptr ? a->cast_operation_expr() : nullptr;
    if (op != nullptr && op->op == expr_op_type::ranged && op->ranges.empty()) {
        for (const auto& child : op->get_expressions()) {
            if (!add(child.get())) return nullptr;
        }
    } else if (op != nullptr && op->op == expr_op_type::ranged) {
        range_data_store ranges;
        generate_ranges(op->ranges, ranges);
        // generate_ranges may deliver fewer ranges than it was given. Going on would leave a
        // counter without values, so the count is compared before the expansion.
        if (ranges.size() != op->ranges.size()) {
            fail("a range of a comprehension does not evaluate");
            return nullptr;
        }
        // first range outermost; past the last one the body is compiled with the counters set
        const bool expanded = for_each_point(ranges, counters, [&] {
            // The counters hold the current point, so bx.or_s over x[i, j] for j in 1 to 3 under a
            // "for all" over i gives the operands x(i,1), x(i,2) and x(i,3).
            expr_ptr e = compile_bft_func(a, counters);
            if (e == nullptr) {
                fail("the body of a comprehension does not compile");
                return false;
            }
            operands.push_back(std::move(e));
            return true;
        });
        if (!expanded) return nullptr;
    } else if (a != nullptr && a->get_formula_type() == bformula_type::extract) {
        for (const auto& element : a->get_expressions()) {
            if (!add(element.get())) return nullptr;
        }
    } else if (!add(a)) {
        return nullptr;
    }
    return combine_operands(bx->op, operands, true);
}

// Both ways of compiling a bx operation end here, so the operand counts are checked in one place:
// expanded single arguments come with simplified true, separately written ones with false.
compiler::expr_ptr compiler::combine_operands(bxpr_op_type op, const bxpr::expr_vec& operands, bool simplified) {
    // Used only in the message about the operand count, which just impl_s and ite_s can reach; a
    // needed value of 0 means that the count is not checked.
    const char* name = op == bxpr_op_type::impl_s ? "impl_s" : "ite_s";
    const size_t needed = op == bxpr_op_type::impl_s ? 2 : op == bxpr_op_type::ite_s ? 3 : 0;
    if (needed != 0 && operands.size() != needed) {
        fail(ssb("bx.%s takes %d operands, not %d", name, static_cast<int>(needed), static_cast<int>(operands.size()))
                 .c_str());
        return nullptr;
    }
    if (simplified) {
        switch (op) {
        case bxpr_op_type::impl_s: return bxpr::impl_s(operands[0], operands[1]);
        case bxpr_op_type::or_s: return bxpr::or_s(operands);
        case bxpr_op_type::xor_s: return bxpr::xor_s(operands);
        case bxpr_op_type::and_s: return bxpr::and_s(operands);
        case bxpr_op_type::eq_s: return bxpr::eq_s(operands);
        case bxpr_op_type::ite_s: return bxpr::ite_s(operands[0], operands[1], operands[2]);
        default: break;
        }
    } else if (expr_ptr e = combine(op, operands)) {
        return e;
    }
    error_line("compile_bx_under_foralls", __LINE__,
               [&] { return ssb("unknown type operation (%d) range generate!", static_cast<int>(op)).c_str(); });
    fail("its bx operation is unknown");
    return nullptr;
}

// Each argument is compiled as one operand, so a comprehension among several arguments is refused
// by get_bx_from_expr.
compiler::expr_ptr compiler::compile_bx_under_range(const bx_expr* node, known& counters) {
    bxpr::expr_vec operands;
    for (const auto& argument : node->get_expressions()) {
        expr_ptr e = get_bx_from_expr(argument.get(), counters);
        if (e == nullptr) {
            fail("an operand of bx." + node->get_class_name() + " does not compile");
            return nullptr;
        }
        operands.push_back(std::move(e));
    }
    if (node->op == bxpr_op_type::one) return bxpr::one();
    if (node->op == bxpr_op_type::zero) return bxpr::zero();
    return combine_operands(node->op, operands, false);
}

// Compiles the body of a comprehension for the counter values already in counters; running through
// the points is the caller's work. It returns null without a failure for a node of another shape,
// and the caller then records one.
compiler::expr_ptr compiler::compile_bft_func(const base_expression* node, known& counters) {
    const operation_expr* op = node != nullptr ? node->cast_operation_expr() : nullptr;
    if (op == nullptr || op->op != expr_op_type::ranged || op->ranges.empty() || op->size() != 1) return nullptr;
    return get_bx_from_expr(op->get_expression(0).get(), counters);
}

compiler::expr_ptr compiler::compile_logic(const base_expression* node, known& counters) {
    const logic_expr* logic = node != nullptr ? node->cast_logic_expr() : nullptr;
    if (logic == nullptr || logic->op != logic_op_type::neg || logic->size() != 1) {
        fail("only negation compiles of the operators " + (logic != nullptr ? logic->get_class_name() : "?") +
             " (use the bx operations)");
        return nullptr;
    }
    // A negated element becomes a negative literal directly, and its index is checked in the same
    // way as for a positive one.
    const base_expression* child = logic->get_expression(0).get();
    if (child != nullptr && child->get_formula_type() == bformula_type::element_array) {
        return compile_elem_array_under_foralls(child, counters, true);
    }
    // the operand keeps the counters of the comprehensions around it
    expr_ptr e = get_bx_from_expr(child, counters);
    if (e == nullptr) {
        fail("the operand of a negation does not compile");
        return nullptr;
    }
    return bxpr::operator~(e);
}

bool compiler::compile_logic_neg(const base_expression* node) {
    known counters;
    const logic_expr* logic = node != nullptr ? node->cast_logic_expr() : nullptr;
    if (logic == nullptr || logic->op != logic_op_type::neg || logic->size() != 1) return false;
    expr_ptr e = get_bx_from_expr(logic->get_expression(0).get(), counters);
    if (e == nullptr) return false;
    data_compile_.template_expression = bxpr::operator~(e);
    return true;
}

// Gives the number of bx auxiliaries to reserve per point. If only bx_0 and bx_3 are left, count
// is 2 and highest is 3, so the result is 4; with 2 the number of bx_3 would lie outside the
// block.
int compiler::get_addtional_support_variable(const expr_ptr& expression) const {
    if (expression == nullptr) return 0;
    // the block of a point must hold the highest bx_k too, also when simplification dropped others
    int count = 0, highest = -1;
    for (const bxpr::var_t& v : expression->support()) {
        std::string name;
        v->to_string(name);
        if (name.rfind("bx", 0) != 0) continue;
        ++count;
        // The size test makes sure that something follows the prefix bx_ before it is read as a
        // number.
        if (name.size() > 3 && name[2] == '_') highest = std::max(highest, static_cast<int>(std::atoi(name.c_str() + 3)));
    }
    return std::max(count, highest + 1);
}

// Either form of result counts: clauses made directly or a template still to be expanded.
bool compiler::are_templates_completed() const {
    return !result_vec_.empty() || data_compile_.template_expression != nullptr;
}

// The order is name, check, literal: an element that is refused at the first point is not entered
// among the remaining variables.
compiler::expr_ptr compiler::compile_elem_array_under_foralls(const base_expression* node, const known& counters,
                                                              bool negated) {
    const elem_array_expr* element = node != nullptr ? node->cast_elem_array_expr() : nullptr;
    std::string name;
    if (element == nullptr || !element_name(*element, counters, name)) return nullptr;
    if (const std::string refusal = element_refusal(name); !refusal.empty()) {
        fail(refusal);
        return nullptr;
    }
    return element_literal(name, negated);
}

// Counters of surrounding comprehensions are written as numbers and the others stay text: with j =
// 2 known, x[i, j+1] becomes x(i,3).
bool compiler::element_name(const elem_array_expr& element, const known& counters, std::string& name) {
    std::string error;
    if (element_text(element, counters, name, error)) return true;
    fail("an index of " + element.name_arr + " cannot be read: " + error);
    return false;
}

// The name is stored under the next number of aux_var_manager_, even if it was met before, while
// the context is asked by name.
compiler::expr_ptr compiler::element_literal(const std::string& name, bool negated) {
    data_compile_.remain_vars[aux_var_manager_.getVariable()] = name;
    expr_ptr literal = context_->get_var(name);
    return negated ? bxpr::operator~(literal) : literal;
}

// Handles a constraint that is just one element. Without "for all" ranges it becomes a finished
// unit clause, with them a template of one literal.
bool compiler::compile_element_array(const base_expression* node) {
    const elem_array_expr* element = node != nullptr ? node->cast_elem_array_expr() : nullptr;
    std::string name;
    if (element == nullptr || !element_name(*element, known{}, name)) return false;
    // Resolved at once: the unit clause without "for all" ranges, the check of the first point
    // with them (skipped there, as for every element, without a variable dictionary).
    const bool points = !data_compile_.forall_ranges.empty();
    const bool checked = !points || (mission_ != nullptr && mission_->var_dict_view != nullptr);
    generate_constraint_iteration item = first_point_check();
    // The 0 stands in when the check is skipped. That happens only with points, where index is not
    // used, so it does not get into a clause.
    const int64_t index = checked ? item.parse_var(name, item.known_indexes, 0, true) : 0;
    if (!item.failure().empty()) {
        item.log_failure_lines();
        error_line("compile_element_array", __LINE__,
                   [&] { return ssb("Compiling element array: invalid index for var: %s", name).c_str(); });
        return fail(first_point_refusal(item));
    }
    const expr_ptr literal = element_literal(name, false);
    // The negation for a minimised soft constraint has to be made here, as compile flips signs
    // only in result_vec_ and only without a template.
    if (points) {
        // one unit clause per point: the literal is the template
        data_compile_.template_expression = type_ == type_expr::soft && minimize_ ? bxpr::operator~(literal) : literal;
        return true;
    }
    // Stored with its positive sign also for a minimised soft constraint; compile turns it round
    // afterwards.
    result_vec_.push_back(zt_vector<int>{static_cast<int>(index)});
    item.metric->clauses.append_len_clause(1, 1);
    if (std::shared_ptr<constraint_metric> metric = metric_at(metrics_level::generation_info)) {
        metric->append_iteration_metric(item.metric);
    }
    // An empty template is what leads compile to the branch for direct clauses.
    data_compile_.template_expression.reset();
    return true;
}

// Without ranges first_point_ is empty, so the element then has to resolve from its text alone.
generate_constraint_iteration compiler::first_point_check() const {
    generate_constraint_iteration item(data_compile_, *context_);
    item.mission_ptr = mission_.get();
    item.known_indexes = first_point_;
    return item;
}

std::string compiler::first_point_refusal(const generate_constraint_iteration& item) const {
    const std::string point = point_text(first_point_, data_compile_.forall_ranges);
    return item.failure() + (point.empty() ? "" : " at the point " + point);
}

// Returns the reason and leaves the call of fail to the caller. A name without an opening bracket
// has no index to check and passes. For example, z(i-4) at a first point with i = 1 asks for index
// -3.
std::string compiler::element_refusal(const std::string& text) const {
    // A constraint that failed already is not checked further: its failure is reported once.
    if (failed_ || mission_ == nullptr || mission_->var_dict_view == nullptr || text.find('(') == std::string::npos)
        return std::string();
    generate_constraint_iteration check = first_point_check();
    check.parse_var(text, check.known_indexes, 0, true);
    if (check.failure().empty()) return std::string();
    check.log_failure_lines();
    return first_point_refusal(check);
}

// The replacement is textual and does no arithmetic: with j = 2 the index j+1 becomes 2+1.
void compiler::apply_known_indexes(std::map<int, std::string>& names, const known& counters) {
    for (auto& entry : names) {
        for (const auto& counter : counters) replace_all(entry.second, counter.first, std::to_string(counter.second));
    }
}

void compiler::replace_all(std::string& text, const std::string& from, const std::string& to) {
    // find matches an empty text at every position, so without this return the loop would not end
    // as long as to is not empty.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Goes on behind the inserted text, so a replacement that contains from is not replaced
        // again: a by aa turns aba into aabaa.
        pos += to.size();
    }
}

} // namespace zt::enc
