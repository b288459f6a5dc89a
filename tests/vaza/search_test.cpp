// The search core against independent answers: brute force, models checked against the clauses,
// formulas unsatisfiable by construction, for every search variant; learned clauses implied by the
// formula; budgets and stops; assumptions and the constraint clause.
#include "tests/vaza/vaza_support.h"

#include "core/dispatcher.h"

#include <thread>

namespace {

using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::load;
using vaza_test::P;

// One row of a test table. The pairs are overrides on top of the current parameters, so an empty
// list tests the defaults once reset() has run. The name goes into SCOPED_TRACE, so a failing
// assertion tells which row was active.
struct variant {
    const char* name;
    std::vector<std::pair<unsigned, int64_t>> settings; // bool ids take 0/1
};

// The static table is built on the first call and returned by reference. Rows do not build on one
// another: a caller has to reset the parameters between two of them, or the overrides of one row
// stay in force in the next.
const std::vector<variant>& variants() {
    static const std::vector<variant> v = {
        {"defaults", {}},
        {"no_restarts", {{P::restart, 0}}},
        {"no_stabilize", {{P::stabilize, 0}}},
        {"stable_only", {{P::stabilize_only, 1}}},
        {"stable_early", {{P::stabilize_interval, 30}}},
        {"no_chrono", {{P::chrono_use, 0}}},
        {"chrono_always", {{P::chrono_always, 1}}},
        {"chrono_no_reuse", {{P::chrono_reuse_trail, 0}, {P::chrono_level_limit, 2}}},
        {"no_trail_reuse", {{P::restart_reuse_trail, 0}}},
        {"no_minimize_no_shrink", {{P::minimize, 0}, {P::shrink_count, 0}}},
        {"minimize_shrink_0", {{P::shrink_count, 0}}},
        {"minimize_shrink_1", {{P::shrink_count, 1}}},
        {"shrink_2_no_reap", {{P::shrink_count, 2}, {P::shrink_reap, 0}}},
        {"no_reduce", {{P::reducing, 0}}},
        {"reduce_often", {{P::reduce_interval, 10}, {P::flush_use, 1}, {P::flush_init, 50}}},
        {"no_rephase", {{P::rephasing, 0}}},
        {"rephase_often", {{P::rephase_interval, 5}, {P::shuffle, 1}, {P::shuffle_random, 1}}},
        {"no_otfs_no_eager", {{P::otfs_use, 0}, {P::eager_subsume, 0}}},
        {"no_bump_reason_score_off", {{P::bump_reason, 0}, {P::score, 0}}},
        {"radix_always", {{P::radix_sort_limit, 0}}},
        {"arena_var_order", {{P::arena_type, 2}, {P::reduce_interval, 10}}},
    };
    return v;
}

class vaza_search : public vaza_test::root_fixture {
protected:
    // Touches just the parameters that the row lists and leaves the others as they are, which is
    // why the tests call reset() first.
    void apply(const variant& v) { set_params(v.settings); }
    void reset() { params().reset_all_to_default(); }
};

TEST_F(vaza_search, answers_match_independent_checks_for_every_variant) {
    for (const variant& v : variants()) {
        SCOPED_TRACE(v.name);
        reset();
        apply(v);
        // Small random formulas against brute force.
        for (uint32_t seed = 0; seed < 40; ++seed) {
            // The sizes run from 6 to 17 variables with int(4.3 * n) clauses, 25 for n = 6 and 73
            // for n = 17, so brute force has at most 2^17 = 131072 assignments to try.
            const int n = 6 + static_cast<int>(seed % 12);
            const cnf f = dade_test::random_ksat(n, static_cast<int>(4.3 * n), 3, seed * 31 + 7);
            InternalState s;
            load(s, f, n);
            const int res = s.solve();
            // solve() answers 10 for satisfiable and 20 for unsatisfiable. No limit is set here,
            // so an undecided 0 fails the test as well.
            ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << seed;
            if (res == 10) {
                ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
            }
        }
        // Larger random 3-SAT near the threshold: models checked.
        for (uint32_t seed = 0; seed < 3; ++seed) {
            // With 50, 100 and 150 variables brute force is out of reach. A 10 is checked through
            // its model, while for a 20 the test just requires that the search came to a decision.
            const int n = 50 + 50 * static_cast<int>(seed);
            const cnf f = dade_test::random_ksat(n, static_cast<int>(4.2 * n), 3, 1000 + seed);
            InternalState s;
            load(s, f, n);
            const int res = s.solve();
            ASSERT_TRUE(res == 10 || res == 20);
            if (res == 10) {
                ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
            }
        }
        // Unsatisfiable by construction.
        for (const int p : {4, 5, 6}) {
            InternalState s;
            const cnf f = dade_test::pigeonhole(p);
            // There is one variable for each pair of p pigeons and p - 1 holes, which gives 12, 20
            // and 30 variables for p = 4, 5 and 6.
            load(s, f, p * (p - 1));
            ASSERT_EQ(s.solve(), 20) << "pigeonhole " << p;
        }
        for (const int n : {8, 12, 16}) {
            for (const bool odd : {true, false}) {
                InternalState s;
                const cnf f = vaza_test::parity_ladder(n, odd);
                load(s, f, dade_test::max_var(f));
                const int res = s.solve();
                // The odd ladder has no model and the even one has, so a core that gives the same
                // answer to both fails for one of them.
                ASSERT_EQ(res, odd ? 20 : 10) << "parity " << n;
                if (res == 10) {
                    ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
                }
            }
        }
    }
}

TEST_F(vaza_search, pigeonhole_seven_and_planted_instances) {
    {
        InternalState s;
        load(s, dade_test::pigeonhole(7), 42);
        EXPECT_EQ(s.solve(), 20);
    }
    std::vector<bool> planted;
    // The generator fills in the assignment that it built the clauses around, so 10 is the one
    // right answer. The core may find a different model, hence the check below is against the
    // clauses and not against the planted values.
    const cnf f = dade_test::planted_ksat(200, 850, 3, 3, planted);
    InternalState s;
    load(s, f, 200);
    ASSERT_EQ(s.solve(), 10);
    EXPECT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
}

// Long chronological runs: literals kept below the backtrack level are propagated again, so no
// conflict is missed and no "model" falsifies a clause.
TEST_F(vaza_search, pigeonhole_eleven_is_never_satisfiable) {
    const std::vector<variant> modes = {
        {"defaults", {}}, {"no_stabilize", {{P::stabilize, 0}}}, {"no_rephase", {{P::rephasing, 0}}}};
    for (const variant& mode : modes) {
        SCOPED_TRACE(mode.name);
        reset();
        apply(mode);
        InternalState s;
        load(s, dade_test::pigeonhole(11), 110);
        // The limit bounds the running time on a formula too hard to finish reliably. A solve that
        // runs out of conflicts answers 0, so both 0 and 20 pass below and a 10, which would come
        // with a false model, fails.
        s.limit("conflicts", 60000);
        const int res = s.solve();
        EXPECT_TRUE(res == 20 || res == 0) << res;
    }
}

TEST_F(vaza_search, learned_clauses_are_implied_by_the_formula) {
    const std::vector<variant> modes = {
        {"minimize", {{P::shrink_count, 0}}},
        {"no_minimize", {{P::shrink_count, 0}, {P::minimize, 0}}},
        {"shrink", {}},
        {"no_otfs", {{P::otfs_use, 0}}},
    };
    for (const variant& mode : modes) {
        SCOPED_TRACE(mode.name);
        reset();
        apply(mode);
        // Set after apply(), so it holds in each mode. Without reduction the learned clauses stay
        // in s.clauses, where the loop below looks for them after the solve.
        params().set_bool(P::reducing, false);
        params().set_bool(P::lucky, false); // the search must learn
        for (uint32_t seed = 0; seed < 6; ++seed) {
            const int n = 18;
            const cnf f = dade_test::random_ksat(n, 80, 3, 500 + seed);
            // The models are bit masks over 18 variables, taken from 2^18 = 262144 assignments. If
            // the formula has none, the loops over them check nothing, which is right because an
            // unsatisfiable formula implies every clause.
            const std::vector<uint32_t> models = vaza_test::all_models(f, n);
            InternalState s;
            load(s, f, n);
            // The answer of the solve is ignored: a learned clause has to be implied at whatever
            // point the search stops, so an interrupted run serves as well as a finished one.
            s.limit("conflicts", 200);
            s.solve();
            int checked = 0;
            for (const vaza::Clause* c : s.clauses) {
                if (!c->redundant) continue;
                const std::vector<int> lits(c->begin(), c->end());
                for (const uint32_t m : models) ASSERT_TRUE(vaza_test::mask_satisfies(m, lits)) << seed;
                ++checked;
            }
            // Root units are implied too.
            for (int v = 1; v <= n; ++v) {
                // fixed() gives the sign of a root value and 0 for a variable without one. If it
                // is negative for v = 3, the literal -3 has to hold in each model.
                const int fx = s.fixed(v);
                if (!fx) continue;
                for (const uint32_t m : models) ASSERT_TRUE(vaza_test::mask_satisfies(m, {fx > 0 ? v : -v}));
            }
            // Guards against a vacuous pass: at least one learned clause was compared with the
            // models, unless the core refuted the formula.
            EXPECT_GT(checked + (s.unsat ? 1 : 0), 0);
        }
    }
}

// Every model of the formula satisfies every clause learned from it: with a planted model, learned
// clauses and root units are checked on instances too large for brute force.
TEST_F(vaza_search, learned_clauses_hold_under_a_planted_model) {
    const std::vector<variant> modes = {
        {"defaults", {}},
        {"minimize_only", {{P::shrink_count, 0}}},
        {"shrink_binary_reasons", {{P::shrink_count, 1}}},
        {"shrink_without_reap", {{P::shrink_reap, 0}}},
        {"no_chrono", {{P::chrono_use, 0}}},
        {"stable_only", {{P::stabilize_only, 1}}},
        {"reduce_often", {{P::reduce_interval, 10}}},
    };
    for (const variant& mode : modes) {
        SCOPED_TRACE(mode.name);
        reset();
        apply(mode);
        for (uint32_t seed = 0; seed < 3; ++seed) {
            std::vector<bool> planted;
            const cnf f = dade_test::planted_ksat(250, 1250, 3, 40 + seed, planted);
            InternalState s;
            load(s, f, 250);
            // Up to ten solves continue on the same core, each with a new budget of 1000
            // conflicts. Clauses learned in earlier rounds are thus checked again after later
            // ones, and an unsound one is noticed within about 1000 conflicts of its appearance.
            for (int round = 0; round < 10; ++round) {
                s.limit("conflicts", 1000);
                const int res = s.solve();
                for (const vaza::Clause* c : s.clauses) {
                    // Garbage clauses are already given up by the core and are skipped. The rest
                    // are checked whether learned or not, so an input clause that was wrongly
                    // strengthened shows up too.
                    if (c->garbage) continue;
                    bool sat = false;
                    // The planted vector is indexed by variable, starting at 1. A literal holds
                    // when its sign agrees with the entry: -7 is true when planted[7] is false.
                    for (const int l : *c) sat = sat || planted[static_cast<size_t>(std::abs(l))] == (l > 0);
                    ASSERT_TRUE(sat) << "clause " << c->id << " after " << s.stats.conflicts << " conflicts";
                }
                for (int v = 1; v <= 250; ++v) {
                    const int fx = s.fixed(v);
                    if (fx) {
                        ASSERT_EQ(planted[static_cast<size_t>(v)], fx > 0) << v;
                    }
                }
                // The planted model rules out 20. A 0 just means that the conflicts of this round
                // ran out, and the next round goes on.
                ASSERT_NE(res, 20);
                if (res == 10) {
                    ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
                    break;
                }
            }
        }
    }
}

TEST_F(vaza_search, budgets_limits_and_stops) {
    const cnf hard = dade_test::pigeonhole(9);
    {
        InternalState s;
        load(s, hard, 72);
        EXPECT_TRUE(s.limit("conflicts", 0));
        const std::string out = capture([&] { EXPECT_EQ(s.solve(), 0); });
        EXPECT_NE(out.find("conflict limit <0> reached"), std::string::npos);
        // The conflict limit of 0 is cleared first, so the 0 from the next solve comes from the
        // decision limit.
        s.reset_limits();
        EXPECT_TRUE(s.limit("decisions", 5));
        EXPECT_EQ(s.solve(), 0);
        EXPECT_LE(s.stats.decisions, 5 + 1);
    }
    {
        InternalState s;
        load(s, hard, 72);
        // This limit counts down inside a single solve: from 3 it logs 2, then 1, and then forces
        // the stop. The answer is 102, the same as for a stop requested by another thread, and not
        // the 0 of a used-up budget.
        s.limit("terminate", 3);
        const std::string out = capture([&] { EXPECT_EQ(s.solve(), 102); });
        const size_t a = out.find("decremented internal forced termination limit to <2>");
        const size_t b = out.find("decremented internal forced termination limit to <1>");
        const size_t c = out.find("internally forcing termination (0)");
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        ASSERT_NE(c, std::string::npos);
        EXPECT_LT(a, b);
        EXPECT_LT(b, c);
        EXPECT_FALSE(s.terminate_requested.load()); // cleared at the end of the call
    }
    {
        InternalState s;
        // Limit names are case sensitive, and an unknown name is refused by returning false.
        EXPECT_FALSE(s.limit("Conflicts", 1));
        EXPECT_FALSE(s.limit("unknown", 1));
        EXPECT_FALSE(InternalState::is_valid_limit("CONFLICTS"));
        EXPECT_TRUE(InternalState::is_valid_limit("localsearch"));
        s.limit("preprocessing", 4);
        // A negative value leaves the preprocessing limit at 4, whereas the conflict limit below
        // takes it and stores -1 whatever the size of the negative number.
        s.limit("preprocessing", -1);
        EXPECT_EQ(s.inc.preprocessing, 4);
        s.limit("conflicts", -5);
        EXPECT_EQ(s.inc.conflicts, -1);
    }
    {
        InternalState s;
        // The formula has to outlast the time limit, since a finished proof would answer 20
        // instead of 102. Pigeonhole formulas suit this because their resolution proofs grow
        // exponentially.
        load(s, dade_test::pigeonhole(13), 156);
        s.set_search_time_limit(1.0);
        const std::string out = capture([&] { EXPECT_EQ(s.solve(), 102); });
        EXPECT_NE(out.find("VAZA search aborted after <local search> timeout"), std::string::npos);
    }
    {
        auto* dispatcher = root_->dispatcher();
        // A timer of this name that has been started and stopped counts as an expired global time,
        // so even this easy formula is aborted. Once the timer is deleted, the same core solves
        // normally, which shows that the abort left it usable.
        auto timer = dispatcher->create_timer("global_timer");
        timer->start();
        timer->stop();
        InternalState s;
        load(s, dade_test::random_ksat(20, 40, 3, 1), 20);
        const std::string out = capture([&] { EXPECT_EQ(s.solve(), 102); });
        EXPECT_NE(out.find("VAZA solution aborted after global timeout"), std::string::npos);
        dispatcher->delete_timer("global_timer");
        const int res = s.solve();
        EXPECT_TRUE(res == 10 || res == 20);
    }
    {
        InternalState s;
        load(s, dade_test::pigeonhole(12), 132);
        std::thread stopper([&s] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            s.request_terminate();
        });
        // This has to stay an EXPECT: a failing ASSERT would return before the join, and
        // destroying a joinable std::thread terminates the program. The join also keeps s alive
        // for as long as the thread refers to it.
        EXPECT_EQ(s.solve(), 102);
        stopper.join();
    }
}

