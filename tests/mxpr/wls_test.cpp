// The weighted local search: after every flip of random walks the incremental state equals a
// recomputation; the settings table; start values, dynamic weights, tie rules; the driver on the
// preprocessor's instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engines/mxpr/preprocessor.h"
#include "engines/mxpr/wls.h"
#include "tests/mxpr/brute_force.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace wls;

namespace {

// Must stay above any soft weight used here, since a clause counts as hard when its weight equals
// this value. Random soft weights reach 6 at most.
constexpr uint64_t c_top = 1000;

struct wcnf {
    int vars = 0;
    zt::zt_vector<zt::zt_vector<int>> cls; // signed 1-based literals
    zt::zt_vector<uint64_t> w;             // c_top: hard
};

// Loads f into s and derives the settings from it. settings() runs last because it depends on the
// loaded instance, and it assigns fields such as smooth_prob, so a test that wants other values
// must set them after this call.
void build(WeightedSearch& s, const wcnf& f) {
    zt::zt_vector<zt::zt_vector<litk>> lits;
    zt::zt_vector<int> lens;
    for (size_t c = 0; c < f.cls.size(); ++c) {
        zt::zt_vector<litk> l;
        for (const int x : f.cls[c]) l.push_back(litk{static_cast<int>(c), std::abs(x), static_cast<uint8_t>(x > 0)});
        // A default litk closes each literal list. The length pushed below does not count it, so
        // loops over clause_len stop before it.
        l.push_back(litk{});
        lits.push_back(l);
        lens.push_back(static_cast<int>(f.cls[c].size()));
    }
    s.build_instance(f.vars, static_cast<int>(f.cls.size()), c_top, lits, lens, f.w);
    s.settings();
}

// About a third of the clauses are hard. Soft clauses weigh 0 to 6 when weighted is set, and 1
// otherwise. Weight 0 is deliberately possible, because a falsified clause of no weight still has
// to be tracked.
wcnf random_wcnf(std::mt19937& rng, bool weighted) {
    wcnf f;
    f.vars = std::uniform_int_distribution<int>(3, 12)(rng);
    const int n = std::uniform_int_distribution<int>(1, 30)(rng);
    for (int i = 0; i < n; ++i) {
        zt::zt_vector<int> c;
        const int len = std::uniform_int_distribution<int>(1, 4)(rng);
        // Distinct variables: the instance's clauses never repeat a variable.
        while (static_cast<int>(c.size()) < len && static_cast<int>(c.size()) < f.vars) {
            const int v = std::uniform_int_distribution<int>(1, f.vars)(rng);
            if (std::find(c.begin(), c.end(), v) != c.end() || std::find(c.begin(), c.end(), -v) != c.end()) continue;
            c.push_back((rng() & 1) ? v : -v);
        }
        f.cls.push_back(c);
        f.w.push_back(rng() % 3 == 0 ? c_top : (weighted ? rng() % 7 : 1));
    }
    return f;
}

// Every incremental figure against its definition.
void expect_consistent(const WeightedSearch& s) {
    int hard_unsat = 0;
    uint64_t soft_weight = 0;
    zt::zt_vector<int64_t> score(static_cast<size_t>(s.num_vars) + 1, 0);
    for (int c = 0; c < s.num_clauses; ++c) {
        const size_t ci = static_cast<size_t>(c);
        int count = 0, last = 0;
        for (int k = 0; k < s.clause_len[ci]; ++k) {
            const litk& l = s.clause_lits[ci][static_cast<size_t>(k)];
            if (s.cur_value[static_cast<size_t>(l.var)] == l.positive) {
                ++count;
                last = l.var;
            }
        }
        ASSERT_EQ(s.true_count[ci], count) << "clause " << c;
        // true_var is compared only at a count of one, where the variable's flip would falsify the
        // clause.
        if (count == 1) {
            ASSERT_EQ(s.true_var[ci], last) << "clause " << c;
            score[static_cast<size_t>(last)] -= static_cast<int64_t>(s.dyn_weight[ci]);
        }
        const bool hard = s.input_weight[ci] == s.top_weight;
        if (count == 0) {
            for (int k = 0; k < s.clause_len[ci]; ++k)
                score[static_cast<size_t>(s.clause_lits[ci][static_cast<size_t>(k)].var)] +=
                    static_cast<int64_t>(s.dyn_weight[ci]);
            if (hard) {
                ++hard_unsat;
                // The list and the position table must mirror each other. Together with the size
                // comparison after the loop, this proves that hard_unsat holds exactly the
                // falsified hard clauses.
                ASSERT_EQ(s.hard_unsat[static_cast<size_t>(s.hard_unsat_pos[ci])], c);
            } else {
                // The cost of an assignment is counted in input weights, whereas scores use the
                // dynamic weights that the search raises.
                soft_weight += s.input_weight[ci];
                ASSERT_EQ(s.soft_unsat[static_cast<size_t>(s.soft_unsat_pos[ci])], c);
            }
        }
        if (hard) {
            // A hard clause starts at dynamic weight 1 and grows in steps of hard_weight_inc: with
            // a step of 3 the values are 1, 4, 7 and so on. It belongs to raised_hard exactly
            // while it is above 1.
            ASSERT_EQ((s.dyn_weight[ci] - 1) % s.hard_weight_inc, 0u);
            const bool raised = std::find(s.raised_hard.begin(), s.raised_hard.end(), c) != s.raised_hard.end();
            ASSERT_EQ(raised, s.dyn_weight[ci] > 1);
        }
    }
    ASSERT_EQ(s.hard_unsat_count, hard_unsat);
    ASSERT_EQ(static_cast<int>(s.hard_unsat.size()), hard_unsat);
    ASSERT_EQ(s.raised_hard_count, static_cast<int>(s.raised_hard.size()));
    ASSERT_EQ(s.soft_unsat_weight, soft_weight);
    for (int v = 1; v <= s.num_vars; ++v) {
        ASSERT_EQ(s.score[static_cast<size_t>(v)], score[static_cast<size_t>(v)]) << "variable " << v;
        const int pos = s.good_var_pos[static_cast<size_t>(v)];
        // -1 marks a variable outside the list. The check runs one way: a listed variable must
        // have a positive score, but a positive score outside the list is accepted.
        if (pos != -1) {
            ASSERT_EQ(s.good_vars[static_cast<size_t>(pos)], v);
            ASSERT_GT(s.score[static_cast<size_t>(v)], 0);
        }
    }
}

} // namespace

