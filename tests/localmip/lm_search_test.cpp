// Moves against recomputation from the full point, and searches against brute force.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../pbl/log_capture.h"
#include "engines/lp/localmip/lm_engine.h"
#include "lm_test_model.h"

namespace {

using namespace zt::lmip;

// Sums row c afresh from the current values, without the stored LHS. Row 0 gives the objective as
// stored, with its sign already applied.
double lhs_of(const lm_test::model& m, const local_mip& e, size_t c) {
    const model_con& con = m.cons.conSet[c];
    double sum = 0;
    for (size_t p = 0; p < con.varIdxSet.size(); ++p) sum += con.coeffSet[p] * e.localVarUtil.varSet[con.varIdxSet[p]].nowValue;
    return sum;
}

// The incremental left-hand sides and the unsat set equal a recomputation from the point.
void expect_consistent(const lm_test::model& m, const local_mip& e) {
    const double tol = m.settings.feasibility_tol;
    std::vector<bool> in_set(m.cons.conNum, false);
    for (size_t p = 0; p < e.localConUtil.unsatConIdxs.size(); ++p) {
        const size_t c = e.localConUtil.unsatConIdxs[p];
        // A row listed twice ends this helper at once, but not the test that called it.
        ASSERT_FALSE(in_set[c]);
        in_set[c] = true;
        // Each row in the set must know its own place there, as removal relies on it.
        EXPECT_EQ(e.localConUtil.conSet[c].posInUnsatConIdxs, p);
    }
    for (size_t c = 0; c < m.cons.conNum; ++c) {
        const double lhs = lhs_of(m, e, c);
        // The stored sum is updated move by move and may drift by rounding, hence a small margin
        // and not equality.
        EXPECT_NEAR(e.localConUtil.conSet[c].LHS, lhs, 1e-9);
        // The objective's sum is compared too, but its place in the unsat set is not checked. For
        // the other rows a sum of exactly RHS plus tolerance is violated.
        if (c > 0) {
            EXPECT_EQ(in_set[c], lhs >= e.localConUtil.conSet[c].RHS + tol) << c;
        }
    }
}

TEST(lm_moves, tight_delta_examples) {
    // Each row exceeds its right-hand side by 7 - 5 = 2, so the exact step is -2 / coeff. An
    // integer step is rounded away from zero so that the row is met: with coefficient 3, -2/3
    // becomes -1, and with -3, 2/3 becomes 1. A real variable keeps -2/3.
    const struct {
        var_type type;
        double coeff, expected;
    } table[] = {{var_type::integer, 2, -1},
                 {var_type::integer, 3, -1},
                 {var_type::real, 3, -2.0 / 3.0},
                 {var_type::integer, -3, 1}};
    for (const auto& row : table) {
        lm_test::model m;
        lm_test::build(m, {{row.type, -10, 10}}, {{{0}, {row.coeff}, 5}}, {1});
        local_mip e(&m.cons, &m.vars, &m.settings);
        e.Allocate(1);
        local_con s;
        s.LHS = 7;
        s.RHS = 5;
        double delta = 0;
        EXPECT_TRUE(e.TightDelta(s, m.cons.conSet[1], 0, delta));
        EXPECT_NEAR(delta, row.expected, 1e-12);
    }
}

// Score of a move recomputed from the full point before and after it.
int64_t brute_score(const lm_test::model& m, const local_mip& e, size_t v, double delta) {
    const double tol = m.settings.feasibility_tol;
    int64_t score = 0;
    for (size_t c : m.vars.varSet[v].conIdxSet) {
        const local_con& s = e.localConUtil.conSet[c];
        const double before = lhs_of(m, e, c);
        const model_con& con = m.cons.conSet[c];
        double a = 0;
        for (size_t p = 0; p < con.varIdxSet.size(); ++p) if (con.varIdxSet[p] == v) a += con.coeffSet[p];
        const double after = before + a * delta;
        // Made signed so that -w is a true negative number.
        const int64_t w = static_cast<int64_t>(s.weight);
        if (c == 0) {
            // The objective counts only once a feasible point is known, and then with its full
            // weight. A move that leaves it equal is scored as a loss.
            if (e.isFoundFeasible) score += after < before ? w : -w;
            continue;
        }
        const bool was = before < s.RHS + tol, is = after < s.RHS + tol;
        if (!was && is) score += w;
        else if (was && !is) score -= w;
        else if (!was && !is) score += after < before ? w / 2 : -(w / 2);
    }
    return score;
}

// Drives the moves by hand, without LocalSearch, and compares the scores before each step and the
// whole state after it with slow recomputations. The models have 3 to 10 variables and 2 to 6
// rows.
TEST(lm_moves, scores_and_incremental_state_match_recomputation) {
    pb_log_capture::scope env;
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Declared before the search object, which is given pointers to its tables, so that it is
        // destroyed after it.
        lm_test::model m;
        lm_test::random_binary(m, rng, 3 + round % 8, 2 + round % 5);
        local_mip e(&m.cons, &m.vars, &m.settings);
        e.Allocate(round);
        e.InitSolution();
        e.InitState();
        expect_consistent(m, e);
        for (int step = 0; step < 60; ++step) {
            // Scores of flips of every variable against the brute force.
            for (size_t v = 0; v < m.vars.varNum; ++v) {
                // The only flip a binary variable has: down from 1, up from 0.
                const double d = e.localVarUtil.varSet[v].nowValue > 0.5 ? -1.0 : 1.0;
                ASSERT_EQ(e.TightScore(m.vars.varSet[v], d), brute_score(m, e, v, d));
            }
            // An empty unsat set means that the point is feasible. The flag and the best point are
            // set here by hand the first time, and from then on the scores include the objective.
            if (e.localConUtil.unsatConIdxs.empty()) {
                if (!e.isFoundFeasible) {
                    e.isFoundFeasible = true;
                    e.UpdateBestSolution();
                }
                if (!e.LiftMoveWithoutBreak() && !e.UnsatTightMove()) e.RandomTightMove();
            } else if (!e.UnsatTightMove()) {
                // With no improving move, odd steps update the weights and even steps smooth them,
                // so both are exercised. The next step's scores are compared under the changed
                // weights.
                if (step % 2) e.UpdateWeight();
                else e.SmoothWeight();
                e.RandomTightMove();
            }
            ++e.curStep;
            expect_consistent(m, e);
            // The marks in scoreTable must all be cleared again when a step ends.
            for (size_t v = 0; v < m.vars.varNum; ++v) EXPECT_FALSE(e.localVarUtil.scoreTable[v]);
        }
    }
}

