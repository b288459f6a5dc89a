// Pseudo-Boolean comparisons and bare sums of a compiler's constraint. A comparison's left side
// becomes weighted literals through pb_compiler, constant terms are folded into the bound, and
// the adder encoding's clauses become a conjunction over the compiler's named variables; a bare
// Sum becomes the conjunction of its elements.
#include <cinttypes>

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "core/json_box.h"
#include "core/log_manager.h"
#include "encoder/compiler.h"
#include "encoder/constraint_metric.h"
#include "encoder/metrics_store.h"
#include "encoder/mathematics.h"
#include "encoder/pb_compiler.h"
#include "encoder/ranged_const_compiler.h"
#include "encoder/utils.h"

namespace zt::enc {

namespace {

// Null gives an empty text, so a dump line can be built without testing the expression first.
std::string text_of(const bxpr::expr_t& e) {
    std::string s;
    if (e != nullptr) e->to_string(s);
    return s;
}

} // namespace

// A number leaf is the one kind accepted. Arithmetic is not folded here, so the bound has to be
// reduced to a number before it arrives. The empty optional keeps "no constant" apart from the
// valid constant 0.
std::optional<int64_t> compiler::compile_const(const base_expression* node) {
    const math_number* n = node != nullptr ? node->cast_math_number() : nullptr;
    if (n == nullptr) return std::nullopt;
    return n->value;
}

// Works in four steps: map the operator, turn the left side into weighted literals, move its
// constants into the bound, then encode and convert the clauses. A null result has two meanings: a
// node that is no comparison, or lacks an operator or operand, returns quietly, while the later
// refusals also record a message through fail. On success the expression is both returned and left
// in data_compile_.template_expression.
compiler::expr_ptr compiler::compile_inequality(const base_expression* node, known& counters) {
    const inequality* ineq = node != nullptr ? node->cast_inequality() : nullptr;
    if (ineq == nullptr || ineq->op == ineq_op_type::none || ineq->size() == 0) return nullptr;
    PBL::Comparator cmp = PBL::BOTH;
    int64_t shift = 0;  // strict comparisons: > k is >= k + 1, < k is <= k - 1
    switch (ineq->op) {
    case ineq_op_type::equal: cmp = PBL::BOTH; break;
    case ineq_op_type::less: cmp = PBL::LEQ; shift = -1; break;
    case ineq_op_type::leq: cmp = PBL::LEQ; break;
    case ineq_op_type::great: cmp = PBL::GEQ; shift = 1; break;
    case ineq_op_type::geq: cmp = PBL::GEQ; break;
    default:
        logs::print_log(logs::error, logs::encd, 0, "compile_inequality", __LINE__, [&] {
            return ssb("In compiler [%zd] unknown inequlity (%d).", index_, static_cast<int>(ineq->op)).c_str();
        });
        fail("its comparison is unknown");
        return nullptr;
    }
    const std::optional<int64_t> value = compile_const(ineq->value.get());
    if (!value) {
        fail("the bound <" + (ineq->value != nullptr ? ineq->value->get_class_name() : std::string("none")) +
             "> of a comparison is no integer constant");
        return nullptr;
    }

    // The left side is compiled with the highest auxiliary number handed out and the names known
    // so far. Its updated map is taken back below, because clauses_to_bx looks up the name of each
    // literal there.
    pb_compiler left(aux_var_manager_, aux_var_manager_.getBiggestReturnedAuxVar(), false);
    left.set_remain_vars(data_compile_.remain_vars);
    left.set_element_check([this](const std::string& text) { return element_refusal(text); });
    if (!counters.empty()) left.set_known_indexes(counters);
    if (!left.compile_pb_ranged(ineq->get_expression(0))) {
        fail("the left side of a comparison does not compile: " + left.get_error());
        return nullptr;
    }
    // The list is a member, so without this it would still hold the terms of an earlier
    // comparison.
    data_compile_.weighted_literals.clear();
    int64_t constant = 0;
    // Literal -1 marks a constant term: its weight is summed apart, and the remaining terms go to
    // the encoder.
    for (const PBL::WeightedLit& term : left.get_result()) {
        if (term.lit != -1) data_compile_.weighted_literals.push_back(term);
        else if (__builtin_add_overflow(constant, term.weight, &constant)) constant = INT64_MAX;
    }
    data_compile_.remain_vars = left.get_remain_vars();
    if (constant > (int64_t{1} << 62) || constant < -(int64_t{1} << 62)) {
        fail("the constant terms of a comparison do not fit 64 bits");
        return nullptr;
    }
    // The bound is any 64-bit integer: moving the strict shift and the constant terms over may
    // leave the range (the encoder checks the weights and their sum itself).
    int64_t bound = 0;
    // For 2x + y + 2 > 4 the value is 4, the shift 1 and the constant 2, so the bound becomes 4 +
    // 1 - 2 = 3 and the encoder gets 2x + y >= 3. The shift comes first, so > with the largest
    // 64-bit value is refused even when a constant would bring it back into range.
    if (__builtin_add_overflow(*value, shift, &bound) || __builtin_sub_overflow(bound, constant, &bound)) {
        fail("the bound of a comparison, with its constant terms moved over, does not fit 64 bits");
        return nullptr;
    }

    zt_vector<zt_vector<int>> clauses;
    std::string text;
    // Read before the encoding takes its auxiliary numbers; 10 here and 14 afterwards are recorded
    // as -4.
    const int before = aux_var_manager_.getBiggestReturnedAuxVar();
    if (!pb_from_expr(data_compile_.weighted_literals, cmp, bound, clauses, text)) return nullptr;
    if (std::shared_ptr<constraint_metric> metric = metric_at(metrics_level::generation_info)) {
        auto record = std::make_shared<inequality_metric>();
        json_box short_tree;
        ineq->fill_short_tree(short_tree);
        short_tree.get_dump(record->expr);
        record->pb_const = text;
        record->added_pb = before - aux_var_manager_.getBiggestReturnedAuxVar();
        metric->inequalities.push_back(std::move(record));
    }
    expr_ptr t = clauses_to_bx(clauses);
    util::append_text_to_file(result_file_, text_of(t) + "\n");
    data_compile_.template_expression = t;
    calc_offset("compile_inequality");
    return t;
}

// The text is filled by the encoder and used twice: in the failure message here and in the
// caller's metric record.
bool compiler::pb_from_expr(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator cmp, int64_t bound,
                            zt_vector<zt_vector<int>>& clauses, std::string& text) {
    std::string error;
    if (!pb_compiler::pb_from_expr(aux_var_manager_, lits, cmp, bound, clauses, text, error)) {
        return fail("the pseudo-Boolean encoding of " + text + " failed: " + error);
    }
    return true;
}

// With 1 named a and 12 unnamed, the clauses {1, -12} and {12} become (a | ~pb_0) & pb_0 when
// pb_aux_count starts at 0.
compiler::expr_ptr compiler::clauses_to_bx(const zt_vector<zt_vector<int>>& clauses) {
    bxpr::expr_vec clause_exprs;
    clause_exprs.reserve(clauses.size());
    bool contradiction = false;
    for (const zt_vector<int>& clause : clauses) {
        bxpr::expr_vec literals;
        literals.reserve(clause.size());
        for (const int l : clause) {
            const int v = l < 0 ? -l : l;
            auto it = data_compile_.remain_vars.find(v);
            // A number without a name is taken for an auxiliary of the encoding. Its new name
            // enters the map at once, so the next clause that uses the number gets the same
            // variable.
            if (it == data_compile_.remain_vars.end()) {
                it = data_compile_.remain_vars.emplace(v, std::string(ssb("%s_%d", "pb", data_compile_.pb_aux_count).c_str())).first;
                ++data_compile_.pb_aux_count;
            }
            expr_ptr var = context_->get_var(it->second);
            literals.push_back(l < 0 ? bxpr::operator~(var) : var);
        }
        // Noted instead of returned at once, so the result file still receives the full clause
        // list.
        contradiction = contradiction || literals.empty();
        clause_exprs.push_back(bxpr::or_(literals));
    }
    if (!result_file_.empty()) {
        std::string all;
        for (const expr_ptr& c : clause_exprs) all += text_of(c) + "\n";
        util::append_text_to_file(result_file_, all);
    }
    // an empty clause: the comparison never holds
    if (contradiction) return bxpr::zero();
    return bxpr::and_(clause_exprs);
}

bool compiler::compile_func(const base_expression* node) {
    ranged_const_compiler sum(*context_, [this](const std::string& text) { return element_refusal(text); });
    sum.compile(node);
    expr_ptr t = sum.result();
    if (t == nullptr) return fail(sum.get_error());
    // Elements a and b, compiled to a & b, become ~a & ~b. Other constraints keep the conjunction
    // as it is.
    if (type_ == type_expr::soft && minimize_) {
        // one soft literal per element: minimising the sum prefers each element false
        bxpr::expr_vec negated;
        if (t->get_kind() == bxpr::BaseExpr::AND) {
            for (const expr_ptr& a : static_cast<const bxpr::Operator&>(*t).get_args()) negated.push_back(bxpr::operator~(a));
            t = bxpr::and_(negated);
        } else if (t->get_kind() != bxpr::BaseExpr::ONE) {
            // A sum of one element is no AND, so it is negated whole. The constant ONE is left
            // alone, since its negation would be false.
            t = bxpr::operator~(t);
        }
    }
    data_compile_.template_expression = t;
    calc_offset("compile_func");
    return true;
}

} // namespace zt::enc
