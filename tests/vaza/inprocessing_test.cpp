// Inprocessing of the search core against independent answers: the extension stack and its restore,
// equivalent-literal substitution and duplicate binary clauses. Each step is forced (preprocessing
// rounds) and its counters show that it ran; answers equal brute force, models extended through the
// stack satisfy every clause added so far, and derived clauses follow from their LRAT chains.
#include "tests/vaza/inprocessing_support.h"

#include "engines/vaza/cd_solver.h"

namespace {

using vaza_test::cnf;
using vaza_test::P;
using vaza_test::chain_checker;
using vaza_test::check_run;
using vaza_test::random_lit;
using vaza_test::solver;

// Mostly binary clauses over few literals (probes are one-sided binary roots), some ternary.
cnf implication_formula(int vars, uint32_t seed) {
    // The formula depends on vars and seed alone: the raw generator output is reduced with %, and
    // braced lists evaluate their lit() calls left to right. A failure message that prints the
    // seed is therefore enough to rebuild the clauses.
    std::mt19937 rng(seed);
    const auto lit = [&rng, vars] { return random_lit(rng, vars); };
    cnf f;
    // Between vars and 2 * vars - 1 binary clauses, so for vars = 6 there are 6 to 11 of them,
    // followed by 6 ternary ones. Callers that take a prefix of the result rely on the binary
    // clauses coming first and being at least as many as the ternary ones.
    const int binaries = vars + static_cast<int>(rng() % static_cast<uint32_t>(vars));
    // The literals are drawn independently, so a clause may repeat a literal or hold both signs of
    // one variable. The external layer has to cope with such input.
    for (int i = 0; i < binaries; ++i) f.push_back({lit(), lit()});
    for (int i = 0; i < vars; ++i) f.push_back({lit(), lit(), lit()});
    return f;
}

// Random formulas rich in equivalences: cycles of binary implications over random literals, some
// random binary and ternary clauses; `vars` at most 14.
cnf equivalence_formula(int vars, uint32_t seed) {
    std::mt19937 rng(seed);
    const auto lit = [&rng, vars] { return random_lit(rng, vars); };
    cnf f;
    const int cycles = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < cycles; ++k) {
        const int len = 2 + static_cast<int>(rng() % 3);
        std::vector<int> cyc;
        for (int i = 0; i < len; ++i) cyc.push_back(lit());
        // For cyc = {a, b, c} this adds (-a or b), (-b or c) and (-c or a), which makes the three
        // literals equivalent. If a cycle holds both x and -x, its binary clauses alone are
        // already unsatisfiable, so callers must expect both answers.
        for (int i = 0; i < len; ++i) f.push_back({-cyc[static_cast<size_t>(i)], cyc[static_cast<size_t>((i + 1) % len)]});
    }
    // At most 3 extra binary clauses, and vars to 3 * vars - 1 ternary ones: 6 to 17 for vars = 6.
    const int binaries = static_cast<int>(rng() % 4), ternaries = vars + static_cast<int>(rng() % (2 * vars));
    for (int i = 0; i < binaries; ++i) f.push_back({lit(), lit()});
    for (int i = 0; i < ternaries; ++i) f.push_back({lit(), lit(), lit()});
    return f;
}

// Adds nothing to root_fixture; the name groups these tests into one suite. Parameters outlive a
// solver, so loops and blocks that change them reset them to the defaults first.
class vaza_inprocessing : public vaza_test::root_fixture {};

// The three unit clauses pin the starting model to all false, so each flip made by extend() can be
// predicted by hand.
TEST_F(vaza_inprocessing, extension_entries_repair_the_model_newest_first) {
    solver s;
    s.add({{-1}, {-2}, {-3}});
    ASSERT_EQ(s.solve(0), 10);
    // (1 or 2) with witness 1: the model has both false, so 1 is flipped.
    s.ext.push_binary_clause_on_extension_stack(1, 2);
    // An entry is a 0, the witness literals, another 0, then the clause literals: here witness 1
    // and clause (1 or 2). The exact match also shows that the solve before it left nothing on the
    // stack.
    EXPECT_EQ(s.ext.extension_stack, (std::vector<int>{0, 1, 0, 1, 2}));
    s.ext.extend();
    EXPECT_TRUE(s.ext.model_value(1));
    EXPECT_EQ(s.core->stats.extend_flips, 1);
    // Oldest to newest: (-3 or 1) witnessed by 3 (true through -3: 3 stays false), (2 or -1)
    // witnessed by 2, (1 or 3) witnessed by 1. The newest flips 1 first; the older one then sees
    // 1 true and flips 2.
    solver t;
    t.add({{-1}, {-2}, {-3}});
    ASSERT_EQ(t.solve(0), 10);
    auto push = [&t](std::vector<int> clause, std::vector<int> witness) {
        t.ext.push_external_clause_and_witness_on_extension_stack(vaza::raw_clause{0, std::move(clause)},
                                                                  vaza::raw_clause{0, std::move(witness)});
    };
    push({-3, 1}, {3});
    push({2, -1}, {2});
    push({1, 3}, {1});
    // The order matters. Going from oldest to newest, (-3 or 1) and (2 or -1) would both be true
    // at first, then (1 or 3) would flip 1 and leave (2 or -1) false, with one flip instead of
    // two.
    t.ext.extend();
    EXPECT_TRUE(t.ext.model_value(1));
    EXPECT_TRUE(t.ext.model_value(2));
    EXPECT_FALSE(t.ext.model_value(3));
    EXPECT_EQ(t.core->stats.extend_flips, 2);
}