TEST(wls, incremental_state_equals_recomputation_after_every_flip) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const wcnf f = random_wcnf(rng, seed % 2 == 0);
        WeightedSearch s(seed);
        build(s, f);
        // The seed mixes the modes: even seeds are weighted, multiples of 3 switch neighbours off
        // and multiples of 5 smooth often. Seed 30 has all three.
        if (seed % 3 == 0) s.use_neighbours = 0;
        if (seed % 5 == 0) s.smooth_prob = 0.5f; // smoothing often
        s.init({});
        expect_consistent(s);
        for (int step = 1; step <= 300; ++step) {
            // With no falsified clause and no good variable left, pick_var has nothing to choose
            // from.
            if (s.hard_unsat.empty() && s.soft_unsat.empty() && s.good_vars.empty()) break;
            // Every fourth step flips an arbitrary variable, so the bookkeeping is also tested on
            // moves that pick_var would not make.
            const int v = (step % 4 == 0) ? 1 + static_cast<int>(rng() % static_cast<uint32_t>(f.vars)) : s.pick_var();
            s.flip(v);
            // pick_var breaks ties by the step of the last flip, so the test, which stands in for
            // the search loop, records it.
            s.last_flip[static_cast<size_t>(v)] = step;
            expect_consistent(s);
            if (::testing::Test::HasFatalFailure()) return;
            // A flip never leaves the flipped variable among the good ones.
            EXPECT_EQ(s.good_var_pos[static_cast<size_t>(v)], -1);
        }
    }
}

TEST(wls, settings_table) {
    struct row {
        bool weighted;
        int vars;
        uint64_t top;
        float walk, smooth;
        int sample;
        uint64_t inc, cap;
        int64_t steps;
    };
    // The rows sit on both sides of the switches: 1099 and 1100 variables without weights, 10 and
    // 2001 with weights, and a top of HARDWEIGHT, which raises both the hard increment and the
    // soft cap.
    const zt::zt_vector<row> table = {
        {false, 1099, c_top, 0.0f, 0.01f, 15, 1, 0, 200000000},
        {false, 1100, c_top, 0.091f, 0.000003f, 42, 1, 400, 200000000},
        {true, 10, c_top, 0.1f, 0.01f, 15, 3, 0, 10000000},
        {true, 2001, c_top, 0.1f, 0.0001f, 15, 3, 0, 10000000},
        {true, 10, mxpr::HARDWEIGHT, 0.1f, 0.01f, 15, 300, 500, 10000000},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.vars);
        // Just two unit clauses, (1) and (-2). The larger variable counts are only declared, which
        // is enough because the settings react to the number itself.
        zt::zt_vector<zt::zt_vector<litk>> lits = {{litk{0, 1, 1}, litk{}}, {litk{1, 2, 0}, litk{}}};
        WeightedSearch s;
        // Neither weight equals the top, so both clauses are soft, and the single 5 is what makes
        // the instance weighted.
        s.build_instance(r.vars, 2, r.top, lits, {1, 1}, {r.weighted ? 5u : 1u, 1});
        s.settings();
        EXPECT_EQ(s.weighted, r.weighted ? 1 : 0);
        EXPECT_FLOAT_EQ(s.walk_prob, r.walk);
        EXPECT_FLOAT_EQ(s.smooth_prob, r.smooth);
        EXPECT_EQ(s.sample_size, r.sample);
        EXPECT_EQ(s.hard_weight_inc, r.inc);
        EXPECT_EQ(s.soft_weight_cap, r.cap);
        EXPECT_EQ(s.step_limit, r.steps);
        EXPECT_FLOAT_EQ(s.good_random_prob, 0.01f);
        EXPECT_EQ(s.no_improve_steps, 10000000);
        EXPECT_EQ(s.raised_hard_min, 0);
    }
}

