#pragma once
// Linear pseudo-Boolean constraints kept outside the clause set and the external propagator that
// enforces them during the search. Literals are the solver's external DIMACS literals; a
// constraint counts the weights of its true variables against its bound. Everything runs on the
// solver's thread. The propagator owns its constraints by value; once loading has ended nothing is
// added, so the constraint pointers in its watch lists stay valid for its life.
#include "core/zt_vector.h"
#include "engines/vaza/external_propagator.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zt::sat {
class propagator_data;
}

namespace vaza {

class cd_solver;

// One weighted sum compared with a bound (at most, or equal). It is stated over positive
// variables and kept over literals: a negative weight on x is the complement -x with the weight's
// magnitude, the bound raised by it. Sums are compared with the bound under the tolerance m_eps.
class linear_constraint {
public:
    linear_constraint() = default;

    // Loads the variables with one weight each; false for empty input or a variable <= 0.
    bool init(const zt::zt_vector<int>& lits, const zt::zt_vector<double>& weights, double bound,
              bool is_equality);
    void register_watched(std::map<int, std::vector<linear_constraint*>>& watches);
    // The shared variable-to-literal map of the owning propagator (not owned).
    void attach_values(std::unordered_map<int, int>* values);
    // `lit` became true: the literals now entailed (negations of unassigned variables).
    std::vector<int> propagate(int lit);
    // Reason of an entailed literal: the negations of the variables true when it was entailed.
    std::vector<int> justify(int lit);
    void abandon(int lit);
    // False only when the bookkeeping is found inconsistent.
    bool unassign(int lit);
    // True when the complete model violates the constraint (the model is kept for the explanation).
    bool falsified_by(const zt::zt_vector<int>& model);
    // A clause falsified by the kept model.
    std::vector<int> explain_failure();

    std::vector<int> m_lits;
    std::unordered_map<int, double> m_weights;
    double m_bound = 0.0;
    double m_weight_sum = 0.0;
    std::unordered_set<int> m_lit_set;
    std::unordered_map<int, int>* m_lit_values = nullptr;
    std::vector<int> m_false_model;
    std::vector<int> m_reason_unweighted;
    std::map<int, std::vector<int>> m_reason_weighted;
    double m_abs_weight_sum = 0.0;
    double m_max_weight = 0.0;
    std::unordered_map<int, int> m_assigns, m_unassigns;
    std::vector<int> m_prop_fail_stats;
    std::vector<int> m_expl;
    std::vector<int> m_to_entail;
    std::unordered_map<int, int> m_assign_stat;
    std::vector<int> m_failure_clause;
    bool m_weighted = false;
    bool m_settled = false;
    bool m_is_equality = false;
    double m_eps = 0.0; // 2^-51 times the larger of 1 and the sum of the weight magnitudes

private:
    double weight_of(int lit) const;
    // A running sum above the sum of all weight magnitudes: logged with the counts, then true.
    bool sum_out_of_range(int level, const char* function, const char* format, int lit, double w) const;
    double model_sum(const zt::zt_vector<int>& model) const;
    std::vector<int> propagate_weighted(int lit);
    std::vector<int> propagate_unweighted(int lit);
    std::vector<int> justify_weighted(int lit);
    std::vector<int> justify_unweighted(int lit);
    void abandon_weighted(int lit);
    void abandon_unweighted(int lit);
};

// Input record of the second loading routine; comparison 0 sum <= bound, 1 sum >= bound, 2 equal.
struct constraint_data {
    zt::zt_vector<int> lits;
    zt::zt_vector<double> weights;
    uint8_t comparison = 0;
    double bound = 0.0;
};

// Makes every weight non-negative and moves the magnitude of each negative one into the bound.
void normalize_weights(zt::zt_vector<double>& weights, double& bound);

// The external propagator over the linear constraints of a clause storage's propagator data.
class propagator_one : public ExternalPropagator {
public:
    propagator_one() = default;
    ~propagator_one() override { print_stat(); }

    // Loads every linear expression as a constraint; true when the propagator is ready.
    bool init(const zt::sat::propagator_data& data, bool adaptive, bool lazy, int frequency);
    bool init(const std::vector<constraint_data>& data, bool adaptive, bool lazy, int frequency);
    // Remembers the solver (not owned) and observes every constraint variable in it.
    void connect_solver(cd_solver* solver);

    void notify_assignment(int lit, bool is_fixed) override;
    void notify_new_decision_level() override;
    void notify_backtrack(int new_level) override;
    bool cb_check_found_model(const zt::zt_vector<int>& model) override;
    int cb_decide() override { return 0; }
    int cb_propagate() override;
    int cb_add_reason_clause_lit(int propagated_lit) override;
    bool cb_has_external_clause() override;
    int cb_add_external_clause_lit() override;

    void on_assignment(int lit, bool is_fixed);
    void on_new_level();
    void on_backtrack(int new_level);
    std::vector<int> propagate();
    std::vector<int> provide_reason(int lit);
    bool check_model(const zt::zt_vector<int>& model);
    void enable();
    void disable();
    bool is_active() const { return !m_disabled; }
    void adaptive_update(bool accepted);
    void adaptive_constants(float ratio_decay, float disable_ratio, float score_decay, float enable_score);
    void preprocess() {}
    void print_stat() {}

    std::vector<int> m_variables;
    std::unordered_set<int> m_variable_set;
    std::vector<linear_constraint> m_constraints;
    std::map<int, std::vector<linear_constraint*>> m_watches_list;
    std::unordered_map<int, bool> m_fixed;
    std::unordered_map<int, int> m_values;
    std::vector<int> m_trail;
    std::vector<int> m_trail_limits;
    std::map<int, std::vector<int>> m_propagations;
    int m_trail_head = c_undefined_lit;
    int m_decision_level = 0;
    int m_failed_constraint = -1;
    std::unordered_map<int, int> m_level;
    std::unordered_map<int, linear_constraint*> m_origin;
    cd_solver* m_solver = nullptr;
    int m_window_props = 0, m_window_calls = 0;
    float m_ratio = 0.0f;
    float m_ratio_decay = 2.0f;
    float m_disable_ratio = 0.2f;
    float m_score = 0.0f;
    float m_score_decay = 2.0f;
    float m_enable_score = 2.0f;
    int m_assignment_calls = 0;
    int m_frequency = 10;
    int m_skipped = 0;
    int64_t m_propagated_total = 0;
    double m_time_propagate = 0.0, m_time_literals = 0.0, m_time_constraints = 0.0;
    std::vector<int> m_reason_clause;
    std::vector<int> m_conflict_clause;
    std::vector<int> m_propagated_lits;
    bool m_adaptive = false;
    bool m_disabled = false;
    bool m_enable_pending = false;
    bool m_disable_pending = false;
    bool m_at_root = true;
    bool m_lazy = false;
    // The reason clause (literal first) of the latest hand-out of every literal, implied by its
    // row whatever happens later to its trigger, to the constraint's bookkeeping or to switching.
    std::unordered_map<int, std::vector<int>> m_reasons;
    // Per variable, the literal the search has reported (recorded) for it, or c_undefined_lit.
    std::unordered_map<int, int> m_recorded;

private:
    void set_modes(bool adaptive, bool lazy, int frequency);
    void finish_loading(size_t min_length, size_t max_length);
};

} // namespace vaza