// Two entries are pushed by hand after a solve, and the second solve decides which of them return
// to the core as clauses. Whichever way an entry is treated, the final model has to satisfy its
// clause, either because the clause is back or because extension repaired the model.
TEST_F(vaza_inprocessing, restore_follows_taint_restore_all_and_flush) {
    struct row {
        int restore_all;
        bool flush, reuse;
        int64_t restored; // clauses put back by the next solve
    };
    // With restore_all 0 an entry returns when its own witness is contradicted by new input, so
    // the reuse row gives 1. With 1, one such contradiction brings back both entries, but none
    // return without it. With 2, both return even without new input. Flushing then drops (-4 or
    // 5), already true at the root, which leaves 1.
    const std::vector<row> rows = {
        {0, false, false, 0}, {0, false, true, 1}, {1, false, false, 0},
        {1, false, true, 2},  {2, false, false, 2}, {2, true, false, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.restore_all << r.flush << r.reuse);
        params().reset_all_to_default();
        set_params({{P::restore_all, r.restore_all}, {P::restore_flush, r.flush}});
        solver s;
        s.add({{1, 2, 3}, {-4}});
        ASSERT_EQ(s.solve(0), 10);
        // Two removed clauses: (-1 or 2) witnessed by -1, and (4 or 5), true at the root by... no:
        // (-4 or 5) is true at the root since 4 is false.
        s.ext.push_external_clause_and_witness_on_extension_stack(vaza::raw_clause{0, {-1, 2}}, vaza::raw_clause{0, {-1}});
        // The reuse clause (1 or 3) does not touch witness 5, so this entry tells restoring one
        // entry apart from restoring the whole stack.
        s.ext.push_external_clause_and_witness_on_extension_stack(vaza::raw_clause{0, {-4, 5}}, vaza::raw_clause{0, {5}});
        if (r.reuse) s.add({{1, 3}}); // 1 used again while -1 is a witness
        ASSERT_EQ(s.solve(0), 10);
        EXPECT_EQ(s.core->stats.restored_clauses, r.restored);
        EXPECT_TRUE(s.model_satisfies({{1, 2, 3}, {-4}, {-1, 2}, {-4, 5}}));
        if (r.reuse) {
            EXPECT_TRUE(s.model_satisfies({{1, 3}}));
            EXPECT_FALSE(s.ext.is_witness(1));
        }
    }
}

// Small formulas with a known outcome: a plain substitution, a contradictory component, a unit
// found by deduplication, and a frozen variable. The default two preprocessing rounds of solve()
// make the steps run without waiting for a search schedule.
TEST_F(vaza_inprocessing, substitution_cases) {
    {
        // (-1 or 2)(-2 or 1): 2 is replaced by 1 and becomes substituted, with two entries.
        solver s;
        s.add({{-1, 2}, {-2, 1}, {2, 3, 4}, {-2, -3}});
        ASSERT_EQ(s.solve(), 10);
        EXPECT_GT(s.core->stats.decompositions, 0);
        EXPECT_EQ(s.core->stats.substitutions, 2); // 2 by 1 and -2 by -1
        EXPECT_TRUE(s.core->flags(2).is_substituted());
        // The substitution's entries come first; elimination may add later ones.
        const std::vector<int>& stack = s.ext.extension_stack;
        // This has to be a fatal check, since the next comparison builds a vector from the first
        // ten elements and would read past the end of a shorter stack.
        ASSERT_GE(stack.size(), 10u);
        // Two entries: witness -2 with (-2 or 1), then witness 2 with (2 or -1). Together they
        // make 2 copy the value of 1 during extension. If 1 is true and 2 false, (2 or -1) flips 2
        // to true; if 1 is false and 2 true, (-2 or 1) flips it back to false.
        EXPECT_EQ(std::vector<int>(stack.begin(), stack.begin() + 10), (std::vector<int>{0, -2, 0, -2, 1, 0, 2, 0, 2, -1}));
        EXPECT_TRUE(s.model_satisfies({{-1, 2}, {-2, 1}, {2, 3, 4}, {-2, -3}}));
        // Clauses in the core hold internal literals, so comparing with 2 relies on this variable
        // having the same internal and external number. Garbage clauses may still mention 2 and
        // are skipped.
        for (const vaza::Clause* c : s.core->clauses) {
            if (c->garbage) continue;
            for (const int l : *c) EXPECT_NE(std::abs(l), 2);
        }
    }
    {
        // A component holding 1 and -1.
        solver s;
        // The implications run 1 -> 2 -> -1 -> 3 -> 1, which puts 1 and -1 in one cycle and
        // refutes the formula without any decision. The clause (2 or 3 or 4) plays no part in it.
        s.add({{-1, 2}, {-2, -1}, {1, 3}, {-3, 1}, {2, 3, 4}});
        EXPECT_EQ(s.solve(), 20);
        EXPECT_TRUE(s.core->unsat);
    }
    {
        // (1 or 2)(1 or -2) gives the unit 1 through deduplication.
        params().reset_all_to_default();
        // With decomposition off, the unit has to be found by the pass over binary clauses that
        // dedup_units counts.
        set_params({{P::decompose_use, 0}});
        solver s;
        s.add({{1, 2}, {1, -2}, {-1, 3, 4}, {1, 2}});
        ASSERT_EQ(s.solve(), 10);
        // (1 or 2) and (1 or -2) differ only in the sign of 2 and resolve to 1. The second copy of
        // (1 or 2) must not count as another unit.
        EXPECT_EQ(s.core->stats.dedup_units, 1);
        EXPECT_GT(s.core->fixed(1), 0);
        // The setting would otherwise stay in force for the next block, which needs decomposition
        // to run.
        params().reset_all_to_default();
    }
    {
        // A frozen variable keeps its literals; the other member is mapped to the representative.
        solver s;
        s.ext.freeze(1);
        // The first four clauses make 1, 2 and 3 equivalent. Since 1 is frozen it has to survive,
        // and at least one of 2 and 3 must be replaced; the test does not fix which.
        s.add({{-1, 2}, {-2, 1}, {-2, 3}, {-3, 2}, {1, 4}});
        ASSERT_EQ(s.solve(), 10);
        EXPECT_FALSE(s.core->flags(1).is_substituted());
        EXPECT_TRUE(s.core->flags(3).is_substituted() || s.core->flags(2).is_substituted());
    }
}

