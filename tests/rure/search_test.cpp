// One instance solving formulas with known answers: random 3-SAT against brute force under every
// preset and both start modes, formulas unsatisfiable by construction, and every learned clause
// checked to be implied by the input.
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

// Runs complete solves on formulas whose answer is known by construction or by brute force, and
// checks the result code, the model and the learned clauses. A test takes an instance from
// solver_for, fills it with load and calls zevodo_solve, which returns 10 for satisfiable, 20 for
// unsatisfiable, 0 when a limit ends the search and 103 on abort. An instance serves one search
// only, so each formula gets a new one. The table of settings pairs a preset with a stable mode.
struct setting {
    rure::configuration_mode mode;
    int stable_mode;
};

// Tests refer to rows by position: fixed inputs use row 0 and the planted formulas index with seed
// % 8, so the table must keep at least eight rows.
const setting c_settings[] = {
    {rure::configuration_mode::none, 0},  {rure::configuration_mode::none, 2},  {rure::configuration_mode::basic, 0},
    {rure::configuration_mode::plain, 0}, {rure::configuration_mode::sat, 1},   {rure::configuration_mode::unsat, 1},
    {rure::configuration_mode::def, 1},   {rure::configuration_mode::basic, 2},
};

class search : public root_fixture {
protected:
    std::unique_ptr<rure::rure_solver> solver_for(const setting& st) {
        pm().set_int64(rure::rure_param::stable_mode, st.stable_mode);
        pm().set_bool(rure::rure_param::quiet_mode_use, true);
        pm().set_int64(rure::rure_param::log_level, 0);
        auto s = std::make_unique<rure::rure_solver>();
        s->configuration = st.mode;
        s->init();
        // The presets that write the stable mode override the table's value; basic keeps it.
        if (st.mode == rure::configuration_mode::basic) {
            s->params->int64_values[rure::rure_param::stable_mode] = st.stable_mode;
        }
        return s;
    }

    // Every redundant clause (arena and binary watches) and every root unit is implied by f.
    void expect_learned_implied(rure::rure_solver& s, const cnf& f, int n) {
        s.walk_arena([&](rure::clause* c) {
            if (!c->redundant() || c->garbage()) return;
            std::vector<int> ext;
            for (uint32_t i = 0; i < c->size(); ++i) ext.push_back(s.export_literal(c->lit(i)));
            EXPECT_TRUE(implied_by_brute_force(f, n, ext));
        });
        for (uint32_t l = 0; l < 2 * s.vars; ++l) {
            const rure::watch_block& b = s.watches[l];
            for (uint64_t i = b.begin_index; i < b.begin_index + b.size; ++i) {
                const rure::watch_unit& u = s.watch_stack.stack_data[i];
                if (u.binary() && u.redundant()) {
                    EXPECT_TRUE(implied_by_brute_force(f, n, {s.export_literal(l), s.export_literal(u.value())}));
                }
                // A large watch takes two units, the second holding the clause reference; stepping
                // over it keeps the reference from being read as a watch of its own.
                if (!u.binary()) ++i;
            }
        }
        for (const int unit : s.fixed_units) EXPECT_TRUE(implied_by_brute_force(f, n, {unit}));
    }
};

TEST_F(search, random_3sat_agrees_with_brute_force_under_every_setting) {
    const int n = 12;
    int sat = 0, unsat = 0;
    for (const setting& st : c_settings) {
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(testing::Message() << "mode " << int(st.mode) << " stable " << st.stable_mode << " seed " << seed);
            // Gives 40, 45, 50 or 55 clauses, about 3.3 to 4.6 per variable, so that both answers
            // turn up.
            const int m = 40 + int(seed % 4) * 5;  // around the threshold ratio
            const cnf f = random_ksat(n, m, 3, seed * 7919u + uint32_t(st.stable_mode));
            auto s = solver_for(st);
            ASSERT_TRUE(load(*s, f, n));
            const int res = s->zevodo_solve();
            const bool expected = brute_force_sat(f, n);
            ASSERT_EQ(res, expected ? 10 : 20);
            EXPECT_FALSE(s->internal_error);
            if (res == 10) {
                EXPECT_TRUE(satisfies(model_of(*s, n), f));
                ++sat;
            } else {
                ++unsat;
            }
            // An unsatisfiable f implies any clause at all, so this check has its force on the
            // satisfiable formulas.
            expect_learned_implied(*s, f, n);
        }
    }
    EXPECT_GT(sat, 20);
    EXPECT_GT(unsat, 20);
}

