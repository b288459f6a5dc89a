/*
 * Keeps the weights of the soft clauses and picks the weight level that decides which of them take
 * part in a solve. calc_assumptions turns the clauses at or above that level into assumptions;
 * relax_core takes a core, lowers the weights it touches and adds replacement clauses through
 * encode_max_res. hardenClauses uses the gap between ub and lb to settle clauses for good. A spent
 * clause has weight 0 and no assumption literal, and softs_removed counts these so that the level
 * tests compare against the live ones. In the linear phase the same weight divides the objective,
 * and initRelaxation leaves in assumption_count the number that updateDivisionFactorLinear
 * compares with.
 */
#include "engines/zavi/cblin_formula.h"

#include <cmath>
#include <set>

#include "core/static_string.h"
#include "engines/zavi/encodings.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_storage.h"

namespace omsat {

cblin_formula::cblin_formula() {
    formula_type = maxsat_formula_type::cblin;
    var_resolution = param_bool(zavi_param::core_g_var_resolution, true);
    var_resolution_cg = param_bool(zavi_param::core_g_var_resolution_cg, false);
    core_linear_strategy = static_cast<int32_t>(param_int(zavi_param::core_g_linear_strategy, 2));
    weight_strategy = static_cast<int32_t>(param_int(zavi_param::wbo_weight_strategy, 2));
    // Strategy 0 is not kept: it becomes 1, so updateCurrentWeight then steps through the distinct
    // weights.
    if (weight_strategy == 0) weight_strategy = 1;
    reinit_solver = param_bool(zavi_param::core_g_reinit_solver, true);
}

cblin_formula::~cblin_formula() = default;

// Clears the counters of one run but leaves the bounds, min_gap, sat_calls, the current weight and
// the soft clauses as they are.
void cblin_formula::reset() {
    assumptions.clear();
    added_var_count = 0;
    added_hard_count = 0;
    added_soft_count = 0;
    model_time = 0.0;
    cores_found = 0;
    softs_removed = 0;
    core_literals = 0;
    in_linear_phase = false;
}

uint64_t cblin_formula::calc_assumptions() {
    assumptions.clear();
    const weight_t w = weight();
    // Only the first added_soft_count clauses are considered; soft clauses appended later, for
    // instance by encode_max_res, stay out until that counter covers them.
    for (uint64_t i = 0; i < added_soft_count && i < soft_clauses.size(); ++i) {
        const Soft& s = soft_clauses[i];
        // The assumption literal is true when the clause is given up, so its complement is assumed
        // to switch the clause on.
        if (s.weight >= w && s.assumption_lit != lit_Undef) assumptions.push_back(dade::neg(s.assumption_lit));
    }
    assumption_count = static_cast<uint32_t>(assumptions.size());
    return assumptions.size();
}

uint64_t cblin_formula::check_gap() {
    const uint64_t gap = ub - lb;
    if (gap < min_gap) min_gap = gap;
    return gap;
}

void cblin_formula::resetMaximumWeight() {
    weight_t w = 1;
    for (const Soft& s : soft_clauses)
        if (s.weight > w) w = s.weight;
    set_max_weight(w);
}

// Largest weight strictly below x, or 1 when there is none. Spent clauses of weight 0 can never
// win, so the result is at least 1.
weight_t cblin_formula::findNextWeight(weight_t x) const {
    weight_t best = 0;
    bool found = false;
    for (const Soft& s : soft_clauses) {
        if (s.weight < x && (!found || s.weight > best)) {
            best = s.weight;
            found = true;
        }
    }
    return found && best > 0 ? best : 1;
}

uint64_t cblin_formula::moreThanWeight(weight_t x) const {
    uint64_t n = 0;
    for (const Soft& s : soft_clauses)
        if (s.weight >= x) ++n;
    return n;
}

void cblin_formula::count_above(weight_t x, uint64_t& n, uint64_t& k) const {
    std::set<weight_t> distinct;
    n = 0;
    for (const Soft& s : soft_clauses) {
        if (s.weight >= x) {
            ++n;
            distinct.insert(s.weight);
        }
    }
    k = distinct.size();
}

// Decides whether level x admits enough clauses per distinct weight. Five clauses with four
// distinct weights give exactly 1.25 and fail; six with four give 1.5 and pass.
bool cblin_formula::enoughSoftAboveWeight(weight_t x, bool preprocessed) const {
    uint64_t n = 0, k = 0;
    count_above(x, n, k);
    // Spent clauses weigh 0 and are not counted for a positive x, so equality means that the live
    // clauses are already admitted and a lower level would gain nothing.
    if (n == soft_clauses.size() - softs_removed) return true;
    if (k == 0) return false;
    // n is never below k, so with 0.9 a single admitted clause is enough.
    const float threshold = preprocessed ? 0.9f : 1.25f;
    return static_cast<float>(n) / static_cast<float>(k) > threshold;
}

void cblin_formula::updateDivisionFactorLinear() {
    // Skips factors that admit no new clause. With weights 5000, 3000 and 20, factor 1000 and
    // assumption_count 2, the factor 100 still admits two, so 10 is taken. From factor 1 the
    // division gives 0, which initRelaxation reads as 1.
    weight_t d = weight() / static_cast<weight_t>(division_base);
    while (moreThanWeight(d) == assumption_count && d > 1) d /= static_cast<weight_t>(division_base);
    set_max_weight(d);
}

// Giving up a clause heavier than the gap would cost more than ub, so it can be made hard. With ub
// 12 and lb 5 the gap is 7: weight 9 is hardened, weight 7 only if the stored model satisfies it,
// and weight 4 stays. True means that the pass ran, even if nothing was hardened.
bool cblin_formula::hardenClauses(const harden_callback& callback) {
    // The signed cast makes a lower bound above the upper bound show as a negative gap instead of
    // a huge unsigned one.
    const int64_t gap = static_cast<int64_t>(ub - lb);
    const char* unit = unit_name(solver_unit);
    if (gap < 0) {
        log_line(log_error, "hardenClauses", __LINE__, [this, gap, unit] {
            return zt::ssb("Invalid values: {UB = %s, LB = %s, (UB-LB) = %zd} _ (solver = %s)",
                           zt::sat::weight_to_str(ub), zt::sat::weight_to_str(lb), gap, unit)
                .c_str();
        });
        return false;
    }
    // max_weight_left is an upper limit on the weights left to test, so a gap at least that large
    // ends the call before the scan.
    if (static_cast<weight_t>(gap) >= max_weight_left) return false;
    if (added_soft_count > soft_clauses.size()) {
        log_line(log_error, "hardenClauses", __LINE__, [this, unit] {
            return zt::ssb("Invalid values: softs_added (%zd) > soft_clauses size (%zd) _ (solver = %s)",
                           added_soft_count, static_cast<uint64_t>(soft_clauses.size()), unit)
                .c_str();
        });
        return false;
    }
    const bool keep_hard = reinit_solver || var_resolution;
    max_weight_left = 0;
    zt::zt_vector<dade::Lit> unit_clause(1);
    for (uint64_t i = 0; i < added_soft_count; ++i) {
        Soft& s = soft_clauses[i];
        if (s.assumption_lit == lit_Undef || s.weight == 0 || s.clause.empty()) continue;
        const weight_t v = s.weight;
        const dade::Lit l = s.clause[0];
        const bool satisfied = true_in_model(l, model);
        // At equality, giving the clause up could at best match ub, and the stored model already
        // satisfies it, so no better solution is lost.
        if (v > static_cast<weight_t>(gap) || (v == static_cast<weight_t>(gap) && satisfied)) {
            unit_clause[0] = l;
            if (callback) callback(unit_clause, solver_unit);
            if (keep_hard) addHardClause(unit_clause);
            s.weight = 0;
            s.assumption_lit = lit_Undef;
            ++softs_removed;
        } else if (v > max_weight_left) {
            max_weight_left = v;
        }
    }
    return true;
}

// Lowers x through the distinct weights until a level is diverse and admits more clauses than are
// assumed now. With weights 9, 9, 9 and 5, three assumptions and a second SAT call, x = 9 moves to
// 5: four clauses over two weights give 2. The result 0 signals a wrong strategy or no SAT call
// yet.
weight_t cblin_formula::findNextWeightDiversity(weight_t x) {
    if (weight_strategy != 2) {
        const int ws = weight_strategy;
        log_line(log_error, "findNextWeightDiversity", __LINE__,
                 [ws] { return zt::ssb("Weight strategy (%d) != WEIGHT DIVERSIFY", ws).c_str(); });
        return 0;
    }
    if (sat_calls == 0) {
        log_text(log_error, "findNextWeightDiversity", __LINE__, "Satisfiable list is empty.");
        return 0;
    }
    weight_t r = x;
    bool lowered = false;
    for (;;) {
        // Each candidate costs a pass over the soft clauses; once the time is up the weight
        // stands (no solve runs after that).
        if (global_time_over()) return r;
        // After the first SAT call x itself is tested before anything lighter; on later calls it
        // has had its turn and is lowered at once.
        if (sat_calls > 1 || lowered) {
            const weight_t next = findNextWeight(r);
            if (next == r) return r;  // nothing lighter left: weight 1 reached
            r = next;
        }
        uint64_t n = 0, k = 0;
        count_above(r, n, k);
        if (n == soft_clauses.size() - softs_removed) return r;
        if (k != 0 && static_cast<float>(n) / static_cast<float>(k) > 1.25f && assumption_count < n) return r;
        if (sat_calls == 1) lowered = true;
        if (r <= 1) return r;
    }
}

void cblin_formula::updateDivisionFactor(bool preprocessed) {
    weight_t d = weight();
    // Divides at least once, so the factor falls on each call until it reaches 1, where the loop
    // stops whatever the diversity.
    do {
        if (d <= 1) {
            d = 1;
            break;
        }
        d /= static_cast<weight_t>(division_base);
    } while (!enoughSoftAboveWeight(d, preprocessed));
    if (d == 0) d = 1;
    set_max_weight(d);
}

void cblin_formula::updateCurrentWeight(bool preprocessed) {
    // The limit goes back to the full sum because a new level can bring in clauses heavier than
    // the last hardening pass left behind; a stale limit would make hardenClauses return early.
    max_weight_left = sum_weights;
    if (var_resolution_cg) {
        updateDivisionFactor(preprocessed);
    } else if (weight_strategy == 1) {
        set_max_weight(findNextWeight(weight()));
    } else if (weight_strategy == 2) {
        set_max_weight(findNextWeightDiversity(weight()));
    }
}

void cblin_formula::initializeDivisionFactor(bool on, bool preprocessed) {
    max_weight_left = sum_weights;
    if (!on) {
        set_max_weight(1);
        return;
    }
    resetMaximumWeight();
    weight_t w = weight();
    int digits = 0;
    // Counts the digits of the largest weight in the division base: 4500 in base 10 has four, so
    // the start factor is 10^3 = 1000.
    for (weight_t t = w; t != 0; t /= static_cast<weight_t>(division_base)) ++digits;
    weight_t b = 1;
    if (w != 0) b = static_cast<weight_t>(std::pow(static_cast<float>(division_base), static_cast<float>(digits - 1)));
    // A single-precision power can land above the weight for long weights: keep it a power not
    // above the largest weight.
    while (b > w && b > 1) b /= static_cast<weight_t>(division_base);
    while (b > 1 && !enoughSoftAboveWeight(b, preprocessed)) b /= static_cast<weight_t>(division_base);
    if (b == 0) b = 1;
    set_max_weight(b);
}

void cblin_formula::setup_division_factor(bool preprocessed) {
    max_weight_left = sum_weights;
    if (var_resolution_cg) initializeDivisionFactor(true, preprocessed);
    else updateCurrentWeight(preprocessed);
}

void cblin_formula::initRelaxation(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs) {
    lits.clear();
    coeffs.clear();
    assumption_count = 0;
    const weight_t w = weight() == 0 ? 1 : weight();
    for (const Soft& s : soft_clauses) {
        // Integer division drops the remainder: with factor 1000, weight 3700 gets coefficient 3
        // and weight 800 is left out. The scaled objective is therefore exact only when the factor
        // divides the weights.
        const uint64_t c = s.weight / w;
        if (c == 0 || s.assumption_lit == lit_Undef) continue;
        lits.push_back(s.assumption_lit);
        coeffs.push_back(c);
        ++assumption_count;
    }
    problem_type = 1;
}

void cblin_formula::add_lits_to_assumptions(const zt::zt_vector<dade::Lit>& lits) {
    assumptions.insert(assumptions.end(), lits.begin(), lits.end());
}

// With replace, a literal whose complement is assumed is flipped in place and one already present
// is not repeated: {3, -5} with values 5 and 7 becomes {3, 5, 7}. Otherwise, or when nothing is
// assumed yet, the values are appended without a duplicate check.
void cblin_formula::extend_assumptions(const zt::zt_vector<int>& values, bool replace) {
    if (replace && !assumptions.empty()) {
        for (const int v : values) {
            const dade::Lit l = dimacs_to_lit(v);
            bool done = false;
            for (dade::Lit& a : assumptions) {
                if (a == dade::neg(l)) {
                    a = l;
                    done = true;
                    break;
                }
                if (a == l) {
                    done = true;
                    break;
                }
            }
            if (!done) assumptions.push_back(l);
        }
        return;
    }
    for (const int v : values) assumptions.push_back(dimacs_to_lit(v));
}

// MaxRes step: d[j] stands for "some core literal after j is true", and the new soft clauses
// forbid core[j] and d[j] together. For a core {a, b, c}, d[0] covers b or c and d[1] equals c;
// with two literals true one new clause is violated, with three both are, so w is paid again only
// beyond the first.
void cblin_formula::encode_max_res(const zt::zt_vector<dade::Lit>& core, weight_t w) {
    const size_t k = core.size();
    if (k == 0) return;
    // Only strategy 0 adds the core itself and the clauses from d[j] back to its causes. The
    // others keep the direction that forces d[j] true, which the new soft clauses need in order to
    // be charged.
    const bool strict = core_linear_strategy == 0;
    if (k == 1) {
        if (strict) addHardClause(zt::zt_vector<dade::Lit>{core[0]});
        return;
    }
    zt::zt_vector<dade::Lit> d(k - 1);
    for (size_t j = 0; j + 1 < k; ++j) d[j] = newLiteral(false);
    if (strict) addHardClause(core);
    for (size_t j = 0; j + 2 < k; ++j) {
        if (strict) addHardClause(zt::zt_vector<dade::Lit>{dade::neg(d[j]), d[j + 1], core[j + 1]});
        addHardClause(zt::zt_vector<dade::Lit>{d[j], dade::neg(core[j + 1])});
        addHardClause(zt::zt_vector<dade::Lit>{d[j], dade::neg(d[j + 1])});
    }
    addHardClause(zt::zt_vector<dade::Lit>{d[k - 2], dade::neg(core[k - 1])});
    addHardClause(zt::zt_vector<dade::Lit>{dade::neg(d[k - 2]), core[k - 1]});
    zt::zt_vector<dade::Lit> soft;
    for (size_t j = 0; j + 1 < k; ++j) {
        soft.assign({dade::neg(core[j]), dade::neg(d[j])});
        addSoftClauseAndAssumptionVar(w, soft);
    }
}

uint64_t cblin_formula::relax_core(const zt::zt_vector<dade::Lit>& core, weight_t w) {
    for (const dade::Lit a : core) {
        const auto it = assumption_index.find(a);
        if (it == assumption_index.end() || it->second >= soft_clauses.size()) continue;
        Soft& s = soft_clauses[it->second];
        // The subtraction stops at 0, so the unsigned weight cannot wrap. A clause of weight 7 in
        // a core of cost 3 keeps 4 and stays assumed.
        s.weight -= w < s.weight ? w : s.weight;
        if (s.weight == 0) {
            s.assumption_lit = lit_Undef;
            ++softs_removed;
            // Soft clauses of the same literal share the assumption: the next one still assumed
            // takes over the entry, so that a later core on it is paid and relaxed there.
            for (size_t j = 0; shared_soft_vars && j < soft_clauses.size(); ++j) {
                if (soft_clauses[j].assumption_lit == a && soft_clauses[j].weight > 0) {
                    it->second = j;
                    break;
                }
            }
        }
    }
    encode_max_res(core, w);
    core_literals += static_cast<int32_t>(core.size());
    return core.size();
}

uint64_t cblin_formula::calc_soft_flags() {
    soft_flags.assign(var_count, false);
    for (const Soft& s : soft_clauses) {
        if (s.clause.empty()) continue;
        // The flag belongs to the variable, so l and its complement count as shared too;
        // relax_core still compares whole assumption literals before handing an entry over.
        const size_t v = static_cast<size_t>(dade::var(s.clause[0]));
        if (v >= soft_flags.size()) continue;
        if (soft_flags[v]) shared_soft_vars = true;
        soft_flags[v] = true;
    }
    return soft_flags.size();
}

} // namespace omsat