TEST_F(vaza_inprocessing, substitution_keeps_answers_models_and_chains) {
    // Runs are told apart by position: index 4 is the setting that turns on LRAT chains, and the k
    // == 4 tests below decide when a checker is attached and examined. Inserting or reordering
    // entries means changing those tests too.
    const std::vector<std::vector<std::pair<unsigned, int64_t>>> settings = {
        {}, {{P::deduplicate_use, 0}}, {{P::decompose_use, 0}}, {{P::decompose_rounds, 1}}, {{P::lrat_use, 1}}};
    int64_t substituted = 0, duplicates = 0;
    for (size_t k = 0; k < settings.size(); ++k) {
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            params().reset_all_to_default();
            set_params(settings[k]);
            // Gives 6 to 14 variables (seed 8 gives 14, seed 9 gives 6), within the limit of
            // equivalence_formula and small enough to enumerate all assignments.
            const int n = 6 + static_cast<int>(seed % 9);
            const cnf f = equivalence_formula(n, seed);
            // Declared before the solver so that it is destroyed after it. The solver passes the
            // checker on through a shared pointer that does not own it, so the checker has to
            // outlive the core's proof.
            chain_checker chk;
            solver s(k == 4 ? &chk : nullptr);
            s.add(f);
            const int res = s.solve();
            ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << k << " " << seed;
            if (res == 10) {
                ASSERT_TRUE(s.model_satisfies(f)) << k << " " << seed;
            }
            substituted += s.core->stats.substitutions;
            duplicates += s.core->stats.duplicated + s.core->stats.dedup_units;
            if (k == 4) {
                ASSERT_TRUE(chk.failures.empty()) << seed << ": " << chk.failures.front();
                if (res == 20) {
                    // An unsatisfiable answer must end in the empty clause, derived exactly once.
                    // An empty failure list alone would also be reported by a proof that never got
                    // that far.
                    ASSERT_EQ(chk.empty, 1) << seed;
                }
            }
        }
    }
    // Without these lower bounds the test would still pass if the steps never ran, because the
    // answers would be right anyway. The sums cover all settings, including those that switch one
    // of the steps off.
    EXPECT_GT(substituted, 100);
    EXPECT_GT(duplicates, 0);
}

// Each solver is used for up to four solves with two new clauses in between, under the six
// combinations of the two restore parameters. The new clauses may mention variables that an
// earlier solve substituted away.
TEST_F(vaza_inprocessing, clauses_added_after_substitution_are_restored) {
    int64_t restored = 0;
    for (int restore_all = 0; restore_all <= 2; ++restore_all)
        for (const bool flush : {false, true})
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                params().reset_all_to_default();
                set_params({{P::restore_all, restore_all}, {P::restore_flush, flush}});
                const int n = 6 + static_cast<int>(seed % 7);
                cnf f = equivalence_formula(n, seed);
                solver s;
                s.add(f);
                std::mt19937 rng(seed);
                for (int step = 0; step < 4; ++step) {
                    const int res = s.solve();
                    ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << restore_all << flush << seed << step;
                    // No assumptions are used here, so an unsatisfiable formula stays
                    // unsatisfiable whatever is added, and further steps would check nothing new.
                    if (res == 20) break;
                    ASSERT_TRUE(s.model_satisfies(f)) << restore_all << flush << seed << step;
                    // New clauses over random (often substituted) variables.
                    cnf more = {{static_cast<int>(rng() % n) + 1, -(static_cast<int>(rng() % n) + 1)},
                                {-(static_cast<int>(rng() % n) + 1), static_cast<int>(rng() % n) + 1,
                                 static_cast<int>(rng() % n) + 1}};
                    // The solver receives just the new clauses, while f collects everything so
                    // far. The next step then compares the incremental answer and model with the
                    // whole input.
                    s.add(more);
                    f.insert(f.end(), more.begin(), more.end());
                }
                // The counter runs over the lifetime of the core, so it is read once per solver
                // after the last step; adding it inside the loop would count earlier restores
                // again.
                restored += s.core->stats.restored_clauses;
            }
    EXPECT_GT(restored, 0);
}

// Incremental runs after real substitutions: the next input mentions substituted variables (each
// literal of one is the complement of a witness), as clauses and as assumptions. Every restore
// setting gives brute-force answers, models of everything added so far, and checked chains.
TEST_F(vaza_inprocessing, restore_settings_after_substitution_keep_incremental_answers) {
    for (int restore_all = 0; restore_all <= 2; ++restore_all)
        for (const bool flush : {false, true})
            for (const bool lrat : {false, true}) {
                SCOPED_TRACE(testing::Message() << "restore_all " << restore_all << " flush " << flush << " lrat " << lrat);
                // These totals start again for each of the twelve combinations, so each
                // combination has to show restored clauses by itself and cannot hide behind
                // another one.
                int64_t restored = 0, substituted = 0, reused = 0;
                for (uint32_t seed = 1; seed <= 70; ++seed) {
                    params().reset_all_to_default();
                    set_params({{P::restore_all, restore_all}, {P::restore_flush, flush}, {P::lrat_use, lrat}});
                    const int n = 6 + static_cast<int>(seed % 8);
                    cnf f = equivalence_formula(n, seed);
                    chain_checker chk;
                    solver s(lrat ? &chk : nullptr);
                    s.add(f);
                    std::mt19937 rng(seed * 7 + 1);
                    for (int step = 0; step < 5; ++step) {
                        std::vector<int> assumed;
                        // Steps 1 and 3 assume one random literal, so solves with and without
                        // assumptions alternate on the same solver.
                        if (step % 2 == 1) {
                            assumed.push_back(random_lit(rng, n));
                            for (const int a : assumed) s.ext.assume(a);
                        }
                        const int res = s.solve();
                        // Assumptions hold for one solve, so they become unit clauses in a copy.
                        // Putting them into f would wrongly keep them for the later steps.
                        cnf with = f;
                        for (const int a : assumed) with.push_back({a});
                        ASSERT_EQ(res, dade_test::brute_force_sat(with, n) ? 10 : 20) << seed << " step " << step;
                        if (res == 10) {
                            ASSERT_TRUE(s.model_satisfies(with)) << seed << " step " << step;
                        }
                        if (lrat) {
                            ASSERT_TRUE(chk.failures.empty()) << seed << " step " << step << ": " << chk.failures.front();
                        }
                        s.ext.reset_assumptions();
                        // An answer of 20 under an assumption says nothing about f alone, so the
                        // run goes on. Without an assumption f itself is refuted, and the
                        // remaining steps have nothing to test.
                        if (res == 20 && assumed.empty()) break;
                        // Collected after the solve and before new clauses are added, so the list
                        // describes the state the new input meets. The index v is used both as a
                        // core variable and as an external one.
                        std::vector<int> subs;
                        for (int v = 1; v <= n; ++v)
                            if (s.core->flags(v).is_substituted()) subs.push_back(v);
                        // A variable that stays substituted is counted again at each step, so this
                        // total measures how often substituted variables were available, not how
                        // many substitutions took place.
                        substituted += static_cast<int64_t>(subs.size());
                        // Picks a substituted variable with a random sign and counts the reuse.
                        // With none available it falls back to an ordinary random literal and
                        // leaves the count alone, so the lower bound on reused speaks for real
                        // cases.
                        const auto sub_lit = [&] {
                            if (subs.empty()) return random_lit(rng, n);
                            ++reused;
                            const int v = subs[rng() % subs.size()];
                            return rng() % 2 ? v : -v;
                        };
                        cnf more = {{sub_lit(), random_lit(rng, n)}, {sub_lit(), random_lit(rng, n), random_lit(rng, n)}};
                        // About one step in four also adds a unit clause, which fixes a literal of
                        // a substituted variable at the root when there is one.
                        if (rng() % 4 == 0) more.push_back({sub_lit()});
                        s.add(more);
                        f.insert(f.end(), more.begin(), more.end());
                    }
                    restored += s.core->stats.restored_clauses;
                }
                EXPECT_GT(substituted, 50);
                EXPECT_GT(reused, 50);
                EXPECT_GT(restored, 0);
            }
}