TEST_F(vaza_search, assumptions_give_failed_cores) {
    std::mt19937 rng(3);
    int unsat_cases = 0;
    for (uint32_t seed = 0; seed < 150; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 10;
        const cnf f = dade_test::random_ksat(n, 30 + static_cast<int>(seed % 15), 3, 77 + seed);
        InternalState s;
        load(s, f, n);
        std::vector<int> assumed;
        // One to five literals are drawn independently, so the same literal may be assumed twice
        // and a literal may meet its own negation.
        const int k = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < k; ++i) {
            const int v = 1 + static_cast<int>(rng() % n);
            const int lit = (rng() & 1) ? v : -v;
            assumed.push_back(lit);
            s.assume(lit);
        }
        // For the reference answer the assumptions become unit clauses, which has the same meaning
        // for a single solve.
        cnf with = f;
        for (const int a : assumed) with.push_back({a});
        const bool expect_sat = dade_test::brute_force_sat(with, n);
        const int res = s.solve();
        ASSERT_EQ(res, expect_sat ? 10 : 20);
        if (res == 10) {
            ASSERT_TRUE(dade_test::satisfies(with, vaza_test::model_of(s)));
        } else {
            ++unsat_cases;
            cnf core = f;
            for (const int a : assumed)
                if (s.failed(a)) core.push_back({a});
            // If the formula alone has a model, at least one assumption must be to blame. If it
            // has none, an empty core is correct. The core need not be minimal, just unsatisfiable
            // together with the formula.
            if (dade_test::brute_force_sat(f, n)) {
                ASSERT_GT(core.size(), f.size());
            }
            ASSERT_FALSE(dade_test::brute_force_sat(core, n));
        }
        s.reset_assumptions();
        const int again = s.solve(); // the next solve runs without them
        ASSERT_EQ(again, dade_test::brute_force_sat(f, n) ? 10 : 20);
    }
    EXPECT_GT(unsat_cases, 10);
    InternalState s;
    load(s, {{1, 2}}, 2);
    // The clause alone is satisfiable, so the 20 comes from the clashing assumptions, and both of
    // them must be reported as failed.
    s.assume(1);
    s.assume(-1);
    EXPECT_EQ(s.solve(), 20);
    EXPECT_TRUE(s.failed(1));
    EXPECT_TRUE(s.failed(-1));
}

