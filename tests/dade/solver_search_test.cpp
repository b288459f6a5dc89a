// The solver against independent answers: models checked against the original clauses, UNSAT on
// formulas unsatisfiable by construction, brute force on small formulas, for every option variant.
#include "engines/dade/gs_solver.h"
#include "tests/dade/cnf_gen.h"
#include "tests/dade/solver_test_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>


namespace {

using dade::gs_solver;
using dade_test::cnf;
using zt::result_status;

// Maps a signed 1-based number to a 0-based variable and a sign, so -1 is variable 0 signed. Zero
// has no literal.
dade::Lit to_lit(int d) { return dade::mkLit(std::abs(d) - 1, d < 0); }

// Adds just the variables that are missing, then the clauses. A refutation during intake is not
// reported here; the following solve returns it.
void load(gs_solver& s, const cnf& f, int vars) {
    while (s.nVars() < vars) s.newVar();
    zt::zt_vector<dade::Lit> c;
    for (const auto& cl : f) {
        c.clear();
        for (const int d : cl) c.push_back(to_lit(d));
        s.addClause(c);
    }
}

// One solver configuration. The name labels failures through SCOPED_TRACE, and set changes the
// options of a solver that has not been initialised yet.
struct variant {
    const char* name;
    std::function<void(gs_solver&)> set;
};

// The list is built once, on first use. Keep "defaults" at index 0, since tests below pick it by
// position.
const std::vector<variant>& variants() {
    static const std::vector<variant> v = {
        {"defaults", [](gs_solver&) {}},
        {"lcm", [](gs_solver& s) { s.options().lcm = true; }},
        {"lcm_update_lbd", [](gs_solver& s) { s.options().lcm = s.options().lcm_update_lbd = true; }},
        {"luby", [](gs_solver& s) { s.options().luby_restart = true; }},
        {"luby_factor_10", [](gs_solver& s) { s.options().luby_restart = true; s.options().luby_restart_factor = 10; }},
        {"chanseok_tiers", [](gs_solver& s) { s.options().chanseok_use = true; s.options().lcm = true; }},
        {"chanseok_no_glu", [](gs_solver& s) { s.options().chanseok_use = true; s.options().glu_reduction = false; s.options().first_reduce_db = 60; }},
        {"no_reduction", [](gs_solver& s) { s.options().glu_reduction = false; }},
        {"ccmin_0", [](gs_solver& s) { s.options().ccmin_mode = 0; }},
        {"ccmin_1", [](gs_solver& s) { s.options().ccmin_mode = 1; }},
        {"binary_minim_always", [](gs_solver& s) { s.options().lbd_minim_clause = 1000; s.options().size_minim_clause = 1000; }},
        {"phase_saving_0", [](gs_solver& s) { s.options().phase_saving = 0; }},
        {"phase_saving_1", [](gs_solver& s) { s.options().phase_saving = 1; }},
        {"random_decisions", [](gs_solver& s) { s.options().rand_var_freq = 0.2; s.set_random_seed(7); }},
        {"rand_phase_restart", [](gs_solver& s) { s.options().rand_phase_restart = true; }},
        {"fix_rand_phase_restart", [](gs_solver& s) { s.options().fix_rand_phase_restart = true; }},
        {"no_force_unsat", [](gs_solver& s) { s.options().force_unsat = false; }},
        {"rnd_init_act", [](gs_solver& s) { s.options().rnd_init_act = true; }},
        {"gc_every_time", [](gs_solver& s) { s.options().garbage_frac = 0.0; s.options().lcm = true; }},
        {"frequent_reduce", [](gs_solver& s) { s.options().lcm = true; s.options().first_reduce_db = 30; s.options().inc_reduce_db = 10; s.options().garbage_frac = 0.0; }},
        {"early_adapt", [](gs_solver& s) { dade::gs_solver_test_access::set_adapt_conflicts(s, 300); s.options().lcm = true; }},
    };
    return v;
}

// The order matters. The lowered reduction limits come first so that a variant can replace them,
// as "frequent_reduce" does with 30 and 10 for 100 and 50. init() follows last, with all options
// in place. Even "defaults" therefore runs with the lowered limits.
std::unique_ptr<gs_solver> make_solver(const variant& v) {
    auto s = std::make_unique<gs_solver>("test");
    s->options().first_reduce_db = 100;   // small formulas still reach reductions
    s->options().inc_reduce_db = 50;
    v.set(*s);
    s->init();
    return s;
}

// Clears any budget first, so a budget set by an earlier call cannot end this solve with unknown.
result_status solve(gs_solver& s) {
    s.budgetOff();
    return s.solveLimited({}, true, false);
}

// A wrong model size ends this helper before the loop, which would otherwise index past the end.
// The fatal assertion returns from the helper alone, so the calling test goes on.
void expect_model(const gs_solver& s, const cnf& f, int vars) {
    ASSERT_EQ(static_cast<int>(s.get_model().size()), vars);
    std::vector<bool> value(static_cast<size_t>(vars) + 1);
    for (int v = 0; v < vars; ++v) value[static_cast<size_t>(v) + 1] = s.get_model()[static_cast<size_t>(v)] == dade::l_True;
    EXPECT_TRUE(dade_test::satisfies(f, value));
}

TEST(dade_search, random_3sat_models_hold_for_every_variant) {
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        int sat = 0, unsat = 0;
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            const int vars = seed == 10 ? 200 : 50 + static_cast<int>(seed % 4) * 35;   // 50 .. 155, one 200
            // About 4.26 clauses per variable is the 3-SAT threshold, where satisfiable and
            // unsatisfiable formulas both occur and are hardest: 85 variables give 362 clauses.
            const cnf f = dade_test::random_ksat(vars, static_cast<int>(vars * 4.26), 3, seed * 7919);
            auto s = make_solver(v);
            load(*s, f, vars);
            const result_status r = solve(*s);
            // With no budget set, any answer other than sat or unsat is a failure. A sat answer is
            // then proved by its model; these formulas are too large to enumerate for the other
            // case.
            ASSERT_TRUE(r == result_status::sat || r == result_status::unsat) << static_cast<int>(r);
            if (r == result_status::sat) {
                ++sat;
                expect_model(*s, f, vars);
            } else {
                ++unsat;
            }
        }
        // Makes sure that at least one model was really checked for this variant.
        EXPECT_GT(sat, 0);
    }
}