// Unit ids of the external layer, as compaction leaves them when it maps an external variable to
// another internal literal with the same root value: a new clause with the falsified literal is
// shortened with a chain that names the external unit, and every unit is finalized exactly once,
// also one fixed false.
TEST_F(vaza_inprocessing, external_unit_ids_justify_shortened_clauses_and_are_finalized_once) {
    // The state is built by hand: the unit ids of 1, 2 and 7 are copied from the core into the
    // external table, then external 1 is pointed at the internal literal of 2. Both are true at
    // the root, so no value changes, yet the unit for external 1 can no longer be looked up
    // through its internal literal.
    params().reset_all_to_default();
    set_params({{P::lrat_use, 1}});
    chain_checker chk;
    solver s(&chk);
    cnf f = {{1}, {2}, {-7}, {-1, 3, 4}, {3, 5}, {-3, -4, 6}, {7, 8, 3}};
    s.add(f);
    ASSERT_EQ(s.solve(0), 10);
    // A literal's slot is 2 * variable, plus one if it is negative: 1 is at index 2, and -7 at
    // index 15.
    for (const int v : {1, 2, 7})
        for (const int l : {-v, v}) s.ext.unit_ids[2 * static_cast<size_t>(v) + (l < 0 ? 1 : 0)] = s.core->unit_ids[vaza::InternalState::vlit(l)];
    // An id of 0 means there is no unit, so these checks make sure the copied entries are real
    // before the chains are made to depend on them.
    ASSERT_NE(s.ext.unit_id(1), 0u);
    ASSERT_NE(s.ext.unit_id(-7), 0u);
    s.ext.ext_to_int[1] = 2; // external 1 now stands for the internal literal of 2
    // With 1 true and 7 false at the root, the first clause shrinks to (5 or 6) and the second to
    // (-5 or 3). These are the two derived clauses expected at the end.
    const cnf more = {{-1, 5, 6}, {-1, -5, 7, 3}};
    s.add(more);
    f.insert(f.end(), more.begin(), more.end());
    // Checked before solving, because the shortened clauses are derived while they are being
    // added. A wrong chain is then reported here and not mixed up with a failure from the search.
    ASSERT_TRUE(chk.failures.empty()) << chk.failures.front();
    ASSERT_EQ(s.solve(0), 10);
    EXPECT_TRUE(s.model_satisfies(f));
    for (const std::string& why : chk.failures) ADD_FAILURE() << why;
    EXPECT_GE(chk.derived, 2);
}

TEST_F(vaza_inprocessing, failed_literal_learns_the_negated_probe_and_its_path) {
    // 1 -> 2 -> 3, 3 -> 4, 3 -> 5, (-4 or -5): probing 1 fails with dominator 3, so -3, -2 and -1
    // become root units.
    params().reset_all_to_default();
    // Decomposition and ternary resolution are switched off so that the units and the binary
    // resolvents are left to probing.
    set_params({{P::decompose_use, 0}, {P::ternary_mode, 0}});
    solver s;
    // Probing 1 implies 2, 3, 4 and 5; then (-4 or -5 or 6) forces 6 and (-4 or -5 or -6) is
    // false. Both 4 and 5 depend on 3, so 3 already fails, and its negation carries back over the
    // binary clauses to -2 and -1.
    s.add({{-1, 2}, {-2, 3}, {-3, 4}, {-3, 5}, {-4, -5, 6}, {-4, -5, -6}, {4, 5, 6}});
    ASSERT_EQ(s.solve(1), 10);
    EXPECT_GT(s.core->stats.failed_literals, 0);
    for (const int v : {1, 2, 3}) EXPECT_LT(s.core->fixed(v), 0) << v;
    EXPECT_GT(s.core->stats.hbrs, 0); // (-3 or 6) from the first ternary clause
}

