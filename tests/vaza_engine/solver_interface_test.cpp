// The solver interface: the state machine and its refusals, incremental scripts against brute
// force, the own DIMACS and solution reader, presets.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/external.h"
#include "engines/vaza/vaza_config.h"
#include "model/cnf_parser.h"

#include <climits>
#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace {

using vaza::cd_solver;
using vaza_test::cnf;
using vaza_test::P;

// A file of this process in the temporary folder (other worktrees' and ctest's parallel runs of
// the same case write theirs at the same moment); each case removes it once read.
std::string temp_file(const std::string& name) {
    // The process id separates processes only. Two calls with the same name in one process return
    // the same path, so a loop that reuses a name has to finish with its file before the next pass
    // writes it.
    return ::testing::TempDir() + name + "_" + std::to_string(getpid());
}

class vaza_solver : public vaza_test::root_fixture {
protected:
    // The expectations inside fn are evaluated while its output is captured, so one line checks
    // both the returned value and the message. An empty piece is found at position 0 of whatever
    // was printed; such a call passes by itself and only swallows the log, leaving the check to
    // the expectations inside fn.
    bool logged(const std::function<void()>& fn, const std::string& piece) {
        const std::string out = capture(fn);
        return out.find(piece) != std::string::npos;
    }
};

// One solver is walked through its states in order, and each step relies on the state left by the
// one before. The numbers in the messages belong to this walk: 0 before init, 8 while a clause is
// open, 4 once it is closed. A refusal must return false or 0 and leave state and variables as
// they were.
TEST_F(vaza_solver, refusals_keep_the_state) {
    cd_solver s;
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.add(1)); }, "cd_solver is in invalid state: <wrong_main_state> (0)"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.assume(1)); }, "cd_solver is in invalid state"));
    EXPECT_TRUE(logged([&] { EXPECT_EQ(s.solve(), 0); }, "cd_solver is in invalid state"));
    EXPECT_EQ(s.vars(), 0);
    EXPECT_EQ(s.get_state(), 0u);
    ASSERT_TRUE(s.init());
    EXPECT_EQ(s.get_state(), unsigned(vaza::CONFIGURING));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.assume(0)); }, "Invalid literal <0>"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.add(INT_MIN)); }, "Invalid literal <-2147483648>"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.add(vaza::c_undefined_lit)); }, "Invalid literal <2147483647>"));
    // The literal is well formed, so this is a different refusal from the three above it. The
    // variable count is checked right after and must still be 0: a refused literal may not enlarge
    // the variable range first.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.add(2000000000)); }, "needs more memory than the machine has"));
    EXPECT_EQ(s.vars(), 0);
    EXPECT_TRUE(s.add(1));
    EXPECT_EQ(s.get_state(), unsigned(vaza::ADDING));
    // An open clause makes solve return 0 without closing or dropping the clause. The state stays
    // ADDING, so the next two calls can still complete it as (1 2).
    EXPECT_TRUE(logged([&] { EXPECT_EQ(s.solve(), 0); }, "Clause incomplete (terminating zero not added): <8>"));
    EXPECT_EQ(s.get_state(), unsigned(vaza::ADDING));
    EXPECT_TRUE(s.add(2));
    EXPECT_TRUE(s.add(0));
    EXPECT_EQ(s.get_state(), unsigned(vaza::UNKNOWN));
    // An empty vector is turned down rather than taken as the empty clause. If it were stored, the
    // formula would be unsatisfiable and the solve below could not return 10.
    EXPECT_FALSE(s.add_clause(zt::zt_vector<int>{}));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.add_clause(nullptr, 3)); }, "Add clause: <lits> is null. (size = 3)"));
    // Melting has to be paired with an earlier freeze. Variable 4 is refused with no freeze,
    // accepted once after one freeze, and refused again when that freeze is used up.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.melt(4)); }, "Can not melt completely melted literal '4'"));
    EXPECT_TRUE(s.freeze(4));
    EXPECT_TRUE(s.frozen(4));
    EXPECT_TRUE(s.melt(4));
    EXPECT_FALSE(s.frozen(4));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.melt(4)); }, "Can not melt"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.set_state(3)); },
                       "Attempt to set invalid main state [wrong_main_state](3). Current state: [UNKNOWN]"));
    EXPECT_EQ(s.solve(), 10);
    EXPECT_EQ(s.get_state(), unsigned(vaza::SATISFIED));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.failed(1)); }, "Can only get failed assumptions in unsatisfied state (32)"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.configure("plain")); }, "can only set configuration 'plain' right after initialization"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.set("vaza.seed", 3)); }, "Can only set option 'set (<vaza.seed>, 3)' right after initialization"));
    // Variable 7 occurs in no clause and still gets a value, false. The sign of the result tells
    // whether the literal asked for is true, and the magnitude is the variable: 7 is false and
    // gives -7, while -7 is true and gives 7.
    EXPECT_EQ(s.val(7), -7);
    EXPECT_EQ(s.val(-7), 7);
    // A constraint left open does not block solving once a clause is closed.
    s.constrain(2);
    s.add(1);
    s.add(0);
    EXPECT_EQ(s.get_state(), unsigned(vaza::UNKNOWN));
}

