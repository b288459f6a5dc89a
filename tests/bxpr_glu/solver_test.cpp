/*
 * Tests the solver end to end on small formulas written as signed integers. Helpers translate them
 * into solver literals, load them, check a model against the original clauses and count models by
 * exhaustive search. Small instances are compared with that count, larger ones have their models
 * checked, and pigeonhole formulas supply known unsatisfiable cases. Variables must exist before
 * clauses use them, and a model is read only after solve_ returned l_True.
 */
#include "bxpr/glu/solver.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using clause_list = std::vector<std::vector<int>>; // DIMACS-style literals, variables from 1

// The sign becomes the polarity and variables shift to start at 0: -3 gives mkLit(2, true). Zero
// is not a valid input.
glu::Lit to_lit(int d) { return glu::mkLit(std::abs(d) - 1, d < 0); }

// Uses the solver's own addBuffer as scratch space, so its previous content is lost. The result is
// false once the clauses are contradictory.
bool add(glu::Solver& s, const std::vector<int>& cl) {
    s.addBuffer.clear();
    for (int d : cl) s.addBuffer.push(to_lit(d));
    return s.addClause_(s.addBuffer);
}

// Results of add are ignored, so a contradictory formula loads without complaint and shows up in
// consistent or in solve_.
void load(glu::Solver& s, int vars, const clause_list& cls) {
    for (int v = 0; v < vars; ++v) s.newVar(true, true);
    for (const auto& cl : cls) add(s, cl);
}

bool model_satisfies(const glu::Solver& s, const clause_list& cls) {
    for (const auto& cl : cls) {
        bool sat = false;
        for (int d : cl) {
            const glu::lbool v = s.model[static_cast<uint64_t>(std::abs(d) - 1)];
            // An undefined variable satisfies neither polarity, so a clause resting on it alone
            // counts as unsatisfied.
            if ((d > 0 && v == glu::l_True) || (d < 0 && v == glu::l_False)) sat = true;
        }
        if (!sat) return false;
    }
    return true;
}

uint64_t brute_force_count(int vars, const clause_list& cls) {
    uint64_t count = 0;
    for (uint64_t m = 0; m < (1ull << vars); ++m) {
        bool ok = true;
        for (const auto& cl : cls) {
            bool sat = false;
            for (int d : cl) {
                // Bit i of m is the value of variable i+1. The cost is 2^vars passes over the
                // clauses, so this suits small formulas only.
                const bool val = (m >> (std::abs(d) - 1)) & 1;
                if (val == (d > 0)) sat = true;
            }
            if (!sat) {
                ok = false;
                break;
            }
        }
        count += ok;
    }
    return count;
}

clause_list random_3sat(std::mt19937& rng, int vars, int clauses) {
    clause_list cls;
    for (int c = 0; c < clauses; ++c) {
        std::vector<int> cl;
        for (int k = 0; k < 3; ++k) {
            // Variables are drawn with replacement, so a clause may repeat a literal or contain
            // its complement, which also exercises clause normalisation.
            const int v = static_cast<int>(rng() % static_cast<unsigned>(vars)) + 1;
            cl.push_back((rng() & 1) ? v : -v);
        }
        cls.push_back(cl);
    }
    return cls;
}

// Each pigeon needs some hole and no two share one, which is impossible when pigeons outnumber
// holes. Variables are numbered from 1 row by row: with 5 holes, pigeon 2 in hole 3 is 2*5+3+1 =
// 14.
clause_list pigeonhole(int pigeons, int holes) {
    auto x = [&](int p, int h) { return p * holes + h + 1; };
    clause_list cls;
    for (int p = 0; p < pigeons; ++p) {
        std::vector<int> cl;
        for (int h = 0; h < holes; ++h) cl.push_back(x(p, h));
        cls.push_back(cl);
    }
    for (int h = 0; h < holes; ++h)
        for (int p = 0; p < pigeons; ++p)
            for (int q = p + 1; q < pigeons; ++q) cls.push_back({-x(p, h), -x(q, h)});
    return cls;
}

} // namespace