TEST_F(vaza_inprocessing, probing_keeps_answers_models_and_implied_clauses) {
    // The name is more than a trace label: comparisons with it choose the number of preprocessing
    // rounds and which counters must be positive or zero. The chains flag has to agree with
    // lrat_use in the settings, since it decides whether a checker is attached.
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        bool chains;
    };
    const std::vector<mode> modes = {
        {"probe_hbr", {{P::decompose_use, 0}, {P::deduplicate_use, 0}}, false},
        {"probe_no_hbr", {{P::decompose_use, 0}, {P::deduplicate_use, 0}, {P::probe_hbr, 0}}, false},
        {"probe_hbr_lrat", {{P::decompose_use, 0}, {P::lrat_use, 1}}, true},
        {"probe_no_hbr_lrat", {{P::decompose_use, 0}, {P::probe_hbr, 0}, {P::lrat_use, 1}}, true},
        {"all_lrat", {{P::lrat_use, 1}, {P::probe_rounds, 3}}, true},
        {"in_search", {{P::probe_interval, 1}, {P::reduce_interval, 2}}, false},
    };
    for (const mode& m : modes) {
        SCOPED_TRACE(m.name);
        int64_t rounds = 0, failed = 0, hbrs = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            params().reset_all_to_default();
            set_params(m.settings);
            const int n = 6 + static_cast<int>(seed % 9);
            // Odd seeds give formulas with many one-way implications, even seeds give cycles, so
            // probing meets both kinds of binary graph.
            const cnf f = seed % 2 ? implication_formula(n, seed) : equivalence_formula(n, seed);
            chain_checker chk;
            solver s(m.chains ? &chk : nullptr);
            s.add(f);
            // The in_search mode gets no forced rounds, so its probing has to come from the short
            // interval in its settings.
            const int res = s.solve(std::string(m.name) == "in_search" ? 0 : 2);
            // A fatal assertion inside check_run merely returns from that helper. This wrapper
            // turns it into a stop of the test as well, so a bad seed is reported once and the
            // loop does not carry on.
            ASSERT_NO_FATAL_FAILURE(check_run(s, f, n, res, m.chains ? &chk : nullptr)) << seed;
            rounds += s.core->stats.probe_rounds;
            failed += s.core->stats.failed_literals;
            hbrs += s.core->stats.hbrs;
        }
        EXPECT_GT(rounds, 0);
        if (std::string(m.name) != "in_search") {
            EXPECT_GT(failed, 0);
        }
        if (m.settings.size() < 3 && std::string(m.name) == "probe_hbr") {
            EXPECT_GT(hbrs, 0);
        }
        // Matches both modes that switch hyper binary resolution off, with and without chains; not
        // one such resolvent may appear in them.
        if (std::string(m.name).find("no_hbr") != std::string::npos) {
            EXPECT_EQ(hbrs, 0);
        }
    }
}

TEST_F(vaza_inprocessing, subsumption_cases) {
    // (1 2) subsumes (1 2 3); (1 -2 4) is strengthened by (1 2) to (1 4), which subsumes (1 3 4).
    solver s;
    s.add({{1, 2, 3}, {1, -2, 4}, {1, 3, 4}, {1, 2}, {-1, 5, 6}, {-5, -6, 2}});
    // Called directly on the fresh core, before any solve, so the counters below belong to this
    // one round.
    s.core->subsume(false);
    EXPECT_EQ(s.core->stats.subsume_rounds, 1);
    EXPECT_GE(s.core->stats.subsumed.total, 2);
    EXPECT_GE(s.core->stats.strengthened, 1);
    bool found = false;
    for (const vaza::Clause* c : s.core->clauses) {
        if (c->garbage) continue;
        // Sorted copies are compared because the core may keep the literals of a clause in another
        // order than the input.
        std::vector<int> lits(c->begin(), c->end());
        std::sort(lits.begin(), lits.end());
        found = found || lits == std::vector<int>{1, 4};
        EXPECT_NE(lits, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(s.solve(0), 10);
    // Checked against the original six clauses, including those that were removed or strengthened:
    // the model must still satisfy all of them.
    EXPECT_TRUE(s.model_satisfies({{1, 2, 3}, {1, -2, 4}, {1, 3, 4}, {1, 2}, {-1, 5, 6}, {-5, -6, 2}}));
}

TEST_F(vaza_inprocessing, subsumption_keeps_answers_models_implied_clauses_and_chains) {
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        bool chains, direct;
    };
    const std::vector<mode> modes = {
        {"direct", {}, false, true},
        {"no_strengthen", {{P::subsume_strengthen, 0}}, false, true},
        {"lrat", {{P::lrat_use, 1}}, true, true},
    };
    for (const mode& m : modes) {
        SCOPED_TRACE(m.name);
        int64_t rounds = 0, subsumed = 0, strengthened = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            params().reset_all_to_default();
            set_params(m.settings);
            const int n = 6 + static_cast<int>(seed % 9);
            cnf f = dade_test::random_ksat(n, m.direct ? 3 * n : 13 * n / 3, 3, seed);
            const cnf g = implication_formula(n, seed + 1000);
            // At most a third of g is taken. Its binary clauses come first and make up at least
            // half of it, so the added clauses are all binary: 4 or 5 of them for n = 6. These are
            // what can subsume or strengthen the ternary clauses of f.
            if (m.direct) f.insert(f.end(), g.begin(), g.begin() + static_cast<long>(g.size() / 3));
            chain_checker chk;
            solver s(m.chains ? &chk : nullptr);
            s.add(f);
            if (m.direct) s.core->subsume(false);
            const int res = s.solve(0);
            ASSERT_NO_FATAL_FAILURE(check_run(s, f, n, res, m.chains ? &chk : nullptr)) << seed;
            rounds += s.core->stats.subsume_rounds;
            subsumed += s.core->stats.subsumed.total;
            strengthened += s.core->stats.subsume_strengthened;
        }
        EXPECT_GT(rounds, 0);
        if (m.direct) {
            EXPECT_GT(subsumed, 0);
        }
        // Strengthening is demanded of the direct mode alone; no_strengthen has it switched off.
        if (std::string(m.name) == "direct") {
            EXPECT_GT(strengthened, 0);
        }
    }
}

// The search's own schedules: with short intervals probing and subsumption run between searches
// on instances that take many conflicts.
TEST_F(vaza_inprocessing, in_search_schedules_run_the_steps) {
    params().reset_all_to_default();
    set_params({{P::subsume_interval, 1}, {P::reduce_interval, 5}, {P::probe_interval, 1}});
    for (const int holes : {5, 6}) {
        solver s;
        // The pigeonhole formulas are unsatisfiable by construction, so no brute force is needed.
        // Each of the two must show both steps by itself, unlike the planted instances below,
        // where the totals over six seeds are enough.
        s.add(dade_test::pigeonhole(holes));
        EXPECT_EQ(s.solve(0), 20) << holes;
        EXPECT_GT(s.core->stats.probings, 0);
        EXPECT_GT(s.core->stats.subsume_rounds, 0);
    }
    int64_t probings = 0, subsumes = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::vector<bool> planted;
        // With 60 variables enumeration is out of reach. The planted assignment guarantees
        // satisfiability instead, so 10 is the one right answer and the model is checked directly.
        const cnf f = dade_test::planted_ksat(60, 250, 3, seed, planted);
        solver s;
        s.add(f);
        ASSERT_EQ(s.solve(0), 10) << seed;
        ASSERT_TRUE(s.model_satisfies(f)) << seed;
        probings += s.core->stats.probings;
        subsumes += s.core->stats.subsume_rounds;
    }
    EXPECT_GT(probings, 0);
    EXPECT_GT(subsumes, 0);
}

