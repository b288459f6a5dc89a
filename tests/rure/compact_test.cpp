// Variable compaction and dense collection: renumbering onto the active variables with the fixed
// ones folded onto one, the tables that follow it, and whole runs with compaction at every
// reduction (models against the clauses, proofs through the test's own checker elsewhere).
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

// Fixture that switches tumble_use off, so that the tests on exact numbering start from a known
// setting; the test of whole runs switches it on again.
class compaction : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_int64(P::log_level, 0);
        pm().set_bool(P::tumble_use, false);
        root_->log_manager()->set_console_output_level(zt::logs::warning);
    }
};

TEST_F(compaction, renumbers_active_variables_and_folds_fixed_ones) {
    auto s = make_solver();
    // Units fix 2 (true), 4 (false) and 6 (true); 9 is imported by a clause satisfied at the root and
    // never activated; 1, 3, 5, 7, 8 stay active.
    const cnf f = {{2}, {-4}, {6}, {6, 9}, {1, 3, 5}, {-1, 7, 8}, {3, -5, -7}, {-3, 8}, {1, 4, -8, 5}};
    ASSERT_TRUE(load(*s, f, 9));
    // Of nine variables three are fixed and variable 9 was never activated, which leaves five.
    ASSERT_EQ(s->active, 5u);
    ASSERT_EQ(s->vars, 9u);
    s->zevodo_flush_and_mark_reason_clauses(0);
    s->zevodo_sparse_collect(true, 0);
    EXPECT_FALSE(s->compacting);
    EXPECT_FALSE(s->internal_error);
    EXPECT_EQ(s->stats.get(rure::stat_id::compacted), 1u);
    // Five active variables keep their order; the three fixed ones share one variable.
    EXPECT_EQ(s->vars, 6u);
    EXPECT_EQ(s->active, 5u);
    EXPECT_EQ(s->get_rure_value(2), 2);
    // The result is whichever literal of the variable is true, whatever sign was asked for: 4 is
    // false, so both 4 and -4 give -4. This must still hold once the fixed variables share one
    // internal variable.
    EXPECT_EQ(s->get_rure_value(4), -4);
    EXPECT_EQ(s->get_rure_value(6), 6);
    EXPECT_EQ(s->get_rure_value(-4), -4);
    EXPECT_FALSE(s->imports[9].imported());
    // The active variables 1, 3 are internal 0 and 2 (the fold sits at 1, the place of 2).
    EXPECT_EQ(s->imports[1].lit(), 0u);
    EXPECT_EQ(s->imports[2].lit(), 2u);
    EXPECT_EQ(s->imports[3].lit(), 4u);
    EXPECT_EQ(s->imports[4].lit(), 3u);
    EXPECT_EQ(s->imports[6].lit(), 2u);
    for (uint32_t v = 0; v < s->vars; ++v) {
        const int e = s->export_lits[v];
        ASSERT_NE(e, 0);
        // Several external variables may lead to the fold, but export_lits names one of them, and
        // importing that one must lead back to the same internal variable.
        EXPECT_EQ(s->imports[static_cast<uint32_t>(e)].lit() >> 1, v);
    }
    // The queue keeps its order and is restamped 1, 2, 3, ...
    uint32_t stamp = 0, last_external = 0;
    // Only the five active variables are linked; the fold is absent, which is why the walk ends at
    // stamp 5 although vars is 6. Rising external numbers show that the order was kept.
    for (uint32_t idx = s->queue.first; idx != rure::INVALID_IDX; idx = s->links[idx].next) {
        EXPECT_EQ(s->links[idx].stamp, ++stamp);
        const uint32_t e = static_cast<uint32_t>(s->export_lits[idx]);
        EXPECT_GT(e, last_external);
        last_external = e;
    }
    EXPECT_EQ(stamp, 5u);
    EXPECT_EQ(s->queue.stamp, 5u);
    EXPECT_TRUE(watches_consistent(*s));
    ASSERT_EQ(s->zevodo_solve(), 10);
    // The model is checked against the input over all nine variables, including those folded or
    // dropped.
    EXPECT_TRUE(satisfies(model_of(*s, 9), f));
}

