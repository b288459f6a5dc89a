// Assumptions and final conflicts, incremental use, clause intake, probes, budgets, time-outs
// and the error state, checked against independent answers.
#include "engines/dade/gs_solver.h"
#include "tests/dade/cnf_gen.h"
#include "tests/dade/solver_test_access.h"

#include <gtest/gtest.h>

#include <random>


namespace {

using namespace dade;
using dade_test::cnf;
using zt::result_status;

// DIMACS numbers start at 1 and carry the polarity in the sign, while solver variables start at 0:
// 3 becomes variable 2 unsigned, -3 becomes variable 2 signed. The argument must not be 0, which
// would give variable -1.
Lit to_lit(int d) { return mkLit(std::abs(d) - 1, d < 0); }

// Creates the variables before the first clause, so a literal within 1..vars names an existing
// variable. The result of addClause is dropped: a clause set refuted during intake still returns a
// solver, and callers see it through okay() or the next solve.
std::unique_ptr<gs_solver> make(const cnf& f, int vars) {
    auto s = std::make_unique<gs_solver>("t");
    s->options().lcm = true;
    s->init();
    while (s->nVars() < vars) s->newVar();
    zt::zt_vector<Lit> c;
    for (const auto& cl : f) {
        c.clear();
        for (const int d : cl) c.push_back(to_lit(d));
        s->addClause(c);
    }
    return s;
}

// Rebuilds the assignment in DIMACS numbering, so slot 0 of value stays unused. A variable left
// undefined counts as false. The model is indexed without a size check, hence call this only after
// a sat answer.
bool model_holds(const gs_solver& s, const cnf& f, int vars) {
    std::vector<bool> value(static_cast<size_t>(vars) + 1);
    for (int v = 0; v < vars; ++v) value[static_cast<size_t>(v) + 1] = s.get_model()[static_cast<size_t>(v)] == l_True;
    return dade_test::satisfies(f, value);
}

TEST(dade_assumptions, cores_are_negated_assumptions_and_unsat_on_a_fresh_solver) {
    std::mt19937 rng(5);
    int unsat_seen = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Gives 14 to 20 variables, small enough to enumerate at most 2^20 assignments. Three
        // clauses per variable lies below the 3-SAT threshold, so many formulas are satisfiable
        // alone and become unsatisfiable through the assumptions.
        const int vars = 14 + static_cast<int>(seed % 7);
        const cnf f = dade_test::random_ksat(vars, vars * 3, 3, seed);
        auto s = make(f, vars);
        zt::zt_vector<Lit> assumps;
        std::vector<int> dimacs;
        // Variables are drawn with replacement, so an assumption can repeat or contradict an
        // earlier one. Both lists keep the same order and content, one in solver literals and one
        // in DIMACS numbers.
        for (int k = 0; k < 6; ++k) {
            const int v = static_cast<int>(rng() % vars) + 1;
            const int d = (rng() & 1) ? v : -v;
            assumps.push_back(to_lit(d));
            dimacs.push_back(d);
        }
        s->budgetOff();
        const result_status r = s->solveLimited(assumps, true, false);
        // Assuming a literal must give the same answer as adding it as a unit clause, which lets
        // brute force judge the result.
        cnf with = f;
        for (const int d : dimacs) with.push_back({d});
        const bool expect_sat = dade_test::brute_force_sat(with, vars);
        ASSERT_EQ(r == result_status::sat, expect_sat) << "seed " << seed;
        if (r == result_status::sat) {
            EXPECT_TRUE(model_holds(*s, with, vars));
            continue;
        }
        ASSERT_EQ(r, result_status::unsat);
        if (!s->okay()) continue;   // unsatisfiable without assumptions
        ++unsat_seen;
        cnf core_units = f;
        for (const Lit l : s->get_conflict_list()) {
            bool from_assumption = false;
            // The conflict list holds the negations of the assumptions involved, so each entry has
            // to match neg(a) for some assumption a.
            for (const Lit a : assumps) from_assumption = from_assumption || l == neg(a);
            EXPECT_TRUE(from_assumption);
            // Turns the entry back into the assumption. For assumption -3 the list holds variable
            // 2 unsigned, and (2 + 1) * -1 gives -3.
            const int d = (var(l) + 1) * (sign(l) ? 1 : -1);   // the assumption itself
            core_units.push_back({d});
        }
        // The formula plus just the reported assumptions must already be unsatisfiable. A fresh
        // solver is used so that clauses learnt earlier cannot help.
        auto fresh = make(core_units, vars);
        EXPECT_EQ(fresh->solveLimited({}, true, false), result_status::unsat);
        // The solver stays usable: without assumptions it answers like brute force.
        EXPECT_EQ(s->solveLimited({}, true, false) == result_status::sat, dade_test::brute_force_sat(f, vars));
    }
    // Without this the core checks could pass by not being reached at all.
    EXPECT_GT(unsat_seen, 0);
}

