// The local-search walk of the search core: the best broken count of a round against a recount of
// the saved phases, break values on hand-made watches, the score table, the effort of the rounds
// before the search and of the walk rephase, answers with walking rephases and local-search rounds
// against brute force, assumptions, and the stop request.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/walk.h"

#include <chrono>
#include <thread>

namespace {

using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::P;

// Drives the walk in three ways: as a single round, as the walk of a rephase, and inside a full
// solve with local-search rounds or frequent rephasing. Two helpers judge the outcome
// independently: one recounts broken clauses from the saved phases, the other checks that the
// solver is back in a state the search can continue from. Small random formulas are compared with
// brute force, larger ones are planted or pigeonhole formulas whose answer is known beforehand.
// Parameters live outside the solver object, so tests set them before building a solver and reset
// them when they switch settings. Counters summed over many seeds are checked at the end, so a
// loop in which the walk achieved nothing cannot pass.
class vaza_walk : public vaza_test::root_fixture {};

// Walked clauses (irredundant, live) falsified by the saved phases; root-fixed variables count
// with their value.
int64_t falsified_by_saved_phases(const InternalState& s) {
    int64_t broken = 0;
    for (const vaza::Clause* c : s.clauses) {
        if (c->garbage || c->redundant) continue;
        bool sat = false;
        for (const int l : *c) {
            const int v = std::abs(l);
            // A root value wins over the saved phase, because the walk cannot change a fixed
            // variable and its old phase may disagree with it.
            const int value = s.fixed(v) ? s.fixed(v) : s.phases.saved[static_cast<size_t>(v)];
            // Compares signs: with value -1 the literal -3 is true, since both sides are false,
            // while 3 is false.
            sat = sat || (value > 0) == (l > 0);
        }
        broken += sat ? 0 : 1;
    }
    return broken;
}

// After a round: level 0, only root units assigned, every clause watched by its first two literals.
void expect_search_state(InternalState& s) {
    EXPECT_EQ(s.level(), 0);
    // Root-fixed variables are skipped because they rightly keep their value at level 0; any other
    // value would be left over from the walk's own assignment.
    for (int v = 1; v <= s.max_var; ++v)
        if (!s.fixed(v)) {
            EXPECT_EQ(s.val(v), 0) << v;
        }
    size_t watches = 0, live = 0;
    for (int v = 1; v <= s.max_var; ++v) watches += s.watches(v).size() + s.watches(-v).size();
    for (const vaza::Clause* c : s.clauses) live += c->garbage ? 0 : 1;
    // Two watches per live clause: a clause the walk failed to reconnect makes the sum too small,
    // a watch left on a garbage clause or added twice makes it too large.
    EXPECT_EQ(watches, 2 * live);
}

TEST_F(vaza_walk, best_count_of_each_round_matches_a_recount) {
    int satisfied_rounds = 0, improving_rounds = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Gives 30, 45, 60 or 75 variables. Every third seed has 3 clauses per variable, mostly
        // satisfiable, the others 5, mostly unsatisfiable: seed 3 gives 75 variables and 225
        // clauses, seed 1 gives 45 variables and also 225.
        const int n = 30 + static_cast<int>(seed % 4) * 15;
        const cnf f = dade_test::random_ksat(n, n * (seed % 3 == 0 ? 3 : 5), 3, 500 + seed);
        InternalState s;
        vaza_test::load(s, f, n);
        // The largest value lets the first round pass the comparison below, whatever minimum it
        // reaches.
        int64_t previous = INT64_MAX;
        for (const int64_t limit : {0, 50, 500, 5000, 50000}) {
            SCOPED_TRACE(limit);
            const int64_t before = s.stats.walk_minimum;
            const int res = s.walk_round(limit, limit % 2 == 0);
            // 20 means unsatisfiable, which flipping literals cannot prove; without assumptions a
            // round may only find a model or give up.
            ASSERT_NE(res, 20);
            EXPECT_LE(s.stats.walk_minimum, previous);
            previous = s.stats.walk_minimum;
            improving_rounds += s.stats.walk_minimum < before ? 1 : 0;
            // Checked after rounds without improvement as well: the saved phases must then still
            // be those of the older minimum, not the last assignment the walk happened to reach.
            EXPECT_EQ(falsified_by_saved_phases(s), s.stats.walk_minimum);
            if (res == 10) {
                EXPECT_EQ(s.stats.walk_minimum, 0);
                ++satisfied_rounds;
            }
            for (int v = 1; v <= n; ++v) EXPECT_EQ(s.phases.prev[static_cast<size_t>(v)], s.phases.saved[static_cast<size_t>(v)]);
            expect_search_state(s);
        }
        // The search still answers right on the walked formula.
        const int res = s.solve();
        ASSERT_NE(res, 0);
        if (res == 10) {
            EXPECT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
        }
    }
    // 24 seeds with five limits make 120 rounds; these floors keep the checks for satisfied and
    // improving rounds from being skipped unnoticed.
    EXPECT_GT(satisfied_rounds, 5);
    EXPECT_GT(improving_rounds, 40);
}

