#pragma once
// The compiler of one constraint (hard, soft or target): its settings, its texts, its compiled
// data and the clauses it generates. The encoder's pipeline drives every compiler through the
// same stages; a compiler is touched by one thread at a time.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "bxpr/context.h"
#include "core/zt_vector.h"
#include "encoder/compiler_data.h"
#include "encoder/generate_constraint_iteration.h"
#include "pbl/clause_database.h"

namespace bxpr {
class BaseExpr;
}

namespace zt::enc {

class constraint_metric;
class elem_array_expr;
class metrics_store;
class mission;
enum class metrics_level : uint8_t;
class var_dictionary;

enum class type_expr : uint8_t { hard = 0, soft = 1, target = 2 };

// Why a constraint that a stop request left unfinished is refused.
inline constexpr const char* c_stopped_text = "the run was stopped on request";

// The settings the encoder hands to every compiler.
struct compiler_init_param {
    bool minimize = false;
    bool enable_simplification = false;
    bool enable_tseytin = true;
    uint32_t constraint_threads = 1;
    bool automatic_threads = false;  // the encoder fits the thread counts to the work
    bool result_to_file = false;
    bool var_indexes_to_file = false;
    bool constraint_ids_to_file = false;
    std::string log_file_name;

    // Reads the parameters and the log base name; logs the settings line.
    void fill_from_param_mng();
};

struct expression_info {
    std::string expression;
    std::string foralls;
};

struct compiler_counters {
    std::string name;
    uint64_t value = 0;
};

class compiler {
public:
    explicit compiler(type_expr type);
    ~compiler();

    void set_metrics_store(std::shared_ptr<metrics_store>& store) { metrics_store_ = store; }
    void save_var_dict(std::shared_ptr<var_dictionary>& dictionary) { var_dict_ = dictionary; }
    // Stores the index and the settings and names the debug files; false (with a warning) when a
    // debug file is asked for but there is no log file name.
    bool init(std::size_t index, const compiler_init_param& param);
    void set_expr_info(const expression_info& info);
    void set_constraint_metric_id(std::size_t id) { constraint_metric_id_ = id; }
    // This constraint's metric record when a store at `level` or above is attached, else empty.
    std::shared_ptr<constraint_metric> metric_at(metrics_level level) const;
    // Stores the time since `start` (get_system_time) in the record's `field`, from `level` on.
    void record_duration(uint64_t constraint_metric::*field, uint64_t start, metrics_level level) const;
    void set_weight(uint64_t weight) { weight_ = weight; }
    void set_minimize(bool minimize) { minimize_ = minimize; }

    // Pipeline stages 1 to 4 and 6; each returns whether the constraint passed it. Stage 1 starts
    // a run over: the clauses, compiled data and failure of an earlier run are dropped.
    bool parse_python_constraint();
    bool check_formulas() const;
    bool check_ast();
    bool generate_foralls();
    bool compile();
    bool generate_all_constraints();

    // Stage 5: auxiliary variables over all points, and the running total of the constraints before.
    int64_t offset() const { return data_compile_.aux_total; }
    void set_offset_bx(int64_t offset) { data_compile_.aux_base = offset; }

    // A failed constraint adds no clause; the first failure is logged once, naming the constraint.
    bool failed() const { return failed_; }
    const std::string& get_failure() const { return failure_; }
    // Marks the constraint failed (logging why, the first time); returns false.
    bool fail(const std::string& why);

    // Stage 7.
    type_expr get_type() const { return type_; }
    uint64_t get_weight() const { return weight_; }
    bool get_minimize() const { return minimize_; }
    const zt_vector<zt_vector<int>>& get_result_vec() const { return result_vec_; }

    std::size_t get_index() const { return index_; }
    const std::string& get_expression_text() const { return expression_text_; }
    const std::string& get_foralls_text() const { return foralls_text_; }
    bool is_ast_checked() const { return ast_checked_; }
    const range_data_store& get_forall_ranges() const { return data_compile_.forall_ranges; }
    const std::vector<compiler_counters>& get_counters() const { return counters_; }
    indexes_of_range& get_data_compile() { return data_compile_; }
    const std::string& get_result_file() const { return result_file_; }
    const std::string& get_var_indexes_file() const { return var_indexes_file_; }
    const std::string& get_constraint_ids_file() const { return constraint_ids_file_; }

    // Stage 2 helpers: warns about range counters that their expression does not use and about
    // counters that a nested construct introduces again; fails only on a missing node.
    bool check_ast_formula_same_one_index(const std::shared_ptr<base_expression>& node,
                                          std::map<std::string, std::string>& counters_in_use, bool check_usage);
    static bool check_ast_not_using_index(const std::shared_ptr<base_expression>& node, const std::string& counter);
    static std::string get_expr_str(const base_expression* node);

    // Parses one constraint text (expression, a line end, the "for all" statement) into the
    // mission; false, with an error naming the constraint, for a text whose brackets and prefix
    // operators nest deeper than 200 levels or that chains more than 2000 binary operators (both
    // checked before the recursive parse and walks), a syntax error, input left unread, or an
    // analysis that failed.
    bool create_mission(const std::string& text);
    const std::shared_ptr<mission>& get_mission() const { return mission_; }
    void clear_data();