TEST(dade_assumptions, already_true_assumptions_open_empty_levels) {
    // The units make 1 and 2 true, and the third clause then implies 3. The first three
    // assumptions already hold, one of them twice, and -3 is false. The expected conflict is
    // therefore 3 alone: 1 and 2 are facts of the formula and do not belong in it.
    auto s = make({{1}, {2}, {-1, -2, 3}}, 3);
    zt::zt_vector<Lit> assumps{to_lit(1), to_lit(2), to_lit(1), to_lit(-3)};
    ASSERT_EQ(s->solveLimited(assumps, true, false), result_status::unsat);
    ASSERT_EQ(s->get_conflict_list().size(), 1u);
    EXPECT_EQ(s->get_conflict_list()[0], to_lit(3));
    EXPECT_TRUE(s->okay());
}

TEST(dade_incremental, add_then_solve_matches_a_fresh_solver) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const int vars = 60;
        const cnf all = dade_test::random_ksat(vars, 320, 3, seed * 31);
        // Starts without clauses and grows to 320 over 60 variables, about 5.3 per variable, so a
        // run tends to begin satisfiable and end unsatisfiable.
        auto inc = make({}, vars);
        cnf so_far;
        for (size_t i = 0; i < all.size(); ++i) {
            so_far.push_back(all[i]);
            zt::zt_vector<Lit> c;
            for (const int d : all[i]) c.push_back(to_lit(d));
            inc->addClause(c);
            // Solves after clauses 40, 80 and so on up to 320, eight times per seed. The clauses
            // in between are added to a solver that has already searched.
            if ((i + 1) % 40 != 0) continue;
            const result_status r = inc->solveLimited({}, true, false);
            auto fresh = make(so_far, vars);
            ASSERT_EQ(r, fresh->solveLimited({}, true, false)) << "seed " << seed << " clauses " << i + 1;
            if (r == result_status::sat) {
                EXPECT_TRUE(model_holds(*inc, so_far, vars));
            }
        }
    }
}

TEST(dade_intake, degenerate_duplicate_unit_and_empty_clauses) {
    gs_solver s("t");
    s.init();
    for (int v = 0; v < 4; ++v) s.newVar();
    EXPECT_EQ(s.clauses(), 0u);
    EXPECT_TRUE(s.addClause2(mkLit(0), mkLit(0, true)));   // tautology
    EXPECT_EQ(s.degenerate_clauses(), 1u);
    EXPECT_TRUE(s.addClause1(mkLit(1)));
    EXPECT_EQ(s.unit_clauses(), 1u);
    EXPECT_TRUE(s.addClause({mkLit(2), mkLit(2), mkLit(3)}));   // stored as (x2, x3)
    // clauses() counts what was handed in, so the tautology and the unit are included: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(s.clauses(), 3u);
    EXPECT_EQ(s.arena().size(), 4u);
    // The unit takes effect during intake; no solve has run yet.
    EXPECT_EQ(s.get_value_v(mkLit(1)), l_True);
    EXPECT_EQ(s.get_value_v(mkLit(1, true)), l_False);
    // All literals false at level 0: not okay, and every later intake fails.
    EXPECT_FALSE(s.addClause1(mkLit(1, true)));
    EXPECT_FALSE(s.okay());
    EXPECT_FALSE(s.addClause2(mkLit(2), mkLit(3)));
    EXPECT_EQ(s.solveLimited({}, true, false), result_status::unsat);

    gs_solver e("t");
    e.newVar();
    EXPECT_FALSE(e.addEmptyClause());
    EXPECT_FALSE(e.okay());
    // No model exists and index 3 lies beyond the single variable, yet the query answers
    // undefined.
    EXPECT_EQ(e.get_model_item(3), l_Undef);
}

TEST(dade_intake, unit_conflict_counts_the_unit_and_makes_the_solver_not_okay) {
    // With -1 added, the first clause forces 2 and the second forces -2. The conflict appears
    // while the unit is being taken in, so addClause1 itself returns false, though the unit is
    // still counted.
    auto s = make({{1, 2}, {1, -2}}, 2);
    EXPECT_FALSE(s->addClause1(to_lit(-1)));
    EXPECT_EQ(s->unit_clauses(), 1u);
    EXPECT_FALSE(s->okay());
}

