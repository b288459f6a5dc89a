// Linear constraints against brute force over their rows (entailments with their reasons, model
// checks, explanations) and the linear-constraint propagator under a scripted search.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/propagator_one.h"
#include "model/propagator_data.h"

#include <cmath>
#include <map>
#include <set>

namespace {

using vaza::c_undefined_lit;
using vaza::constraint_data;
using vaza::linear_constraint;
using vaza::propagator_one;

// A row over variables vars[i] with weights w[i]; comparison 0 <=, 1 >=, 2 =.
struct row {
    std::vector<int> vars;
    std::vector<double> w;
    int cmp;
    double bound;

    // The intended meaning, with room for the rounding of fractional weights.
    bool holds(const std::map<int, bool>& value) const {
        // The tolerance matters for the fractional rows: with weights 0.1, 0.2, 0.3 and bound 0.3,
        // setting variables 1 and 2 sums to 0.30000000000000004 in doubles, which a plain <= 0.3
        // would reject.
        double sum = 0;
        for (size_t i = 0; i < vars.size(); ++i)
            if (value.at(vars[i])) sum += w[i];
        if (cmp == 0) return sum <= bound + 1e-9;
        if (cmp == 1) return sum >= bound - 1e-9;
        return std::fabs(sum - bound) <= 1e-9;
    }
    // Every assignment of the row's variables that satisfies it gives the clause a true literal.
    bool implies(const std::vector<int>& clause) const {
        // Duplicates are removed so that every variable owns one bit of m. The loop visits 2^n
        // assignments, at most 1024 for the ten-variable rows, and the 32-bit shift needs n below
        // 32.
        std::vector<int> vs = vars;
        std::sort(vs.begin(), vs.end());
        vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
        for (uint32_t m = 0; m < (1u << vs.size()); ++m) {
            std::map<int, bool> value;
            for (size_t i = 0; i < vs.size(); ++i) value[vs[i]] = ((m >> i) & 1) != 0;
            if (!holds(value)) continue;
            bool sat = false;
            for (const int l : clause) {
                // A literal on a variable outside the row is not found here and never satisfies
                // the clause, so a clause with such a literal passes only if its other literals
                // suffice.
                const auto it = value.find(std::abs(l));
                if (it != value.end() && it->second == (l > 0)) sat = true;
            }
            if (!sat) return false;
        }
        return true;
    }
    // The empty clause has no true literal, so it is implied exactly when no assignment satisfies
    // the row.
    bool feasible() const { return !implies({}); }
    // The comparison code is passed on unchanged and nothing is negated here, unlike in load(),
    // which has to rewrite >= rows itself.
    constraint_data data() const {
        constraint_data d;
        d.lits.assign(vars.begin(), vars.end());
        d.weights.assign(w.begin(), w.end());
        d.comparison = static_cast<uint8_t>(cmp);
        d.bound = bound;
        return d;
    }
};

// Loads the row as the propagator does (>= rows with negated weights and bound).
bool load(linear_constraint& c, const row& r) {
    zt::zt_vector<int> lits(r.vars.begin(), r.vars.end());
    zt::zt_vector<double> w(r.w.begin(), r.w.end());
    // sum >= b is the same as -sum <= -b, so weights 2, 2, 2 with >= 4 are loaded as -2, -2, -2
    // with <= -4. The last argument of init() is true for equalities.
    if (r.cmp == 1) {
        for (double& x : w) x = -x;
        return c.init(lits, w, -r.bound, false);
    }
    return c.init(lits, w, r.bound, r.cmp == 2);
}

// Shared by the brute-force tests and by the scripted search, which picks a row by random number
// modulo the table size. Adding or removing a row therefore changes which row each seed runs
// there, and can shift the counts checked at the end of the tests.
const std::vector<row>& rows() {
    static const std::vector<row> table = {
        {{1, 3, 5, 7}, {1, 1, 1, 1}, 0, 2},
        {{1, 3, 5}, {1, 1, 1}, 2, 2},
        {{1, 3, 5, 7}, {1, 1, 1, 1}, 1, 1},
        {{2, 4, 6}, {2, 2, 2}, 0, 2},
        {{2, 4, 6}, {2, 2, 2}, 1, 4},
        {{2, 4, 6}, {3, 3, 3}, 2, 3},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 0, 7},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 2, 6},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 1, 8},
        {{1, 2, 3}, {0.1, 0.2, 0.3}, 0, 0.3},
        {{1, 2, 3}, {0.1, 0.2, 0.3}, 2, 0.3},
        {{1, 2, 3}, {0.1, 0.2, 0.3}, 1, 0.3},
        {{1, 2, 3, 4, 5}, {3, -2, 1, -1, 2}, 0, 1},
        {{1, 2, 3, 4}, {-1, -1, 2, 1}, 1, 0},
        {{1, 2, 3, 4}, {1, -1, 1, -1}, 2, 0},
        {{1, 2, 3}, {-1, -1, -1}, 0, -2},
        {{1, 2, 3}, {-2, -2, -2}, 2, -4},
        {{1, 2, 3}, {1, 1, 1}, 0, -1}, // no assignment satisfies it
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 20},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 4},
    };
    return table;
}

