#pragma once
// One "for all" point of a constraint: turns the clauses of the compiled template into DIMACS
// clauses by resolving every literal's variable text at the point. Business elements, x(i,j+1),
// are numbered through the variable dictionary; the auxiliaries bx_k (Tseytin) and pb_k
// (pseudo-Boolean) of the point get W + A + s*(P+B) + k (pb) and W + A + s*(P+B) + P + k (bx),
// W being the business cell count, A the constraint's auxiliary base, s the point number and P, B
// the per-point auxiliary counts. An iteration writes only its own clauses; the one shared
// object it touches is the variable mapping (auxiliary names, under the mapping's mutex).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "encoder/compiler_data.h"
#include "encoder/metrics_store.h"

namespace bxpr {
class BaseExpr;
class Context;
} // namespace bxpr

namespace zt::enc {

class mission;
class constraint_iteration_metric;

// The counters of one point: counter name to value.
using point_indexes = std::unordered_map<static_string_t<155>, int>;
// The index tuple of one business element.
using index_pack = zt_vector<int>;

class generate_constraint_iteration {
public:
    generate_constraint_iteration(const indexes_of_range& compile_data, const bxpr::Context& context);

    // Resolves every template clause; false, with failure() saying why, at the first literal that
    // does not resolve, the first clause that is the constant zero or no clause of literals (the
    // clauses before it stay), or without a mission. Logs nothing: the caller reports the failure.
    bool generate();
    const std::vector<zt_vector<int>>& get_result() const { return result_clauses; }
    // False once a literal of this point failed to resolve or a clause was the constant zero.
    bool is_complete() const { return complete_; }
    // Why the point, or the first parse_var that returned -1, failed ("its element x(3) does not
    // resolve: ..."); empty while nothing failed.
    const std::string& failure() const { return failure_; }

    // The lines of the first failure ("Invalid var index (-1)", "Generating constraint iteration
    // (IS_VAR): invalid index for var: x(i+1)"), kept until the caller reports the failure: of the
    // points of a constraint that fail at once on several threads only the one reported logs them,
    // so one failing element is logged once.
    void log_failure_lines() const;

    // Signed DIMACS literal of a variable text at the point ("-" before the text negates it), or
    // -1 with failure() set (the first failure is kept). positive only tells whether the template
    // literal was positive.
    int64_t parse_var(const std::string& text, const point_indexes& known, int32_t point, bool positive);
    // Global number of the element name(indexes) of a declared array, or -1 (with why set when
    // given): no mission, an empty name, no array of that name, a tuple that names no element of
    // it (the reserved element 0 included). Allocates only the reason.
    int64_t get_global_index(const std::string& name, const index_pack& indexes, std::string* why = nullptr);

    std::vector<zt_vector<int>> result_clauses;
    point_indexes known_indexes;
    // The constraint's ranges, one list shared by every point (a point copies nothing of them);
    // generation does not read them.
    std::shared_ptr<const range_data_store> point_ranges;
    int32_t serial = 0;
    std::shared_ptr<constraint_iteration_metric> metric;
    // The template's clauses, one list shared by every point of the constraint.
    std::shared_ptr<const std::vector<std::shared_ptr<const bxpr::BaseExpr>>> template_clauses;
    const mission* mission_ptr = nullptr;

private:
    struct failure_line {
        const char* function;
        int line;
        std::string text;
    };
    // -1, keeping why as the failure and the line of parse_var that says it, when nothing failed before.
    int64_t fail_resolution(const std::string& text, const std::string& why, int line = 0,
                            const std::string& part_line = std::string());
    void note_line(const char* function, int line, std::string text);
    // The metrics level of the mission's store; none without a store.
    metrics_level level() const;

    const indexes_of_range* compile_data_;
    const bxpr::Context* context_;
    bool create_aux_var_names_ = false;
    bool complete_ = true;
    std::string failure_;
    std::vector<failure_line> failure_lines_;
};

// "i=2, j=0": the counters of a point in the order of its ranges (those it holds).
std::string point_text(const point_indexes& point, const range_data_store& ranges);

// Appends the pieces of text between runs of c (a separator at the very start belongs to the
// first piece); the whole text when no piece was found; false for an empty text.
bool split_by_char(std::vector<std::string>& out, const std::string& text, char c);

// Value of an index text: decimal numbers, names, + - * / with the usual precedence,
// parentheses and unary minus, computed exactly (every intermediate value must fit 32 bits,
// division truncates towards zero). lookup gives a name's value, nullopt for a name it does not
// know. nullopt with error set when the text does not evaluate.
std::optional<int64_t> evaluate_index_text(const std::string& text,
                                           const std::function<std::optional<int64_t>(const std::string&)>& lookup,
                                           std::string& error);

} // namespace zt::enc