// The same null call is made on both sides of init to fix the order of the checks: the state is
// examined first, the pointer second. After that the connection is replaced and removed, and the
// flags of the internal solver must follow each change.
TEST_F(vaza_solver, propagator_connection) {
    using accepting = vaza_test::accepting_propagator;
    cd_solver s;
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.connect_external_propagator(nullptr)); }, "cd_solver is in invalid state"));
    s.init();
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.connect_external_propagator(nullptr)); }, "Can not connect zero propagator"));
    auto first = std::make_shared<accepting>();
    auto second = std::make_shared<accepting>();
    // Set before the connection is made, because the lazy flag of the internal solver is checked
    // right after connecting. The first propagator leaves that flag false, so the test can tell
    // the two apart.
    second->models_only = true;
    ASSERT_TRUE(s.connect_external_propagator(first));
    EXPECT_EQ(s.get_propagator(), first);
    EXPECT_TRUE(s.get_internal()->external_prop);
    EXPECT_FALSE(s.get_internal()->external_prop_is_lazy);
    // Connecting over an existing propagator needs no disconnect in between. The new one takes the
    // place of the old, and the lazy flag changes along with it.
    ASSERT_TRUE(s.connect_external_propagator(second));
    EXPECT_EQ(s.get_propagator(), second);
    EXPECT_TRUE(s.get_internal()->external_prop_is_lazy);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.set("vaza.lrat_use", 1)); }, "<lrat> is currently not compatible with external propagation"));
    EXPECT_TRUE(s.disconnect_external_propagator());
    EXPECT_EQ(s.get_propagator(), nullptr);
    EXPECT_FALSE(s.get_internal()->external_prop);
    EXPECT_FALSE(logged([&] { s.set("vaza.lrat_use", 0); }, "<lrat> is currently"));
}