// Random assignment sequences as the propagator feeds them: a literal is valued, then handed to
// the constraint when it is one the constraint counts; unwinding unassigns and abandons.
TEST(linear_constraint, entailments_and_reasons_are_implied_by_the_row) {
    // Counts the entailments checked; the final expectation on it keeps the test from passing when
    // the constraint hardly ever entails anything.
    int entailed = 0;
    for (size_t k = 0; k < rows().size(); ++k) {
        const row& r = rows()[k];
        SCOPED_TRACE(k);
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            linear_constraint c;
            ASSERT_TRUE(load(c, r));
            std::unordered_map<int, int> values;
            // Every variable gets an entry before the map's address is handed to the constraint.
            // The loop below keeps updating this same map.
            for (const int v : r.vars) values[v] = c_undefined_lit;
            c.attach_values(&values);
            // Keyed by literal. The test consults it as a filter: propagate() and unassign() are
            // called just for literals that register_watched() gave a key.
            std::map<int, std::vector<linear_constraint*>> watches;
            c.register_watched(watches);
            std::mt19937 rng(seed);
            // One assigned literal together with what it entailed, so that undoing the assignment
            // can also abandon those consequences.
            struct entry {
                int lit;
                std::vector<int> entailed;
            };
            std::vector<entry> trail;
            std::vector<int> pending; // entailed literals the search has not taken
            // Entailed literals that have not been abandoned. It catches a literal being entailed
            // twice and ensures one abandon() per entailment.
            std::set<int> origin;
            for (int step = 0; step < 60; ++step) {
                if (!trail.empty() && rng() % 4 == 0) {
                    // Undoes between one and all of the trail's entries, newest first.
                    for (size_t n = 1 + rng() % trail.size(); n > 0; --n) {
                        const entry e = trail.back();
                        trail.pop_back();
                        // unassign() runs while the map still holds the literal's value; the value
                        // is reset to undefined afterwards, the reverse of the order used when
                        // assigning.
                        if (watches.count(e.lit)) {
                            EXPECT_TRUE(c.unassign(e.lit));
                        }
                        values[std::abs(e.lit)] = c_undefined_lit;
                        // An entailed literal that was later assigned has its own trail entry and
                        // is abandoned when that entry goes. The erase() result then stops the
                        // entry that entailed it from abandoning it a second time.
                        if (origin.erase(e.lit)) c.abandon(e.lit);
                        for (const int x : e.entailed)
                            if (origin.erase(x)) c.abandon(x);
                    }
                    // Some of these may have lost the assignment that entailed them. A literal
                    // whose entailing entry survives stays in origin, though, and its variable may
                    // now be decided either way.
                    pending.clear();
                    continue;
                }
                int lit = 0;
                // Entailed literals are taken before any free choice, newest first, and one whose
                // variable has a value by now is dropped. Zero means that none was left to take.
                while (!pending.empty() && lit == 0) {
                    const int p = pending.back();
                    pending.pop_back();
                    if (values[std::abs(p)] == c_undefined_lit) lit = p;
                }
                if (lit == 0) {
                    std::vector<int> free;
                    for (const int v : r.vars)
                        if (values[v] == c_undefined_lit) free.push_back(v);
                    if (free.empty()) continue;
                    lit = free[rng() % free.size()];
                    if (rng() % 2) lit = -lit;
                }
                // The value must be in the map before propagate() sees the literal, since the
                // checks below compare entailments and reasons against the current values.
                values[std::abs(lit)] = lit;
                entry e{lit, {}};
                if (watches.count(lit)) e.entailed = c.propagate(lit);
                for (const int x : e.entailed) {
                    ASSERT_EQ(values[std::abs(x)], c_undefined_lit) << x;
                    EXPECT_EQ(origin.count(x), 0u) << x;
                    origin.insert(x);
                    // justify() gives the reason without the entailed literal, and all its
                    // literals must be false now. If 1 and 3 are true in a row allowing two of 1,
                    // 3, 5, 7, then -5 may come with the reason -1, -3; adding -5 gives a clause
                    // that every solution of the row satisfies.
                    std::vector<int> clause = c.justify(x);
                    for (const int o : clause) EXPECT_EQ(values[std::abs(o)], -o) << "reason literal " << o;
                    clause.push_back(x);
                    EXPECT_TRUE(r.implies(clause)) << "entailed " << x;
                    pending.push_back(x);
                    ++entailed;
                }
                trail.push_back(e);
            }
        }
    }
    EXPECT_GT(entailed, 500);
}