TEST_F(vaza_walk, first_assignment_satisfying_everything_needs_no_flip) {
    InternalState s;
    // Every clause has a positive literal, so the starting assignment with all variables true
    // satisfies the formula: 1 covers the first clause, 2 the second, 3 the third.
    vaza_test::load(s, {{1, -2}, {2, 3}, {-1, 3, 4}}, 4);
    EXPECT_EQ(s.walk_round(1000, true), 10);
    EXPECT_EQ(s.stats.walk_flips, 0);
    EXPECT_EQ(s.stats.walk_minimum, 0);
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(s.phases.saved[static_cast<size_t>(v)], 1);
}

TEST_F(vaza_walk, break_value_counts_clauses_left_without_another_true_literal) {
    // Clause (1 2 3 4) watched by the true 1; the others take all eight value combinations.
    for (unsigned m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        InternalState s;
        vaza_test::load(s, {{1, 2, 3, 4}, {1, -2}}, 4);
        // Loading has already set up watches; they are removed so that the break value of 1 is
        // computed from just the two watches added by hand below.
        s.clear_watches();
        // Values are indexed by signed literal, so both signs must be written together; setting
        // one alone would leave a variable and its negation inconsistent.
        s.values[1] = 1;
        s.values[-1] = -1;
        for (int v = 2; v <= 4; ++v) {
            // Bit v - 2 of m decides variable v: m = 5 makes 2 and 4 true and 3 false.
            const signed char b = (m >> (v - 2)) & 1 ? 1 : -1;
            s.values[v] = b;
            s.values[-v] = static_cast<signed char>(-b);
        }
        vaza::Clause* c = s.clauses[0];
        vaza::Clause* bin = s.clauses[1];
        s.watches(1).push_back(vaza::Watch(2, c, 4));
        s.watches(1).push_back(vaza::Watch(-2, bin, 2));
        // Flipping 1 breaks the long clause only if 2, 3 and 4 are all false, and the binary one
        // only if 2 is true. So m = 0 gives 1 + 0, m = 1 gives 0 + 1 and m = 2 gives 0 + 0; the
        // two cases exclude each other and the sum never reaches 2.
        const unsigned expected = (m == 0 ? 1u : 0u) + (s.val(-2) > 0 ? 0u : 1u);
        EXPECT_EQ(s.walk_break_value(1), expected);
        // The first true literal after position 0 moved to position 1, those before it one to the
        // right; without one the order stays.
        std::vector<int> order = {1, 2, 3, 4};
        // With m = 4 only 4 is true, so the expected order is 1 4 2 3. With m = 5 the literal 2 is
        // found first and goes back to where it was.
        for (size_t k = 1; k < 4; ++k)
            if (s.val(order[k]) > 0) {
                const int r = order[k];
                order.erase(order.begin() + static_cast<long>(k));
                order.insert(order.begin() + 1, r);
                break;
            }
        EXPECT_EQ(std::vector<int>(c->begin(), c->end()), order);
        // The blocking literal must follow the literal moved to position 1, so that the next look
        // at this watch meets a true literal first; for m = 0 it stays 2.
        EXPECT_EQ(s.watches(1)[0].blit, order[1]);
    }
}