TEST_F(vaza_search, constraint_clause_is_one_shot) {
    InternalState s;
    load(s, {{1, 2, 3}, {-1, -2}, {-2, -3}, {-1, -3}}, 3);
    // Literals are passed one at a time and the 0 closes the clause. The formula makes exactly one
    // of 1, 2 and 3 true, so this constraint holds in each of its models and the answer stays 10.
    s.constrain(-1);
    s.constrain(-2);
    s.constrain(-3);
    s.constrain(0);
    EXPECT_EQ(s.solve(), 10);
    const auto m = vaza_test::model_of(s);
    EXPECT_TRUE(!m[1] || !m[2] || !m[3]);
    s.reset_constraint();
    // A constraint that cannot hold under the assumptions: 20 with the constraint failed, and
    // afterwards the formula alone is SAT. A repeated literal is dropped.
    s.constrain(1);
    s.constrain(2);
    s.constrain(2);
    s.constrain(0);
    EXPECT_EQ(s.constraint.size(), 2u);
    // With 1 and 2 false the formula still has the model where 3 is true, so the 20 below is due
    // to the constraint.
    s.assume(-1);
    s.assume(-2);
    EXPECT_EQ(s.solve(), 20);
    EXPECT_TRUE(s.failed_constraint());
    s.reset_constraint();
    s.reset_assumptions();
    EXPECT_EQ(s.solve(), 10);
    // A tautological constraint is dropped; one falsified at the root fails at once.
    s.constrain(1);
    s.constrain(-1);
    s.constrain(0);
    // An empty constraint here means that there is none, not a clause that cannot be satisfied, so
    // it must not count as failed.
    EXPECT_TRUE(s.constraint.empty());
    EXPECT_FALSE(s.failed_constraint());
    InternalState t;
    load(t, {{1}, {2}}, 2);
    t.constrain(-1);
    t.constrain(-2);
    t.constrain(0);
    EXPECT_TRUE(t.failed_constraint());
    EXPECT_EQ(t.solve(), 20);
}