TEST(linear_constraint, model_checks_and_explanations_against_brute_force) {
    int violated = 0;
    for (size_t k = 0; k < rows().size(); ++k) {
        const row& r = rows()[k];
        SCOPED_TRACE(k);
        linear_constraint c;
        ASSERT_TRUE(load(c, r));
        std::vector<int> vs = r.vars;
        std::sort(vs.begin(), vs.end());
        vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
        // Every assignment of the row's variables is tried once, with bit i of m as the value of
        // vs[i].
        for (uint32_t m = 0; m < (1u << vs.size()); ++m) {
            std::map<int, bool> value;
            zt::zt_vector<int> model;
            for (size_t i = 0; i < vs.size(); ++i) {
                value[vs[i]] = ((m >> i) & 1) != 0;
                model.push_back(value[vs[i]] ? vs[i] : -vs[i]);
            }
            // The extra variable changes sign with m and must not affect the verdict. Reversing
            // the model also keeps the check from relying on the order of the row's variables.
            model.push_back(m % 2 ? 40 : -40); // a variable of another row
            std::reverse(model.begin(), model.end());
            const bool falsified = c.falsified_by(model);
            ASSERT_EQ(falsified, !r.holds(value)) << m;
            if (!falsified) continue;
            ++violated;
            // Asked for directly after falsified_by() has returned true, because the explanation
            // refers to the model that was just rejected.
            const std::vector<int> clause = c.explain_failure();
            // An explanation must be false under the rejected assignment, or it would not exclude
            // it. The at() call throws if the clause names a variable outside the row, such as 40.
            for (const int l : clause)
                EXPECT_FALSE(value.at(std::abs(l)) == (l > 0)) << "explanation literal " << l;
            EXPECT_TRUE(r.implies(clause)) << m;
            if (clause.empty()) {
                EXPECT_FALSE(r.feasible());
            }
        }
    }
    EXPECT_GT(violated, 100);
}