// Each flip is compared with the model before it, with the formula, and with a count of true
// literals made here without the solver. Planted formulas have a model by construction, so a solve
// result other than 10 is an error and not bad luck with the seed.
TEST_F(vaza_solver, flips_keep_the_model_satisfying) {
    EXPECT_TRUE(logged([&] {
        cd_solver s;
        s.init();
        s.add_clause(1, 2);
        EXPECT_FALSE(s.flip(1));
    }, "Can only flip value in satisfied state (4)"));
    int flipped = 0, refused = 0;
    for (uint32_t seed = 0; seed < 12; ++seed) {
        const int n = 40;
        std::vector<bool> planted;
        const cnf f = dade_test::planted_ksat(n, 150, 3, 70 + seed, planted);
        cd_solver s;
        s.init();
        for (const auto& c : f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        ASSERT_EQ(s.solve(), 10);
        // Reads the whole assignment through val, indexed by variable with slot 0 unused. It is
        // called again after each flip, so a change to some other variable shows up as well.
        auto model = [&s, n] {
            std::vector<bool> m(static_cast<size_t>(n) + 1);
            for (int v = 1; v <= n; ++v) m[static_cast<size_t>(v)] = s.val(v) > 0;
            return m;
        };
        std::mt19937 rng(seed);
        for (int round = 0; round < 3 * n; ++round) {
            const int v = static_cast<int>(rng() % n) + 1;
            const std::vector<bool> before = model();
            // The question is asked before the flip because the answer has to predict it.
            // Comparing the model afterwards covers both calls: flippable may change nothing, and
            // flip may change v alone or, if refused, nothing.
            const bool can = s.flippable(v);
            const bool did = s.flip(v);
            EXPECT_EQ(can, did) << v;
            std::vector<bool> expected = before;
            if (did) expected[static_cast<size_t>(v)] = !expected[static_cast<size_t>(v)];
            ASSERT_EQ(model(), expected) << v;
            ASSERT_TRUE(dade_test::satisfies(f, model())) << seed << " after flipping " << v;
            if (s.fixed(v)) { EXPECT_FALSE(did); }
            // The only true literal of a clause can never flip.
            bool sole = false;
            // Counts true literals under the assignment from before the flip. With 1, 2 and 3 all
            // false, the clause (1 -2 3) has -2 as its single true literal, so for v = 2 sole
            // becomes true and the flip must have been refused. The check goes one way only: a
            // refusal without such a clause is accepted.
            for (const auto& c : f) {
                int true_lits = 0;
                bool has_v = false;
                for (const int l : c) {
                    if ((l > 0) == before[static_cast<size_t>(std::abs(l))]) {
                        ++true_lits;
                        has_v = has_v || std::abs(l) == v;
                    }
                }
                sole = sole || (true_lits == 1 && has_v);
            }
            if (sole) { EXPECT_FALSE(did); }
            (did ? flipped : refused) += 1;
        }
        s.add_clause(1, 2, 3);
        ASSERT_EQ(s.solve(), 10); // the solver goes on from a flipped model
        EXPECT_TRUE(dade_test::satisfies(f, model()));
    }
    // The 12 seeds with 120 rounds each make 1440 attempts. Both outcomes must be frequent,
    // otherwise the checks on flipped or on refused variables would pass without having tested
    // much.
    EXPECT_GT(flipped, 50);
    EXPECT_GT(refused, 50);
}

// After a satisfiable solve that compacted eliminated variables away, clearing the phase of such a
// variable must leave the model intact (a caller clears its phases before reading the model).
TEST_F(vaza_solver, phases_set_after_a_solve_keep_the_model) {
    // These values are set before the solvers are created, to make elimination and compaction
    // happen within short solves. Whether they did is not taken for granted: the counter checked
    // at the end requires at least one solve with both.
    set_params({{P::lucky, 0}, {P::elim_interval, 1}, {P::compact_int, 1}, {P::compact_min, 1}});
    int compacted = 0;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 100;
        std::vector<bool> planted;
        cnf f = dade_test::planted_ksat(n, 420, 3, 500 + seed, planted);
        cd_solver s;
        s.init();
        for (const auto& c : f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        // The phases point away from the planted model: a variable planted true gets the phase -v.
        // Following the phases alone therefore does not lead straight to the planted solution.
        for (int v = 1; v <= n; ++v) s.do_phase(planted[static_cast<size_t>(v)] ? -v : v);
        ASSERT_EQ(s.solve(), 10);
        const auto& stats = s.get_internal()->stats;
        compacted += stats.compacts > 0 && stats.eliminated.all > 0 ? 1 : 0;
        // The phases are cleared after the solve and before the first val call. Moving this loop
        // below the model check would leave the case untested.
        for (int v = 1; v <= n; ++v) s.do_unphase(v);
        for (const auto& c : f) {
            bool sat = false;
            for (const int l : c) sat = sat || s.val(l) > 0;
            ASSERT_TRUE(sat) << "clause broken by the model";
        }
    }
    EXPECT_GT(compacted, 0) << "no solve compacted eliminated variables away";
}

// An observed variable is frozen for as long as it is observed. The test checks that this holds
// against melt, and that both properties end together, either for one variable or for all of them
// on disconnect.
TEST_F(vaza_solver, observed_variables_stay_frozen) {
    cd_solver s;
    s.init();
    s.add_clause(1, 2, 3);
    s.add_observed_var(3); // no propagator: nothing happens
    EXPECT_FALSE(s.observed(3));
    EXPECT_FALSE(s.frozen(3));
    auto p = std::make_shared<vaza_test::accepting_propagator>();
    ASSERT_TRUE(s.connect_external_propagator(p));
    s.add_observed_var(3);
    // The second call for the same variable must have no effect of its own. Observation is not
    // counted: the single removal below ends it and also leaves the variable unfrozen.
    s.add_observed_var(3);
    EXPECT_TRUE(s.observed(3));
    EXPECT_TRUE(s.frozen(3));
    // The call returns true, yet the variable stays frozen, because observation still holds it.
    // Only the removal below releases it.
    EXPECT_TRUE(logged([&] { EXPECT_TRUE(s.melt(3)); }, "external variable <3> is observed, can not be completely molten"));
    EXPECT_TRUE(s.frozen(3));
    EXPECT_TRUE(s.remove_observed_var(3));
    EXPECT_FALSE(s.observed(3));
    EXPECT_FALSE(s.frozen(3));
    s.add_observed_var(2);
    // A negative literal observes its variable, so -1 stands for variable 1. The internal entry is
    // looked up through ext_to_int, as internal indices need not equal the external ones.
    s.add_observed_var(-1);
    EXPECT_EQ(s.get_internal()->observed[static_cast<size_t>(s.get_external()->ext_to_int[1])], 1u);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.flip(2)); }, "Can only flip value in satisfied state"));
    ASSERT_EQ(s.solve(), 10);
    // The same call gave the state message before the solve. Now that the state is satisfied, the
    // check for a propagator is the one that refuses, which shows that the state is tested first.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.flip(2)); }, "Can only flip when no external propagator is present"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.flippable(2)); }, "Can only <flippable> when no external propagator is present"));
    EXPECT_TRUE(s.disconnect_external_propagator());
    EXPECT_FALSE(s.observed(1) || s.observed(2));
    EXPECT_FALSE(s.frozen(1) || s.frozen(2));
    EXPECT_EQ(s.get_internal()->observed[static_cast<size_t>(s.get_external()->ext_to_int[1])], 0u);
}

// The option is switched on before the solver is created. Variable 3 is frozen across the first
// solve and melted before the second, so it is usable after the first and molten after the second,
// like 1 and 2, which were never frozen.
TEST_F(vaza_solver, molten_variables_are_not_reused_under_the_frozen_check) {
    params().set_bool(P::check_frozen, true);
    cd_solver s;
    s.init();
    s.add_clause(1, 2);
    s.add_clause(3, -2);
    ASSERT_TRUE(s.freeze(3));
    ASSERT_EQ(s.solve(), 10);
    s.melt(3);
    ASSERT_EQ(s.solve(), 10);
    // 1 and 2 were never frozen; 3 was frozen at the first solve but not at the second.
    for (const int v : {1, 2, 3}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(logged([&] { s.add(v); }, "can not reuse molten literal <" + std::to_string(v) + ">"));
    }
    s.add(0);
    // Variables 4 and 5 are new and took part in no solve, so the check has nothing to say about
    // them.
    EXPECT_FALSE(logged([&] { s.add_clause(4, 5); }, "can not reuse"));
    params().set_bool(P::check_frozen, false);
}