TEST_F(vaza_search, time_test_counts_only_while_the_search_clock_runs) {
    InternalState s;
    load(s, dade_test::random_ksat(20, 60, 3, 2), 20);
    s.set_search_time_limit(1.0);
    ASSERT_NE(s.solve(), 102);
    s.stop_search_clock(); // as the external layer does after every solve
    // Long after the solve started, but outside a solve: no stop request.
    s.search_start -= 5000000;
    EXPECT_FALSE(s.terminated_asynchronously(1));
    EXPECT_FALSE(s.terminate_requested.load());
    // A new solve has to measure from its own start. If the shifted start carried over, the limit
    // of 1.0 would be exceeded at once and the answer would be 102.
    const int res = s.solve();
    EXPECT_TRUE(res == 10 || res == 20);
}

TEST_F(vaza_search, error_state_refuses_every_later_solve) {
    InternalState s;
    load(s, {{1, 2}, {-1, 2}}, 2);
    s.out_of_memory = true; // as left by a clause block that could not be allocated
    const std::string out = capture([&] { EXPECT_EQ(s.solve(), 101); });
    EXPECT_NE(out.find("Solving refused: the solver ran out of memory earlier."), std::string::npos) << out;
    // The refusal does not clear the error state, so a second call answers 101 again although the
    // formula is satisfiable with 2 true.
    EXPECT_EQ(s.solve(), 101);
}