TEST(linear_constraint, loading) {
    linear_constraint c;
    // Literals and weights must have equal counts, variable 0 is refused, and so is a weight or
    // bound that is infinite or not a number.
    EXPECT_FALSE(c.init({}, {1.0}, 1, false));
    EXPECT_FALSE(c.init({1}, {}, 1, false));
    linear_constraint d;
    EXPECT_FALSE(d.init({1, 0}, {1.0, 1.0}, 1, false));
    for (const auto& [w, b] : std::vector<std::pair<double, double>>{
             {std::nan(""), 1}, {INFINITY, 1}, {1, -INFINITY}, {1, std::nan("")}}) {
        linear_constraint n;
        EXPECT_FALSE(n.init({1, 2}, {1, w}, b, false));
    }
    // Equal weights are divided out: 3x1 + 3x2 + 3x3 <= 3 becomes a plain count with bound 3 / 3 =
    // 1.
    linear_constraint u;
    ASSERT_TRUE(u.init({1, 2, 3}, {3, 3, 3}, 3, false));
    EXPECT_FALSE(u.m_weighted);
    EXPECT_EQ(u.m_bound, 1.0);
    // Variable 1 appears twice, with weights 1 and 5; the later weight replaces the earlier one
    // instead of adding up to 6. row::holds() would add both, so a table row that repeats a
    // variable would disagree with the constraint.
    linear_constraint w;
    ASSERT_TRUE(w.init({1, 2, 1}, {1, 2, 5}, 4, false));
    EXPECT_TRUE(w.m_weighted);
    EXPECT_EQ(w.m_bound, 4.0);
    EXPECT_EQ(w.m_lits.size(), 2u);
    EXPECT_EQ(w.m_weights.at(1), 5.0);
    // 2x1 + 2x2 <= 2 with x1 true: the model {x1} holds.
    linear_constraint two;
    ASSERT_TRUE(two.init({1, 2}, {2, 2}, 2, false));
    EXPECT_FALSE(two.falsified_by({1, -2}));
    EXPECT_TRUE(two.falsified_by({1, 2}));
    // Turning a negative weight positive counts the opposite literal: -2x1 + 3x2 <= 1 equals 2(1 -
    // x1) + 3x2 <= 1 + 2, hence the bound 3. The function receives no literals, so the sign of the
    // literal is not changed by this call.
    zt::zt_vector<double> weights{-2, 3};
    double bound = 1;
    vaza::normalize_weights(weights, bound);
    EXPECT_EQ(weights, (zt::zt_vector<double>{2, 3}));
    EXPECT_EQ(bound, 3.0);
}

class vaza_propagator_one : public vaza_test::root_fixture {
protected:
    // Drains a stream up to and including its closing 0.
    static std::vector<int> drain(const std::function<int()>& next) {
        std::vector<int> out;
        // The cap ends the loop if a stream never closes; the result then has 100 entries and no
        // final 0, and the comparison in the caller fails.
        for (int i = 0; i < 100; ++i) {
            out.push_back(next());
            if (out.back() == 0) break;
        }
        return out;
    }
};

TEST_F(vaza_propagator_one, streams_of_a_small_row) {
    propagator_one p;
    // The row is x1 + x2 <= 1. The arguments after the data are adaptive mode, models-only mode
    // and the propagation frequency.
    ASSERT_TRUE(p.init(std::vector<constraint_data>{{{1, 2}, {1, 1}, 0, 1}}, false, false, 1));
    p.notify_new_decision_level();
    p.notify_assignment(1, false);
    EXPECT_EQ(drain([&] { return p.cb_propagate(); }), (std::vector<int>{-2, 0}));
    // Unlike linear_constraint::justify(), the streamed reason includes the propagated literal
    // itself.
    EXPECT_EQ(drain([&] { return p.cb_add_reason_clause_lit(-2); }), (std::vector<int>{-1, -2, 0}));
    // Never entailed: the unit of the literal.
    EXPECT_EQ(drain([&] { return p.cb_add_reason_clause_lit(5); }), (std::vector<int>{5, 0}));
    EXPECT_FALSE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_decide(), 0);
}

