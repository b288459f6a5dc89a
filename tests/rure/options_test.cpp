// The search with its periodic passes due often: mode switches, restarts and reductions under a
// table of option rows, every answer checked (models against the clauses, UNSAT only where known).
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

class options : public root_fixture {};

// The integer settings of a row are applied before its boolean ones, and both go on top of the
// defaults. The name serves as trace label and is also what the counter checks after the seed loop
// select on, so renaming a row switches its check off without any failure.
struct option_row {
    const char* name;
    std::vector<std::pair<rure::rure_param::id, int64_t>> ints;
    std::vector<std::pair<rure::rure_param::id, bool>> bools;
};

TEST_F(options, answers_hold_with_passes_switched_on_and_off) {
    using P = rure::rure_param;
    const option_row rows[] = {
        {"frequent reductions", {{P::reduce_init_interval, 2}, {P::reduce_interval, 2}, {P::reduce_fraction, 100}}, {}},
        {"no reduction", {}, {{P::reduce_use, false}}},
        {"no restarts", {}, {{P::restart_use, false}}},
        {"quick mode switches", {{P::mode_init, 10}, {P::reduce_init_interval, 50}}, {}},
        {"stable only", {{P::stable_mode, 2}, {P::reluctant_interval, 2}}, {}},
        {"stable without reluctant doubling", {{P::stable_mode, 2}}, {{P::reluctant_use, false}}},
        {"focused only", {{P::stable_mode, 0}, {P::restart_margin, 0}}, {}},
        {"chronological backtracking always", {{P::chrono_levels, 0}}, {}},
        {"no chronological backtracking", {}, {{P::chrono_use, false}}},
        {"tier limits 1 and 1", {{P::tier1, 1}, {P::tier2, 1}, {P::reduce_init_interval, 5}}, {}},
        {"no bumping", {}, {{P::bump_use, false}, {P::bump_reasons_use, false}}},
        {"target phases everywhere", {{P::target_mode, 2}, {P::mode_init, 10}}, {{P::phase_use, false}}},
        {"frequent rephasing", {{P::stable_mode, 2}, {P::rephase_init_interval, 10}, {P::rephase_interval, 10}}, {}},
        {"no rephasing", {{P::stable_mode, 2}}, {{P::rephase_use, false}}},
        {"no minimisation", {}, {{P::minimize_use, false}}},
        {"no on-the-fly strengthening", {}, {{P::on_fly_strengthen_use, false}}},
        {"compaction at every reduction", {{P::compact_lim, 0}, {P::reduce_init_interval, 2}, {P::reduce_interval, 2}}, {}},
        {"no compaction", {{P::reduce_init_interval, 2}, {P::reduce_interval, 2}}, {{P::compact_gc_use, false}}},
    };
    pm().set_bool(P::quiet_mode_use, true);
    pm().set_int64(P::log_level, 0);
    for (const option_row& r : rows) {
        SCOPED_TRACE(r.name);
        // The reset drops the options of the previous row, so rows do not build on each other. It
        // covers the two output settings as well, which is why they are set again for each row.
        pm().reset_all_to_default();
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_int64(P::log_level, 0);
        for (const auto& [id, v] : r.ints) pm().set_int64(id, v);
        for (const auto& [id, v] : r.bools) pm().set_bool(id, v);
        // Sums over all 14 solvers of a row. A single formula may be solved before a pass becomes
        // due, so the checks for a pass that must run look at the total.
        uint64_t reductions = 0, restarts = 0, switches = 0, compacted = 0;
        for (uint32_t seed = 1; seed <= 14; ++seed) {
            SCOPED_TRACE(seed);
            const bool small = seed <= 10;
            const int n = small ? 14 : 60;
            // Seeds 1 to 10 give 14 variables, which brute force can enumerate (16384
            // assignments). Seed 11 is the pigeonhole formula with 7 * 6 = 42 variables, and seeds
            // 12 to 14 are random formulas with 60 variables.
            const cnf f = small ? random_ksat(n, 61, 3, seed * 13 + 1) : (seed == 11 ? pigeonhole(7) : random_ksat(n, 250, 3, seed));
            const int vars = seed == 11 ? 42 : n;
            rure::rure_solver s;
            s.init();
            ASSERT_TRUE(load(s, f, vars));
            const int res = s.zevodo_solve();
            // A failed ASSERT leaves the whole test body, so later seeds and rows do not run. The
            // two EXPECT checks that follow let the loop go on.
            ASSERT_TRUE(res == 10 || res == 20) << res;
            EXPECT_FALSE(s.internal_error);
            // A model is checked against the clauses at any size. An UNSAT answer is compared with
            // brute force for the small seeds and fixed in advance for seed 11; for seeds 12 to 14
            // it is accepted without a second opinion.
            if (res == 10) {
                EXPECT_TRUE(satisfies(model_of(s, vars), f));
            } else if (small) {
                EXPECT_FALSE(brute_force_sat(f, n));
            }
            if (seed == 11) {
                EXPECT_EQ(res, 20);
            }
            reductions += s.stats.get(rure::stat_id::reductions);
            restarts += s.stats.get(rure::stat_id::restarts);
            switches += s.stats.get(rure::stat_id::switched_modes);
            compacted += s.stats.get(rure::stat_id::compacted);
        }
        // Made a std::string so that the comparisons below look at the characters and not at the
        // pointers.
        const std::string name = r.name;
        if (name == "frequent reductions" || name == "tier limits 1 and 1") {
            EXPECT_GT(reductions, 0u);
        }
        if (name == "no restarts") {
            // The counters are unsigned, so a sum of zero means that not one of the 14 runs
            // restarted. The other zero checks below work the same way.
            EXPECT_EQ(restarts, 0u);
        }
        if (name == "quick mode switches") {
            EXPECT_GT(switches, 0u);
        }
        if (name == "no reduction") {
            EXPECT_EQ(reductions, 0u);
        }
        if (name == "compaction at every reduction") {
            EXPECT_GT(compacted, 0u);
        }
        if (name == "no compaction") {
            EXPECT_EQ(compacted, 0u);
        }
    }
}