TEST_F(vaza_search, fresh_cores_are_deterministic) {
    const cnf f = dade_test::random_ksat(120, 510, 3, 42);
    InternalState a, b;
    load(a, f, 120);
    load(b, f, 120);
    // C++ leaves open which of the two solves runs first, so the results must not depend on state
    // shared between cores. Equal conflict and decision counts compare the course of the search
    // and not just the answer.
    EXPECT_EQ(a.solve(), b.solve());
    EXPECT_EQ(a.stats.conflicts, b.stats.conflicts);
    EXPECT_EQ(a.stats.decisions, b.stats.decisions);
}

TEST_F(vaza_search, empty_formulas) {
    InternalState none;
    EXPECT_EQ(none.solve(), 10);
    InternalState no_clauses;
    no_clauses.init_vars(3);
    EXPECT_EQ(no_clauses.solve(), 10);
    InternalState tautologies;
    load(tautologies, {{1, -1}, {2, 3, -2}}, 3);
    EXPECT_EQ(tautologies.solve(), 10);
    InternalState empty_clause;
    // The braces hold one clause without literals, which is false, in contrast to a formula
    // without clauses, which is true.
    load(empty_clause, {{}}, 1);
    EXPECT_EQ(empty_clause.solve(), 20);
    InternalState contradictory;
    contradictory.init_vars(1);
    contradictory.assume(1);
    contradictory.assume(-1);
    EXPECT_EQ(contradictory.solve(), 20);
}