TEST_F(vaza_propagator_one, frequency_and_lazy_mode) {
    propagator_one p;
    const std::vector<constraint_data> d = {{{1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1}, 0, 6}};
    ASSERT_TRUE(p.init(d, false, false, 3));
    // With frequency 3, six assignments leave four counted as skipped and two that are not, yet
    // all six are recorded on the trail.
    for (int v = 1; v <= 6; ++v) p.notify_assignment(-v, false);
    EXPECT_EQ(p.m_skipped, 4);
    EXPECT_EQ(p.m_trail.size(), 6u);

    propagator_one lazy;
    // In this mode assignments are not recorded and nothing is propagated or justified; the row
    // acts only when a full model is checked. The clause read below comes from the failed check
    // just before it.
    ASSERT_TRUE(lazy.init(std::vector<constraint_data>{{{1, 2}, {1, 1}, 0, 1}}, false, true, 1));
    lazy.notify_new_decision_level();
    lazy.notify_assignment(1, false);
    EXPECT_TRUE(lazy.m_trail.empty());
    EXPECT_EQ(lazy.cb_propagate(), 0);
    EXPECT_EQ(lazy.cb_add_reason_clause_lit(-2), 0);
    EXPECT_FALSE(lazy.cb_check_found_model({1, 2}));
    EXPECT_EQ(drain([&] { return lazy.cb_add_external_clause_lit(); }), (std::vector<int>{-2, -1, 0}));
    EXPECT_TRUE(lazy.cb_check_found_model({1, -2}));
}

TEST_F(vaza_propagator_one, the_first_violated_row_is_explained) {
    propagator_one p;
    const std::vector<constraint_data> d = {
        {{1, 2}, {1, 1}, 0, 2}, {{1, 2}, {1, 1}, 2, 1}, {{1, 3}, {1, 1}, 0, 0}};
    // Under the model 1, 2, 3 the first row holds with sum 2, while the second (2 instead of 1)
    // and the third (2 instead of 0) both fail. The index reported is that of the earliest
    // failure, counted from 0.
    ASSERT_TRUE(p.init(d, false, false, 1));
    std::string out = capture([&] { EXPECT_FALSE(p.check_model({1, 2, 3})); });
    EXPECT_EQ(p.m_failed_constraint, 1);
    // The clause stays announced until its closing 0 has been read, not merely its last literal.
    EXPECT_TRUE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_add_external_clause_lit(), -2);
    EXPECT_TRUE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_add_external_clause_lit(), -1);
    EXPECT_TRUE(p.cb_has_external_clause());
    EXPECT_EQ(p.cb_add_external_clause_lit(), 0);
    EXPECT_FALSE(p.cb_has_external_clause());
    // An equality under its bound asks for one of its false variables.
    EXPECT_FALSE(p.check_model({-1, -2, -3}));
    EXPECT_EQ(drain([&] { return p.cb_add_external_clause_lit(); }), (std::vector<int>{2, 1, 0}));
}

