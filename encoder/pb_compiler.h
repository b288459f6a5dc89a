#pragma once
// The left side of a pseudo-Boolean comparison as weighted literals: sums, differences, integer
// coefficients, powers of constants and nested ranged sums, expanded over the ranges written in
// the expression. Every distinct variable text (x(2,i): expanded counters as numbers, the
// constraint's "for all" keys as text) gets one number from the constraint's allocator; the
// number-to-text map and its reverse are kept so that the caller can name the encoder's clauses.
// Constant terms have the literal -1. A term that does not compile fails the whole left side.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/zt_vector.h"
#include "encoder/base_expression.h"
#include "encoder/mathematics.h"
#include "pbl/clause_database.h"
#include "pbl/pb_constraint.h"

namespace zt::enc {

class pb_compiler {
public:
    pb_compiler(AuxVarManager& aux, int biggest, bool fresh_vars);

    void set_remain_vars(const std::map<int, std::string>& vars);
    // Values fixed for this compilation (counters of comprehensions around the comparison): they
    // are written as numbers and can be used as coefficients.
    void set_known_indexes(const known_values& known);
    // Checked on every element as it is compiled: the first one refused fails the left side at once.
    void set_element_check(element_check check) { element_check_ = std::move(check); }

    // Compiles e over its ranges into result; false (with get_error set) when a term does not compile.
    bool compile_pb_ranged(const std::shared_ptr<base_expression>& e);
    const std::vector<PBL::WeightedLit>& get_result() const { return result; }
    const std::map<int, std::string>& get_remain_vars() const { return remain_vars; }
    const std::string& get_error() const { return error_; }

    // One expression at the current values of the range keys; appends nothing on failure.
    bool compile_pb_expr(std::vector<PBL::WeightedLit>& out, const std::shared_ptr<base_expression>& e);
    // Walks the points of ranges from depth on, compiling body (every element of it) at each point.
    bool recursive_ranges_vars(size_t depth, const range_data_store& ranges, const base_expression::list& body,
                               std::vector<PBL::WeightedLit>& out);
    // A ranged sub-expression (a comprehension or a sum with ranges).
    bool compile_ranged_pb(const operation_expr& e, std::vector<PBL::WeightedLit>& out);

    // Encodes lits cmp bound with the adder encoding, auxiliaries taken from aux; false when the
    // encoder cannot represent the constraint (why in error).
    static bool pb_from_expr(AuxVarManager& aux, const std::vector<PBL::WeightedLit>& lits, PBL::Comparator cmp,
                             int64_t bound, zt_vector<zt_vector<int>>& clauses, std::string& text,
                             std::string& error);

private:
    bool fail(const std::string& why);
    int variable_number(const std::string& text);

    int32_t biggest_;
    AuxVarManager& aux_;
    known_values m_cur_index_arr;
    std::vector<PBL::WeightedLit> result;
    std::map<int, std::string> remain_vars;
    std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> pairs_;
    bool fresh_vars;
    known_values known_indexes;
    std::shared_ptr<base_expression> current_expression;
    std::vector<PBL::WeightedLit> collected;
    std::unordered_map<std::string, int> numbers_;  // reverse of remain_vars
    std::string error_;
    element_check element_check_;
};

} // namespace zt::enc