TEST_F(compaction, nothing_moves_when_only_one_variable_is_fixed) {
    auto s = make_solver();
    ASSERT_TRUE(load(*s, {{3}, {1, 2, 4}, {-1, -2, 4}, {1, -4, 2}}, 4));
    const std::vector<uint32_t> before = {s->imports[1].lit(), s->imports[2].lit(), s->imports[3].lit(), s->imports[4].lit()};
    s->zevodo_flush_and_mark_reason_clauses(0);
    s->zevodo_sparse_collect(true, 0);
    // Folding a single fixed variable saves nothing, so the numbering stays as it was, although
    // the pass is still counted as a compaction.
    EXPECT_EQ(s->vars, 4u);
    EXPECT_EQ(s->stats.get(rure::stat_id::compacted), 1u);
    for (uint32_t e = 1; e <= 4; ++e) EXPECT_EQ(s->imports[e].lit(), before[e - 1]);
}

TEST_F(compaction, models_hold_with_compaction_at_every_reduction) {
    // A limit of 0 and intervals of 2 make reductions, and compaction with them, frequent even in
    // short runs.
    pm().set_int64(P::compact_lim, 0);
    pm().set_int64(P::reduce_init_interval, 2);
    pm().set_int64(P::reduce_interval, 2);
    pm().set_bool(P::tumble_use, true);
    uint64_t compacted = 0;
    int sat = 0, unsat = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // The first 20 seeds give 16 variables, few enough to try all assignments; the others give
        // 80 variables for longer searches.
        const int n = seed <= 20 ? 16 : 80;
        const cnf f = random_ksat(n, seed <= 20 ? 68 : 330, 3, seed * 101u);
        for (const rure::configuration_mode mode : {rure::configuration_mode::plain, rure::configuration_mode::none}) {
            rure::rure_solver s;
            // The configuration has to be set before init(), so the solver is built here by hand.
            // For the plain mode the limits are then written into the solver's own parameters
            // after init().
            s.configuration = mode;
            s.init();
            if (mode == rure::configuration_mode::plain) {
                s.params->int64_values[P::reduce_init_interval] = 2;
                s.params->int64_values[P::reduce_interval] = 2;
                s.params->int64_values[P::compact_lim] = 0;
            }
            ASSERT_TRUE(load(s, f, n));
            const int res = s.zevodo_solve();
            EXPECT_FALSE(s.internal_error);
            compacted += s.stats.get(rure::stat_id::compacted);
            if (res == 10) {
                EXPECT_TRUE(satisfies(model_of(s, n), f));
                ++sat;
            } else {
                ASSERT_EQ(res, 20);
                if (n <= 20) { EXPECT_FALSE(brute_force_sat(f, n)); }
                ++unsat;
            }
        }
    }
    // These lower bounds keep the test from passing without compactions, or with answers of one
    // kind only.
    EXPECT_GT(compacted, 10u);
    EXPECT_GT(sat, 5);
    EXPECT_GT(unsat, 5);
}

TEST_F(compaction, dense_collection_drops_garbage_and_keeps_clauses_in_order) {
    auto s = make_solver();
    ASSERT_TRUE(load(*s, {{1, 2, 3}, {-1, 2, 4, 5}, {3, 4, 5}, {-2, -3, 5, 1}}, 5));
    std::vector<rure::clause*> cs;
    s->walk_arena([&](rure::clause* c) { cs.push_back(c); });
    ASSERT_EQ(cs.size(), 4u);
    std::vector<uint32_t> third;
    // The literals are copied because collection moves clauses within the arena, after which the
    // pointers in cs can no longer be used.
    for (uint32_t i = 0; i < cs[2]->size(); ++i) third.push_back(cs[2]->lit(i));
    // Dense mode: no large watches refer to the arena.
    s->zevodo_flush_large_watches();
    s->zevodo_mark_clause_as_garbage(cs[1]);
    const uint64_t before = s->arena.size();
    s->zevodo_dense_collect();
    EXPECT_EQ(s->stats.get(rure::stat_id::dense_garbage_colls), 1u);
    // The garbage clause has four literals and so takes 2 words, the amount the arena must lose.
    EXPECT_EQ(s->arena.size(), before - 2);
    std::vector<rure::clause*> after;
    s->walk_arena([&](rure::clause* c) { after.push_back(c); });
    ASSERT_EQ(after.size(), 3u);
    ASSERT_EQ(after[1]->size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(after[1]->lit(i), third[i]);
    // References kept outside the arena must follow the move, so last_irredundant has to name the
    // new place of the last clause.
    EXPECT_EQ(s->last_irredundant, s->reference_of(after[2]));
    EXPECT_EQ(s->first_reducible, rure::INVALID_REF);
}

} // namespace