TEST_F(vaza_propagator_one, loading_messages) {
    auto row_of = [](zt::lp::ineq_type t, std::vector<std::pair<uint64_t, double>> cells, double right) {
        zt::lp::linear_expression e("r", t, 0, right);
        for (const auto& [j, v] : cells) e.set_var(j, v);
        return e;
    };
    struct load_case {
        std::vector<zt::lp::linear_expression> rows;
        bool ok;
        std::vector<std::string> lines;
    };
    // An objective row is refused as a comparison type, and the failure message numbers rows from
    // 1. The literal total adds up row lengths, 2 + 1 = 3 in the last case. The lines are searched
    // as substrings, so their order in the output is not checked.
    const std::vector<load_case> cases = {
        {{},
         true,
         {"Loaded 0 constraints with 0 literals",
          "Minimal constraint length 18446744073709551615; maximum constraint length 0"}},
        {{row_of(zt::lp::ineq_type::objective, {{1, 1.0}}, 0)}, false, {"Unsupported comparison type(3)!"}},
        {{row_of(zt::lp::ineq_type::less_equal, {{0, 1.0}, {2, 1.0}}, 1)},
         false,
         {"Variable (0) is less than zero!", "Failed to load constraint #1"}},
        {{row_of(zt::lp::ineq_type::less_equal, {{1, 1.0}, {2, 1.0}}, 1),
          row_of(zt::lp::ineq_type::greater_equal, {{3, 2.0}}, 1)},
         true,
         {"Loaded 2 constraints with 3 literals", "Propagator is working in adaptive mode",
          "Propagation frequency: 4"}},
    };
    for (const load_case& lc : cases) {
        zt::sat::propagator_data data;
        // The data object accepts all of these rows, including the bad ones; the rejection has to
        // come from init().
        for (const auto& e : lc.rows) ASSERT_TRUE(data.add_linear_expression(e));
        propagator_one p;
        bool ok = false;
        const std::string out = capture([&] { ok = p.init(data, true, false, 4); });
        EXPECT_EQ(ok, lc.ok);
        for (const std::string& line : lc.lines)
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        if (ok) {
            // This model suits both cases that load: without rows nothing can fail, and otherwise
            // x1 + x2 = 1 <= 1 and 2x3 = 2 >= 1.
            EXPECT_TRUE(p.check_model({1, -2, 3}));
        }
    }
}

// The switching state machine, and the adaptive score that reaches 2.0 without exceeding it.
TEST_F(vaza_propagator_one, switching_and_adaptive_updates) {
    propagator_one p;
    ASSERT_TRUE(p.init(std::vector<constraint_data>{{{1, 2}, {1, 1}, 0, 1}}, true, false, 1));
    p.notify_new_decision_level();
    p.disable(); // above the root: pending
    EXPECT_TRUE(p.is_active());
    EXPECT_TRUE(p.m_disable_pending);
    // Returning to the root carries out the pending switch.
    p.notify_backtrack(0);
    EXPECT_FALSE(p.is_active());
    p.notify_new_decision_level();
    p.notify_assignment(1, false);
    EXPECT_TRUE(p.m_trail.empty()); // not recorded above the root
    p.enable();
    EXPECT_TRUE(p.m_enable_pending);
    p.disable(); // cancels the pending enable
    EXPECT_FALSE(p.m_enable_pending);
    // With the enable cancelled, this backtrack has nothing to carry out and the propagator stays
    // off, so the next call starts from the disabled state.
    p.notify_backtrack(0);
    p.enable(); // at the root: at once
    EXPECT_TRUE(p.is_active());
    p.notify_new_decision_level();
    p.enable();
    EXPECT_TRUE(p.is_active());
    EXPECT_FALSE(p.m_enable_pending);

    propagator_one a;
    ASSERT_TRUE(a.init(std::vector<constraint_data>{{{1, 2}, {1, 1}, 0, 1}}, true, false, 1));
    a.disable();
    // The expected scores follow s = s / 2 + 1 from 0, so they approach 2 from below and get there
    // only through float rounding.
    const std::vector<float> expected = {1.0f, 1.5f, 1.75f, 1.875f};
    for (const float e : expected) {
        a.adaptive_update(false);
        EXPECT_FLOAT_EQ(a.m_score, e);
    }
    // Enough further updates for rounding to reach exactly 2.0. Propagation must still be off at
    // that point, so equality with 2.0 is not enough to switch it on.
    for (int i = 0; i < 40; ++i) a.adaptive_update(false);
    EXPECT_EQ(a.m_score, 2.0f);
    EXPECT_FALSE(a.is_active());
    // An accepted model after passes with little yield switches propagation off.
    propagator_one b;
    ASSERT_TRUE(b.init(std::vector<constraint_data>{{{1, 2}, {1, 1}, 0, 1}}, true, false, 1));
    b.m_window_calls = 10;
    b.m_window_props = 1;
    b.adaptive_update(true);
    EXPECT_FALSE(b.is_active());
}