TEST(dade_probes, prop_check_collects_implied_literals_and_undoes_them) {
    auto s = make({{-1, 2}, {-2, 3}, {-3, -4}, {5}}, 5);
    zt::zt_vector<Lit> implied;
    EXPECT_TRUE(s->prop_check({to_lit(1)}, implied, 0));
    // The probed literal comes first, followed by its consequences in the order of the chain 1, 2,
    // 3, -4. The fact 5 is absent because the probe did not cause it.
    EXPECT_EQ(implied, (zt::zt_vector<Lit>{to_lit(1), to_lit(2), to_lit(3), to_lit(-4)}));
    EXPECT_EQ(s->get_value_v(to_lit(1)), l_Undef);
    EXPECT_EQ(s->decisionLevel(), 0);
    EXPECT_TRUE(s->prop_check({to_lit(5)}, implied, 0));   // already true: no level
    EXPECT_TRUE(implied.empty());
    EXPECT_FALSE(s->prop_check({to_lit(-5)}, implied, 0));   // already false
    EXPECT_TRUE(implied.empty());
    // Propagating 1 makes 4 false before it is reached, so the probe fails. prop_confl_check must
    // agree without returning a list.
    EXPECT_FALSE(s->prop_check({to_lit(1), to_lit(4)}, implied, 0));
    EXPECT_FALSE(s->prop_confl_check({to_lit(1), to_lit(4)}, 0));
    EXPECT_TRUE(s->prop_confl_check({to_lit(1), to_lit(-4)}, 0));
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::sat);
}

TEST(dade_limits, time_out_is_final_and_intake_still_stores_clauses) {
    auto s = make(dade_test::pigeonhole(9), 72);
    s->set_search_time_limit(1e-6);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::timeout);
    EXPECT_TRUE(s->is_aborted());
    // okay() is false here although nothing was refuted, so it must be read together with
    // is_aborted().
    EXPECT_FALSE(s->okay());
    s->set_search_time_limit(3600.0);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::timeout);   // never 20 after an abort
    const uint32_t before = s->clauses();
    // Unlike a refuted solver, an aborted one accepts the clause and counts it, even with okay()
    // false.
    EXPECT_TRUE(s->addClause2(to_lit(1), to_lit(2)));
    EXPECT_EQ(s->clauses(), before + 1);
    auto copy = s->clone();
    EXPECT_TRUE(copy->is_aborted());
    EXPECT_EQ(copy->solve_(true, false), result_status::timeout);
}

TEST(dade_limits, budgets_stop_between_passes) {
    auto s = make(dade_test::pigeonhole(8), 56);
    // A budget of zero still allows one full pass, because the check comes after it.
    s->setTimeBudget(0);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::unknown);
    EXPECT_EQ(s->search_passes(), 1u);
    s->budgetOff();
    // Adding the running total keeps the work of the previous solve from using up this budget.
    s->setPropBudget(static_cast<int64_t>(s->propagations()) + 1);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::unknown);
    s->budgetOff();
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::unsat);
}

TEST(dade_limits, arena_failure_puts_the_solver_in_the_error_state) {
    auto s = make({{1, 2, 3}, {-1, 2}}, 3);
    gs_solver_test_access::break_arena(*s);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::error);
    // Once the error is set, intake refuses clauses and a further solve repeats the error instead
    // of searching.
    EXPECT_FALSE(s->addClause2(to_lit(1), to_lit(3)));
    EXPECT_EQ(s->solve_(true, false), result_status::error);
    EXPECT_TRUE(s->has_error());
}

// A clause set larger than dade.max_memory ends the solve with the error status; without the
// limit the same set is solved.
TEST(dade_limits, clauses_beyond_the_memory_limit_end_the_solve_with_an_error) {
    cnf f;
    // Setting every variable to true satisfies all of these clauses, so the run without a limit
    // must answer sat.
    for (int i = 1; i + 2 <= 300000; ++i) f.push_back({i, i + 1, -(i + 2)});
    for (const int64_t mb : {0, 4}) {
        SCOPED_TRACE(mb);
        auto s = make(f, 300000);
        s->options().max_memory = mb;
        EXPECT_EQ(s->solveLimited({}, true, false), mb == 0 ? result_status::sat : result_status::error);
        EXPECT_EQ(s->has_error(), mb != 0);
    }
}

TEST(dade_clone, copy_keeps_clauses_and_state_and_starts_clean) {
    auto s = make(dade_test::pigeonhole(5), 20);
    auto copy = s->clone();
    EXPECT_EQ(copy->clauses(), s->clauses());
    EXPECT_TRUE(copy->okay());
    EXPECT_TRUE(copy->get_model().empty());
    EXPECT_EQ(copy->solve_(true, false), result_status::unsat);
    EXPECT_TRUE(s->okay());   // the original is untouched
    // Cloning after the refutation carries the not-okay state over, while s, cloned from earlier,
    // still has to find its own answer.
    auto unsat_copy = copy->clone();
    EXPECT_FALSE(unsat_copy->okay());
    EXPECT_EQ(unsat_copy->solve_(true, false), result_status::unsat);
    EXPECT_EQ(s->solve_(true, false), result_status::unsat);
}

} // namespace
