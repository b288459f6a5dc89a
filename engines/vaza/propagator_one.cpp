// Linear constraints over literals and the external propagator that drives them. A constraint
// works on literals: a negative weight on x stands for the complement -x with its magnitude, the
// bound growing by it, so every stored weight is non-negative and every entailment, reason and
// explanation is implied by the row. Sums are compared with the bound under one tolerance.
#include "engines/vaza/propagator_one.h"

#include "core/log_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/vaza_log.h"
#include "model/propagator_data.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vaza {

namespace {

// Process-wide counters of constraint propagation calls and model checks; messages only.
std::atomic<size_t> g_propagate_calls{0};
std::atomic<size_t> g_model_checks{0};

constexpr double c_tolerance = 4.440892098500626e-16; // 2^-51

// The notice-level trace is built only when such lines pass the filters.
bool notice_enabled() {
    return zt::logs::filter_log(zt::logs::notice, zt::logs::vaza, 0);
}

// A notice line: its callback object is made only when such lines pass the filters.
template <class F> void notice(const char* function, int line, F&& message) {
    if (notice_enabled()) log_line(log_notice, function, line, message);
}

// One notice line per (format, size) pair, in order.
void trace_sizes(const char* function, std::initializer_list<std::pair<const char*, size_t>> lines) {
    for (const auto& [format, value] : lines) {
        // Plain copies, because a lambda cannot capture structured bindings before C++20.
        const char* f = format;
        const size_t v = value;
        notice(function, __LINE__, [f, v] { return zt::ssb(f, v).c_str(); });
    }
}

void dump_assign_stat(int level, const std::unordered_map<int, int>& stat) {
    for (const auto& [lit, count] : stat) {
        const int l = lit, c = count;
        log_line(level, "dump_assign_stat", __LINE__, [l, c] { return zt::ssb("%d: %d", l, c).c_str(); });
    }
}

} // namespace

// ---- linear_constraint ----

bool linear_constraint::init(const zt::zt_vector<int>& lits, const zt::zt_vector<double>& weights,
                             double bound, bool is_equality) {
    // Variables must be positive and all numbers finite. On false the object may be partly filled,
    // and both loaders drop it then. Example: 3x - 2y <= 1 is stored as weights 3 on x and 2 on -y
    // with bound 1 + 2 = 3, since -2y equals 2(1 - y) - 2.
    if (lits.empty() || weights.empty()) return false;
    if (!std::isfinite(bound)) {
        log_line(log_error, "init", __LINE__,
                 [bound] { return zt::ssb("Bound (%f) is not finite!", bound).c_str(); });
        return false;
    }
    m_is_equality = is_equality;
    m_weights.reserve(lits.size() + 1);
    // The last weight of a repeated variable wins; complementing waits for the final weights.
    std::vector<std::pair<int, double>> vars;
    // Maps a variable to its place in vars, so a repeat overwrites the weight and keeps the first
    // position: variable 4 with weight 2 and later 5 yields one entry with 5.
    std::unordered_map<int, size_t> position;
    // Surplus entries of the longer list are ignored.
    const size_t n = std::min(lits.size(), weights.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = lits[i];
        if (x <= 0) {
            log_line(log_error, "init", __LINE__,
                     [x] { return zt::ssb("Variable (%d) is less than zero!", x).c_str(); });
            return false;
        }
        // A weight or bound that is no number would make every comparison meaningless.
        if (!std::isfinite(weights[i])) {
            const double w = weights[i];
            log_line(log_error, "init", __LINE__,
                     [x, w] { return zt::ssb("Weight (%f) of variable (%d) is not finite!", w, x).c_str(); });
            return false;
        }
        const auto [it, fresh] = position.emplace(x, vars.size());
        if (fresh)
            vars.emplace_back(x, weights[i]);
        else
            vars[it->second].second = weights[i];
    }
    double min_w = 0.0, max_w = 0.0;
    bool first = true;
    for (const auto& [x, w] : vars) {
        const double mag = std::fabs(w);
        const int lit = w < 0 ? -x : x;
        if (w < 0) bound += mag;
        m_weights[lit] = mag;
        m_lit_set.insert(lit);
        if (first) min_w = max_w = mag;
        min_w = std::min(min_w, mag);
        max_w = std::max(max_w, mag);
        first = false;
        m_abs_weight_sum += mag;
    }
    m_max_weight = max_w;
    {
        const double a = min_w, b = max_w, s = m_abs_weight_sum;
        log_line(log_info, "init", __LINE__, [a, b, s] {
            return zt::ssb("min_weight = %f; max_weight = %f; m_abs_weight_sum = %f", a, b, s).c_str();
        });
    }
    // Equal magnitudes: the unweighted form counts in units of that magnitude (weights and bound
    // divided alike). All-zero weights never propagate, so they stay in the weighted form.
    m_weighted = min_w != max_w || max_w == 0.0;
    // Example: 2x + 2y + 2z <= 4 becomes x + y + z <= 2, with a weight sum of 3 and a maximum
    // weight of 1. The sum is taken from the number of weights, which is right only before the
    // undefined literal is added below.
    if (!m_weighted) {
        bound /= min_w;
        for (auto& [lit, w] : m_weights) w = 1.0;
        m_abs_weight_sum = static_cast<double>(m_weights.size());
        m_max_weight = 1.0;
    }
    m_bound = bound;
    // The tolerance grows with the row, as the rounding error of its running sum does; it does not
    // fall below the base value for rows with a small weight sum.
    m_eps = c_tolerance * std::max(1.0, m_abs_weight_sum);
    // The literal list is copied before the undefined literal joins the set, so loops over m_lits
    // meet real literals only. The undefined literal gets weight 0 and adds nothing if it is
    // looked up.
    m_lits.assign(m_lit_set.begin(), m_lit_set.end());
    m_lit_set.insert(c_undefined_lit);
    m_weights[c_undefined_lit] = 0.0;
    m_prop_fail_stats.assign(6, 0);
    return true;
}