TEST_F(search, unsatisfiable_by_construction) {
    struct item {
        const char* name;
        cnf f;
    };
    const item items[] = {{"pigeonhole 5->4", pigeonhole(5)}, {"pigeonhole 7->6", pigeonhole(7)},
                          {"parity 9", parity_contradiction(9)}, {"parity 30", parity_contradiction(30)},
                          {"empty clause", {{1, 2}, {}}}, {"unit contradiction", {{3}, {-3}}}};
    for (const setting& st : c_settings) {
        for (const item& it : items) {
            SCOPED_TRACE(testing::Message() << it.name << " mode " << int(st.mode) << " stable " << st.stable_mode);
            auto s = solver_for(st);
            // The parity chains add fresh variables: parity 30 uses 30 + 2 * 29 = 88, so the count
            // is read from the formula.
            const int n = std::max(max_var(it.f), 1);
            // The result is deliberately not asserted: load stops when an add is refused, and the
            // solve must answer 20 even then.
            load(*s, it.f, n);
            EXPECT_EQ(s->zevodo_solve(), 20);
            EXPECT_FALSE(s->internal_error);
        }
    }
}

TEST_F(search, larger_satisfiable_formulas_give_checked_models) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 150;
        // Planted: every clause agrees with a hidden assignment, so the formula is satisfiable.
        std::mt19937 rng(seed);
        std::vector<int> hidden(n + 1);
        for (int v = 1; v <= n; ++v) hidden[v] = (rng() & 1) ? v : -v;
        cnf f;
        for (const auto& c : random_ksat(n, 600, 3, seed)) {
            bool ok = false;
            // hidden[v] is v or -v, so a literal is true exactly when it equals its entry. A
            // random ternary clause is false in about one of eight cases, which leaves roughly 525
            // of the 600.
            for (const int l : c) ok = ok || hidden[std::abs(l)] == l;
            if (ok) f.push_back(c);
        }
        auto s = solver_for(c_settings[seed % 8]);
        ASSERT_TRUE(load(*s, f, n));
        ASSERT_EQ(s->zevodo_solve(), 10);
        EXPECT_TRUE(satisfies(model_of(*s, n), f));
        // A failure of the solver's own check is tolerated when no cnf_parser is set; satisfies
        // above does not depend on one.
        EXPECT_TRUE(s->zevodo_check_satisfying_assignment() || !s->cnf_parser);
    }
}

TEST_F(search, chains_and_trivial_inputs) {
    struct item {
        const char* name;
        cnf f;
        int vars;
        int expected;
    };
    cnf implication, equivalence;
    for (int v = 1; v < 40; ++v) implication.push_back({-v, v + 1});
    implication.push_back({1});
    for (int v = 1; v < 40; ++v) {
        equivalence.push_back({-v, v + 1});
        equivalence.push_back({v, -(v + 1)});
    }
    cnf broken = equivalence;
    // Literal 1 forces all variables up to 40 true through the chain, which the unit -40
    // contradicts.
    broken.push_back({1});
    broken.push_back({-40});
    // The last row can be settled by propagation: -2 turns {2, 2, 3} into the unit 3, which forces
    // 4, while {1, -1} holds either way.
    const item items[] = {
        {"implication chain", implication, 40, 10},
        {"equivalence chain", equivalence, 40, 10},
        {"contradicting equivalence chain", broken, 40, 20},
        {"variables without clauses", {}, 5, 10},
        {"tautology and repeated literal", {{1, -1}, {2, 2, 3}, {-2}, {-3, 4}}, 4, 10},
    };
    for (const item& it : items) {
        SCOPED_TRACE(it.name);
        auto s = solver_for(c_settings[0]);
        ASSERT_TRUE(load(*s, it.f, it.vars));
        EXPECT_EQ(s->zevodo_solve(), it.expected);
        if (it.expected == 10) {
            EXPECT_TRUE(satisfies(model_of(*s, it.vars), it.f));
        }
    }
}

TEST_F(search, abort_flag_and_inconsistency_before_the_search) {
    auto s = solver_for(c_settings[0]);
    load(*s, pigeonhole(6), 30);
    s->abort_flag.store(1);
    EXPECT_EQ(s->zevodo_solve(), 103);
    auto t = solver_for(c_settings[0]);
    load(*t, {{1}, {-1}}, 1);
    t->abort_flag.store(1);
    // The contradiction between the two units takes precedence over the abort flag, so the answer
    // is 20 and not 103.
    EXPECT_EQ(t->zevodo_solve(), 20);
    // One search per instance: a second solve and a later add are refused.
    EXPECT_EQ(t->zevodo_solve(), 101);
    EXPECT_FALSE(t->zevodo_add(1));
}

TEST_F(search, conflict_and_decision_limits_end_without_answer) {
    auto s = solver_for(c_settings[0]);
    load(*s, pigeonhole(8), 56);
    // Eight pigeons in seven holes give 8 * 7 = 56 variables. Refuting them takes more than five
    // conflicts, so the solve stops undecided and returns 0.
    s->zevodo_set_conflict_limit(5);
    EXPECT_EQ(s->zevodo_solve(), 0);
    // The limit is spent with this solve and must read as switched off afterwards.
    EXPECT_FALSE(s->limited_conflicts);
    EXPECT_GE(s->stats.get(rure::stat_id::conflicts), 5u);
}

} // namespace