TEST_F(vaza_walk, score_table_falls_by_the_break_constant) {
    struct row {
        int64_t walks;
        double size, cb;
    };
    // Sizes between two table points are interpolated: 3.5 lies midway between 3 and 4 and expects
    // (2.5 + 2.85) / 2 = 2.675. The same size with a walk count of 2 expects 2.0, so the size
    // matters on odd walks but not on that even one.
    const std::vector<row> rows = {{2, 3.5, 2.0}, {1, 0.0, 2.0},  {1, 3.0, 2.5},  {1, 3.5, 2.675},
                                   {1, 4.0, 2.85}, {1, 6.0, 5.1}, {1, 7.5, 8.55}, {3, 4.5, 3.275}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.walks << " " << r.size);
        EXPECT_NEAR(vaza::Walker::break_constant(r.walks, r.size), r.cb, 1e-12);
    }
    InternalState s;
    // An odd count makes the constant depend on the size passed next: 3.0 gives 2.5, the base used
    // in the checks below.
    s.stats.walks = 1;
    const vaza::Walker w(3.0, 10, s);
    ASSERT_GT(w.table.size(), 100u);
    EXPECT_EQ(w.table[0], 1.0);
    // Exact comparison is intended: the table must come from repeated multiplication by the same
    // rounded factor, as a power function could differ in the last bits.
    for (size_t k = 1; k < w.table.size(); ++k) ASSERT_EQ(w.table[k], w.table[k - 1] * (1.0 / 2.5));
    EXPECT_GT(w.epsilon, 0.0);
    EXPECT_EQ(w.epsilon, w.table.back());
    // The table ends at the last score above zero, as one more factor underflows. Breaks beyond
    // the table can use epsilon and still keep a nonzero chance.
    EXPECT_EQ(w.epsilon * (1.0 / 2.5), 0.0);
}

TEST_F(vaza_walk, efforts_of_the_local_search_rounds_and_of_the_walk_rephase) {
    // Pigeonhole 6 keeps clauses broken, so every round spends its whole effort; one flip adds at
    // most the clause size plus the broken clauses plus one.
    const cnf f = dade_test::pigeonhole(6);
    // A round tests its limit between flips, so it may overrun by the cost of one flip; the upper
    // bounds below allow this much per round.
    const int64_t margin = 200;
    set_params({{P::walk_min_eff, 1000}, {P::lucky, 0}});
    for (const int rounds : {0, 1, 2, 3}) {
        SCOPED_TRACE(rounds);
        InternalState s;
        vaza_test::load(s, f, 42);
        s.limit("localsearch", rounds);
        // With no conflicts allowed the solve ends undecided after the local-search rounds, so the
        // walk counters hold nothing but those rounds.
        s.limit("conflicts", 0);
        EXPECT_EQ(s.solve(), 0);
        // Round i costs i * i times the minimum effort. Three rounds give 3 * 4 * 7 / 6 = 14,
        // hence 14000; zero rounds give 0, and both bounds then demand that nothing was spent.
        const int64_t effort = 1000 * (rounds * (rounds + 1) * (2 * rounds + 1) / 6); // 1 + 4 + 9
        EXPECT_EQ(s.stats.walks, rounds);
        EXPECT_GE(s.stats.walk_propagations, effort);
        EXPECT_LE(s.stats.walk_propagations, effort + rounds * margin);
    }
    // The rephase walk: relative effort per mille of the search propagations, integer quotient
    // first, then the bounds.
    struct row {
        int rel, min, max;
        int64_t propagations, effort;
    };
    // First row: 20 / 1000 is 0 in integers, so the effort rises to the minimum 100000 despite the
    // many propagations. Second: 2000 / 1000 = 2, times 3000 gives 6000, within the bounds. Third:
    // 5 * 3000 = 15000 is cut to the maximum 4000.
    const std::vector<row> rows = {{20, 100000, 10000000, 1000000000, 100000},
                                   {2000, 1000, 10000000, 3000, 6000},
                                   {5000, 1000, 4000, 3000, 4000}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.rel);
        params().reset_all_to_default();
        set_params({{P::walk_rel_eff, r.rel}, {P::walk_min_eff, r.min}, {P::walk_max_eff, r.max}});
        InternalState s;
        vaza_test::load(s, f, 42);
        // The counter is set by hand and the walk called directly, so the effort follows from the
        // row instead of from a search that would have to reach this count.
        s.stats.propagations = r.propagations;
        s.walk();
        EXPECT_EQ(s.stats.walks, 1);
        EXPECT_GE(s.stats.walk_propagations, r.effort);
        EXPECT_LE(s.stats.walk_propagations, r.effort + margin);
        expect_search_state(s);
    }
}