TEST_F(options, reluctant_doubling_follows_the_luby_sequence) {
    rure::reluctant_t r;
    // Period 2 with 0 as the second argument leaves the sequence uncapped: the Luby terms 1, 1, 2,
    // 1, 1, 2, 4, 1 times 2 give the expected waits.
    r.enable(2, 0);
    std::vector<uint64_t> waits;
    uint64_t since = 0;
    // The eight waits add up to 26 ticks here and 20 in the second run. The bound of 60 ends the
    // loop if the trigger stops firing, and the comparison then fails on a short list.
    for (int i = 0; i < 60 && waits.size() < 8; ++i) {
        r.tick();
        ++since;
        if (r.trigger) {
            waits.push_back(since);
            since = 0;
            // The flag is consumed here, so a true value after a later tick stands for a new
            // firing and the next wait is counted from zero.
            r.trigger = false;
        }
    }
    EXPECT_EQ(waits, (std::vector<uint64_t>{2, 2, 4, 2, 2, 4, 8, 2}));
    // Enabling the same object again starts the sequence afresh. With 4 as the cap the seventh
    // wait would be 8, which is too long, so the sequence begins again at 2 instead of being cut
    // to 4.
    r.enable(2, 4);
    waits.clear();
    since = 0;
    for (int i = 0; i < 60 && waits.size() < 8; ++i) {
        r.tick();
        ++since;
        if (r.trigger) {
            waits.push_back(since);
            since = 0;
            r.trigger = false;
        }
    }
    EXPECT_EQ(waits, (std::vector<uint64_t>{2, 2, 4, 2, 2, 4, 2, 2}));
}

TEST_F(options, reduction_deletes_the_worst_fraction_and_keeps_reasons) {
    pm().set_int64(rure::rure_param::reduce_fraction, 75);
    auto s = make_solver();
    s->zevodo_enlarge_variables(20);
    // No formula is loaded in this test, so the variables are activated by hand before clauses
    // mention them. Literal 2 * v is the positive one of variable v and 2 * v + 1 its negation.
    for (uint32_t v = 0; v < 20; ++v) s->activate_literal(2 * v);
    // Nine redundant clauses of glue 7..15 (tier 3), sizes 3..11.
    for (uint32_t k = 0; k < 9; ++k) {
        s->learned_lits.clear();
        // The learned_lits buffer is the input of zevodo_new_redundant_clause. For k = 0 it holds
        // the negations of variables 0 to 2, for k = 8 those of variables 0 to 10, within the 20
        // activated ones.
        for (uint32_t i = 0; i < 3 + k; ++i) s->learned_lits.push_back(2 * i + 1);
        s->zevodo_new_redundant_clause(7 + k);
    }
    s->learned_lits.clear();
    ASSERT_EQ(s->stats.get(rure::stat_id::clauses_redundant), 9u);
    // With the limit at 0 a reduction is due although no search has run.
    s->reduce_limit = 0;
    ASSERT_TRUE(s->zevodo_reducing());
    EXPECT_EQ(s->zevodo_reduce(), 0);
    // floor(9 * 0.75) = 6 deleted: the highest glues go first, the three lowest remain.
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_reduced), 6u);
    EXPECT_EQ(s->stats.get(rure::stat_id::clauses_redundant), 3u);
    std::vector<uint32_t> glues;
    // The walk follows the order in the arena. The clauses were created with rising glue, so the
    // comparison also shows that the survivors keep their relative order.
    s->walk_arena([&](rure::clause* c) { glues.push_back(c->glue()); });
    EXPECT_EQ(glues, (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_TRUE(watches_consistent(*s));
    // The pass must move the limit forward from the 0 set above; otherwise the next reduction
    // would be due again at once.
    EXPECT_EQ(s->reduce_limit, s->stats.get(rure::stat_id::conflicts) + 1000);
}

} // namespace