// Optimum over all points of a binary model, or NaN when none is feasible.
double brute_optimum(const lm_test::model& m) {
    // Bit j of the counter is the value of variable j: 5, binary 101, sets x0 and x2 and leaves x1
    // at 0. The work doubles with each variable, and n must stay below 32 for the shift. The
    // callers use at most 12, which is 4096 points.
    const size_t n = m.vars.varNum;
    double best = NAN;
    for (uint32_t bits = 0; bits < (1u << n); ++bits) {
        bool ok = true;
        for (size_t c = 1; c < m.cons.conNum && ok; ++c) {
            const model_con& con = m.cons.conSet[c];
            double lhs = 0;
            for (size_t p = 0; p < con.varIdxSet.size(); ++p) lhs += con.coeffSet[p] * ((bits >> con.varIdxSet[p]) & 1);
            ok = lhs <= con.RHS + 1e-9;
        }
        if (!ok) continue;
        double obj = 0;
        for (size_t j = 0; j < n; ++j) obj += m.vars.colCost[j] * ((bits >> j) & 1);
        // The NaN test comes first because a comparison with NaN is false, so the first feasible
        // point would otherwise never be taken.
        if (std::isnan(best) || obj < best) best = obj;
    }
    return best;
}

TEST(lm_search, returned_points_are_feasible_and_not_better_than_the_optimum) {
    pb_log_capture::scope env;
    std::mt19937 rng(11);
    int found = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        lm_test::model m;
        // Lower than the defaults of 1 and 60, to keep 24 searches short.
        m.settings.relative_cutoff = 0.05;
        m.settings.absolute_cutoff = 0.3;
        lm_test::random_binary(m, rng, 4 + round % 9, 3 + round % 4);
        const double opt = brute_optimum(m);
        local_mip e(&m.cons, &m.vars, &m.settings);
        // A marker value: when no point was found, get_solution must leave the vector as it was.
        std::vector<double> sol = {42.0};
        // No finite objective reaches a target of minus infinity, so the target cannot end the
        // search early.
        const bool ok = e.LocalSearch(2823, -std::numeric_limits<double>::infinity());
        e.get_solution(sol);
        if (std::isnan(opt)) {
            EXPECT_FALSE(ok);
            continue;
        }
        // The search is a heuristic and may miss the feasible points of a small model. That is no
        // failure by itself; the count at the end limits how often it may happen.
        if (!ok) {
            EXPECT_EQ(sol, std::vector<double>{42.0});
            continue;
        }
        ++found;
        ASSERT_EQ(sol.size(), m.vars.varNum);
        double obj = 0;
        for (size_t j = 0; j < sol.size(); ++j) {
            EXPECT_TRUE(sol[j] == 0.0 || sol[j] == 1.0);
            obj += m.vars.colCost[j] * sol[j];
        }
        for (size_t c = 1; c < m.cons.conNum; ++c) {
            const model_con& con = m.cons.conSet[c];
            double lhs = 0;
            for (size_t p = 0; p < con.varIdxSet.size(); ++p) lhs += con.coeffSet[p] * sol[con.varIdxSet[p]];
            EXPECT_LE(lhs, con.RHS + 1e-6);
        }
        // The point may be worse than the optimum but never better.
        EXPECT_GE(obj, opt - 1e-9);
        EXPECT_NEAR(obj, e.get_obj_value(), 1e-9);
    }
    // More than half of the 24 rounds must give a point, or the checks above would prove little.
    EXPECT_GT(found, 12);
}