// Sorted literal lists of the clauses the core keeps.
std::vector<std::vector<int>> kept(const solver& s) {
    // The literals are internal ones, unlike in kept_clauses_implied, which translates them first.
    // The lists are copies, so a result stays usable after the core changes its clauses.
    std::vector<std::vector<int>> out;
    for (const vaza::Clause* c : s.core->clauses) {
        if (c->garbage) continue;
        std::vector<int> lits(c->begin(), c->end());
        std::sort(lits.begin(), lits.end());
        out.push_back(lits);
    }
    return out;
}

bool holds(const std::vector<std::vector<int>>& clauses, std::vector<int> c) {
    std::sort(c.begin(), c.end());
    // An exact match, not a subset test: with (2 or 3 or 4) kept, asking for {2, 3} gives false.
    // The argument may come in any order, since it is sorted like the lists from kept().
    return std::find(clauses.begin(), clauses.end(), c) != clauses.end();
}

TEST_F(vaza_inprocessing, ternary_resolution_cases) {
    {
        solver s;
        // Resolving on 1 gives (2 or 3 or 4). It contains neither parent, so both have to stay
        // next to it.
        s.add({{1, 2, 3}, {-1, 2, 4}});
        s.core->last_run.ternary.marked = -1; // as a solve's first limits set it
        EXPECT_FALSE(s.core->ternary());
        const auto k = kept(s);
        EXPECT_TRUE(holds(k, {2, 3, 4}));
        EXPECT_TRUE(holds(k, {1, 2, 3}));
        EXPECT_TRUE(holds(k, {-1, 2, 4}));
        EXPECT_EQ(s.core->stats.htrs3, 1);
    }
    {
        solver s;
        // Resolving on 1 leaves 3 and -3 together, and resolving on 3 leaves 1 and -1, so neither
        // resolvent is useful. The clause (5 or 6 or 7) shares no variable with the others.
        s.add({{1, 2, 3}, {-1, 2, -3}, {5, 6, 7}});
        s.core->last_run.ternary.marked = -1; // as a solve's first limits set it
        EXPECT_FALSE(s.core->ternary());
        EXPECT_EQ(s.core->stats.htrs, 0); // tautological on 3
    }
    {
        solver s;
        s.add({{1, 2, 3}, {-1, 2, 3}});
        s.core->last_run.ternary.marked = -1;
        // Here the resolvent on 1 is the binary clause (2 or 3), which subsumes both parents. The
        // call returns true in this case, while it returned false for the ternary resolvent and
        // for no resolvent at all.
        EXPECT_TRUE(s.core->ternary());
        const auto k = kept(s);
        EXPECT_TRUE(holds(k, {2, 3}));
        EXPECT_FALSE(holds(k, {1, 2, 3}));
        EXPECT_EQ(s.core->stats.htrs2, 1);
        ASSERT_EQ(s.solve(0), 10);
        EXPECT_TRUE(s.model_satisfies({{1, 2, 3}, {-1, 2, 3}}));
    }
}

TEST_F(vaza_inprocessing, transitive_reduction_cases) {
    {
        solver s;
        // (-1 or 3) already follows from 1 -> 2 -> 3 and can go, while (-1 or 2) is part of that
        // path and must stay.
        s.add({{-1, 2}, {-2, 3}, {-1, 3}, {1, 2, 3, 4}});
        s.core->transred();
        EXPECT_EQ(s.core->stats.transitive, 1);
        EXPECT_FALSE(holds(kept(s), {-1, 3}));
        EXPECT_TRUE(holds(kept(s), {-1, 2}));
    }
    {
        // (1 -> 2), (1 -> -2): 1 is failed, -1 becomes a unit.
        solver s;
        s.add({{-1, 2}, {-1, -2}, {-1, 4}, {1, 3, 4}});
        s.core->transred();
        EXPECT_LT(s.core->fixed(1), 0);
        EXPECT_EQ(s.core->stats.transred_units, 1);
    }
}

TEST_F(vaza_inprocessing, ternary_and_transred_keep_answers_models_implied_clauses_and_chains) {
    for (const bool chains : {false, true}) {
        int64_t htrs = 0, transitive = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            params().reset_all_to_default();
            if (chains) set_params({{P::lrat_use, 1}});
            const int n = 6 + static_cast<int>(seed % 9);
            cnf f = seed % 2 ? dade_test::random_ksat(n, 3 * n, 3, seed) : implication_formula(n, seed);
            chain_checker chk;
            solver s(chains ? &chk : nullptr);
            s.add(f);
            // Needed because ternary() is called here without a solve before it to set the limits.
            s.core->last_run.ternary.marked = -1;
            s.core->ternary();
            // Runs after ternary resolution, so binary clauses derived there are already part of
            // the implication graph that is reduced here.
            s.core->transred();
            const int res = s.solve(0);
            ASSERT_NO_FATAL_FAILURE(check_run(s, f, n, res, chains ? &chk : nullptr)) << seed;
            htrs += s.core->stats.htrs;
            transitive += s.core->stats.transitive + s.core->stats.transred_units;
        }
        EXPECT_GT(htrs, 0);
        EXPECT_GT(transitive, 0);
    }
}

