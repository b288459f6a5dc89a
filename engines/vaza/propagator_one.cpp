// Linear constraints and their propagator. The propagator does not load constraints yet, so the
// engine reports that it could not be initialised and never answers with unchecked rows.
#include "engines/vaza/propagator_one.h"

namespace vaza {

bool linear_constraint::init(const zt::zt_vector<int>&, const zt::zt_vector<double>&, double, bool) { return false; }
void linear_constraint::register_watched(std::map<int, std::vector<linear_constraint*>>&) {}
void linear_constraint::attach_values(std::unordered_map<int, int>* values) { m_lit_values = values; }
std::vector<int> linear_constraint::propagate(int) { return {}; }
std::vector<int> linear_constraint::justify(int) { return {}; }
void linear_constraint::abandon(int) {}
bool linear_constraint::unassign(int) { return true; }
bool linear_constraint::falsified_by(const zt::zt_vector<int>&) { return false; }
std::vector<int> linear_constraint::explain_failure() { return {}; }
std::vector<int> linear_constraint::propagate_weighted(int) { return {}; }
std::vector<int> linear_constraint::propagate_unweighted(int) { return {}; }
std::vector<int> linear_constraint::justify_weighted(int) { return {}; }
std::vector<int> linear_constraint::justify_unweighted(int) { return {}; }
void linear_constraint::abandon_weighted(int) {}
void linear_constraint::abandon_unweighted(int) {}

void normalize_weights(zt::zt_vector<double>&, double&) {}

bool propagator_one::init(const zt::sat::propagator_data&, bool, bool, int) { return false; }
bool propagator_one::init(const std::vector<constraint_data>&, bool, bool, int) { return false; }
void propagator_one::connect_solver(cd_solver* solver) { m_solver = solver; }
void propagator_one::notify_assignment(int, bool) {}
void propagator_one::notify_new_decision_level() {}
void propagator_one::notify_backtrack(int) {}
bool propagator_one::cb_check_found_model(const zt::zt_vector<int>&) { return true; }
int propagator_one::cb_propagate() { return 0; }
int propagator_one::cb_add_reason_clause_lit(int) { return 0; }
bool propagator_one::cb_has_external_clause() { return false; }
int propagator_one::cb_add_external_clause_lit() { return 0; }
void propagator_one::on_assignment(int, bool) {}
void propagator_one::on_new_level() {}
void propagator_one::on_backtrack(int) {}
std::vector<int> propagator_one::propagate() { return {}; }
std::vector<int> propagator_one::provide_reason(int) { return {}; }
bool propagator_one::check_model(const zt::zt_vector<int>&) { return true; }
void propagator_one::enable() {}
void propagator_one::disable() {}
void propagator_one::adaptive_update(bool) {}
void propagator_one::adaptive_constants(float ratio_decay, float disable_ratio, float score_decay, float enable_score) {
    m_ratio_decay = ratio_decay;
    m_disable_ratio = disable_ratio;
    m_score_decay = score_decay;
    m_enable_score = enable_score;
}

} // namespace vaza