TEST(wls, start_values_weights_and_ties) {
    // (1 | 2) hard, (-1) weight 5, (3) weight 0, variable 4 in no clause.
    const wcnf f{4, {{1, 2}, {-1}, {3}}, {c_top, 5, 0}};
    WeightedSearch s(7);
    build(s, f);
    EXPECT_EQ(s.weighted, 1); // a soft weight of 0 counts as other than 1
    // Entry 0 is unused because variables count from 1. The 7 for variable 2 is neither 0 nor 1,
    // so that value is left to the search and may come out either way.
    s.init({0, 1, 7, 0, 1});
    EXPECT_EQ(s.cur_value[1], 1);
    EXPECT_EQ(s.cur_value[3], 0);
    EXPECT_EQ(s.cur_value[4], 1);
    EXPECT_TRUE(s.cur_value[2] == 0 || s.cur_value[2] == 1);
    EXPECT_EQ(s.dyn_weight[0], 1u);
    EXPECT_EQ(s.dyn_weight[1], 5u);
    // Clause 1 starts at weight 5, above 1, and is therefore listed as raised from the beginning.
    EXPECT_EQ(s.raised_soft, (zt::zt_vector<int>{1}));
    EXPECT_EQ(s.soft_unsat_weight, 5u); // (3) is falsified but weighs 0
    EXPECT_EQ(s.score[4], 0);
    expect_consistent(s);
    // Equal scores: the variable flipped longer ago wins; never flipped beats any step.
    s.score[1] = s.score[2] = 4;
    s.last_flip[1] = 3;
    s.last_flip[2] = 0;
    // Scores and the list are overwritten by hand here, which breaks their agreement with the
    // clauses, so the consistency check has to come before. A random probability of 0 leaves the
    // tie rule alone to decide.
    s.good_vars = {1, 2};
    s.good_random_prob = 0;
    EXPECT_EQ(s.pick_var(), 2);
    // Same seed, same draws.
    WeightedSearch a(11), b(11);
    build(a, f);
    build(b, f);
    a.init({});
    b.init({});
    EXPECT_EQ(a.cur_value, b.cur_value);
}

TEST(wls, stuck_steps_pick_hard_clauses_first) {
    // Hard (1) and (-1) can never both hold; soft (2) stays falsified beside them.
    const wcnf f{2, {{1}, {-1}, {2}}, {c_top, c_top, 3}};
    WeightedSearch s(3);
    build(s, f);
    s.walk_prob = 0;
    s.init({0, 0, 1});
    for (int step = 1; step <= 40; ++step) {
        // Once a good variable exists, pick_var would take it from that list, and the step would
        // no longer show what a stuck search does.
        if (!s.good_vars.empty()) break;
        const int v = s.pick_var();
        EXPECT_EQ(v, 1) << step; // only the hard clauses' variable
        s.flip(v);
        s.last_flip[1] = step;
        expect_consistent(s);
    }
}

class wls_driver : public mxpr_test::root_fixture {};

