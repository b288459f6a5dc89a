// SAT sweeping: the environment limits by completed cycles, the schedule's order, the phase lines of
// a pass with nothing to sweep, units and equivalences of passes on planted and random formulas
// checked against brute force (also after the following substitution), answers under the
// inprocessing switches, and the abort flag.
#include "engines/rure/sweep.h"
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

class sweep : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        pm().set_bool(P::quiet_mode_use, true);
        pm().set_bool(P::eliminate_use, false);
    }
    // Environments deep enough for twin gates (both copies' clauses around a shared input).
    void deep() {
        pm().set_int64(P::sweep_depth, 3);
        pm().set_int64(P::sweep_max_depth, 3);
        pm().set_int64(P::sweep_effort, 10000);
    }
};

uint32_t ilit(rure::rure_solver& s, int elit) {
    return s.imports.at(static_cast<size_t>(std::abs(elit))).lit() ^ (elit < 0 ? 1u : 0u);
}

TEST_F(sweep, limits_grow_with_completed_cycles) {
    struct row {
        uint64_t completed;
        uint32_t clauses, depth, vars;
    };
    const row rows[] = {{0, 1024, 1, 128}, {1, 2048, 2, 128}, {2, 4096, 2, 128}, {40, 4096, 2, 128}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.completed);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, random_ksat(10, 30, 3, 7u), 10));
        s->stats.add(rure::stat_id::sweep_completed, r.completed);
        rure::sweeper_t w;
        s->init_sweeper(w);
        EXPECT_EQ(w.limit.clauses, r.clauses);
        EXPECT_EQ(w.limit.depth, r.depth);
        EXPECT_EQ(w.limit.vars, r.vars);
        // 10 per active variable and 10 more on top of the search share.
        EXPECT_GE(w.limit.ticks, 10u * s->active + 10u);
        EXPECT_FALSE(s->watching);
        s->release_sweeper(w);
        EXPECT_TRUE(s->watching);
        EXPECT_FALSE(s->subsolver);
        EXPECT_TRUE(watches_consistent(*s));
    }
}

// The rest of the last pass at the back in its old order, then the fresh variables by ascending
// occurrence count (ties by index) towards the front; more occurrences than the clause limit keep a
// variable out.
TEST_F(sweep, schedule_order_and_the_clause_limit) {
    pm().set_int64(P::sweep_clauses, 4);
    pm().set_int64(P::sweep_max_clauses, 4);
    // Occurrences: 1:5, 2:4, 3:2, 4:3, 5:2, 6:1, 7:1.
    const cnf f = {{1, 2}, {1, -2, 3}, {1, 4}, {-1, 2, 5}, {1, -4, 6}, {2, 3, 7}, {4, -5}};
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, 7));
    const uint32_t v4 = ilit(*s, 4) >> 1, v6 = ilit(*s, 6) >> 1;
    s->sweep_schedule = {v6, v4};
    rure::sweeper_t w;
    s->init_sweeper(w);
    bool failed = true;
    const uint32_t scheduled = w.schedule_sweeping(failed);
    EXPECT_FALSE(failed);
    std::vector<std::pair<uint64_t, uint32_t>> fresh;
    for (int v = 1; v <= 7; ++v) {
        const uint32_t idx = ilit(*s, v) >> 1;
        if (idx == v4 || idx == v6 || s->occurrences_variables(idx) > 4) continue;
        fresh.push_back({s->occurrences_variables(idx), idx});
    }
    std::sort(fresh.begin(), fresh.end());
    std::vector<uint32_t> expected = {v4, v6};
    for (const auto& p : fresh) expected.push_back(p.second);
    std::vector<uint32_t> back_to_front;
    for (uint32_t idx = w.last; idx != rure::INVALID_LIT; idx = w.prev[idx]) back_to_front.push_back(idx);
    EXPECT_EQ(back_to_front, expected);
    EXPECT_EQ(scheduled, expected.size());
    EXPECT_FALSE(w.scheduled_variable(ilit(*s, 1) >> 1)); // 5 occurrences
    EXPECT_TRUE(w.scheduled_variable(ilit(*s, 2) >> 1));  // exactly the limit
    // A new cycle: every scheduled variable is flagged.
    EXPECT_EQ(w.incomplete_variables(), scheduled);
    w.unschedule_sweeping(0, scheduled);
    std::vector<uint32_t> saved(expected.rbegin(), expected.rend());
    EXPECT_EQ(s->sweep_schedule, saved);
    s->release_sweeper(w);
}

TEST_F(sweep, a_pass_with_nothing_to_sweep_logs_zeros_and_completes_a_cycle) {
    pm().set_bool(P::quiet_mode_use, false);
    pm().set_int64(P::log_level, 1);
    pm().set_int64(P::sweep_clauses, 0);
    auto s = make_solver();
    ASSERT_TRUE(load(*s, random_ksat(8, 20, 3, 3u), 8));
    const std::string out = capture([&] { s->zevodo_sweep(); });
    EXPECT_TRUE(contains(out, "scheduled 0 variables (0 rescheduled 0%, 0 incomplete 0%)")) << out;
    EXPECT_TRUE(contains(out, "found 0 equivalences and 0 units")) << out;
    EXPECT_TRUE(contains(out, "swept 0 variables (0 remain 0%)")) << out;
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep), 1u);
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep_completed), 1u);
    pm().set_bool(P::sweep_use, false);
    auto off = make_solver();
    ASSERT_TRUE(load(*off, random_ksat(8, 20, 3, 3u), 8));
    off->zevodo_sweep();
    EXPECT_EQ(off->stats.get(rure::stat_id::sweep), 0u);
}