// The row is listed under the literals that add weight, so it is woken when one of them becomes
// true and not when it becomes false. The lists keep a plain pointer to this object, which must
// therefore stay where it is from now on.
void linear_constraint::register_watched(std::map<int, std::vector<linear_constraint*>>& watches) {
    notice("register_watched", __LINE__, [] { return zt::ssb("%s(...)", "register_watched").c_str(); });
    for (const int lit : m_lits) watches[lit].push_back(this);
}

// The map is borrowed, not owned. The propagator writes a literal's value there before it calls
// propagate, and the row reads it to tell true from unassigned literals.
void linear_constraint::attach_values(std::unordered_map<int, int>* values) {
    notice("attach_values", __LINE__, [] { return zt::ssb("%s(...)", "attach_values").c_str(); });
    m_lit_values = values;
}

// Each literal is counted at most once, so the running sum cannot pass the total of all weights
// unless the bookkeeping is off. True tells the caller to stop; the counts are then logged at the
// given level.
bool linear_constraint::sum_out_of_range(int level, const char* function, const char* format, int lit,
                                         double w) const {
    if (std::fabs(m_weight_sum) <= m_abs_weight_sum + m_eps) return false;
    const double s = m_weight_sum, a = m_abs_weight_sum;
    log_line(level, function, __LINE__,
             [format, lit, w, s, a] { return zt::ssb(format, lit, w, s, a).c_str(); });
    dump_assign_stat(level, m_assign_stat);
    return true;
}

// A literal outside the row weighs 0, so counting it does not change the sum.
double linear_constraint::weight_of(int lit) const {
    const auto it = m_weights.find(lit);
    return it != m_weights.end() ? it->second : 0.0;
}

// Called after lit became true; returns the literals that the row now forces. Only the upper bound
// propagates, for an equality as well: too little weight is found when a full model is checked.
std::vector<int> linear_constraint::propagate(int lit) {
    const size_t call = ++g_propagate_calls;
    if (notice_enabled()) {
        const size_t values = m_lit_values != nullptr ? m_lit_values->size() : 0;
        trace_sizes("propagate", {
                                     {"%zu-th cs.propagate call", call},
                                     {"m_lits = %zu", m_lits.size()},
                                     {"m_weights = %zu", m_weights.size()},
                                     {"m_lit_set = %zu", m_lit_set.size()},
                                     {"m_lit_values = %zu", values},
                                     {"m_false_model = %zu", m_false_model.size()},
                                     {"m_reason_unweighted = %zu", m_reason_unweighted.size()},
                                     {"m_reason_weighted = %zu", m_reason_weighted.size()},
                                     {"m_assigns = %zu", m_assigns.size()},
                                     {"m_unassigns = %zu", m_unassigns.size()},
                                     {"m_prop_fail_stats = %zu", m_prop_fail_stats.size()},
                                     {"m_expl = %zu", m_expl.size()},
                                     {"m_to_entail = %zu", m_to_entail.size()},
                                     {"m_assign_stat = %zu", m_assign_stat.size()},
                                 });
    }
    return m_weighted ? propagate_weighted(lit) : propagate_unweighted(lit);
}

// Adds the weight of lit, then forces out each unassigned literal that no longer fits. Example:
// with 3a + 2b + 2c <= 4 and a true, the sum is 3 and 3 + 2 exceeds 4, so -b and -c are returned,
// both with the reason list {-a}, and the row is settled.
std::vector<int> linear_constraint::propagate_weighted(int lit) {
    notice("propagate_weighted", __LINE__,
           [lit] { return zt::ssb("%s( %d )", "propagate_weighted", lit).c_str(); });
    // A settled row does not count lit: its mark stays 0, so a later unassign of lit leaves the
    // sum alone.
    if (m_settled) return {};
    int& stat = m_assign_stat[lit];
    // The mark is 1 while the weight of lit is in the sum; a second report of the same literal
    // must not add it twice.
    if (stat != 0) return {};
    stat = 1;
    const double w = weight_of(lit);
    m_weight_sum += w;
    if (sum_out_of_range(log_info, "propagate_weighted",
                         "Something went wrong during propagation with lit %d weight %f m_weight_sum > "
                         "m_abs_weight_sum: %f > %f",
                         lit, w))
        return {};
    // Quick exit without a scan: if even the maximum weight fits, nothing can be forced. With
    // bound 10, sum 4 and maximum 5, 9 still fits.
    if (m_weight_sum + m_max_weight <= m_bound + m_eps) {
        const double s = m_weight_sum, m = m_max_weight, b = m_bound;
        notice("propagate_weighted", __LINE__,
               [s, m, b] { return zt::ssb("Skip propagation due to %f + %f <= %f", s, m, b).c_str(); });
        return {};
    }
    // Both lists are scratch buffers of this call. Reasons are stored after the loop, because the
    // explanation is complete only when every literal has been seen; an early return in the loop
    // stores none.
    m_expl.clear();
    m_to_entail.clear();
    if (m_lits.empty()) {
        m_settled = true;
        m_max_weight = 0.0;
        return {};
    }
    bool unentailed = false; // an unassigned literal that the sum does not rule out
    for (const int x : m_lits) {
        const auto vit = m_lit_values->find(std::abs(x));
        if (vit == m_lit_values->end()) {
            log_line(log_info, "propagate_weighted", __LINE__, [x] {
                return zt::ssb("Lit %d was not found in global list of observed variables!", x).c_str();
            });
            return {};
        }
        // The negation of a true literal is what the reason clause needs: the clause says that the
        // entailed literal holds or one of these true literals does not.
        if (vit->second == x) m_expl.push_back(-x);
        const auto wit = m_weights.find(x);
        if (wit == m_weights.end()) {
            log_line(log_info, "propagate_weighted", __LINE__,
                     [x] { return zt::ssb("Lit %d was not found in the list of weights!", x).c_str(); });
            return {};
        }
        if (vit->second == c_undefined_lit) {
            const double wx = wit->second;
            if (m_weight_sum + wx > m_bound + m_eps) {
                // A literal that still has a reason was returned earlier and is not returned again
                // until that reason is abandoned.
                const auto rit = m_reason_weighted.find(-x);
                if (rit == m_reason_weighted.end() || rit->second.empty()) m_to_entail.push_back(-x);
            } else {
                unentailed = true;
            }
            if (wx > m_max_weight) m_max_weight = wx;
        }
    }
    // Every unassigned literal is ruled out, so further assignments can force nothing new. The row
    // sleeps until unassign takes weight back.
    if (!unentailed) {
        m_settled = true;
        m_max_weight = 0.0;
    }
    for (const int e : m_to_entail) m_reason_weighted[e] = m_expl;
    return m_to_entail;
}