TEST(glu_solver, add_clause_edge_cases) {
    glu::Solver s;
    for (int i = 0; i < 3; ++i) s.newVar(true, true);
    EXPECT_TRUE(add(s, {1, 1, 2}));
    EXPECT_EQ(s.nClauses(), 1u);
    // A tautology is accepted but not stored, so the count stays at 1.
    EXPECT_TRUE(add(s, {1, -1}));
    EXPECT_EQ(s.nClauses(), 1u);
    EXPECT_TRUE(add(s, {-1}));
    EXPECT_EQ(s.value(0), glu::l_False);
    EXPECT_EQ(s.value(1), glu::l_True); // (1, 2) became the unit 2 by propagation
    EXPECT_FALSE(add(s, {1}));
    EXPECT_FALSE(s.consistent);
    // Once the solver is inconsistent even a harmless clause is refused.
    EXPECT_FALSE(add(s, {3}));
    EXPECT_EQ(s.solve_(true, false), glu::l_False);

    glu::Solver e;
    e.newVar(true, true);
    EXPECT_FALSE(add(e, {}));
    EXPECT_EQ(e.solve_(true, false), glu::l_False);
    // An already contradictory solver answers before the call is counted.
    EXPECT_EQ(e.solveCalls, 0u);
}

TEST(glu_solver, fresh_solver_takes_negative_literals) {
    glu::Solver s;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.newVar(true, true), i);
    ASSERT_EQ(s.solve_(true, false), glu::l_True);
    ASSERT_EQ(s.model.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.model[static_cast<uint64_t>(i)], glu::l_False);
}

TEST(glu_solver, random_3sat_against_brute_force) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const int vars = 4 + static_cast<int>(rng() % 9);
        // Between 3 and 5.9 clauses per variable, with 4 to 12 variables.
        const int clauses = static_cast<int>(vars * (3 + (rng() % 30) / 10.0));
        const clause_list cls = random_3sat(rng, vars, clauses);
        SCOPED_TRACE(round);
        glu::Solver s;
        load(s, vars, cls);
        const uint64_t expected = brute_force_count(vars, cls);
        // Enumerate every model through blocking clauses; the count must match the brute force.
        uint64_t found = 0;
        while (s.solve_(true, false) == glu::l_True) {
            ASSERT_TRUE(model_satisfies(s, cls));
            ++found;
            std::vector<int> block;
            // Negates the whole model, so exactly that one is excluded: true, false, true gives
            // the clause -1, 2, -3.
            for (int v = 0; v < vars; ++v) block.push_back(s.model[static_cast<uint64_t>(v)] == glu::l_True ? -(v + 1) : v + 1);
            add(s, block);
            // Ends the loop if a model is returned twice or a wrong one is found.
            ASSERT_LE(found, expected);
        }
        EXPECT_EQ(found, expected);
        EXPECT_FALSE(s.consistent);
    }
}

TEST(glu_solver, parameter_variants_give_checked_answers) {
    struct variant {
        const char* name;
        void (*set)(glu::Solver&);
    };
    const variant variants[] = {
        {"defaults", [](glu::Solver&) {}},
        {"no minimisation", [](glu::Solver& s) { s.minimisationMode = 0; }},
        {"local minimisation", [](glu::Solver& s) { s.minimisationMode = 1; }},
        {"no phase saving", [](glu::Solver& s) { s.phaseSavingMode = 0; }},
        {"deepest-level phase saving", [](glu::Solver& s) { s.phaseSavingMode = 1; }},
        {"random decisions", [](glu::Solver& s) { s.randomPickRate = 0.2, s.randomPolarity = true, s.randomInitActivity = true; }},
        {"lbd by size", [](glu::Solver& s) { s.lbdBySize = true; }},
        {"constant compaction", [](glu::Solver& s) { s.garbageFraction = 0.0, s.firstReduceInterval = 20; }},
    };
    for (const variant& v : variants) {
        SCOPED_TRACE(v.name);
        // Reseeded for each variant, so all of them face the same formulas.
        std::mt19937 rng(99);
        for (int round = 0; round < 40; ++round) {
            const int vars = 60 + static_cast<int>(rng() % 40);
            // A ratio of 4.26 lies near the known threshold for random 3-SAT, so both answers are
            // likely. An unsatisfiable answer is not verified here; the pigeonhole case below
            // covers that side.
            const clause_list cls = random_3sat(rng, vars, static_cast<int>(vars * 4.26));
            glu::Solver s;
            // Options are set before any variable is created, so they already apply while
            // variables and clauses are added.
            v.set(s);
            load(s, vars, cls);
            const glu::lbool r = s.solve_(true, false);
            ASSERT_NE(r, glu::l_Undef);
            if (r == glu::l_True) {
                EXPECT_TRUE(model_satisfies(s, cls));
            }
        }
        glu::Solver p;
        v.set(p);
        load(p, 30, pigeonhole(6, 5));
        EXPECT_EQ(p.solve_(true, false), glu::l_False);
    }
}