// Passes straight after loading: every unit is a backbone literal and every clause held afterwards
// (the equivalences' binary clauses and the substituted clauses among them) holds in every model;
// the following substitution removes replaced variables and models still satisfy the input.
TEST_F(sweep, proven_units_and_equivalences_hold_in_every_model) {
    deep();
    uint64_t equivalences = 0, units = 0, substituted = 0;
    for (uint32_t seed = 1; seed <= 36; ++seed) {
        int n = 12;
        cnf f;
        switch (seed % 3) {
        case 0: f = random_ksat(n, 40 + static_cast<int>(seed % 10), 3, seed * 41u); break;
        case 1: f = twin_gates(4, 4, seed, false, false, n); break;
        default: f = twin_gates(4, 4, seed, false, true, n); break;
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const bool sat = brute_force_sat(f, n);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        s->zevodo_sweep();
        EXPECT_FALSE(s->internal_error);
        if (s->inconsistent) {
            EXPECT_FALSE(sat);
            continue;
        }
        EXPECT_TRUE(s->watching);
        EXPECT_TRUE(watches_consistent(*s));
        for (const auto& c : held_clauses(*s, false)) EXPECT_TRUE(implied_by_brute_force(f, n, c));
        for (const int u : s->fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {u})) << u;
        equivalences += s->stats.get(rure::stat_id::sweep_equivalences);
        units += s->stats.get(rure::stat_id::sweep_units);
        s->zevodo_substitute();
        substituted += s->stats.get(rure::stat_id::substituted);
        if (!s->inconsistent) {
            for (const auto& c : held_clauses(*s, false)) EXPECT_TRUE(implied_by_brute_force(f, n, c));
        }
        EXPECT_EQ(s->zevodo_solve(), sat ? 10 : 20);
        if (sat) { EXPECT_TRUE(satisfies(model_of(*s, n), f)); }
    }
    EXPECT_GT(equivalences, 0u);
    EXPECT_GT(units, 0u);
    EXPECT_GT(substituted, 0u);
}

// The defaults, each inprocessing switch on alone and all off, with elimination and probing forced
// early: answers equal brute force or construction and models satisfy the input.
TEST_F(sweep, answers_under_each_inprocessing_switch) {
    struct item {
        std::string name;
        cnf f;
        int vars, expected;
    };
    std::vector<item> items;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const int n = 12 + static_cast<int>(seed % 3);
        const cnf f = random_ksat(n, static_cast<int>(4.26 * n), 3, seed * 577u);
        items.push_back({"3-SAT " + std::to_string(seed), f, n, brute_force_sat(f, n) ? 10 : 20});
    }
    items.push_back({"pigeonhole 6", pigeonhole(6), 30, 20});
    const cnf parity = parity_contradiction(9);
    items.push_back({"parity 9", parity, max_var(parity), 20});
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        int n = 0;
        const cnf miter = twin_gates(4, 4, seed, true, false, n);
        items.push_back({"miter " + std::to_string(seed), miter, n, 20});
        const cnf twins = twin_gates(4, 4, seed + 10, false, seed % 2 == 0, n);
        items.push_back({"twins " + std::to_string(seed), twins, n, brute_force_sat(twins, n) ? 10 : 20});
    }
    uint64_t swept = 0;
    for (const switch_row& r : inprocessing_switch_rows()) {
        apply_switch_row(pm(), r);
        for (const item& it : items) {
            SCOPED_TRACE(testing::Message() << r.name << ": " << it.name);
            auto s = make_solver();
            expect_answer(*s, it.f, it.vars, it.expected);
            swept += s->stats.get(rure::stat_id::sweep_variables);
        }
    }
    EXPECT_GT(swept, 0u);
}

TEST_F(sweep, a_set_abort_flag_stops_a_pass_at_once_and_keeps_the_schedule) {
    deep();
    int n = 0;
    const cnf f = twin_gates(4, 4, 2, false, false, n);
    auto s = make_solver();
    ASSERT_TRUE(load(*s, f, n));
    s->abort_flag = 1;
    s->zevodo_sweep();
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep), 1u);
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep_variables), 0u);
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep_solved), 0u);
    EXPECT_EQ(s->sweep_schedule.size(), s->active);
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep_completed), 0u);
    EXPECT_TRUE(s->watching);
    EXPECT_TRUE(watches_consistent(*s));
    // The sub-solver sees the flag too and answers 101 without deciding.
    auto k = rure::subsolver_create(s.get());
    k->subsolver_binary(ilit(*s, 1), ilit(*s, 2));
    EXPECT_EQ(static_cast<int>(k->subsolver_solve()), 101);
    // Once the flag is cleared the kept schedule is swept first and the pass completes.
    s->abort_flag = 0;
    s->zevodo_sweep();
    EXPECT_GT(s->stats.get(rure::stat_id::sweep_variables), 0u);
    EXPECT_EQ(s->stats.get(rure::stat_id::sweep_completed), 1u);
    EXPECT_EQ(s->zevodo_solve(), 10);
    EXPECT_TRUE(satisfies(model_of(*s, n), f));
}

} // namespace