// With equal weights the row fires at one point, when the count reaches the bound; all remaining
// literals are then forced together and share one reason. Example: for a + b + c <= 2 with a and b
// true, the sum is 2, the result is {-c} and the reason list is {-a, -b}.
std::vector<int> linear_constraint::propagate_unweighted(int lit) {
    {
        const size_t r = m_reason_unweighted.size();
        notice("propagate_unweighted", __LINE__, [lit, r] {
            return zt::ssb("%s( %d ), reason.size = %zu", "propagate_unweighted", lit, r).c_str();
        });
    }
    int& stat = m_assign_stat[lit];
    // A stored reason means that the row has fired. Literals that arrive after that are not
    // counted, and their mark of 0 keeps unassign from subtracting them.
    if (!m_reason_unweighted.empty() || stat != 0) return {};
    const double w = weight_of(lit);
    m_weight_sum += w;
    stat += 1;
    if (sum_out_of_range(log_warning, "propagate_unweighted",
                         "Something went wrong during propagation lit %d with weight %f: m_weight_sum > "
                         "m_abs_weight_sum: %f > %f",
                         lit, w))
        return {};
    // Below the bound there is still room for any single literal, so nothing follows yet.
    if (std::fabs(m_weight_sum - m_bound) > m_eps) return {};
    m_to_entail.clear();
    if (m_lits.empty()) return {};
    for (const int x : m_lits) {
        const auto vit = m_lit_values->find(std::abs(x));
        if (vit == m_lit_values->end()) continue;
        if (vit->second == x)
            m_reason_unweighted.push_back(-x);
        else if (vit->second == c_undefined_lit)
            m_to_entail.push_back(-x);
    }
    return m_to_entail;
}

std::vector<int> linear_constraint::justify(int lit) {
    return m_weighted ? justify_weighted(lit) : justify_unweighted(lit);
}

void linear_constraint::abandon(int lit) {
    if (m_weighted)
        abandon_weighted(lit);
    else
        abandon_unweighted(lit);
}

std::vector<int> linear_constraint::justify_weighted(int lit) {
    // The lookup creates an empty list for a literal without a reason. The caller gets a copy, so
    // a later abandon does not change what was handed out.
    const std::vector<int>& r = m_reason_weighted[lit];
    const size_t n = r.size();
    notice("justify_weighted", __LINE__,
           [lit, n] { return zt::ssb("%s( %d ); reason.size = %zu", "justify_weighted", lit, n).c_str(); });
    return r;
}

std::vector<int> linear_constraint::justify_unweighted(int lit) {
    const size_t n = m_reason_unweighted.size();
    notice("justify_unweighted", __LINE__,
           [lit, n] { return zt::ssb("%s( %d ): reason.size = %zu", "justify_unweighted", lit, n).c_str(); });
    // One list serves all literals forced by the row; lit matters for the trace only.
    return m_reason_unweighted;
}

void linear_constraint::abandon_weighted(int lit) {
    std::vector<int>& r = m_reason_weighted[lit];
    const size_t n = r.size();
    notice("abandon_weighted", __LINE__,
           [lit, n] { return zt::ssb("%s( %d ); reason.size = %zu", "abandon_weighted", lit, n).c_str(); });
    // The emptied list makes lit eligible again, so the next scan may return it anew with a fresh
    // reason.
    r.clear();
}

void linear_constraint::abandon_unweighted(int lit) {
    const size_t n = m_reason_unweighted.size();
    notice("abandon_unweighted", __LINE__,
           [lit, n] { return zt::ssb("%s( %d ): reason.size: %zu", "abandon_unweighted", lit, n).c_str(); });
    // The reason is shared, so abandoning one literal releases all of them and lets the row fire
    // again.
    m_reason_unweighted.clear();
}