namespace {

class shrinking : public root_fixture {};

TEST_F(shrinking, learned_clauses_stay_implied_at_every_shrink_level) {
    using P = rure::rure_param;
    for (const int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        pm().reset_all_to_default();
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_int64(P::log_level, 0);
        pm().set_int64(P::shrink, level);
        // Level 1 runs with a minimisation depth of 1, the other levels with 1000.
        pm().set_int64(P::minimize_depth, level == 1 ? 1 : 1000);
        uint64_t minimized = 0, shrunken = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            const int n = 12;
            // Binary clauses give the binary implication chains that level 1 shrinks along.
            cnf f = random_ksat(n, 34, 3, seed * 101);
            for (const auto& c : random_ksat(n, 14, 2, seed)) f.push_back(c);
            // Longer clauses give reasons that strengthening shortens in place.
            for (const auto& c : random_ksat(n, 12, 5, seed + 7)) f.push_back(c);
            rure::rure_solver s;
            s.init();
            ASSERT_TRUE(load(s, f, n));
            const int res = s.zevodo_solve();
            // With 12 variables brute force has 4096 assignments to try, so both answers are
            // verified for all 30 seeds.
            ASSERT_EQ(res, brute_force_sat(f, n) ? 10 : 20);
            if (res == 10) {
                EXPECT_TRUE(satisfies(model_of(s, n), f));
            }
            // Learned clauses and the originals strengthened on the fly are implied by the input.
            s.walk_arena([&](rure::clause* c) {
                // Garbage clauses are already given up by the solver and only wait for their
                // memory to be reclaimed, so they are left out.
                if (c->garbage()) return;
                std::vector<int> ext;
                // The arena holds internal literals while f uses the input numbering, so each
                // literal is translated first. If f is unsatisfiable it implies any clause, so
                // this check has force only on the satisfiable seeds.
                for (uint32_t i = 0; i < c->size(); ++i) ext.push_back(s.export_literal(c->lit(i)));
                EXPECT_TRUE(implied_by_brute_force(f, n, ext));
            });
            for (const int u : s.fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {u}));
            minimized += s.stats.get(rure::stat_id::literals_minimized);
            shrunken += s.stats.get(rure::stat_id::literals_shrunken);
            EXPECT_FALSE(s.internal_error);
        }
        // Levels 1 and 2 have no counter check, only the checks on answers and implied clauses
        // above.
        if (level == 0) {
            EXPECT_GT(minimized, 0u);
            EXPECT_EQ(shrunken, 0u);
        }
        if (level == 3) {
            // All minimisation is left to shrinking, which removes literals on these formulas.
            EXPECT_EQ(minimized, 0u);
            EXPECT_GT(shrunken, 0u);
        }
    }
}

} // namespace