TEST_F(wls_driver, on_the_preprocessor_instance) {
    {
        // A start model satisfying every clause is recorded at once.
        mxpr::Preprocessor p;
        p.init1({{1, 2}, {-1}, {2}}, {c_top, 4, 3}, c_top);
        zt::zt_vector<bool> out;
        // The start model is indexed from 0 here, unlike the one passed to init. A time limit of
        // 0.0 is enough because the start already satisfies all three clauses.
        EXPECT_TRUE(do_search(p.pi, {false, true}, out, 0.0, 0, 1));
        EXPECT_EQ(out, (zt::zt_vector<bool>{false, true}));
    }
    {
        // Only hard clauses: the first hard-feasible assignment weighs 0.
        mxpr::Preprocessor p;
        p.init1({{1, 2}, {-1, 2}, {-2, 3}}, {c_top, c_top, c_top}, c_top);
        zt::zt_vector<bool> out;
        ASSERT_TRUE(do_search(p.pi, {}, out, 1.0, 0, 5));
        // The first two clauses force variable 2 whatever variable 1 is, and the third then forces
        // variable 3. Variable 1 stays free and is not checked.
        EXPECT_TRUE(out[1] && out[2]);
    }
    {
        // Unsatisfiable hard part: false, out untouched.
        mxpr::Preprocessor p;
        p.init1({{1}, {-1}, {2}}, {c_top, c_top, 1}, c_top);
        zt::zt_vector<bool> out{true, true, true};
        EXPECT_FALSE(do_search(p.pi, {}, out, 0.05, 0, 5));
        EXPECT_EQ(out.size(), 3u);
    }
    {
        // A removed clause and a clause without literals never reach the search.
        mxpr::Preprocessor p;
        p.init1({{1}, {-1}, {2}}, {c_top, c_top, 1}, c_top);
        // The same clauses had no solution in the block above. With (-1) marked as removed, only
        // the hard (1) is left, so the search must succeed with variable 1 true.
        p.pi.isClauseRemoved[1] = 1;
        p.pi.clauses[2].lit.clear();
        zt::zt_vector<bool> out;
        ASSERT_TRUE(do_search(p.pi, {}, out, 1.0, 0, 5));
        EXPECT_TRUE(out[0]);
    }
    // Random weighted instances: the result satisfies the hard clauses and reaches the optimum
    // of these tiny instances within the time.
    int optimal = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        wcnf f = random_wcnf(rng, true);
        mxpr_test::weighted g;
        g.vars = f.vars;
        for (size_t c = 0; c < f.cls.size(); ++c) {
            g.cls.push_back(f.cls[c]);
            // The brute-force oracle marks a hard clause by an empty weight list; a soft clause
            // carries one weight for the single objective.
            g.w.push_back(f.w[c] == c_top ? zt::zt_vector<uint64_t>{} : zt::zt_vector<uint64_t>{f.w[c]});
        }
        const uint64_t opt = mxpr_test::optimum(g, 1, 0);
        mxpr::Preprocessor p;
        p.init1(f.cls, f.w, c_top);
        zt::zt_vector<bool> out;
        const bool found = do_search(p.pi, {}, out, 0.05, 0, seed);
        // No assignment satisfies the hard clauses, so the search must report failure, and the
        // seed does not count towards the optimum tally.
        if (opt == mxpr_test::c_none) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << seed;
        zt::zt_vector<int> model;
        for (size_t v = 0; v < out.size(); ++v) model.push_back(out[v] ? static_cast<int>(v) + 1 : -static_cast<int>(v) - 1);
        const auto cost = mxpr_test::costs(g, 1, mxpr_test::bits_of(model));
        // An empty cost list means that a hard clause is violated, so this line is the feasibility
        // check for the returned model.
        ASSERT_FALSE(cost.empty()) << seed;
        EXPECT_GE(cost[0], opt);
        optimal += cost[0] == opt;
    }
    // A local search gives no guarantee of optimality, so the test asks for more than 20 optimal
    // results out of 30 seeds instead of all.
    EXPECT_GT(optimal, 20);
}

TEST_F(wls_driver, restart_loop_and_best_solution_line) {
    // (-1) and (2) soft, (1 | 2) hard: the restart loop stops at weight 0 with 1 false, 2 true.
    const wcnf f{2, {{-1}, {2}, {1, 2}}, {2, 3, c_top}};
    WeightedSearch s(9);
    build(s, f);
    s.local_search({});
    EXPECT_EQ(s.best_feasible, 1);
    EXPECT_EQ(s.best_soft_weight, 0u);
    EXPECT_TRUE(s.verify_sol());
    const std::string out = capture([&] { s.print_best_solution(); });
    EXPECT_TRUE(mxpr_test::contains(out, "v -1 2")) << out;
    WeightedSearch none;
    build(none, f);
    // A search object that never ran has no feasible assignment to show, so nothing is printed.
    EXPECT_TRUE(capture([&] { none.print_best_solution(); }).empty());
}

TEST(wls, soft_weight_cap_zero_holds_soft_weights_of_one_and_more) {
    // Weighted with top / soft count <= 10,000: cap 0. (1) weight 3 and (2) weight 1 falsified stay,
    // (3) of weight 0 grows to 1 once.
    const wcnf f{3, {{1}, {2}, {3}}, {3, 1, 0}};
    WeightedSearch s(1);
    build(s, f);
    ASSERT_EQ(s.soft_weight_cap, 0u);
    // All variables start false, so the three unit clauses are falsified and each call of
    // increase_weights could raise them.
    s.init({0, 0, 0, 0});
    for (int k = 0; k < 3; ++k) s.increase_weights();
    EXPECT_EQ(s.dyn_weight[0], 3u);
    EXPECT_EQ(s.dyn_weight[1], 1u);
    EXPECT_EQ(s.dyn_weight[2], 1u);
    expect_consistent(s);
}