// The inverse of propagate for one literal: with sum 5 and weight 3 the sum returns to 2. A
// literal outside the row or not counted is no error and gives true; false means that the sum is
// out of range.
bool linear_constraint::unassign(int lit) {
    notice("unassign", __LINE__, [lit] { return zt::ssb("%s( %d )", "unassign", lit).c_str(); });
    const auto wit = m_weights.find(lit);
    if (wit == m_weights.end()) {
        log_line(log_info, "unassign", __LINE__,
                 [lit] { return zt::ssb("Lit %d is not found in m_weights during unassign", lit).c_str(); });
        return true;
    }
    const auto sit = m_assign_stat.find(lit);
    // Only a weight that propagate added may be taken off. Literals that arrived while the row was
    // settled or had fired carry no mark.
    if (sit == m_assign_stat.end() || sit->second != 1) return true;
    const double w = wit->second;
    {
        const double s = m_weight_sum;
        notice("unassign", __LINE__,
               [s, w] { return zt::ssb("m_weight_sum -= m_wght_it->second, %f -= %f", s, w).c_str(); });
    }
    sit->second -= 1;
    m_weight_sum -= w;
    if (sum_out_of_range(log_info, "unassign",
                         "Something went wrong during unassign of lit %d with weight %f m_weight_sum > "
                         "m_abs_weight_sum: %f > %f",
                         lit, w))
        return false;
    // The freed weight may make room again, so the row wakes up. lit is unassigned now, and the
    // quick exit in propagate must reckon with its weight.
    m_settled = false;
    if (w > m_max_weight) m_max_weight = w;
    // The sum is below a full row again: the unweighted form may fire anew (the literals it
    // entailed keep their reasons with the propagator).
    m_reason_unweighted.clear();
    return true;
}

// Sums the weights of the row's literals that are true in the model. The model lists signed
// literals, so an entry -5 counts only if the row holds the complement -5.
double linear_constraint::model_sum(const zt::zt_vector<int>& model) const {
    double sum = 0.0;
    for (const int p : model) {
        if (p == c_undefined_lit) continue;
        const auto it = m_weights.find(p);
        if (it != m_weights.end()) sum += it->second;
    }
    return sum;
}

// An inequality fails when the sum is above the bound, an equality when it differs on either side.
// With bound 4, a sum of 3 satisfies the former and violates the latter. The failing model is
// copied, since explain_failure is called later and needs it.
bool linear_constraint::falsified_by(const zt::zt_vector<int>& model) {
    const double sum = model_sum(model);
    const bool holds = m_is_equality ? std::fabs(sum - m_bound) <= m_eps : sum <= m_bound + m_eps;
    if (holds) return false;
    const double b = m_bound;
    notice("falsified_by", __LINE__,
           [sum, b] { return zt::ssb("falsified_by(): value vs bound: %f vs %f", sum, b).c_str(); });
    m_false_model = model;
    return true;
}

// Builds a clause that the stored model violates, so the search cannot return to the same
// assignment of these literals. It relies on falsified_by having stored the model; without one the
// clause is empty.
std::vector<int> linear_constraint::explain_failure() {
    notice("explain_failure", __LINE__, [] { return zt::ssb("%s()", "explain_failure").c_str(); });
    m_failure_clause.clear();
    if (m_false_model.empty()) return m_failure_clause;
    const zt::zt_vector<int> model(m_false_model.begin(), m_false_model.end());
    // The sum is computed again to learn which side failed. Example: a + b <= 1 with a and b true
    // gives (-a -b). For a + b = 2 with a true and b false, the model holds -b and the clause is
    // (b).
    if (model_sum(model) > m_bound + m_eps) {
        // Too much weight: one of the counted literals true in the model must go.
        for (const int d : m_false_model)
            if (d != c_undefined_lit && m_lit_set.count(d) != 0) m_failure_clause.push_back(-d);
    } else {
        // Too little weight (an equality): one of the counted literals false in the model must come.
        for (const int d : m_false_model)
            if (d != -c_undefined_lit && m_lit_set.count(-d) != 0) m_failure_clause.push_back(-d);
    }
    if (m_failure_clause.empty())
        log_line(log_info, "explain_failure", __LINE__, [] { return "Empty conflict clause!"; });
    return m_failure_clause;
}

// Replaces negative weights by their magnitudes and raises the bound to match: {3, -2} with bound
// 1 becomes {3, 2} with bound 3. The literals are not seen here, so the new bound is valid only if
// the flipped weight is read as belonging to the complement.
void normalize_weights(zt::zt_vector<double>& weights, double& bound) {
    std::string text;
    for (double& w : weights) {
        if (w < 0) {
            bound += -w;
            w = -w;
        }
        zt::static_string_t<27> number;
        number = zt::ssb("%f ", w).c_str();
        text += number.c_str();
    }
    log_line(log_info, "normalize_weights", __LINE__,
             [&text] { return zt::ssb("after negation: %s", text.c_str()).c_str(); });
    const double b = bound;
    log_line(log_info, "normalize_weights", __LINE__, [b] { return zt::ssb("bound = %f", b).c_str(); });
}

// ---- propagator_one ----

void propagator_one::set_modes(bool adaptive, bool lazy, int frequency) {
    m_adaptive = adaptive;
    if (adaptive)
        log_line(log_info, "init", __LINE__, [] { return "Propagator is working in adaptive mode"; });
    // In lazy mode the notifications are ignored and no literals or reasons are handed out; rows
    // are enforced only when a full model is checked.
    m_lazy = lazy;
    if (lazy) log_line(log_info, "init", __LINE__, [] { return "Propagator is working in lazy mode"; });
    // At least 1, because on_assignment takes a remainder by it; 0 or a negative setting means a
    // pass at each recorded assignment.
    m_frequency = std::max(1, frequency);
    const int f = m_frequency;
    log_line(log_info, "init", __LINE__, [f] { return zt::ssb("Propagation frequency: %d", f).c_str(); });
}