TEST(lm_search, the_target_stops_at_the_first_point_reaching_it) {
    pb_log_capture::scope env;
    lm_test::model m;
    // Every point meets x0 + x1 <= 2; the start point 0 has objective 0.
    lm_test::build(m, {{var_type::binary, 0, 1}, {var_type::binary, 0, 1}}, {{{0, 1}, {1, 1}, 2}}, {-1, -1});
    local_mip e(&m.cons, &m.vars, &m.settings);
    // Both costs are -1, so the optimum is -2. The target 0 is already met at the start point, and
    // the search must stop there with no step taken.
    EXPECT_TRUE(e.LocalSearch(1, 0.0));
    EXPECT_TRUE(e.isBest);
    EXPECT_EQ(e.curStep, 0u);
    EXPECT_EQ(e.get_obj_value(), 0.0);
}

TEST(lm_search, an_infeasible_model_returns_no_point) {
    pb_log_capture::scope env;
    lm_test::model m;
    m.settings.relative_cutoff = 0.05;
    // x + y >= 3 over binaries, as -x - y <= -3.
    lm_test::build(m, {{var_type::binary, 0, 1}, {var_type::binary, 0, 1}}, {{{0, 1}, {-1, -1}, -3}}, {1, 1});
    local_mip e(&m.cons, &m.vars, &m.settings);
    std::vector<double> sol;
    // x + y is at most 2, so no point can meet the row, and the search has to end by itself and
    // report false.
    EXPECT_FALSE(e.LocalSearch(2823, -std::numeric_limits<double>::infinity()));
    e.get_solution(sol);
    EXPECT_TRUE(sol.empty());
}

TEST(lm_search, general_integers_and_columns_without_variables) {
    pb_log_capture::scope env;
    lm_test::model m;
    m.settings.relative_cutoff = 0.05;
    // max 3a + 2b s.t. a + b <= 4, a - b <= 1, a, b in [0, 3] integer: optimum 10 at a = b = 2.
    lm_test::build(m, {{var_type::integer, 0, 3}, {var_type::integer, 0, 3}}, {{{0, 1}, {1, 1}, 4}, {{0, 1}, {1, -1}, 1}},
                   {3, 2}, -1);
    // A column the model has no variable for, with bounds [2, 5]: it gets 2.
    m.vars.colNames.push_back("unused");
    // Only the column lists grow, each by one entry, and the variable table stays at two. The
    // solution is indexed by column and so has three values.
    m.vars.colCost.push_back(0);
    m.vars.colLower.push_back(2);
    m.vars.colUpper.push_back(5);
    local_mip e(&m.cons, &m.vars, &m.settings);
    ASSERT_TRUE(e.LocalSearch(2823, -std::numeric_limits<double>::infinity()));
    std::vector<double> sol;
    e.get_solution(sol);
    ASSERT_EQ(sol.size(), 3u);
    EXPECT_EQ(sol[2], 2.0);
    EXPECT_LE(sol[0] + sol[1], 4 + 1e-6);
    EXPECT_LE(sol[0] - sol[1], 1 + 1e-6);
    // An upper limit and not an equality, since the search may stop at a point below 10. The
    // reported objective has the sign of the maximisation, although row 0 stores the negated
    // costs.
    EXPECT_LE(3 * sol[0] + 2 * sol[1], 10 + 1e-9);
    EXPECT_NEAR(e.get_obj_value(), 3 * sol[0] + 2 * sol[1], 1e-9);
}

} // namespace