    // For-all ranges and generation.
    static bool generate_ranges(const std::vector<std::shared_ptr<range>>& ranges, std::vector<range_data>& out);
    bool some_foralls_is_empty() const;
    // Stores and returns (pb + bx auxiliaries per point) x points.
    int64_t calc_offset(const char* what);
    bool generate_constraints_by_foralls(const range_data_store& ranges);
    static unsigned index_n_to_index(const zt_vector<int>& index, const zt_vector<int>& dims);

    // Template compilation. known holds the counters of the comprehensions around a node.
    using known = std::map<std::string, int64_t>;  // the index arithmetic's known_values
    using expr_ptr = std::shared_ptr<const bxpr::BaseExpr>;
    bool generate_template_formula();
    void parse_expression(const base_expression* node);
    bool compile_formula(const base_expression* node);
    bool compile_func(const base_expression* node);
    bool compile_bx_expr(const base_expression* node, known& counters);
    expr_ptr get_bx_from_expr(const base_expression* node, known& counters);
    expr_ptr compile_bx_under_foralls(const base_expression* node, known& counters);
    expr_ptr compile_bx_under_range(const bx_expr* node, known& counters);
    expr_ptr compile_bft_func(const base_expression* node, known& counters);
    expr_ptr compile_logic(const base_expression* node, known& counters);
    bool compile_logic_neg(const base_expression* node);
    // A comparison: its left side as weighted literals (constant terms folded into the bound,
    // strict comparisons made non-strict), encoded with the adder encoding into clauses whose
    // new variables are named pb_0, pb_1, ... in first-occurrence order.
    expr_ptr compile_inequality(const base_expression* node, known& counters);
    // The value of a number node; nullopt for anything else.
    static std::optional<int64_t> compile_const(const base_expression* node);
    bool pb_from_expr(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator cmp, int64_t bound,
                      zt_vector<zt_vector<int>>& clauses, std::string& text);
    // The conjunction of the clauses over named variables (remaining variables or new pb_N).
    expr_ptr clauses_to_bx(const zt_vector<zt_vector<int>>& clauses);
    int get_addtional_support_variable(const expr_ptr& expression) const;
    // The bx operator over its operands (impl_s needs two, ite_s three), with the simplifying
    // builders or the plain ones followed by one simplification.
    expr_ptr combine_operands(bxpr_op_type op, const std::vector<expr_ptr>& operands, bool simplified);
    bool are_templates_completed() const;

    // Element references: the literal of x[i, j+1] (indexes known in counters written as numbers,
    // the others as text), and the formula that is one reference.
    expr_ptr compile_elem_array_under_foralls(const base_expression* node, const known& counters, bool negated);
    // Why the element text name(i,j+1) (comprehension counters written as numbers) does not
    // resolve at the first "for all" point, where every point must resolve it: "its element
    // z(-3) does not resolve: index <-3> is -3"; empty when it resolves. The resolution's own
    // lines ("Invalid var index (-1)") are logged with a refusal. Each element of the template is
    // checked as it is compiled, so a comprehension that leaves its family fails at its first
    // such element instead of being expanded in full.
    std::string element_refusal(const std::string& text) const;
    bool compile_element_array(const base_expression* node);
    static void apply_known_indexes(std::map<int, std::string>& names, const known& counters);
    static void replace_all(std::string& text, const std::string& from, const std::string& to);

    // Hands stage 7 a finished clause list and stage 5 an auxiliary count, as the generation
    // stages would (for callers that assemble storages from known clauses).
    void set_result_vec(zt_vector<zt_vector<int>> clauses) { result_vec_ = std::move(clauses); }
    void set_aux_total(int64_t total) { data_compile_.aux_total = total; }
    int64_t get_offset_bx() const { return data_compile_.aux_base; }

private:
    // The text name of an element reference; false, the constraint failed, when an index cannot be read.
    bool element_name(const elem_array_expr& element, const known& counters, std::string& name);
    // The literal of an element text, numbered among the remaining variables.
    expr_ptr element_literal(const std::string& name, bool negated);
    // A resolution at the first "for all" point (none without ranges), and the refusal naming it.
    generate_constraint_iteration first_point_check() const;
    std::string first_point_refusal(const generate_constraint_iteration& item) const;

    std::size_t index_ = SIZE_MAX;
    std::string expression_text_;
    std::string foralls_text_;
    std::shared_ptr<var_dictionary> var_dict_;
    std::size_t constraint_metric_id_ = 0;
    type_expr type_;
    uint64_t weight_ = 0;
    bool minimize_ = false;
    bool enable_simplification_ = false;
    bool enable_tseytin_ = true;
    uint32_t constraint_threads_ = 1;
    bool automatic_threads_ = false;
    bool result_to_file_ = false;
    bool var_indexes_to_file_ = false;
    bool constraint_ids_to_file_ = false;
    std::string log_file_name_;
    bool ast_checked_ = false;
    bool constraints_generated_ = false;
    std::vector<compiler_counters> counters_;
    indexes_of_range data_compile_;
    std::shared_ptr<mission> mission_;
    bool mission_ok_ = false;  // the last create_mission succeeded
    std::shared_ptr<metrics_store> metrics_store_;
    std::shared_ptr<bxpr::Context> context_ = std::make_shared<bxpr::Context>();
    bool failed_ = false;
    std::string failure_;
    point_indexes first_point_;  // the counters of the first "for all" point, while the template compiles
    AuxVarManager aux_var_manager_{1};
    zt_vector<zt_vector<int>> result_vec_;
    std::string result_file_;
    std::string var_indexes_file_;
    std::string constraint_ids_file_;
};

} // namespace zt::enc