// Runs once all rows are loaded. The sorted list gives the variables a fixed ascending order for
// registration with the solver.
void propagator_one::finish_loading(size_t min_length, size_t max_length) {
    m_variables.assign(m_variable_set.begin(), m_variable_set.end());
    std::sort(m_variables.begin(), m_variables.end());
    preprocess();
    // Every variable needs an entry before the first assignment: the weighted form gives up its
    // scan when one is absent from m_values.
    for (const int v : m_variables) {
        m_values[v] = c_undefined_lit;
        m_fixed[v] = false;
        m_level[v] = c_undefined_lit;
    }
    // The watch lists point at the rows, and each row points at m_values. No row may be added or
    // moved after this loop, or these pointers would dangle.
    for (linear_constraint& c : m_constraints) {
        c.register_watched(m_watches_list);
        c.attach_values(&m_values);
    }
    const size_t n = m_constraints.size(), k = m_variables.size();
    log_line(log_info, "init", __LINE__,
             [n, k] { return zt::ssb("Loaded %zu constraints with %zu literals", n, k).c_str(); });
    log_line(log_info, "init", __LINE__, [min_length, max_length] {
        return zt::ssb("Minimal constraint length %zu; maximum constraint length %zu", min_length, max_length)
            .c_str();
    });
}

// Loads all rows or fails: the first unsupported or rejected one ends the load with false, and the
// solver-side tables are then not built.
bool propagator_one::init(const zt::sat::propagator_data& data, bool adaptive, bool lazy, int frequency) {
    set_modes(adaptive, lazy, frequency);
    size_t min_length = SIZE_MAX, max_length = 0, number = 0;
    for (const zt::lp::linear_expression& e : data.get_linear_expressions()) {
        ++number;
        const auto& coefficients = e.get_linear_coefficients();
        const size_t length = static_cast<size_t>(coefficients.get_full_size());
        min_length = std::min(min_length, length);
        max_length = std::max(max_length, length);
        zt::zt_vector<int> vars;
        zt::zt_vector<double> weights;
        for (const auto& cell : coefficients.get_cells()) {
            vars.push_back(static_cast<int>(cell.idx));
            weights.push_back(cell.value);
        }
        // A constant on the left side moves to the right: 2x + 3 <= 7 is loaded with bound 4.
        const double bound = e.get_right_border() - e.get_constant();
        linear_constraint c;
        bool loaded = false;
        switch (e.get_ineq_type()) {
        case zt::lp::ineq_type::less_equal:
            loaded = c.init(vars, weights, bound, false);
            break;
        case zt::lp::ineq_type::equality:
            loaded = c.init(vars, weights, bound, true);
            break;
        case zt::lp::ineq_type::greater_equal:
            // A lower bound is turned into an upper one by negating both sides. x + y >= 1 becomes
            // -x - y <= -1, which the row stores as the complements of x and y with weight 1 and
            // bound -1 + 2 = 1.
            for (double& w : weights) w = -w;
            loaded = c.init(vars, weights, -bound, false);
            break;
        default: {
            const int kind = static_cast<int>(e.get_ineq_type());
            log_line(log_info, "init", __LINE__,
                     [kind] { return zt::ssb("Unsupported comparison type(%d)!", kind).c_str(); });
            return false;
        }
        }
        if (!loaded) {
            log_line(log_warning, "init", __LINE__,
                     [number] { return zt::ssb("Failed to load constraint #%zu", number).c_str(); });
            return false;
        }
        m_constraints.push_back(std::move(c));
        for (const int v : vars) m_variable_set.insert(std::abs(v));
    }
    finish_loading(min_length, max_length);
    return true;
}

// Comparison 0 is at most, 1 at least and 2 equal; another code ends the load with false. Unlike
// the other loader, a row that is rejected is left out and the load goes on.
bool propagator_one::init(const std::vector<constraint_data>& data, bool adaptive, bool lazy, int frequency) {
    set_modes(adaptive, lazy, frequency);
    size_t min_length = SIZE_MAX, max_length = 0;
    for (const constraint_data& d : data) {
        min_length = std::min(min_length, d.lits.size());
        max_length = std::max(max_length, d.lits.size());
        linear_constraint c;
        bool loaded = false;
        switch (d.comparison) {
        case 0:
            loaded = c.init(d.lits, d.weights, d.bound, false);
            break;
        case 1: {
            // The record is const, so the signs are flipped in a copy.
            zt::zt_vector<double> negated(d.weights.begin(), d.weights.end());
            for (double& w : negated) w = -w;
            loaded = c.init(d.lits, negated, -d.bound, false);
            break;
        }
        case 2:
            loaded = c.init(d.lits, d.weights, d.bound, true);
            break;
        default: {
            const int kind = d.comparison;
            log_line(log_info, "init", __LINE__,
                     [kind] { return zt::ssb("Unknown comparison type(%d)!", kind).c_str(); });
            return false;
        }
        }
        if (loaded) m_constraints.push_back(std::move(c));
        // INT32_MIN is passed over because its absolute value does not fit an int.
        for (const int v : d.lits)
            if (v != INT32_MIN) m_variable_set.insert(std::abs(v));
    }
    // Variables of skipped records join the set; only positive ones can be observed.
    for (auto it = m_variable_set.begin(); it != m_variable_set.end();)
        it = *it <= 0 ? m_variable_set.erase(it) : std::next(it);
    finish_loading(min_length, max_length);
    return true;
}

void propagator_one::connect_solver(cd_solver* solver) {
    notice("connect_solver", __LINE__, [] { return zt::ssb("%s()", "connect_solver").c_str(); });
    // Null only detaches the pointer. Otherwise init must have run before, as it fills the
    // variable list that is registered here.
    m_solver = solver;
    if (solver == nullptr) return;
    for (const int v : m_variables) solver->add_observed_var(v);
}

void propagator_one::notify_assignment(int lit, bool is_fixed) {
    if (!m_lazy) on_assignment(lit, is_fixed);
}