TEST_F(vaza_walk, local_search_answer_is_checked_by_deciding_the_saved_phases) {
    set_params({{P::lucky, 0}});
    int found = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::vector<bool> planted;
        const cnf f = dade_test::planted_ksat(60, 180, 3, seed, planted);
        InternalState s;
        vaza_test::load(s, f, 60);
        s.limit("localsearch", 3);
        int res = 0;
        const std::string out = capture([&] { res = s.solve(); });
        ASSERT_EQ(res, 10);
        EXPECT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
        // The message is due only when the walk itself found the model. If the search had to
        // finish the job the answer is still 10, so such seeds are passed over and the final count
        // demands more than five direct hits.
        if (s.stats.conflicts == 0 && s.stats.walk_minimum == 0) {
            EXPECT_NE(out.find("Local search determined formula to be satisfiable: SAT (10)"), std::string::npos);
            ++found;
        }
    }
    EXPECT_GT(found, 5);
}

TEST_F(vaza_walk, assumptions_are_never_flipped_and_their_conflicts_end_the_round) {
    set_params({{P::lucky, 0}});
    struct row {
        cnf f;
        std::vector<int> assumed;
    };
    const std::vector<row> rows = {
        {{{-1, -2}, {2, 3}}, {1, 2}},     // a clause falsified by the assumptions alone
        {{{1, 2}, {2, 3}}, {1, -1}},      // a false assumption
        {{{-1}, {2, 3}}, {1}},            // an assumption false at the root
    };
    for (const row& r : rows) {
        InternalState s;
        vaza_test::load(s, r.f, 3);
        for (const int a : r.assumed) s.assume(a);
        s.limit("localsearch", 1);
        std::string out;
        int res = 0;
        out = capture([&] { res = s.solve(); });
        EXPECT_EQ(res, 20);
        EXPECT_NE(out.find("Local search determined assumptions to be inconsistent: UNSAT (20)"), std::string::npos);
        bool some_failed = false;
        for (const int a : r.assumed) some_failed = some_failed || s.failed(a);
        EXPECT_TRUE(some_failed);
    }
    // Random formulas under random assumptions: the walk keeps them, answers equal brute force.
    std::mt19937 rng(5);
    int sat = 0, unsat = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        const int n = 8 + static_cast<int>(seed % 7);
        cnf f = dade_test::random_ksat(n, static_cast<int>(3.5 * n), 3, 800 + seed);
        std::vector<int> assumed;
        // Variables are drawn with replacement, so the three assumptions may repeat or contradict
        // one another; both cases must give the brute-force answer too.
        for (int k = 0; k < 3; ++k) assumed.push_back(static_cast<int>(rng() % static_cast<uint32_t>(n) + 1) * (rng() % 2 ? 1 : -1));
        InternalState s;
        vaza_test::load(s, f, n);
        for (const int a : assumed) s.assume(a);
        s.limit("localsearch", 2);
        const int res = s.solve();
        cnf with = f;
        // An assumption acts like a unit clause for a single solve, so adding units to a copy
        // gives brute force the same question.
        for (const int a : assumed) with.push_back({a});
        ASSERT_EQ(res, dade_test::brute_force_sat(with, n) ? 10 : 20) << seed;
        EXPECT_GT(s.stats.walks, 0);
        if (res == 10) {
            ASSERT_TRUE(dade_test::satisfies(with, vaza_test::model_of(s))) << seed;
            for (const int a : assumed) EXPECT_EQ(s.phases.saved[static_cast<size_t>(std::abs(a))] > 0, a > 0) << seed;
            ++sat;
        } else {
            ++unsat;
        }
    }
    EXPECT_GT(sat, 10);
    EXPECT_GT(unsat, 10);
}