TEST_F(vaza_solver, decisions_witnesses_lookahead_and_cubes) {
    cd_solver s;
    s.init();
    for (const auto& c : dade_test::random_ksat(30, 100, 3, 5)) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
    s.add_clause(7);
    ASSERT_EQ(s.solve(), 10);
    int decisions = 0;
    for (int v = 1; v <= 30; ++v) decisions += s.is_decision(v) ? 1 : 0;
    EXPECT_GT(decisions, 0);
    EXPECT_FALSE(s.is_decision(7)); // fixed at the root
    EXPECT_FALSE(s.is_decision(99));
    EXPECT_FALSE(s.is_witness(3));
    // The unit clause above fixes 7, so neither 7 nor -7 is a sensible literal to branch on. The
    // bound of 30 checks that the result is an external literal of this formula.
    const int la = s.lookahead(); // an external literal of a free variable
    EXPECT_NE(la, 0);
    EXPECT_LE(std::abs(la), 30);
    EXPECT_NE(std::abs(la), 7);
    vaza::CubesWithStatus cubes;
    // The list starts with one empty cube, the whole search space. The call with 2 leaves four
    // cubes, as two rounds of doubling would: 1, 2, 4. Status 0 means that the splitting did not
    // decide the formula.
    cubes.cubes.push_back({});
    EXPECT_TRUE(s.generate_cubes(cubes, 2, 1));
    EXPECT_EQ(cubes.cubes.size(), 4u);
    EXPECT_EQ(cubes.status, 0);
}

TEST_F(vaza_solver, options_presets_and_proof_trace_control) {
    cd_solver s;
    EXPECT_EQ(s.api_trace_level, 11);
    EXPECT_EQ(s.api_trace_module, 6);
    s.set_api_tracing(true);
    EXPECT_EQ(s.api_trace_level, 8);
    s.set_api_tracing(false);
    EXPECT_EQ(s.api_trace_level, 11);
    s.init();
    EXPECT_TRUE(s.is_valid_configuration("sat"));
    EXPECT_FALSE(s.is_valid_configuration("fast"));
    // The two calls do not share one set of names: "sat" passes is_valid_configuration but is
    // refused by configure, which takes "plain" and "default" in the presets test. The piece is
    // empty, so only the returned value counts here.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.configure("sat")); }, ""));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.flush_proof_trace()); }, "proof is not traced"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.close_proof_trace()); }, "proof is not traced"));
    s.prefix("x ");
    EXPECT_EQ(s.get_internal()->prefix, "x ");
    s.disable_preprocessing();
    EXPECT_FALSE(params().get_bool(P::vivify));
    EXPECT_FALSE(params().get_bool(P::elim_use));
    // disable_preprocessing writes to the shared parameters and not just to this solver, as the
    // two checks above show. They are put back before the test goes on.
    params().reset_all_to_default();
    s.add(1);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.trace_proof("p.drat")); },
                       "Can only start proof tracing to <p.drat> right after initialization. State: <8>"));
    // Closing the clause does not bring back the state right after init. Proof tracing is refused
    // with the clause open (8) and equally with it closed (4).
    s.add(0);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.trace_proof("p.drat")); }, "State: <4>"));
    s.dump_cnf();
}

TEST_F(vaza_solver, values_failed_literals_and_dropped_assumptions) {
    cd_solver s;
    s.init();
    s.add_clause(1, 2);
    s.add_clause(-2, 3);
    s.add_clause(-1, -3);
    ASSERT_EQ(s.solve(), 10);
    for (const int v : {1, 2, 3}) {
        EXPECT_EQ(std::abs(s.val(v)), v);
        EXPECT_EQ(s.val(-v), -s.val(v));
    }
    EXPECT_TRUE(s.val(1) > 0 || s.val(2) > 0);
    // The formula is satisfiable, so the answer 20 comes from this contradictory pair alone. There
    // is then no model and val returns 0. Either literal may be reported as failed, so the check
    // accepts one or the other.
    s.assume(5);
    s.assume(-5);
    ASSERT_EQ(s.solve(), 20);
    EXPECT_EQ(s.val(1), 0);
    EXPECT_TRUE(s.failed(5) || s.failed(-5));
    s.add(1);
    s.add(0);
    EXPECT_EQ(s.solve(), 10); // without the assumptions of the last solve
    // The unit clause 1 already refutes -1 without help from -2, so -1 must be among the failed
    // assumptions. The assumption does not weaken the unit: fixed still reports 1 as true at the
    // root.
    s.assume(-1);
    s.assume(-2);
    ASSERT_EQ(s.solve(), 20);
    EXPECT_TRUE(s.failed(-1));
    EXPECT_EQ(s.fixed(1), 1);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.constraint_failed()); }, "")); // nothing failed: false, no refusal
}

TEST_F(vaza_solver, budget_stop_drops_the_assumptions) {
    cd_solver s;
    s.init();
    for (const auto& c : dade_test::pigeonhole(9)) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
    s.assume(1);
    // Ten conflicts are far too few to refute nine-hole pigeonhole clauses, so the solve ends
    // undecided with 0. Even then the assumption is used up, and both the external and the
    // internal list must be empty.
    s.limit("conflicts", 10);
    EXPECT_EQ(s.solve(), 0);
    EXPECT_TRUE(s.get_external()->assumptions.empty());
    EXPECT_TRUE(s.get_internal()->assumptions.literals.empty());
    EXPECT_TRUE(s.is_valid_limit("decisions"));
    EXPECT_FALSE(s.limit("Conflicts", 1));
}