TEST(glu_solver, pigeonhole_unsat_with_reductions_and_compaction) {
    {
        glu::Solver s;
        load(s, 20, pigeonhole(5, 4));
        EXPECT_EQ(s.solve_(true, false), glu::l_False);
    }
    glu::Solver s;
    load(s, 56, pigeonhole(8, 7));
    EXPECT_EQ(s.solve_(true, false), glu::l_False);
    // The counters show that the run was long enough to reach clause reduction; a quick refutation
    // would leave that code untested.
    EXPECT_GT(s.reductions, 0u);
    EXPECT_GT(s.removedLearnts, 0u);
    EXPECT_FALSE(s.consistent);
}

TEST(glu_solver, assumptions_give_a_core_of_negated_assumptions) {
    // x1 -> x2 -> x3, assume x1 and not x3: the core names both assumptions.
    const clause_list cls = {{-1, 2}, {-2, 3}, {4, 5}};
    glu::Solver s;
    load(s, 5, cls);
    s.assumptions.push(to_lit(1));
    // This assumption plays no part in the conflict, so its negation must not appear in the core.
    s.assumptions.push(to_lit(4));
    s.assumptions.push(to_lit(-3));
    ASSERT_EQ(s.solve_(true, false), glu::l_False);
    EXPECT_TRUE(s.consistent); // the refutation depends on assumptions
    std::vector<int> core;
    for (uint64_t i = 0; i < s.finalConflict.size(); ++i) core.push_back(s.finalConflict[i].x);
    for (int x : core) EXPECT_TRUE(x == (~to_lit(1)).x || x == (~to_lit(-3)).x) << x;
    EXPECT_GE(core.size(), 1u);
    // Added as units on a fresh solver, the negated core entries give UNSAT.
    glu::Solver f;
    load(f, 5, cls);
    for (int x : core) {
        f.addBuffer.clear();
        // Core entries are negated assumptions; inverting an entry gives the assumption back.
        f.addBuffer.push(~glu::Lit{x});
        f.addClause_(f.addBuffer);
    }
    EXPECT_EQ(f.solve_(true, false), glu::l_False);
    s.assumptions.clear();
    // The earlier refutation must leave nothing behind once the assumptions are gone.
    EXPECT_EQ(s.solve_(true, false), glu::l_True);
}

TEST(glu_solver, many_true_assumptions_stay_in_range) {
    glu::Solver s;
    load(s, 3, {{1}, {2}, {3}});
    // Six assumptions on three variables, each already true through a unit clause: repeats have to
    // be passed over as satisfied.
    for (int d : {1, 2, 3, 1, 2, 3}) s.assumptions.push(to_lit(d));
    EXPECT_EQ(s.solve_(true, false), glu::l_True);
}

TEST(glu_solver, copy_has_same_clauses_and_is_consistent) {
    std::mt19937 rng(7);
    const clause_list cls = random_3sat(rng, 10, 30);
    glu::Solver s;
    load(s, 10, cls);
    glu::Solver c(s);
    const uint64_t expected = brute_force_count(10, cls);
    uint64_t found = 0;
    // Blocking clauses go to the copy alone, which ends up inconsistent while s does not.
    while (c.solve_(true, false) == glu::l_True) {
        ASSERT_TRUE(model_satisfies(c, cls));
        ++found;
        std::vector<int> block;
        for (int v = 0; v < 10; ++v) block.push_back(c.model[static_cast<uint64_t>(v)] == glu::l_True ? -(v + 1) : v + 1);
        add(c, block);
    }
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(s.consistent); // the original is untouched
    glu::Solver u;
    load(u, 2, {{1}, {-1}});
    glu::Solver uc(u);
    // The copy starts out consistent although u is not, so that state has to be read from the
    // source.
    EXPECT_TRUE(uc.consistent);
}

TEST(glu_solver, garbage_collect_keeps_references) {
    std::mt19937 rng(3);
    const clause_list cls = random_3sat(rng, 80, 340);
    glu::Solver s;
    s.garbageFraction = 0.0;
    load(s, 80, cls);
    const uint32_t before = s.arena().size();
    s.garbageCollect();
    // Nothing was freed before, so compaction keeps the size. The solve that follows then runs on
    // the relocated clauses.
    EXPECT_EQ(s.arena().size(), before);
    EXPECT_EQ(s.arena().wasted(), 0u);
    const glu::lbool r = s.solve_(true, false);
    ASSERT_NE(r, glu::l_Undef);
    if (r == glu::l_True) {
        EXPECT_TRUE(model_satisfies(s, cls));
    }
}