void propagator_one::notify_new_decision_level() {
    if (!m_lazy) on_new_level();
}

void propagator_one::notify_backtrack(int new_level) {
    if (!m_lazy) on_backtrack(new_level);
}

bool propagator_one::cb_check_found_model(const zt::zt_vector<int>& model) {
    // Forwarded in lazy mode too, where this check is the only thing that enforces the rows.
    return check_model(model);
}

void propagator_one::on_assignment(int lit, bool is_fixed) {
    notice("on_assignment", __LINE__, [lit, is_fixed] {
        return zt::ssb("%s( %d , %d )", "on_assignment", lit, static_cast<int>(is_fixed)).c_str();
    });
    // While disabled below the root, only fixed literals are recorded. They survive backtracking,
    // so missing one would leave the rows wrong after a later enable.
    if (!(m_at_root || !m_disabled || is_fixed)) return;
    const int v = std::abs(lit);
    m_level[v] = m_decision_level;
    // An undefined head means that no batch is open; the batch then starts at the entry pushed
    // next.
    if (m_trail_head == c_undefined_lit) m_trail_head = static_cast<int>(m_trail.size());
    m_trail.push_back(lit);
    if (is_fixed) m_fixed[v] = true;
    // m_recorded is what the search has reported, while m_values is what the rows have counted.
    // The two differ for literals that wait on the trail for the next pass.
    m_recorded[v] = lit;
    // The counters wrap (or saturate) instead of overflowing in very long runs.
    m_assignment_calls = static_cast<int>(static_cast<unsigned>(m_assignment_calls) + 1u);
    if (notice_enabled()) {
        const int calls = m_assignment_calls;
        notice("on_assignment", __LINE__,
               [calls] { return zt::ssb("%d-th on_assignment call", calls).c_str(); });
        trace_sizes("on_assignment", {
                                         {"m_variables = %zu", m_variables.size()},
                                         {"m_variable_set = %zu", m_variable_set.size()},
                                         {"m_constraints = %zu", m_constraints.size()},
                                         {"m_watches_list = %zu:", m_watches_list.size()},
                                         {"m_trail = %zu", m_trail.size()},
                                         {"m_trail_limits = %zu", m_trail_limits.size()},
                                         {"m_propagations = %zu:", m_propagations.size()},
                                         {"m_level = %zu", m_level.size()},
                                         {"m_origin = %zu", m_origin.size()},
                                         {"m_reason_clause = %zu", m_reason_clause.size()},
                                         {"m_conflict_clause = %zu", m_conflict_clause.size()},
                                         {"m_propagated_lits = %zu", m_propagated_lits.size()},
                                     });
    }
    // With frequency 3, calls 3, 6 and 9 may run a pass. Skipped literals stay on the trail behind
    // the head, and the next pass takes them along.
    if (static_cast<unsigned>(m_assignment_calls) % static_cast<unsigned>(m_frequency) != 0) {
        m_skipped = static_cast<int>(static_cast<unsigned>(m_skipped) + 1u);
    } else if (m_propagated_lits.empty()) {
        // Reached only when the earlier results have been read, including their closing 0. Until
        // then the new trail entries wait, so a list half read by the search is not mixed with new
        // literals.
        const std::vector<int> found = propagate();
        m_propagated_total += static_cast<int64_t>(found.size());
        m_propagated_lits.insert(m_propagated_lits.end(), found.begin(), found.end());
    }
}

void propagator_one::on_new_level() {
    {
        const int l = m_decision_level;
        notice("on_new_level", __LINE__, [l] { return zt::ssb("%s( %d )", "on_new_level", l).c_str(); });
    }
    // An enable requested below the root takes effect here, on leaving the root, so that trail and
    // levels are recorded from the first decision on.
    if (m_enable_pending && m_at_root) {
        m_at_root = false;
        m_disabled = false;
        m_enable_pending = false;
    } else {
        m_at_root = false;
        // A disabled propagator does not count levels, so its limits and its level stay in step
        // with each other.
        if (m_disabled) return;
    }
    ++m_decision_level;
    // The trail size at the start of the level tells on_backtrack how far to cut.
    m_trail_limits.push_back(static_cast<int>(m_trail.size()));
}

void propagator_one::on_backtrack(int new_level) {
    notice("on_backtrack", __LINE__,
           [new_level] { return zt::ssb("%s( %d )", "on_backtrack", new_level).c_str(); });
    if (!m_disabled) {
        // Literals not yet handed out may rest on assignments that are about to be undone.
        m_propagated_lits.clear();
        // Example: with limits {2, 5}, 8 trail entries and new level 1, the entries 7, 6 and 5 are
        // undone and limit 5 is dropped, which leaves 5 entries and one limit.
        while (m_trail_limits.size() > static_cast<size_t>(std::max(new_level, 0))) {
            const size_t limit = static_cast<size_t>(m_trail_limits.back());
            while (m_trail.size() > limit) {
                const int t = m_trail.back();
                m_trail.pop_back();
                const int v = std::abs(t);
                // The search has unassigned t: an entailment of t is abandoned (its reason stays
                // with the propagator: chronological backtracking may keep t and report it again).
                if (!m_fixed[v]) m_recorded[v] = c_undefined_lit;
                const auto oit = m_origin.find(t);
                if (oit != m_origin.end() && oit->second != nullptr) {
                    oit->second->abandon(t);
                    oit->second = nullptr;
                }
                const auto vit = m_values.find(v);
                if (vit == m_values.end()) continue;
                // Rows are told only about a literal that a pass has counted; one still waiting on
                // the trail has no value here and no weight in any sum. Fixed literals keep both.
                if (vit->second != c_undefined_lit && !m_fixed[v]) {
                    for (linear_constraint* c : m_watches_list[t]) c->unassign(t);
                    vit->second = c_undefined_lit;
                }
                m_level[v] = c_undefined_lit;
                // What t had triggered loses its ground as well. Clearing the origin lets a row
                // entail these literals again later.
                const auto pit = m_propagations.find(t);
                if (pit != m_propagations.end()) {
                    for (const int r : pit->second) {
                        linear_constraint*& origin = m_origin[r];
                        if (origin != nullptr) {
                            origin->abandon(r);
                            origin = nullptr;
                        }
                    }
                    pit->second.clear();
                }
            }
            m_trail_limits.pop_back();
        }
        m_decision_level = new_level;
        // The next recorded assignment opens a new batch at its own position.
        m_trail_head = c_undefined_lit;
    }
    m_at_root = new_level == 0;
    // A disable requested below the root waits until here, when the levels have been unwound and
    // the sums are back to their root state.
    if (m_disable_pending && new_level == 0) {
        m_disabled = true;
        m_disable_pending = false;
    }
}