TEST_F(vaza_walk, answers_with_walking_rephases_and_local_search_rounds) {
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        int localsearch;
    };
    const std::vector<mode> modes = {
        {"focused only", {{P::stabilize, 0}}, 0},
        {"stable and focused", {}, 0},
        {"stable mode only", {{P::walk_non_stable, 0}, {P::stabilize_interval, 10}}, 0},
        {"redundant clauses too", {{P::walk_redundant, 1}, {P::stabilize, 0}}, 0},
        {"rounds before the search", {{P::lucky, 0}}, 2},
    };
    for (const mode& m : modes) {
        SCOPED_TRACE(m.name);
        int64_t walks = 0, rephases = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // Settings outlive a solver, so each run starts from the defaults; otherwise the
            // settings of one mode would leak into the next.
            params().reset_all_to_default();
            set_params(m.settings);
            set_params({{P::rephase_interval, 1}, {P::walk_min_eff, 300}});
            const int n = 10 + static_cast<int>(seed % 7);
            const cnf f = dade_test::random_ksat(n, static_cast<int>(4.3 * n), 3, 1200 + seed);
            InternalState s;
            vaza_test::load(s, f, n);
            s.limit("localsearch", m.localsearch);
            const int res = s.solve();
            ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << seed;
            if (res == 10) {
                ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s))) << seed;
            }
            walks += s.stats.walks;
            rephases += s.stats.rephased.walk;
        }
        // Larger instances: unsatisfiable by construction and planted models.
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            params().reset_all_to_default();
            set_params(m.settings);
            set_params({{P::rephase_interval, 1}, {P::walk_min_eff, 300}});
            std::vector<bool> planted;
            const cnf sat = dade_test::planted_ksat(150, 600, 3, seed, planted);
            const cnf pigeons = dade_test::pigeonhole(6);
            // These formulas are too large for brute force; the address of the formula tells which
            // answer is known, 20 for the pigeonhole formula and a checked model for the planted
            // one.
            for (const cnf* f : {&sat, &pigeons}) {
                InternalState s;
                vaza_test::load(s, *f, dade_test::max_var(*f));
                s.limit("localsearch", m.localsearch);
                const int res = s.solve();
                if (f == &pigeons) EXPECT_EQ(res, 20);
                else ASSERT_TRUE(res == 10 && dade_test::satisfies(*f, vaza_test::model_of(s)));
                walks += s.stats.walks;
                rephases += s.stats.rephased.walk;
            }
        }
        EXPECT_GT(walks, 5);
        if (m.localsearch == 0) {
            // With no rounds before the search, a rephase is the sole source of walks, so the two
            // counters must agree.
            EXPECT_EQ(walks, rephases);
        }
    }
}

TEST_F(vaza_walk, stop_request_and_forced_termination_end_the_walk) {
    set_params({{P::walk_min_eff, 10000000}, {P::lucky, 0}});
    const cnf f = dade_test::pigeonhole(9);
    {
        // Forced termination after a few checks: the first round stops early, the search too.
        InternalState s;
        vaza_test::load(s, f, 90);
        s.limit("localsearch", 3);
        // The limit counts termination checks rather than flips; fewer than 40 flips shows that
        // the walk itself makes these checks and does not run on to its effort limit.
        s.limit("terminate", 40);
        EXPECT_EQ(s.solve(), 102);
        EXPECT_LT(s.stats.walk_flips, 40);
        EXPECT_LE(s.stats.walks, 3);
        expect_search_state(s);
    }
    {
        // A stop request from another thread while a long round runs.
        InternalState s;
        vaza_test::load(s, f, 90);
        s.limit("localsearch", 5);
        std::thread stopper([&s] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            s.request_terminate();
        });
        const int res = s.solve();
        // Joined before the block ends: the thread uses the solver by reference, and destroying a
        // thread that is still joinable terminates the program.
        stopper.join();
        EXPECT_EQ(res, 102);   // unstopped, the search goes on to its own answer
        EXPECT_GT(s.stats.walk_flips, 0);
        // Five full rounds would cost 1 + 4 + 9 + 16 + 25 = 55 times the minimum effort, so
        // staying below shows that the request cut the rounds short.
        EXPECT_LT(s.stats.walk_propagations, 10000000 * 55LL);
        expect_search_state(s);
    }
}

} // namespace
