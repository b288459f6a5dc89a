// The pseudo-Boolean left-side compiler and the adder encoding of one comparison.
#include "encoder/pb_compiler.h"

#include "core/log_manager.h"
#include "encoder/range_walk.h"
#include "encoder/stmt.h"
#include "encoder/utils.h"
#include "pbl/pb2cnf.h"
#include "pbl/pb_config.h"

namespace zt::enc {

namespace {

bool has_variable(const std::vector<PBL::WeightedLit>& terms) {
    for (const PBL::WeightedLit& t : terms) {
        if (t.lit != -1) return true;
    }
    return false;
}

// base^exponent in exact 64-bit arithmetic; false on overflow.
bool exact_power(int64_t base, int64_t exponent, int64_t& out) {
    out = 1;
    for (int64_t i = 0; i < exponent; ++i) {
        if (__builtin_mul_overflow(out, base, &out)) return false;
        if (out == 0 || out == 1) return true;  // further factors change nothing (base 0 or 1)
    }
    return true;
}

} // namespace

pb_compiler::pb_compiler(AuxVarManager& aux, int biggest, bool fresh) : biggest_(biggest), aux_(aux), fresh_vars(fresh) {}

void pb_compiler::set_remain_vars(const std::map<int, std::string>& vars) {
    remain_vars = vars;
    numbers_.clear();
    // the first entry in number order wins, as a search through the map would find it
    for (auto it = remain_vars.rbegin(); it != remain_vars.rend(); ++it) numbers_[it->second] = it->first;
}

void pb_compiler::set_known_indexes(const known_values& known) { known_indexes = known; }

bool pb_compiler::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

int pb_compiler::variable_number(const std::string& text) {
    if (!fresh_vars) {
        const auto it = numbers_.find(text);
        if (it != numbers_.end()) return it->second;
    }
    const int number = aux_.getVariable();
    remain_vars[number] = text;
    numbers_.emplace(text, number);
    return number;
}

bool pb_compiler::compile_pb_ranged(const std::shared_ptr<base_expression>& e) {
    if (e == nullptr) return fail("the left side is missing");
    current_expression = e->get_formula_type() == bformula_type::extract && e->size() > 0 ? e->get_expression(0) : e;
    m_cur_index_arr = known_indexes;
    std::vector<PBL::WeightedLit> terms;
    if (!compile_pb_expr(terms, current_expression)) return false;
    collected.insert(collected.end(), terms.begin(), terms.end());
    result = collected;
    return true;
}

bool pb_compiler::recursive_ranges_vars(size_t depth, const range_data_store& ranges, const base_expression::list& body,
                                        std::vector<PBL::WeightedLit>& out) {
    return for_each_point(
        ranges, m_cur_index_arr,
        [&] {
            for (const std::shared_ptr<base_expression>& item : body) {
                std::vector<PBL::WeightedLit> terms;
                if (!compile_pb_expr(terms, item)) return false;
                out.insert(out.end(), terms.begin(), terms.end());
            }
            return true;
        },
        depth);
}

bool pb_compiler::compile_ranged_pb(const operation_expr& e, std::vector<PBL::WeightedLit>& out) {
    range_data_store ranges;
    for (const std::shared_ptr<range>& r : e.ranges) {
        range_data data;
        if (r == nullptr || !r->get_data(data)) return fail("a range of a sum does not evaluate");
        ranges.push_back(data);
    }
    // outer range keys stay visible inside: Sum(Sum(x[i, j] for j ...) for i ...) names x(0,1)
    return recursive_ranges_vars(0, ranges, e.get_expressions(), out);
}

bool pb_compiler::compile_pb_expr(std::vector<PBL::WeightedLit>& out, const std::shared_ptr<base_expression>& e) {
    out.clear();
    if (e == nullptr) return fail("a term is missing");
    switch (e->get_formula_type()) {
    case bformula_type::var_stmt: {
        const var_stmt* v = e->cast_var_stmt();
        if (v == nullptr) return fail("a term is no number");
        if (v->name.size() == 0) {
            out.emplace_back(-1, v->get_int());
            return true;
        }
        const auto it = m_cur_index_arr.find(v->name.c_str());
        if (it == m_cur_index_arr.end()) {
            logs::print_log(logs::error, logs::encd, 0, "compile_pb_expr", __LINE__, [&] {
                return ssb("m_cur_index_arr.find  get_name(%s) is wrong", v->name.c_str()).c_str();
            });
            return fail(std::string("the coefficient <") + v->name.c_str() + "> is no counter of a range");
        }
        out.emplace_back(-1, it->second);
        return true;
    }
    case bformula_type::logic: {
        const logic_expr* logic = e->cast_logic_expr();
        if (logic == nullptr || logic->size() != 2) {
            return fail("the operator " + (logic != nullptr ? logic->get_class_name() : e->get_class_name()) +
                        " has no pseudo-Boolean meaning");
        }
        std::vector<PBL::WeightedLit> left, right;
        if (!compile_pb_expr(left, logic->get_expression(0)) || !compile_pb_expr(right, logic->get_expression(1))) {
            return false;
        }
        switch (logic->op) {
        case logic_op_type::plus:
            out = left;
            out.insert(out.end(), right.begin(), right.end());
            return true;
        case logic_op_type::minus:
            out = left;
            for (PBL::WeightedLit t : right) {
                if (t.weight == INT64_MIN) return fail("a coefficient does not fit 64 bits");
                t.weight = -t.weight;
                out.push_back(t);
            }
            return true;
        case logic_op_type::multi:
            for (const PBL::WeightedLit& l : left) {
                for (const PBL::WeightedLit& r : right) {
                    if (l.lit != -1 && r.lit != -1) return fail("a product of two variables is not linear");
                    int64_t w = 0;
                    if (__builtin_mul_overflow(l.weight, r.weight, &w)) return fail("a product does not fit 64 bits");
                    out.emplace_back(l.lit != -1 ? l.lit : r.lit, w);
                }
            }
            return true;
        case logic_op_type::power: {
            if (has_variable(right)) return fail("an exponent holds a variable");
            int64_t exponent = 0;
            for (const PBL::WeightedLit& r : right) {
                if (__builtin_add_overflow(exponent, r.weight, &exponent)) return fail("a power does not fit 64 bits");
            }
            if (exponent < 0) return fail("a negative exponent");
            if (exponent == 0) {
                out.emplace_back(-1, 1);
                return true;
            }
            if (!has_variable(left)) {
                int64_t base = 0, value = 0;
                for (const PBL::WeightedLit& l : left) {
                    if (__builtin_add_overflow(base, l.weight, &base)) return fail("a power does not fit 64 bits");
                }
                if (!exact_power(base, exponent, value)) return fail("a power does not fit 64 bits");
                out.emplace_back(-1, value);
                return true;
            }
            if (exponent == 1) {
                out = left;
                return true;
            }
            // (w x)^n = w^n x for a Boolean x; a power of a sum is not linear
            if (left.size() != 1) return fail("a power of a sum with variables is not linear");
            int64_t value = 0;
            if (!exact_power(left[0].weight, exponent, value)) return fail("a power does not fit 64 bits");
            out.emplace_back(left[0].lit, value);
            return true;
        }
        default:
            return fail("the operator " + logic->get_class_name() + " has no pseudo-Boolean meaning");
        }
    }
    case bformula_type::function: {
        const operation_expr* op = e->cast_operation_expr();
        if (op == nullptr || (op->op != expr_op_type::sum && op->op != expr_op_type::ranged)) {
            return fail("the function " + (op != nullptr ? op->func_name : e->get_class_name()) +
                        " has no pseudo-Boolean meaning");
        }
        return compile_ranged_pb(*op, out);
    }
    case bformula_type::element_array: {
        const elem_array_expr* element = e->cast_elem_array_expr();
        std::string text, error;
        if (element == nullptr || !element_text(*element, m_cur_index_arr, text, error)) {
            return fail("an index of " + (element != nullptr ? element->name_arr : std::string("?")) +
                        " cannot be read: " + error);
        }
        if (element_check_) {
            if (const std::string refusal = element_check_(text); !refusal.empty()) return fail(refusal);
        }
        out.emplace_back(variable_number(text), 1);
        return true;
    }
    case bformula_type::extract: {
        for (const std::shared_ptr<base_expression>& child : e->get_expressions()) {
            std::vector<PBL::WeightedLit> terms;
            if (!compile_pb_expr(terms, child)) return false;
            out.insert(out.end(), terms.begin(), terms.end());
        }
        return true;
    }
    default:
        return fail(std::string("a term of kind ") + e->type_to_string() + " has no pseudo-Boolean meaning");
    }
}

bool pb_compiler::pb_from_expr(AuxVarManager& aux, const std::vector<PBL::WeightedLit>& lits, PBL::Comparator cmp,
                               int64_t bound, zt_vector<zt_vector<int>>& clauses, std::string& text,
                               std::string& error) {
    auto config = std::make_shared<PBConfigClass>();
    config->pb_encoder = PB2CNF_PB_Encoder::ADDER;
    VectorClauseDatabase database(config);
    const PBL::PBConstraint constraint(lits, cmp, bound);
    PB2CNF encoder(config);
    encoder.encode2(constraint, database, aux);
    text.clear();
    constraint.to_string2(text);
    if (encoder.getFailure() != PBL::encode_failure::none) {
        error = encoder.getFailureReason();
        return false;
    }
    const std::vector<std::vector<int32_t>>& produced = database.getClauses();
    clauses.resize(produced.size());
    for (size_t i = 0; i < produced.size(); ++i) clauses[i].assign(produced[i].begin(), produced[i].end());
    return true;
}

} // namespace zt::enc