// Random scripts of clauses, assumptions, constraints, freezing and solves over at most 12
// variables, every answer against brute force; with the defaults, and with the inprocessing steps,
// walks and local-search rounds forced before and during every solve.
TEST_F(vaza_solver, incremental_scripts_match_brute_force) {
    std::mt19937 rng(21);
    int64_t walks = 0, probings = 0, preprocessings = 0;
    for (int script = 0; script < 120; ++script) {
        SCOPED_TRACE(script);
        // Even scripts run with the defaults, odd ones with the forced settings. The parameters
        // are reset for each script and changed before its solver is created, so no script
        // inherits the values of the previous one.
        const bool forced = script % 2 == 1;
        params().reset_all_to_default();
        if (forced) {
            for (const auto& [id, value] : std::vector<std::pair<unsigned, int64_t>>{
                     {P::probe_interval, 1}, {P::subsume_interval, 1}, {P::reduce_interval, 5}, {P::rephase_interval, 1},
                     {P::walk_min_eff, 300}})
                params().set_int64(id, value);
        }
        cd_solver s;
        s.init();
        cnf f;
        // Gives 4 to 12 variables, since the remainder is 0 to 8. The upper end keeps brute force
        // cheap: at most 4096 assignments for each solve.
        const int n = 4 + static_cast<int>(rng() % 9);
        for (int step = 0; step < 12; ++step) {
            const int adds = static_cast<int>(rng() % 6);
            for (int k = 0; k < adds; ++k) {
                const auto c = dade_test::random_ksat(n, 1, 1 + static_cast<int>(rng() % 3), static_cast<uint32_t>(rng()))[0];
                f.push_back(c);
                for (const int l : c) ASSERT_TRUE(s.add(l));
                s.add(0);
            }
            // Up to two assumptions are drawn independently, so the same literal may come twice,
            // or a literal together with its negation. Both cases are meant to reach the solver.
            std::vector<int> assumed;
            const int na = static_cast<int>(rng() % 3);
            for (int k = 0; k < na; ++k) {
                const int v = 1 + static_cast<int>(rng() % n);
                assumed.push_back((rng() & 1) ? v : -v);
                s.assume(assumed.back());
            }
            std::vector<int> constraint;
            if (rng() % 4 == 0) {
                for (int k = 0; k < 2; ++k) {
                    const int v = 1 + static_cast<int>(rng() % n);
                    constraint.push_back((rng() & 1) ? v : -v);
                    s.constrain(constraint.back());
                }
                s.constrain(0);
            }
            if (rng() % 3 == 0) {
                s.freeze(1);
                s.melt(1);
            }
            // Assumptions and the constraint hold for one solve only, so they go into a copy and f
            // keeps just the clauses. For f = (1 2), assumption -1 and constraint (-2 3), the copy
            // is (1 2)(-1)(-2 3), which 2 and 3 true satisfy, so 10 is expected.
            cnf with = f;
            for (const int a : assumed) with.push_back({a});
            if (!constraint.empty()) with.push_back(constraint);
            const int vars = std::max(n, dade_test::max_var(with));
            const bool expect = dade_test::brute_force_sat(with, vars);
            if (forced) {
                // The limits are given again before each solve of a forced script and not once per
                // solver, so that later solves of the same script run these rounds too.
                s.limit("preprocessing", 2);
                s.limit("localsearch", 2);
            }
            const int res = s.solve();
            ASSERT_EQ(res, expect ? 10 : 20);
            if (res == 10) {
                std::vector<bool> m(static_cast<size_t>(vars) + 1);
                for (int v = 1; v <= vars; ++v) m[static_cast<size_t>(v)] = s.val(v) > 0;
                ASSERT_TRUE(dade_test::satisfies(with, m));
            } else {
                // The failed assumptions, with the constraint if it failed, must make the clauses
                // unsatisfiable by themselves. This catches a core that leaves out something
                // needed. A core that is larger than necessary passes.
                cnf core = f;
                for (const int a : assumed)
                    if (s.failed(a)) core.push_back({a});
                if (s.constraint_failed()) core.push_back(constraint);
                ASSERT_FALSE(dade_test::brute_force_sat(core, vars));
            }
        }
        // The counters belong to one solver and are lost with it at the end of the script, so they
        // are added up here. The sums checked below show that the forced steps really ran.
        walks += s.get_internal()->stats.walks;
        probings += s.get_internal()->stats.probe_rounds;
        preprocessings += s.get_internal()->stats.preprocessings;
    }
    EXPECT_GT(walks, 100);
    EXPECT_GT(probings, 100);
    EXPECT_GT(preprocessings, 100);
}

// A learner receives clauses in external literals; each is implied by the formula.
class collecting_learner : public vaza::Learner {
public:
    // The size is offered first, and the literals follow only if the answer is true. Offers that
    // are turned down are counted too, so asked can exceed the number of clauses stored.
    bool want_clause(int size) override {
        ++asked;
        return size <= 8;
    }
    // A clause arrives one literal at a time and ends with 0: the calls 3, -5, 0 store {3, -5}.
    // current must be empty again before the next clause, or its literals would run into those of
    // the last one.
    void receive_literal(int lit) override {
        if (lit == 0) {
            clauses.push_back(current);
            current.clear();
        } else {
            current.push_back(lit);
        }
    }
    int asked = 0;
    cnf clauses;
    std::vector<int> current;
};