namespace {

class rephasing : public root_fixture {};

TEST_F(rephasing, the_cycle_of_kinds_and_its_effect_on_the_phases) {
    pm().set_bool(rure::rure_param::phase_use, false);
    auto s = make_solver();
    load(*s, {{1, 2, 3}, {-1, -2}}, 3);
    s->stable = true;
    // Only variable 0 is given a best phase. A 'B' step must therefore write variable 0 and leave
    // variable 1 at the 0 stored before the call.
    s->best_phases[0] = 1;
    std::string letters;
    for (int i = 0; i < 7; ++i) {
        // The counter is raised by hand because reset_phases is called directly. Seven calls cover
        // the cycle of six letters, B W I B W O, and its return to B.
        s->stats.inc(rure::stat_id::rephased);
        // A neutral value before each call makes a write of 1 or -1 by this step visible, instead
        // of one left over from the step before.
        s->saved_phases[1] = 0;
        letters += s->reset_phases();
        if (letters.back() == 'B') {
            EXPECT_EQ(s->saved_phases[0], 1);
            EXPECT_EQ(s->saved_phases[1], 0);
        }
        if (letters.back() == 'O') {
            EXPECT_EQ(s->saved_phases[1], -1);  // initial phase -1 with rure.phase_use false
        }
        if (letters.back() == 'I') {
            EXPECT_EQ(s->saved_phases[1], 1);
        }
        // Whatever the kind, the target phases must end up equal to the saved ones. Only the first
        // three saved entries are compared, one for each variable of the formula.
        EXPECT_EQ(std::vector<signed char>(s->target_phases.begin(), s->target_phases.end()),
                  std::vector<signed char>(s->saved_phases.begin(), s->saved_phases.begin() + 3));
    }
    EXPECT_EQ(letters, "BWIBWOB");
    // Only in stable mode and only strictly after the limit.
    s->rephase_limit = s->stats.get(rure::stat_id::conflicts);
    EXPECT_FALSE(s->zevodo_rephasing());
    s->stats.inc(rure::stat_id::conflicts);
    EXPECT_TRUE(s->zevodo_rephasing());
    // The conflict count is still past the limit here, so the false result can come only from
    // leaving stable mode.
    s->stable = false;
    EXPECT_FALSE(s->zevodo_rephasing());
}

} // namespace

namespace {

class strengthening : public root_fixture {};

// x1 xor ... xor xn asserted odd by one chain of 4-literal XOR definitions (t = a xor b xor c) and
// even by a second one: unsatisfiable by construction; the first chain alone is satisfiable.
cnf xor3_chains(int n, bool both) {
    cnf f;
    // Shared by both chains, so the second one gets definition variables of its own and the two
    // meet only in x1 to xn.
    int next = n + 1;
    auto chain = [&](bool odd) {
        int acc = 1;
        for (int v = 2; v + 1 <= n; v += 2) {
            const int t = next++;
            for (int m = 0; m < 8; ++m) {
                const int a = (m & 1) ? -acc : acc, b = (m & 2) ? -v : v, c = (m & 4) ? -(v + 1) : v + 1;
                const int negatives = ((m & 1) != 0) + ((m & 2) != 0) + ((m & 4) != 0);
                // Clause forbidding the assignment where acc, v, v+1 take the values making (a b c) false.
                f.push_back({negatives % 2 == 0 ? -t : t, a, b, c});
            }
            acc = t;
        }
        f.push_back({odd ? acc : -acc});
    };
    chain(true);
    if (both) chain(false);
    return f;
}

// Parity chains strengthen reasons on the fly often: the contradicting pair of chains stays
// unsatisfiable, a single chain gets a model that satisfies it.
TEST_F(strengthening, on_the_fly_strengthening_keeps_answers_right) {
    pm().set_bool(rure::rure_param::quiet_mode_use, true);
    pm().set_int64(rure::rure_param::log_level, 0);
    uint64_t strengthened = 0;
    for (const int n : {17, 25, 33}) {
        SCOPED_TRACE(n);
        const cnf both = xor3_chains(n, true);
        rure::rure_solver s;
        s.init();
        // The variable count has to include the definition variables: for n = 17 the two chains
        // reach 17 + 16 = 33.
        load(s, both, max_var(both));
        EXPECT_EQ(s.zevodo_solve(), 20);
        strengthened += s.stats.get(rure::stat_id::on_fly_strengthened);
        // The first chain alone (its clauses up to and including its unit) is satisfiable.
        const cnf one = xor3_chains(n, false);
        // A fresh solver, because s still holds the clauses of the contradicting second chain.
        rure::rure_solver t;
        t.init();
        load(t, one, max_var(one));
        ASSERT_EQ(t.zevodo_solve(), 10);
        EXPECT_TRUE(satisfies(model_of(t, max_var(one)), one));
        EXPECT_FALSE(s.internal_error || t.internal_error);
    }
    // Summed over the three unsatisfiable runs, so one that strengthens is enough. The runs on a
    // single chain are not counted.
    EXPECT_GT(strengthened, 0u);
}

} // namespace