// A scripted search: decisions, literals taken from the propagator, backtracks that keep some
// literals of lower levels (reported again afterwards, as chronological backtracking does); every
// reason streamed for a handed-out literal is implied by its row.
TEST_F(vaza_propagator_one, reasons_under_a_scripted_search) {
    int reasons = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const row& r = rows()[rng() % rows().size()];
        // The seed varies the mode as well: even seeds run adaptively, and the frequency cycles
        // through 1, 2 and 3.
        const int freq = 1 + static_cast<int>(seed % 3);
        propagator_one p;
        ASSERT_TRUE(p.init(std::vector<constraint_data>{r.data()}, seed % 2 == 0, false, freq));
        // The flag external marks literals handed out by the propagator, the ones whose reasons
        // are asked for later.
        struct assigned {
            int lit, level;
            bool external;
        };
        std::vector<assigned> trail;
        std::map<int, int> value;
        int level = 0;
        auto assign = [&](int lit, bool external) {
            trail.push_back({lit, level, external});
            value[std::abs(lit)] = lit;
            p.notify_assignment(lit, false);
        };
        for (int step = 0; step < 80; ++step) {
            // A literal handed out may be unassigned, already true or already false. The first is
            // assigned at the current level, the second is ignored, and the third is a conflict
            // whose reason is checked at once.
            const int e = p.cb_propagate();
            if (e != 0) {
                const auto it = value.find(std::abs(e));
                if (it == value.end())
                    assign(e, true);
                else if (it->second == -e) {
                    const std::vector<int> reason = drain([&] { return p.cb_add_reason_clause_lit(e); });
                    // At least one literal must precede the closing 0, which is cut off before the
                    // brute-force check.
                    ASSERT_GE(reason.size(), 2u);
                    EXPECT_TRUE(r.implies({reason.begin(), reason.end() - 1}));
                    ++reasons;
                }
                continue;
            }
            // Ask for the reason of a handed-out literal still assigned.
            for (const assigned& a : trail) {
                if (!a.external || rng() % 4 != 0) continue;
                const std::vector<int> reason = drain([&] { return p.cb_add_reason_clause_lit(a.lit); });
                ASSERT_GE(reason.size(), 2u);
                EXPECT_NE(std::find(reason.begin(), reason.end(), a.lit), reason.end());
                EXPECT_TRUE(r.implies({reason.begin(), reason.end() - 1}));
                ++reasons;
            }
            if (level > 0 && rng() % 3 == 0) {
                // The target is strictly below the current level, from 0 to level - 1.
                const int target = static_cast<int>(rng() % static_cast<uint32_t>(level));
                p.notify_backtrack(target);
                std::vector<assigned> kept, moved;
                for (const assigned& a : trail) {
                    if (a.level <= target)
                        kept.push_back(a);
                    else if (rng() % 4 == 0)
                        moved.push_back({a.lit, target, a.external});
                    else
                        value.erase(std::abs(a.lit));
                }
                trail = kept;
                level = target;
                // Survivors are reported after the backtrack notification, behind the kept part of
                // the trail. Their entries in value were never erased, so only the trail and the
                // propagator need them again.
                for (const assigned& a : moved) {
                    trail.push_back(a);
                    p.notify_assignment(a.lit, false);
                }
                continue;
            }
            std::vector<int> free;
            for (const int v : r.vars)
                if (!value.count(v)) free.push_back(v);
            if (free.empty()) continue;
            ++level;
            // The new level is announced before its decision, so that the propagator files the
            // literal under that level.
            p.notify_new_decision_level();
            const int v = free[rng() % free.size()];
            assign(rng() % 2 ? v : -v, false);
        }
    }
    // Guards against a run in which the propagator hands out too little for the reason checks to
    // mean anything.
    EXPECT_GT(reasons, 100);
}

} // namespace