TEST_F(vaza_solver, learner_receives_implied_clauses) {
    int asked = 0;
    for (uint32_t seed = 0; seed < 6; ++seed) {
        const int n = 16;
        const cnf f = dade_test::random_ksat(n, 72 + 2 * static_cast<int>(seed), 3, 300 + seed);
        // Every model is held as a bit mask in 32 bits, which 16 variables fit. Having all of them
        // makes the check exact: a clause is implied if and only if each model satisfies it. An
        // unsatisfiable formula has no models, so there only size and variable range are tested.
        const std::vector<uint32_t> models = vaza_test::all_models(f, n);
        cd_solver s;
        s.init();
        collecting_learner learner;
        EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.connect_learner(nullptr)); }, "Can not connect zero learner"));
        ASSERT_TRUE(s.connect_learner(&learner));
        for (const auto& c : f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        const int res = s.solve();
        ASSERT_EQ(res, models.empty() ? 20 : 10);
        asked += learner.asked;
        for (const auto& c : learner.clauses) {
            ASSERT_LE(c.size(), 8u);
            for (const int l : c) ASSERT_LE(std::abs(l), n);
            for (const uint32_t m : models) ASSERT_TRUE(vaza_test::mask_satisfies(m, c));
        }
        // The solver was handed a plain pointer, and learner is declared after s, so it is
        // destroyed first. Disconnecting here keeps the solver from holding a pointer to a dead
        // object.
        s.disconnect_learner();
    }
    EXPECT_GT(asked, 10);
}

TEST_F(vaza_solver, internal_checks_accept_correct_answers) {
    params().set_bool(P::check_internal, true);
    cd_solver s;
    s.init();
    for (const auto& c : dade_test::random_ksat(15, 60, 3, 5)) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
    s.assume(1);
    s.assume(-2);
    // Either answer is accepted, because the subject is the check and not the formula. The two
    // texts searched for below cover a rejected answer and a set of failed assumptions that is not
    // a core.
    const std::string out = capture([&] {
        const int res = s.solve();
        EXPECT_TRUE(res == 10 || res == 20);
    });
    EXPECT_EQ(out.find("Error in checking"), std::string::npos) << out;
    EXPECT_EQ(out.find("do not form a core"), std::string::npos) << out;
}

TEST_F(vaza_solver, presets) {
    vaza::vaza_config config;
    EXPECT_TRUE(config.has("sat"));
    // Names must match exactly. The list tries other case, a trailing space, the empty name, and a
    // longer word that begins with a valid one.
    for (const char* no : {"SAT", "sat ", "", "satisfiable"}) EXPECT_FALSE(config.has(no)) << no;
    EXPECT_TRUE(config.set("unsat"));
    EXPECT_FALSE(params().get_bool(P::stabilize));
    EXPECT_FALSE(params().get_bool(P::walk_use));
    EXPECT_TRUE(config.set("sat"));
    EXPECT_EQ(params().get_int(P::elim_rel_eff), 10);
    EXPECT_EQ(params().get_int(P::subsume_rel_eff), 60);
    EXPECT_FALSE(config.set("plain"));
    cd_solver s;
    s.init();
    EXPECT_TRUE(s.configure("plain"));
    EXPECT_FALSE(params().get_bool(P::probe_use));
    EXPECT_FALSE(params().get_bool(P::vivify));
    // The default preset has to undo earlier ones: probe_use was turned off by "plain", and
    // stabilize by "unsat" further up.
    EXPECT_TRUE(s.configure("default"));
    EXPECT_TRUE(params().get_bool(P::probe_use));
    EXPECT_TRUE(params().get_bool(P::stabilize));
    EXPECT_FALSE(s.configure("other"));
    EXPECT_EQ(s.get("vaza.seed"), 0);
    // The option name and P::seed lead to the same value, so setting it through the solver is
    // visible in the shared parameters.
    EXPECT_TRUE(s.set("vaza.seed", 9));
    EXPECT_EQ(params().get_int(P::seed), 9);
}