// Feeds the waiting trail entries to the rows, one at a time and in trail order, and returns the
// literals to hand to the search. The head moves only after a literal is done, so the next pass
// resumes at the right place.
std::vector<int> propagator_one::propagate() {
    const double start = now_sec();
    notice("propagate", __LINE__, [] { return zt::ssb("%s()", "propagate").c_str(); });
    std::vector<int> result;
    if ((m_at_root || !m_disabled) && m_trail_head != c_undefined_lit) {
        while (m_trail_head < static_cast<int>(m_trail.size())) {
            const int t = m_trail[static_cast<size_t>(m_trail_head)];
            if (m_origin[-t] != nullptr)
                break; // the search contradicts an entailment: it will see the conflict
            int& value = m_values[std::abs(t)];
            // A variable with a value has been counted already; telling the rows again would gain
            // nothing.
            if (value != c_undefined_lit) {
                const int v = std::abs(t), x = value;
                log_line(log_info, "propagate", __LINE__, [v, x] {
                    return zt::ssb("var = %d was already assigned with value %d", v, x).c_str();
                });
                ++m_trail_head;
                continue;
            }
            // Set before the rows are called, since they read this map and the new literal must
            // appear in their explanations.
            value = t;
            const double lit_start = now_sec();
            for (linear_constraint* c : m_watches_list[t]) {
                const double c_start = now_sec();
                const std::vector<int> entailed = c->propagate(t);
                for (const int p : entailed) {
                    linear_constraint*& origin = m_origin[p];
                    // The first row that entails a literal owns it; a second one would replace a
                    // reason that is in use.
                    if (origin != nullptr) continue;
                    const auto rit = m_recorded.find(std::abs(p));
                    if (rit != m_recorded.end() && rit->second == p) continue; // true in the search already
                    origin = c;
                    // Each handed-out literal keeps its latest reason: the search holds it from
                    // this hand-out on, and asks for that reason only while it holds it.
                    std::vector<int>& reason = m_reasons[p];
                    reason = c->justify(p);
                    // A reason clause holds the entailed literal itself, followed by the negated
                    // causes. If a and b force -c, the clause is (-c -a -b).
                    reason.insert(reason.begin(), p);
                    result.push_back(p);
                    // Filed under the literal that triggered it, so that undoing t also releases
                    // p.
                    m_propagations[t].push_back(p);
                }
                m_time_constraints += now_sec() - c_start;
            }
            m_time_literals += now_sec() - lit_start;
            ++m_trail_head;
        }
        // The window feeds the ratio of entailed literals per pass in adaptive_update, which
        // empties it. Both counters stop at INT_MAX.
        if (m_adaptive) {
            if (m_window_calls < INT_MAX) ++m_window_calls;
            m_window_props = static_cast<int>(std::min<int64_t>(
                INT_MAX, static_cast<int64_t>(m_window_props) + static_cast<int64_t>(result.size())));
        }
    }
    m_time_propagate += now_sec() - start;
    return result;
}

std::vector<int> propagator_one::provide_reason(int lit) {
    notice("provide_reason", __LINE__, [lit] { return zt::ssb("%s( %d )", "provide_reason", lit).c_str(); });
    const auto it = m_reasons.find(lit);
    // The stored reason comes first, because it outlives the row's own copy: backtracking abandons
    // that one while the search may still hold the literal.
    if (it != m_reasons.end()) return it->second;
    if (!(m_at_root || !m_disabled)) return {};
    const auto oit = m_origin.find(lit);
    if (oit != m_origin.end() && oit->second != nullptr) {
        std::vector<int> reason = oit->second->justify(lit);
        reason.insert(reason.begin(), lit);
        return reason;
    }
    return {lit}; // never entailed here
}

namespace {

// Hands out a list from its back; the last literal is followed by a closing 0.
int stream(std::vector<int>& list) {
    if (list.empty()) return 0;
    const int lit = list.back();
    list.pop_back();
    // The pushed 0 ends the list for the reader and keeps it non-empty until the 0 itself is
    // taken. {4, 7} is read as 7, 4, 0 and is then empty, so a new list may be loaded.
    if (list.empty() && lit != 0) list.push_back(0);
    return lit;
}

} // namespace

int propagator_one::cb_propagate() {
    notice("cb_propagate", __LINE__, [] { return zt::ssb("%s()", "cb_propagate").c_str(); });
    if (m_lazy) return 0;
    return stream(m_propagated_lits);
}