TEST_F(vaza_search, incremental_clauses_between_solves) {
    std::mt19937 rng(8);
    for (uint32_t seed = 0; seed < 30; ++seed) {
        InternalState s;
        cnf f;
        const int n = 12;
        s.init_vars(n);
        // This test feeds the core directly instead of through load(), so it creates the variables
        // and marks them active itself.
        for (int v = 1; v <= n; ++v) s.mark_active(v);
        for (int step = 0; step < 8; ++step) {
            // Each step adds 8 clauses over 12 variables, from 8 up to 64, so the ratio climbs
            // from about 0.7 to 5.3 and a run can turn from satisfiable to unsatisfiable on the
            // way.
            const cnf more = dade_test::random_ksat(n, 8, 3, static_cast<uint32_t>(rng()));
            for (const auto& c : more) {
                f.push_back(c);
                for (const int l : c) s.add_original_lit(l);
                s.add_original_lit(0);
            }
            const int res = s.solve();
            ASSERT_EQ(res, dade_test::brute_force_sat(f, n) ? 10 : 20) << seed << " " << step;
            if (res == 10) {
                ASSERT_TRUE(dade_test::satisfies(f, vaza_test::model_of(s)));
            }
            // More clauses cannot make an unsatisfiable formula satisfiable again, so the
            // remaining steps would add nothing.
            if (res == 20) break;
        }
    }
}

} // namespace