// The own reader over a file written to disk.
class vaza_reader : public vaza_solver {
protected:
    std::string write(const std::string& text) {
        // One file per test: ctest runs the cases of this binary in parallel processes.
        const std::string path =
            temp_file(std::string("vaza_reader_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            ".cnf";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file. The reader therefore finds the complete text.
        std::ofstream(path) << text;
        return path;
    }
    // Reads `text` with the own reader; returns the result and the log.
    bool read(cd_solver& s, const std::string& text, std::string& out, int mode = 1) {
        // Turns the other parser off so that read_dimacs uses the own reader. The strictness is
        // set after init and before reading, and the file is removed afterwards, which lets one
        // test call this repeatedly with the same path.
        params().set_bool(P::univ_cnf_parser_use, false);
        s.cnf_parser = std::make_shared<zt::sat::cnf_parser>();
        s.cnf_parser->get_input_data().cnf_file_name = write(text);
        s.init();
        s.strictness = mode;
        bool ok = false;
        out = capture([&] { ok = s.read_dimacs(); });
        std::remove(s.cnf_parser->get_input_data().cnf_file_name.c_str());
        return ok;
    }
};

TEST_F(vaza_reader, error_table) {
    struct row {
        const char* text;
        int mode;
        bool ok;
        const char* message;
    };
    // The mode column is the strictness. An empty first line passes in mode 1 but not in 3, and a
    // literal above the header's maximum passes in 0 but not in 1. 2147483648 is one more than the
    // largest int. An empty message matches any log, so such rows check the result only.
    const row rows[] = {
        {"p cnf 3 2\n1 -2 0\n2 3 0\n", 1, true, ""},
        // A header count above the largest variable used is valid: a warning only.
        {"p cnf 4 2\n1 -2 0\n2 3 0\n", 1, true, "wrong number of variables: vars from header(4) != received variable count(3)."},
        {"p cnf 5 0\n", 1, true, "wrong number of variables: vars from header(5) != received variable count(0)."},
        {"p cnf 3 2\n5 0\n1 0\n", 1, false, "literal <5> exceeds maximum variable <3>"},
        // A clause count that differs from the clauses given: warned, every clause kept.
        {"p cnf 3 2\n1 0\n2 0\n3 0\n", 1, true, "wrong number of clauses: clauses from header(2) != received clause count(3)."},
        {"p cnf 3 2\n1 0\n2 0\n3 0\n", 1, true, "DIMACS format parsing warning: too many clauses (parsed = 3)"},
        {"p cnf 3 2\n1 2 3 0\n", 1, true, "wrong number of clauses: clauses from header(2) != received clause count(1)."},
        {"p cnf 3 2\n1 2 3 0\n", 1, true, "DIMACS format parsing warning: clause missing"},
        // The SATLIB trailer ends the formula; a clause after it is not read, with a warning.
        {"p cnf 3 1\n1 2 3 0\n%\n0\n", 1, true, ""},
        {"p cnf 3 2\n1 2 3 0\n%\n0\n-1 0\n", 1, true, "the text after the '%' line 3 is not read: lines with text 1"},
        {"p cnf 3 1\n+1 2 3 0\n", 1, false, "expected digit or '-'"},
        // A last clause without its 0 is closed with a warning, as every DIMACS reader does.
        {"p cnf 3 1\n1 2 3", 1, true, "the last clause is not terminated by zero; it is closed (line 2)."},
        {"p cnf 3 1\n1 2 3", 3, true, "the last clause is not terminated by zero; it is closed"},
        {"p cnf 3 1\n1 0\n2", 1, true, "wrong number of clauses: clauses from header(1) != received clause count(2)."},
        {"p cnf 3 1\n1 0\n2", 1, true, "DIMACS format parsing warning: too many clauses (parsed = 2)"},
        {"\np cnf 1 1\n1 0\n", 3, false, "expected <c> or <p>"},
        {"p  cnf 1 1\n1 0\n", 3, false, "expected 'c' or 'i' after 'p '"},
        {"\np  cnf 1 1\n1 0\n", 1, true, ""},
        {"p cnf 1 1", 1, false, "expected new-line after 'p cnf 1 1'"},
        {"p cnf 2 1\n1x 0\n", 1, false, "expected white space after <1>. Symbol: <x>"},
        {"p cnf 2 1\n2147483648 0\n", 1, false, "literal too large"},
        {"p dnf 2 1\n1 0\n", 1, false, "expected 'c' or 'i' after 'p '"},
        {"x\n", 1, false, "expected <c> or <p>"},
        // A text of comments only is the empty formula, as every DIMACS reader takes it.
        {"c only a comment", 1, true, ""},
        {"c a comment\n", 3, true, ""},
        {"p cnf 5 1\n1 2 0\n", 0, true, "wrong number of variables"},
        {"p cnf 3 2\n1 0\n", 0, true, "wrong number of clauses: clauses from header(2) != received clause count(1)."},
        {"p cnf 2 1\n1 7 0\n", 0, true, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        cd_solver s;
        std::string out;
        EXPECT_EQ(read(s, r.text, out, r.mode), r.ok) << out;
        EXPECT_NE(out.find(r.message), std::string::npos) << out;
        if (!r.ok && std::string(r.message).find("wrong number") == std::string::npos) {
            EXPECT_NE(out.find("Parsing error in file: <"), std::string::npos) << out;
        }
    }
}

TEST_F(vaza_reader, incremental_input_with_cubes) {
    cd_solver s;
    std::string out;
    ASSERT_TRUE(read(s, "c cubes\np inccnf\n1 2 0\n-1 3 0\na 1 0\na -1 -2 0\n", out)) << out;
    EXPECT_TRUE(s.incremental);
    // All cubes share one flat vector, each closed by its 0: "a 1 0" and "a -1 -2 0" become 1, 0,
    // -1, -2, 0. The inccnf header carries no counts, so the 3 variables and 2 clauses below come
    // from the clauses read.
    EXPECT_EQ(s.cubes, (std::vector<int>{1, 0, -1, -2, 0}));
    EXPECT_EQ(s.cnf_parser->get_storage()->get_variable_count(), 3u);
    EXPECT_EQ(s.cnf_parser->get_storage()->get_clause_count(), 2u);
    cd_solver t;
    // A cube without its 0 is an error, unlike the last clause of a plain DIMACS file, which the
    // reader closes with a warning.
    EXPECT_FALSE(read(t, "p inccnf\n1 0\na 1\n", out));
    EXPECT_NE(out.find("last cube without terminating '0'"), std::string::npos) << out;
    cd_solver u;
    EXPECT_FALSE(read(u, "p inccnf\n1 0\na 1 0 x\n", out));
    EXPECT_NE(out.find("expected 'a' or end-of-file after zero"), std::string::npos) << out;
    cd_solver plain;
    ASSERT_TRUE(read(plain, "p cnf 1 1\n1 0\n", out));
    EXPECT_FALSE(plain.incremental);
}

TEST_F(vaza_reader, solution_files_are_checked_against_the_clauses) {
    // Must be on before the clauses are added, because the solution is checked against clauses
    // recorded for that purpose. The end of this test switches it off and gets an error for the
    // same kind of input.
    params().set_bool(P::check_internal, true);
    struct row {
        const char* solution;
        int status;
        const char* message;
    };
    // The clauses are (1 2) and (-2 3). The first solution satisfies both, hence 2 in the message.
    // The second makes 1 and 2 false, so the check ends at the first clause with 1. Status 101
    // stands for a file that could not be accepted at all.
    const row rows[] = {
        {"s SATISFIABLE\nv 1 -2 3 0\n", 10, "After checking solution in <2> clauses result is satisfactory (SAT)."},
        {"s SATISFIABLE\nv -1 -2 3 0\n", 20, "After checking solution in <1> clauses result is unsatisfactory (UNSAT)."},
        {"s SATISFIABLE\nv 1 -1 0\n", 101, "variable <1> occurs twice"},
        {"s UNKNOWN\n", 101, "Parsing solution error in file"},
        {"c comment\ns SATISFIABLE\nc between\nv 1 0\n", 101, "expected 'v' at start-of-line"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.solution);
        cd_solver s;
        s.cnf_parser = std::make_shared<zt::sat::cnf_parser>();
        s.init();
        s.add_clause(1, 2);
        s.add_clause(-2, 3);
        const std::string path = temp_file("vaza_solution_checked") + ".txt";
        std::ofstream(path) << r.solution;
        zt::result_status res{};
        const std::string out = capture([&] { res = s.read_solution(path); });
        std::remove(path.c_str());
        EXPECT_EQ(static_cast<int>(res), r.status) << out;
        EXPECT_NE(out.find(r.message), std::string::npos) << out;
    }
    // Nothing recorded for checking: an error, never "satisfactory" after 0 clauses.
    params().set_bool(P::check_internal, false);
    cd_solver s;
    s.cnf_parser = std::make_shared<zt::sat::cnf_parser>();
    s.init();
    s.add_clause(1, 2);
    const std::string path = temp_file("vaza_solution_unrecorded") + ".txt";
    // This assignment does satisfy the clause (1 2), so the error can only come from having
    // nothing recorded to check it against.
    std::ofstream(path) << "s SATISFIABLE\nv 1 2 0\n";
    EXPECT_EQ(s.read_solution(path), zt::result_status::error);
    std::remove(path.c_str());
}

} // namespace

namespace {

// With a solution loaded, every learned clause and unit is checked against it: a model of the
// formula satisfies them all, and a refuted formula reports its empty clause.
TEST_F(vaza_reader, learned_clauses_are_checked_against_a_loaded_solution) {
    params().set_bool(P::check_internal, true);
    params().set_bool(P::check_witness, true);
    struct row {
        const char* name;
        cnf f;
        int status;
    };
    // Filled by planted_ksat while the table below is built, so it has to be declared before the
    // table and read only after it.
    std::vector<bool> planted;
    const std::vector<row> rows = {
        {"planted", dade_test::planted_ksat(80, 340, 3, 11, planted), 10},
        {"pigeonhole", dade_test::pigeonhole(6), 20},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int n = dade_test::max_var(r.f);
        std::string text = "s SATISFIABLE\nv";
        // The planted row writes its own model. The pigeonhole row has none, so every variable is
        // written as true. The status is tested first, so planted is never indexed with a
        // pigeonhole variable.
        for (int v = 1; v <= n; ++v) text += " " + std::to_string(r.status == 10 && !planted[static_cast<size_t>(v)] ? -v : v);
        text += " 0\n";
        const std::string path = temp_file("vaza_solution_learned") + ".txt";
        std::ofstream(path) << text;
        cd_solver s;
        s.cnf_parser = std::make_shared<zt::sat::cnf_parser>();
        s.init();
        for (const auto& c : r.f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        // The returned status is ignored, since no assignment satisfies the pigeonhole clauses.
        // What matters is that the solution stays loaded even so, which the assertion below makes
        // sure of before the solve.
        capture([&] { s.read_solution(path); });
        std::remove(path.c_str());
        ASSERT_FALSE(s.get_external()->solution.empty());
        int res = 0;
        const std::string out = capture([&] { res = s.solve(); });
        EXPECT_EQ(res, r.status);
        const bool refuted = out.find("learned empty clause but got solution") != std::string::npos;
        EXPECT_EQ(refuted, r.status == 20) << out;
        // Only the planted solution is a model that each learned clause must satisfy. For the
        // pigeonhole formula, learned clauses may rightly contradict the loaded assignment, so
        // these messages are not excluded there.
        if (r.status == 10) {
            EXPECT_EQ(out.find("unsatisfied by solution"), std::string::npos) << out;
            EXPECT_EQ(out.find("contradicts solution"), std::string::npos) << out;
        }
    }
    params().set_bool(P::check_internal, false);
}

} // namespace