int propagator_one::cb_add_reason_clause_lit(int propagated_lit) {
    notice("cb_add_reason_clause_lit", __LINE__, [propagated_lit] {
        return zt::ssb("%s( %d )", "cb_add_reason_clause_lit", propagated_lit).c_str();
    });
    if (m_lazy) return 0;
    // A non-empty buffer means that a clause is being read. It is loaded on the first call, and
    // the argument of the calls up to the closing 0 does not matter.
    if (m_reason_clause.empty()) {
        m_reason_clause = provide_reason(propagated_lit);
        if (m_reason_clause.empty()) return 0;
    }
    return stream(m_reason_clause);
}

bool propagator_one::cb_has_external_clause() {
    notice("cb_has_external_clause", __LINE__, [] { return "cb_has_external_clause()"; });
    // Either a failed row waits to be explained, or its clause has been read only in part.
    return m_failed_constraint != -1 || !m_conflict_clause.empty();
}

int propagator_one::cb_add_external_clause_lit() {
    notice("cb_add_external_clause_lit", __LINE__,
           [] { return zt::ssb("%s()", "cb_add_external_clause_lit").c_str(); });
    if (m_conflict_clause.empty()) {
        if (m_failed_constraint == -1) return 0;
        // The clause is built on the first request. The index is reset at once, so one failed
        // check yields one clause.
        m_conflict_clause = m_constraints[static_cast<size_t>(m_failed_constraint)].explain_failure();
        m_failed_constraint = -1;
        if (m_conflict_clause.empty()) {
            log_line(log_info, "cb_add_external_clause_lit", __LINE__,
                     [] { return "Empty conflict clause"; });
            return 0;
        }
        const size_t n = m_conflict_clause.size();
        notice("cb_add_external_clause_lit", __LINE__,
               [n] { return zt::ssb("Conflict clause size %zu", n).c_str(); });
    }
    return stream(m_conflict_clause);
}

// Stops at the first violated row and remembers its index, from which cb_add_external_clause_lit
// later builds the clause that rejects the model.
bool propagator_one::check_model(const zt::zt_vector<int>& model) {
    const size_t count = ++g_model_checks;
    notice("check_model", __LINE__, [count] { return zt::ssb("%s: #%zu", "check_model", count).c_str(); });
    bool accepted = true;
    for (size_t i = 0; i < m_constraints.size(); ++i) {
        if (!m_constraints[i].falsified_by(model)) continue;
        const size_t index = i;
        notice("check_model", __LINE__,
               [index] { return zt::ssb("Constraint #%zd was violated", index).c_str(); });
        m_failed_constraint = static_cast<int>(i);
        accepted = false;
        break;
    }
    // Updated before the return, so accepted and rejected models both count.
    if (m_adaptive) adaptive_update(accepted);
    if (accepted) {
        log_line(log_info, "check_model", __LINE__,
                 [count] { return zt::ssb("check model was called by %zu times", count).c_str(); });
        return true;
    }
    // Rejected models can be many, so only those whose count is a multiple of 1000 are logged at
    // this level.
    if (count % 1000 == 0) {
        const size_t n = model.size();
        log_line(log_info, "check_model", __LINE__, [count, n] {
            return zt::ssb("%zu-th call of check_model, result = ( %d ), model size = %zu", count, 0, n)
                .c_str();
        });
    }
    return false;
}

void propagator_one::enable() {
    log_line(log_info, "enable", __LINE__, [] { return "Propagator was enabled"; });
    // Takes effect at once at the root or while still active. Otherwise it waits for the next
    // departure from the root, since the assignments made while disabled are not on the trail. The
    // latest request wins: each one cancels a pending opposite.
    if (m_at_root || !m_disabled) {
        m_disabled = false;
        m_enable_pending = false;
        m_disable_pending = false;
    } else {
        m_enable_pending = true;
        m_disable_pending = false;
    }
}

void propagator_one::disable() {
    log_line(log_info, "disable", __LINE__, [] { return "Propagator was disabled"; });
    // Below the root an active propagator keeps working until the search is back at level 0;
    // stopping earlier would leave counted literals in the sums with no backtrack to remove them.
    if (m_at_root || m_disabled) {
        m_disabled = true;
        m_enable_pending = false;
        m_disable_pending = false;
    } else {
        m_disable_pending = true;
        m_enable_pending = false;
    }
}

void propagator_one::adaptive_update(bool accepted) {
    // Without a pass since the last update the ratio decays towards 0.
    if (m_window_calls > 0)
        m_ratio = static_cast<float>(m_window_props) / static_cast<float>(m_window_calls);
    else
        m_ratio = m_ratio / m_ratio_decay;
    // The score measures how often models were rejected lately. It shrinks first and gains 1 on a
    // rejection: from 0 and with a decay of 2, three rejections in a row give 1, 1.5 and 1.75.
    m_score = m_score / m_score_decay;
    if (accepted) {
        // An accepted model with few entailments per pass suggests that propagation does not pay.
        // With 6 literals in 4 passes the ratio is 1.5, so a threshold of 2 would disable it.
        if (!m_disabled && m_disable_ratio > m_ratio) disable();
    } else {
        m_score += 1.0f;
        // Repeated rejections mean that the rows matter to the search, so propagation is switched
        // on again.
        if (m_disabled && m_score > m_enable_score) enable();
    }
    m_window_props = 0;
    m_window_calls = 0;
}

// Both decays are divisors: values above 1 make the old ratio and score fade, and larger ones do
// so faster. The other two are the thresholds that adaptive_update compares with.
void propagator_one::adaptive_constants(float ratio_decay, float disable_ratio, float score_decay,
                                        float enable_score) {
    m_ratio_decay = ratio_decay;
    m_disable_ratio = disable_ratio;
    m_score_decay = score_decay;
    m_enable_score = enable_score;
}

} // namespace vaza