// A successful strategy satisfies the formula without search, so at most one of the eight counters
// may rise per solver, together with lucky_succeeded. The totals over many formulas then show that
// each strategy has worked at least once.
TEST_F(vaza_inprocessing, lucky_strategies_each_satisfy_some_formula) {
    // Counters of the eight strategies, in the order they are tried.
    const auto counters = [](const vaza::Stats& st) {
        return std::vector<int64_t>{st.lucky.trivially_false, st.lucky.trivially_true, st.lucky.forward_true,
                                    st.lucky.forward_false,   st.lucky.backward_false, st.lucky.backward_true,
                                    st.lucky.positive_horn,   st.lucky.negative_horn};
    };
    std::vector<int64_t> total(8, 0);
    // The two Horn strategies are rarely the first to succeed: one formula for each, then random
    // small formulas until every other strategy has satisfied one.
    const std::vector<cnf> horn = {
        {{-2, 3, -2}, {1, -5, 4, -2}, {-5, 1, 1}, {4, -4, 1, 5}, {-2, 3, -5, -2}, {-3, -5, -4}, {2, -2, 1},
         {-3, 4, 2}, {3, -3}, {5, -2, -4}, {-2, 5, 4, -1}, {2, 3}, {1, 1, 5}},
        {{-3, -1}, {1, 5}, {-4, 1}, {-6, 5}, {5, -4, -6}, {-1, 3, -3}, {5, 3}, {2, 3}, {-5, 2, -3}, {-2, -1}},
    };
    // Stops as soon as no total is zero. If the seeds run out first, the check after the loop
    // names the strategies that never succeeded.
    for (uint32_t seed = 1; seed <= 100000 && std::count(total.begin(), total.end(), 0) > 0; ++seed) {
        std::mt19937 rng(seed);
        int n = 3 + static_cast<int>(rng() % 5);
        cnf f;
        // Seeds 1 and 2 take the two fixed formulas, and n is replaced by their largest variable.
        // Later seeds draw 2 to 13 clauses of 1 to 3 literals over 3 to 7 variables.
        if (seed <= horn.size()) {
            f = horn[seed - 1];
            n = dade_test::max_var(f);
        } else {
            const int m = 2 + static_cast<int>(rng() % 12);
            for (int i = 0; i < m; ++i) {
                std::vector<int> c;
                const int k = 1 + static_cast<int>(rng() % 3);
                for (int j = 0; j < k; ++j) c.push_back(random_lit(rng, n));
                f.push_back(c);
            }
        }
        solver s;
        s.add(f);
        const int res = s.solve(0);
        ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << seed;
        if (res == 10) {
            ASSERT_TRUE(s.model_satisfies(f)) << seed;
        }
        const std::vector<int64_t> c = counters(s.core->stats);
        int64_t sum = 0;
        for (size_t k = 0; k < 8; ++k) {
            sum += c[k];
            total[k] += c[k];
        }
        ASSERT_EQ(sum, s.core->stats.lucky_succeeded) << seed;
        ASSERT_LE(sum, 1) << seed;
        if (sum == 1) {
            ASSERT_EQ(res, 10);
            ASSERT_EQ(s.core->stats.conflicts, 0) << seed; // no search ran
        }
    }
    for (size_t k = 0; k < 8; ++k) EXPECT_GT(total[k], 0) << "strategy " << k;
    // No attempt under assumptions.
    solver s;
    // Any assignment with 1 false or 2 true satisfies this, so it would be an easy target; the
    // zero count of attempts is therefore due to the assumption and not to a hard formula.
    s.add({{-1, 2}});
    s.ext.assume(1);
    ASSERT_EQ(s.solve(0), 10);
    EXPECT_EQ(s.core->stats.lucky_tried, 0);
}

TEST_F(vaza_inprocessing, vivification_keeps_answers_models_implied_clauses_and_chains) {
    for (const bool chains : {false, true}) {
        int64_t checked = 0, shortened = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            params().reset_all_to_default();
            // Seeds divisible by 3 run with vivify_instant off and the others with it on, so both
            // ways are checked with and without chains.
            set_params({{P::lrat_use, chains}, {P::vivify_instant, seed % 3 != 0}});
            const int n = 6 + static_cast<int>(seed % 9);
            cnf f = dade_test::random_ksat(n, 3 * n, 3, seed);
            const cnf g = implication_formula(n, seed + 7);
            // Half of g is still no more than its leading binary clauses, 6 to 8 of them for n =
            // 6. They give the propagation that lets ternary clauses be shortened.
            f.insert(f.end(), g.begin(), g.begin() + static_cast<long>(g.size() / 2));
            chain_checker chk;
            solver s(chains ? &chk : nullptr);
            s.add(f);
            // Called before the first solve, so it works on the input clauses and not on learned
            // ones; the solve after it checks that nothing was lost.
            s.core->vivify();
            const int res = s.solve(0);
            ASSERT_NO_FATAL_FAILURE(check_run(s, f, n, res, chains ? &chk : nullptr)) << seed;
            checked += s.core->stats.vivify_checked;
            shortened += s.core->stats.vivify_subsumed + s.core->stats.vivify_strengthened + s.core->stats.vivify_units;
        }
        EXPECT_GT(checked, 0);
        EXPECT_GT(shortened, 0);
    }
}

// Learned clauses vivified too: the subsumption phase after frequent reductions, with the
// redundant round given a budget, on instances that take many conflicts.
TEST_F(vaza_inprocessing, vivification_of_learned_clauses_in_search) {
    for (const bool chains : {false, true}) {
        params().reset_all_to_default();
        // Set once for each value of chains and shared by all instances below, which run with no
        // forced preprocessing rounds.
        set_params({{P::subsume_interval, 1}, {P::reduce_interval, 5}, {P::vivify_redundant_eff, 1000},
                    {P::lrat_use, chains}});
        int64_t checked = 0;
        for (const int holes : {5, 6}) {
            chain_checker chk;
            solver s(chains ? &chk : nullptr);
            s.add(dade_test::pigeonhole(holes));
            EXPECT_EQ(s.solve(0), 20) << holes;
            checked += s.core->stats.vivify_checked;
            if (chains) {
                EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
                EXPECT_EQ(chk.empty, 1);
            }
        }
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            std::vector<bool> planted;
            const cnf f = dade_test::planted_ksat(60, 250, 3, seed, planted);
            chain_checker chk;
            solver s(chains ? &chk : nullptr);
            s.add(f);
            ASSERT_EQ(s.solve(0), 10) << seed;
            ASSERT_TRUE(s.model_satisfies(f)) << seed;
            checked += s.core->stats.vivify_checked;
            if (chains) {
                EXPECT_TRUE(chk.failures.empty()) << chk.failures.front();
            }
        }
        EXPECT_GT(checked, 0);
    }
}

