// Local search walk and warm-up: the score table, the walk's best count against a recount of the
// clauses, answers with a walk at every walking rephase, and the abort flag.
#include <cmath>

#include "tests/rure/rure_test_support.h"

namespace {

using namespace rure_test;
using P = rure::rure_param::id;

// Exercises the local search in three ways: step by step with a walker the test holds, through
// whole solves whose rephases walk, and through one walk with the abort flag up. Parameters are
// written before make_solver, so each solver is made under the switches of its test. Results are
// judged from outside the walk: by a recount over the saved phases, by brute force and by the
// solver's own counters.
class walk : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_bool(P::eliminate_use, false);
        pm().set_bool(P::probing_use, false);
    }
    // Stable mode from the start and a rephase every few conflicts: every other rephase walks.
    void walk_often(bool warm_up) {
        pm().set_int64(P::stable_mode, 2);
        pm().set_int64(P::rephase_init_interval, 10);
        pm().set_int64(P::rephase_interval, 10);
        pm().set_bool(P::warm_up_use, warm_up);
    }
};

// Internal variable of an external literal.
uint32_t internal_var(rure::rure_solver& s, int elit) {
    // The table is indexed by the external variable, and at() throws for one beyond it. The shift
    // drops the sign bit, so 1 and -1 give the same variable.
    return s.imports.at(static_cast<size_t>(std::abs(elit))).lit() >> 1;
}

// Unsatisfied clauses of f (external literals) under the saved phases (root-fixed variables by
// their root value).
uint32_t recount(rure::rure_solver& s, const cnf& f) {
    uint32_t n = 0;
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) {
            const uint32_t v = internal_var(s, l);
            // 2 * v is the positive literal of v. A nonzero root value outranks the saved phase,
            // and a phase of 0 would satisfy neither sign. With phase -1 for variable 1 and 1 for
            // variable 2, the clause {1, -2} is counted.
            const int root = s.values[2 * v];
            const int phase = root != 0 ? root : s.saved_phases[v];
            sat = sat || (l > 0 ? phase > 0 : phase < 0);
        }
        if (!sat) ++n;
    }
    return n;
}

TEST_F(walk, fitted_cb_and_score_table) {
    // 1.5 lies halfway between 0 and 3 and expects the halfway value 2.25. 6.5 lies halfway
    // between 5 and 8 but expects 6.25, not 6.7, so the slope must change on the way.
    const double points[][2] = {{0, 2.0}, {1.5, 2.25}, {3, 2.5}, {3.5, 2.675}, {5, 3.7}, {6.5, 6.25}, {8, 9.7}};
    for (const auto& p : points) EXPECT_NEAR(rure::rure_solver::fit_cbval(p[0]), p[1], 1e-12) << p[0];
    auto s = make_solver();
    rure::walker w;
    s->stats.add(rure::stat_id::walks, 2); // even: cb 2.0
    s->init_score_table(w);
    // With cb 2.0 the scores are powers of 1/2, from 2^0 down to 2^-1074, the smallest positive
    // double: 1075 entries. An exponent past the table gets that last score instead of 0. Powers
    // of two are exact, so plain equality holds.
    EXPECT_EQ(w.exponents, 1075u);
    EXPECT_EQ(w.epsilon, std::ldexp(1.0, -1074));
    EXPECT_EQ(rure::rure_solver::scale_score(w, 1075), w.epsilon);
    EXPECT_EQ(rure::rure_solver::scale_score(w, 3), 0.125);
}