TEST(dade_search, planted_and_structured_satisfiable_families) {
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            std::vector<bool> planted;
            // The generator hides a satisfying assignment, so sat is the one right answer. The
            // model found need not equal the planted one; it just has to satisfy the clauses.
            const cnf f = dade_test::planted_ksat(150, 600, 3, seed, planted);
            auto s = make_solver(v);
            load(*s, f, 150);
            ASSERT_EQ(solve(*s), result_status::sat);
            expect_model(*s, f, 150);
        }
        // A colourable graph: a 4-colouring of a sparse random graph.
        const cnf g = dade_test::colouring(40, 60, 4, 3);
        auto s = make_solver(v);
        // 160 variables are 40 vertices times 4 colours.
        load(*s, g, 160);
        ASSERT_EQ(solve(*s), result_status::sat);
        expect_model(*s, g, 160);
    }
}

TEST(dade_search, pigeonhole_is_unsat_for_every_variant) {
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        for (int p = 4; p <= 7; ++p) {
            SCOPED_TRACE(p);
            const cnf f = dade_test::pigeonhole(p);
            auto s = make_solver(v);
            // One variable per pigeon and hole, with one hole fewer than pigeons: p = 4 needs 4 *
            // 3 = 12 and p = 7 needs 42.
            load(*s, f, p * (p - 1));
            EXPECT_EQ(solve(*s), result_status::unsat);
            EXPECT_FALSE(s->okay());
            // No assumptions were given, so the refutation has none to blame.
            EXPECT_TRUE(s->get_conflict_list().empty());
        }
    }
}

TEST(dade_search, small_formulas_agree_with_brute_force) {
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const int vars = 8 + static_cast<int>(seed % 13);   // 8..20 variables
            const int k = 2 + static_cast<int>(seed % 3);
            const double ratio = k == 2 ? 1.2 : (k == 3 ? 4.8 : 10.0);   // around and past the threshold
            // Seed 1 gives 9 variables, k = 3 and 9 * 4.8 = 43.2, cut to 43 clauses. Seed 3 gives
            // 11 variables, k = 2 and 13 clauses.
            const cnf f = dade_test::random_ksat(vars, static_cast<int>(vars * ratio), k, seed * 104729);
            auto s = make_solver(v);
            load(*s, f, vars);
            const result_status r = solve(*s);
            EXPECT_EQ(r == result_status::sat, dade_test::brute_force_sat(f, vars)) << "seed " << seed;
            if (r == result_status::sat) expect_model(*s, f, vars);
        }
    }
}

TEST(dade_search, solve_after_unsat_answers_unsat_without_searching) {
    auto s = make_solver(variants()[0]);
    load(*s, dade_test::pigeonhole(5), 20);
    ASSERT_EQ(solve(*s), result_status::unsat);
    const uint64_t solves = s->get_solves();
    EXPECT_EQ(solve(*s), result_status::unsat);
    // The unchanged counter shows that the second call returned before it was counted as a solve.
    EXPECT_EQ(s->get_solves(), solves);
}

TEST(dade_search, conflict_budget_stops_with_unknown_and_solve_resumes) {
    auto s = make_solver(variants()[0]);
    load(*s, dade_test::pigeonhole(9), 72);
    s->setConfBudget(static_cast<int64_t>(s->conflicts()) + 50);
    EXPECT_EQ(s->solveLimited({}, true, false), result_status::unknown);
    EXPECT_TRUE(s->okay());
    // The budget is a lower bound on the work done, since the stop comes between passes and not at
    // the fiftieth conflict.
    EXPECT_GE(s->conflicts(), 50u);
    // The interrupted search must have been undone completely, leaving no decisions on the trail.
    EXPECT_EQ(s->decisionLevel(), 0);
}

TEST(dade_search, luby_passes_restart_after_100_100_200_conflicts) {
    // Budgets are checked between passes: a budget of 250 conflicts ends the solve after the
    // third pass (100 + 100 + 200; a pass ends at its first decision past its allowance).
    gs_solver s("t");
    // The solver is built directly and not by make_solver, so the lowered reduction limits do not
    // apply.
    s.options().luby_restart = true;
    s.init();
    load(s, dade_test::pigeonhole(10), 90);
    // After two passes about 200 conflicts are below 250, so a third pass starts and takes the
    // total past 400.
    s.setConfBudget(250);
    ASSERT_EQ(s.solveLimited({}, true, false), result_status::unknown);
    EXPECT_EQ(s.search_passes(), 3u);
    EXPECT_GE(s.conflicts(), 400u);
    // The slack of 10 covers the few conflicts by which each pass may exceed its allowance.
    EXPECT_LE(s.conflicts(), 410u);
}

} // namespace