// Cubes split the formula into cases: it must be satisfiable exactly when it is satisfiable
// together with at least one cube. Fixed cases check the status and the return value, and random
// formulas check the covering against brute force.
TEST_F(vaza_inprocessing, cubes_cover_the_formula) {
    {
        // Depth 1 under an assumption: the assumption with x, then with -x.
        solver s;
        s.add({{-1, 2}, {-2, 3}, {-3, 4}, {1, 4, 5}, {-4, -5, 2}});
        s.ext.assume(5);
        vaza::CubesWithStatus out;
        ASSERT_TRUE(s.ext.generate_cubes(out, 1, 0));
        EXPECT_EQ(out.status, 0);
        ASSERT_EQ(out.cubes.size(), 2u);
        // Each cube starts with the assumption 5, followed by the split literal, which has
        // opposite signs in the two cubes.
        ASSERT_EQ(out.cubes[0].literals.size(), 2u);
        EXPECT_EQ(out.cubes[0].literals[0], 5);
        EXPECT_EQ(out.cubes[1].literals[0], 5);
        EXPECT_EQ(out.cubes[0].literals[1], -out.cubes[1].literals[1]);
        // Depth 0 asks for no split, and the call reports that nothing was generated.
        EXPECT_FALSE(s.ext.generate_cubes(out, 0, 0));
    }
    {
        // A refutation met while splitting: status 20, no cube, the formula stays unsatisfiable.
        solver s;
        // (-1 or 2) and (-1 or -2) exclude 1, while (1 or 3) and (1 or -3) demand it. No solve has
        // run before, so the contradiction has to be found by the splitting itself.
        s.add({{-1, 2}, {-1, -2}, {1, 3}, {1, -3}, {4, 5, 6}});
        vaza::CubesWithStatus out;
        s.ext.generate_cubes(out, 2, 0);
        EXPECT_EQ(out.status, 20);
        EXPECT_TRUE(out.cubes.empty());
        EXPECT_TRUE(s.core->unsat);
    }
    {
        // After a first solve: a satisfiable formula gives status 0 (the status only tells a
        // refutation) with cubes of which some is satisfiable; one already refuted gives 20 and
        // no cube; one left without active variables gives no generation at all (status 0, also
        // when it was refuted).
        const cnf sat_f = {{-1, 2}, {-2, 3}, {1, 4, 5}, {-4, -5, 2}, {-3, 6, 1}};
        // Variables 1 to 3 already give the contradiction, and (4 or 5 or 6) leaves other
        // variables active, so generation runs and reports 20. The last formula lacks that clause
        // and has none left to split on, hence false with status 0.
        const cnf unsat_f = {{1, 2}, {-1, 2}, {1, -2}, {-1, -2, 3}, {-1, -2, -3}, {4, 5, 6}};
        const cnf units_f = {{1}, {-1, 2}, {-2, 3}};
        const cnf fixed_unsat_f = {{1, 2}, {-1, 2}, {1, -2}, {-1, -2, 3}, {-1, -2, -3}};
        struct row {
            const cnf* f;
            // The field first is the answer of the solve before generating and also of the one
            // after it, so making cubes must not change what the formula answers.
            int first, status;
            bool generated;
        };
        for (const row& r : {row{&sat_f, 10, 0, true}, row{&unsat_f, 20, 20, true}, row{&units_f, 10, 0, false},
                             row{&fixed_unsat_f, 20, 0, false}}) {
            SCOPED_TRACE(r.first);
            solver s;
            s.add(*r.f);
            ASSERT_EQ(s.solve(0), r.first);
            vaza::CubesWithStatus out;
            EXPECT_EQ(s.ext.generate_cubes(out, 2, 0), r.generated);
            EXPECT_EQ(out.status, r.status);
            if (r.status == 20 || !r.generated) {
                EXPECT_TRUE(out.cubes.empty());
            } else {
                bool some = false;
                for (const vaza::raw_clause& cube : out.cubes) {
                    cnf with = *r.f;
                    for (const int l : cube.literals) with.push_back({l});
                    // The rows that get here use no variable above 6, so this bound covers the
                    // whole formula and the cube.
                    some = some || dade_test::brute_force_sat(with, 6);
                }
                EXPECT_TRUE(some);
            }
            EXPECT_EQ(s.solve(0), r.first);
        }
    }
    size_t split = 0, refuted = 0;
    for (int depth = 2; depth <= 4; ++depth)
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            const int n = 6 + static_cast<int>(seed % 7);
            const cnf f = seed % 2 ? implication_formula(n, seed) : dade_test::random_ksat(n, 4 * n, 3, seed);
            solver s;
            s.add(f);
            vaza::CubesWithStatus out;
            if (!s.ext.generate_cubes(out, depth, 0)) {
                // Refusing to generate is accepted for one reason alone: no active variable
                // remains. Any other refusal fails the test and does not silently skip the seed.
                ASSERT_EQ(s.core->stats.active, 0) << seed; // nothing left to split
                continue;
            }
            const bool sat = dade_test::brute_force_sat(f, n);
            if (out.status == 20) {
                ASSERT_FALSE(sat) << depth << " " << seed;
                ++refuted;
                continue;
            }
            // One split gives two cubes, so more than two shows that a branch was split again.
            if (out.cubes.size() > 2) ++split;
            bool some = false;
            for (const vaza::raw_clause& cube : out.cubes) {
                // No assumptions are set in this loop, so a cube holds split literals alone, at
                // most one per level of depth.
                ASSERT_LE(cube.literals.size(), static_cast<size_t>(depth));
                cnf with = f;
                for (const int l : cube.literals) with.push_back({l});
                some = some || dade_test::brute_force_sat(with, n);
            }
            // Checks the covering both ways: a satisfiable formula needs a satisfiable cube, and
            // an unsatisfiable one may not have any.
            ASSERT_EQ(some, sat) << depth << " " << seed;
            // The formula is still solvable afterwards, with its answer.
            ASSERT_EQ(s.solve(0), sat ? 10 : 20) << depth << " " << seed;
        }
    // Makes sure the loop met both outcomes often enough to mean something: cubes from repeated
    // splitting, and formulas refuted on the way.
    EXPECT_GT(split, 20u);
    EXPECT_GT(refuted, 0u);
}

} // namespace