TEST_F(walk, best_count_equals_a_recount_and_zero_means_a_model) {
    uint32_t improved = 0, zero = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 10 + static_cast<int>(seed % 5);
        // Odd seeds get 3.5 clauses per variable and even ones 4.5, on either side of the known
        // 3-SAT threshold near 4.26. Seed 1 gives 11 variables and 38 clauses.
        const cnf f = random_ksat(n, static_cast<int>((seed % 2 ? 3.5 : 4.5) * n), 3, seed * 977u);
        pm().set_bool(P::warm_up_use, seed % 3 == 0);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        const cnf held = held_clauses(*s, true);
        // The steps of a walk are called one by one here, so its count is raised by hand; the
        // score table depends on whether that count is even.
        s->stats.inc(rure::stat_id::walks);
        std::vector<rure::litpair> pairs;
        std::vector<rure::litwatch> redundant;
        // Both lists are filled here and handed back to zevodo_resume_sparse_mode below, so they
        // must outlive the walker.
        s->zevodo_enter_dense_mode(&pairs, &redundant);
        rure::walker w;
        s->init_walker(w, &pairs);
        EXPECT_EQ(w.initial, recount(*s, held)); // no root values yet: values are the imported phases
        s->init_walker_limit(w);
        s->local_search_round(w);
        s->save_final_minimum(w);
        const uint32_t minimum = w.minimum, initial = w.initial;
        s->release_walker(w);
        // Holds only if the saved phases carry an assignment as good as the best one met, even
        // when the walk ended on a worse one.
        EXPECT_EQ(recount(*s, held), minimum);
        EXPECT_LE(minimum, initial);
        if (minimum < initial) ++improved;
        if (minimum == 0) {
            ++zero;
            std::vector<int> model;
            for (int v = 1; v <= n; ++v) model.push_back(s->saved_phases[internal_var(*s, v)] > 0 ? v : -v);
            EXPECT_TRUE(satisfies(model, f));
        }
        s->zevodo_resume_sparse_mode(false, &pairs, &redundant);
        EXPECT_TRUE(watches_consistent(*s));
        EXPECT_FALSE(s->internal_error);
        // The instance still solves correctly after the walk.
        const int res = s->zevodo_solve();
        EXPECT_EQ(res, brute_force_sat(f, n) ? 10 : 20);
        if (res == 10) { EXPECT_TRUE(satisfies(model_of(*s, n), f)); }
    }
    // Without these two sums the loop could pass with walks that never improved or never reached a
    // model.
    EXPECT_GT(improved, 0u);
    EXPECT_GT(zero, 0u);
}

TEST_F(walk, walking_rephases_keep_answers_and_models) {
    std::vector<std::pair<cnf, int>> items;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const int n = 10 + static_cast<int>(seed % 5);
        items.push_back({random_ksat(n, static_cast<int>(4.26 * n), 3, seed * 313u), n});
    }
    items.push_back({pigeonhole(6), 30});
    const cnf parity = parity_contradiction(7);
    items.push_back({parity, max_var(parity)});
    for (const bool warm_up : {false, true}) {
        walk_often(warm_up);
        uint64_t walks = 0, warmups = 0;
        for (const auto& [f, n] : items) {
            SCOPED_TRACE(testing::Message() << "warm-up " << warm_up << " vars " << n);
            auto s = make_solver();
            // Random instances have at most 14 variables and are decided by brute force; larger
            // items are unsatisfiable by construction. A random instance above 14 variables would
            // wrongly be expected to give 20.
            const int expected = n <= 14 ? (brute_force_sat(f, n) ? 10 : 20) : 20;
            expect_answer(*s, f, n, expected);
            walks += s->stats.get(rure::stat_id::walks);
            warmups += s->stats.get(rure::stat_id::warmups);
        }
        EXPECT_GT(walks, 0u);
        EXPECT_EQ(warmups > 0, warm_up);
    }
}

TEST_F(walk, a_set_abort_flag_ends_walk_and_warm_up_at_once) {
    pm().set_bool(P::warm_up_use, true);
    const cnf f = random_ksat(12, 60, 3, 5u);
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, 12));
    s->abort_flag = 1;
    s->zevodo_walk();
    // Warm-up and walk are each counted as started, yet neither decides nor flips anything.
    EXPECT_EQ(s->stats.get(rure::stat_id::warmups), 1u);
    EXPECT_EQ(s->stats.get(rure::stat_id::decisions), 0u);
    EXPECT_EQ(s->stats.get(rure::stat_id::walks), 1u);
    EXPECT_EQ(s->stats.get(rure::stat_id::flipped), 0u);
    EXPECT_EQ(s->level, 0u);
    EXPECT_TRUE(watches_consistent(*s));
}

} // namespace
