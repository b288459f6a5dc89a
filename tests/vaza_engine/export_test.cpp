// Export of a solver's formula: the DIMACS and extension writers, the traversals behind them and
// the copy into a fresh solver, checked against brute force after forced inprocessing.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/iterators.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using vaza::cd_solver;
using vaza_test::cnf;
using vaza_test::P;

// Checks that a formula leaving a solver, as files or as a copy, still stands for the one put in,
// although inprocessing may have removed variables and clauses. The written formula alone is only
// equisatisfiable; the extension lines repair its models into models of the input. Small parsers
// turn the files back into clauses and clause-witness pairs, so the round trip solves what was
// really written. Random formulas rich in equivalences supply the removed variables, and brute
// force on at most 14 variables supplies the expected answers. Other tests cover exact file texts,
// early stops, refused calls and the flags a copy carries over.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of integers, each ending in 0 once per clause (DIMACS body) or twice (extension line).
std::vector<std::vector<int>> numbers_per_line(const std::string& text) {
    std::vector<std::vector<int>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A result of 0 means the line starts with the header prefix; the header is no clause and
        // would otherwise be parsed as an empty line of numbers.
        if (line.rfind("p ", 0) == 0) continue;
        std::istringstream ls(line);
        std::vector<int> nums;
        int x;
        while (ls >> x) nums.push_back(x);
        lines.push_back(nums);
    }
    return lines;
}

cnf dimacs_clauses(const std::string& text) {
    cnf f;
    for (auto nums : numbers_per_line(text)) {
        EXPECT_FALSE(nums.empty());
        EXPECT_EQ(nums.back(), 0);
        // Only the terminating zero goes, so a line holding just 0 becomes the empty clause, which
        // is how an unsatisfiable formula is written.
        nums.pop_back();
        f.push_back(nums);
    }
    return f;
}

struct extension_line {
    std::vector<int> clause, witness;
};

std::vector<extension_line> extension_lines(const std::string& text) {
    std::vector<extension_line> out;
    for (const auto& nums : numbers_per_line(text)) {
        extension_line e;
        size_t i = 0;
        for (; i < nums.size() && nums[i] != 0; ++i) e.clause.push_back(nums[i]);
        for (++i; i < nums.size() && nums[i] != 0; ++i) e.witness.push_back(nums[i]);
        // Both parts must be closed by a zero with nothing after it. For 2 0 2 0 the first loop
        // stops at index 1, the second starts at 2 and stops at 3, and 3 + 1 equals the four
        // numbers read.
        EXPECT_EQ(i + 1, nums.size()) << text;
        out.push_back(e);
    }
    return out;
}

bool holds(const std::vector<bool>& m, const std::vector<int>& c) {
    for (const int l : c) {
        const size_t v = static_cast<size_t>(std::abs(l));
        // A variable beyond the model satisfies neither of its literals, so a model that is too
        // short fails the check instead of being read out of range.
        if (v < m.size() && m[v] == (l > 0)) return true;
    }
    return false;
}

bool satisfies(const std::vector<bool>& m, const cnf& f) {
    for (const auto& c : f)
        if (!holds(m, c)) return false;
    return true;
}

// Random 3-SAT with chains of equivalences and a few units, so that substitution and root-level
// fixing leave entries on the extension stack.
cnf equivalence_rich(int vars, uint32_t seed) {
    std::mt19937 rng(seed);
    const auto lit = [&] {
        const int v = static_cast<int>(rng() % static_cast<uint32_t>(vars)) + 1;
        return rng() % 2 ? v : -v;
    };
    // Between one and just under three clauses per variable, 10 to 29 for 10 variables: loose
    // enough to leave many formulas satisfiable.
    cnf f = dade_test::random_ksat(vars, vars + static_cast<int>(rng() % static_cast<uint32_t>(2 * vars)), 3, seed);
    for (int k = 0; k < 3; ++k) {
        const int a = lit(), b = lit();
        // Two literals of one variable are no use here: equal ones would give tautologies,
        // opposite ones the units a and -a, making the formula unsatisfiable outright.
        if (std::abs(a) == std::abs(b)) continue;
        // The two clauses are the implications from a to b and from b to a, which together force
        // equal values and allow one variable to replace the other.
        f.push_back({-a, b});
        f.push_back({a, -b});
    }
    if (rng() % 2) f.push_back({lit()});
    return f;
}

void add_all(cd_solver& s, const cnf& f) {
    for (const auto& c : f) {
        for (const int l : c) s.add(l);
        s.add(0);
    }
}

std::vector<bool> model_of(cd_solver& s, int vars) {
    std::vector<bool> m(static_cast<size_t>(vars) + 1, false);
    // Slot 0 stays unused so that variables index the vector directly; a value that is not
    // positive is stored as false.
    for (int v = 1; v <= vars; ++v) m[static_cast<size_t>(v)] = s.val(v) > 0;
    return m;
}

// Collects the clauses of a traversal.
struct clause_list : vaza::ClauseIterator {
    cnf seen;
    bool clause(const vaza::raw_clause& c) override {
        seen.push_back(c.literals);
        // Returning true keeps the traversal going; false would end it after this clause.
        return true;
    }
};

class vaza_export : public vaza_test::folder_fixture {
protected:
    vaza_export() : folder_fixture("va6_export_") {}
};

TEST_F(vaza_export, writers_give_header_and_lines) {
    struct row {
        const char* name;
        cnf clauses;
        std::vector<int> frozen;
        int min_max_var;
        const char* dimacs;
        const char* extension;
    };
    // A unit on a variable that is not frozen leaves the formula and appears as a witness line,
    // while a frozen one stays as a clause ahead of the others. The header count is raised to the
    // requested minimum, 10 instead of 3. A contradiction is reduced to one empty clause over 0
    // variables.
    const std::vector<row> rows = {
        {"empty", {}, {}, 0, "p cnf 0 0\n", ""},
        {"unit_as_witness", {{1, -3}, {2}}, {}, 0, "p cnf 3 1\n1 -3 0\n", "2 0 2 0\n"},
        {"frozen_unit_as_clause", {{1, -3}, {2}}, {2}, 0, "p cnf 3 2\n2 0\n1 -3 0\n", ""},
        {"min_max_var", {{1, -3}, {2}}, {}, 10, "p cnf 10 1\n1 -3 0\n", "2 0 2 0\n"},
        {"root_false_literal_dropped", {{1, -3, 2}, {-2}}, {2}, 0, "p cnf 3 2\n-2 0\n1 -3 0\n", ""},
        {"unsatisfiable", {{1}, {-1}}, {}, 0, "p cnf 0 1\n0\n", ""},
    };
    for (const row& r : rows) {
        cd_solver s;
        s.init();
        // Freezing comes before the clauses, so the variables are already protected when their
        // units are added.
        for (const int v : r.frozen) s.freeze(v);
        add_all(s, r.clauses);
        ASSERT_TRUE(s.write_dimacs(path("f.cnf"), r.min_max_var)) << r.name;
        EXPECT_EQ(read_file(path("f.cnf")), r.dimacs) << r.name;
        ASSERT_TRUE(s.write_extension(path("f.ext"))) << r.name;
        EXPECT_EQ(read_file(path("f.ext")), r.extension) << r.name;
    }
}

TEST_F(vaza_export, writer_failures_are_warnings) {
    cd_solver s;
    s.init();
    s.add_clause(1, 2);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.write_dimacs("", 0)); }, "File name for cd_solver.write_dimacs is empty."));
    // The folder itself cannot be opened as a file.
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.write_dimacs(dir_.string(), 0)); },
                       "Failed to open DIMACS file <" + dir_.string() + "> for writing"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.write_extension(dir_.string())); },
                       "Writing all witnesses to DIMACS file <" + dir_.string() + "> failed."));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.write_extension("")); }, "Writing all witnesses to DIMACS file <> failed."));
    // Without init the solver must refuse both writers, even though the file names are good.
    cd_solver fresh;
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(fresh.write_dimacs(path("f.cnf"), 0)); }, "cd_solver is in invalid state"));
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(fresh.write_extension(path("f.ext"))); }, "cd_solver is in invalid state"));
}

TEST_F(vaza_export, traversals_stop_when_the_visitor_says_so) {
    struct first_only : vaza::ClauseIterator, vaza::WitnessIterator {
        int clauses = 0, witnesses = 0;
        // The first call yields 1 < 1, which is false, so the visitor asks to stop at once; a
        // count above 1 would show that the traversal ignored the result.
        bool clause(const vaza::raw_clause&) override { return ++clauses < 1; }
        bool witness(const vaza::raw_clause&, const vaza::raw_clause&) override { return ++witnesses < 1; }
    };
    cd_solver s;
    s.init();
    s.freeze(4);
    // The frozen unit 4 is visited as a clause and the unit 5 as a witness, so both kinds of
    // traversal have something to visit.
    add_all(s, {{4}, {5}, {1, 2}, {2, 3}});
    first_only v;
    EXPECT_FALSE(s.traverse_clauses(v));
    EXPECT_EQ(v.clauses, 1);
    EXPECT_FALSE(s.traverse_witnesses_backward(v));
    EXPECT_FALSE(s.traverse_witnesses_forward(v));
    // The counter runs over both directions: one witness from the backward and one from the
    // forward traversal.
    EXPECT_EQ(v.witnesses, 2);
}

// After forced inprocessing the written formula with its extension file stands for the solver's:
// its clauses hold in every model of the input, it is satisfiable exactly when the input is, and a
// fresh solver's model of the written file, repaired by the extension lines in file order (newest
// first), satisfies the input.
TEST_F(vaza_export, round_trip_after_inprocessing) {
    int64_t entries = 0, long_witnesses = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        const int n = 6 + static_cast<int>(seed % 9);
        const cnf f = equivalence_rich(n, seed);
        const bool sat = dade_test::brute_force_sat(f, n);
        // Every other formula also with globally blocked clauses, whose witnesses are many literals
        // (without elimination, which would leave conditioning little to block on these sizes).
        params().reset_all_to_default();
        if (seed % 2 == 0) set_params({{P::condition_use, 1}, {P::condition_interval, 1}, {P::elim_use, 0}});
        cd_solver s;
        s.init();
        add_all(s, f);
        // Forces two rounds of preprocessing, so that even these tiny formulas lose variables and
        // fill the extension stack.
        s.limit("preprocessing", 2);
        ASSERT_EQ(s.solve(), sat ? 10 : 20) << seed;
        ASSERT_TRUE(s.write_dimacs(path("f.cnf"), n)) << seed;
        ASSERT_TRUE(s.write_extension(path("f.ext"))) << seed;
        const std::string text = read_file(path("f.cnf"));
        ASSERT_EQ(text.rfind("p cnf " + std::to_string(n) + " ", 0), 0u) << seed << text;
        const cnf written = dimacs_clauses(text);
        // Each model is a bit mask over the n variables. For an unsatisfiable input there is none,
        // the loop is empty, and the solve of the written file below carries the check.
        for (const uint32_t m : vaza_test::all_models(f, n))
            for (const auto& c : written) ASSERT_TRUE(vaza_test::mask_satisfies(m, c)) << seed;
        clause_list listed;
        ASSERT_TRUE(s.traverse_clauses(listed));
        // The same clauses in the same order: the file and the traversal must not disagree about
        // units or dropped literals.
        ASSERT_EQ(listed.seen, written) << seed;
        const std::vector<extension_line> ext = extension_lines(read_file(path("f.ext")));
        entries += static_cast<int64_t>(ext.size());
        for (const auto& e : ext) long_witnesses += e.witness.size() > 1;

        cd_solver t;
        t.init();
        add_all(t, written);
        ASSERT_EQ(t.solve(), sat ? 10 : 20) << seed;
        // An unsatisfiable formula has no model to repair.
        if (!sat) continue;
        std::vector<bool> m = model_of(t, n);
        // Each line sets its witness true only if its clause fails under the model repaired so
        // far. For 2 0 2 0 with variable 2 false, the clause fails and 2 becomes true. The order
        // matters: such a change may falsify a clause removed earlier, which comes later in the
        // file and is then repaired in turn.
        for (const auto& e : ext)
            if (!holds(m, e.clause))
                for (const int w : e.witness) m[static_cast<size_t>(std::abs(w))] = w > 0;
        ASSERT_TRUE(satisfies(m, f)) << seed;
    }
    EXPECT_GT(entries, 100);
    // Unit and substitution entries could fill the stack by themselves; this makes sure witnesses
    // of several literals were tried as well.
    EXPECT_GT(long_witnesses, 0);
}

// A copy answers like the original (and like brute force) on later incremental scripts with
// clauses and assumptions, and its values cover the variables the original removed.
TEST_F(vaza_export, copy_answers_like_the_original) {
    int64_t copied_entries = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const int n = 6 + static_cast<int>(seed % 9);
        cnf f = equivalence_rich(n, seed);
        cd_solver s;
        s.init();
        add_all(s, f);
        s.limit("preprocessing", 2);
        const bool sat = dade_test::brute_force_sat(f, n);
        ASSERT_EQ(s.solve(), sat ? 10 : 20) << seed;
        cd_solver c;
        c.init();
        ASSERT_TRUE(s.copy(c)) << seed;
        // Summed over the seeds to prove that copies received extension entries; with empty
        // stacks, the model checks would say nothing about removed variables.
        copied_entries += static_cast<int64_t>(c.get_external()->extension_stack.size());
        ASSERT_EQ(c.solve(), sat ? 10 : 20) << seed;
        if (sat) {
            ASSERT_TRUE(satisfies(model_of(c, n), f)) << seed;
        }
        std::mt19937 rng(seed);
        const auto lit = [&] {
            const int v = static_cast<int>(rng() % static_cast<uint32_t>(n)) + 1;
            return rng() % 2 ? v : -v;
        };
        for (int step = 0; step < 4; ++step) {
            const cnf more = {{lit(), lit(), lit()}};
            add_all(s, more);
            add_all(c, more);
            // New clauses stay in f for the later steps, while assumptions go only into the copy
            // named with, as they hold for one solve. The new clause may mention a variable that
            // preprocessing removed, which both solvers must then bring back.
            f.insert(f.end(), more.begin(), more.end());
            const std::vector<int> assumed = {lit(), lit()};
            cnf with = f;
            for (const int a : assumed) {
                s.assume(a);
                c.assume(a);
                with.push_back({a});
            }
            const int expected = dade_test::brute_force_sat(with, n) ? 10 : 20;
            ASSERT_EQ(s.solve(), expected) << seed << " " << step;
            ASSERT_EQ(c.solve(), expected) << seed << " " << step;
            if (expected == 10) {
                ASSERT_TRUE(satisfies(model_of(c, n), with)) << seed << " " << step;
            }
        }
    }
    EXPECT_GT(copied_entries, 0);
}

// The scheduling marks of active variables travel with the copy; other flags stay the target's.
TEST_F(vaza_export, copy_takes_the_scheduling_marks) {
    cd_solver s;
    s.init();
    add_all(s, {{1, 2, 3}, {-1, 4}, {-2, -4, 5}, {3, -5, 6}});
    vaza::InternalState& from = *s.get_internal();
    const vaza::External& ext = *s.get_external();
    for (int v = 1; v <= 6; ++v) {
        // The marks are reached through the external number, because the two solvers may number
        // their internal variables differently.
        vaza::Flags& f = from.flags(ext.ext_to_int[static_cast<size_t>(v)]);
        // The patterns differ between variables, so mixed-up variables or flags show: variable 6
        // gets elim and subsume, no ternary, and block 6 % 4 = 2.
        f.elim = v % 2 == 0;
        f.subsume = v % 3 == 0;
        f.ternary = v % 2 == 1;
        f.block = static_cast<unsigned>(v % 4);
        f.skip = 3;
    }
    cd_solver c;
    c.init();
    ASSERT_TRUE(s.copy(c));
    const vaza::External& cext = *c.get_external();
    for (int v = 1; v <= 6; ++v) {
        const vaza::Flags& f = from.flags(ext.ext_to_int[static_cast<size_t>(v)]);
        const vaza::Flags& g = c.get_internal()->flags(cext.ext_to_int[static_cast<size_t>(v)]);
        EXPECT_EQ(g.elim, f.elim) << v;
        EXPECT_EQ(g.subsume, f.subsume) << v;
        EXPECT_EQ(g.ternary, f.ternary) << v;
        EXPECT_EQ(g.block, f.block) << v;
        // The source has 3 here, so a copy of the whole flags record would fail; the target must
        // keep its own initial value.
        EXPECT_EQ(g.skip, 0u) << v;
    }
}

TEST_F(vaza_export, copy_refusals) {
    cd_solver s;
    s.init();
    s.add_clause(1, 2);
    cd_solver modified;
    modified.init();
    modified.add_clause(3);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.copy(modified)); }, "Target solver already modified"));
    // The refusal must come before anything is transferred: the target still knows just its own
    // clause on variable 3.
    EXPECT_EQ(modified.vars(), 3);
    cd_solver fresh;
    fresh.init();
    // Leaves a clause open in the source. The copy must refuse it and leave the target in its
    // configuring state, so that the same target can be used once the clause is closed below.
    s.add(1);
    EXPECT_TRUE(logged([&] { EXPECT_FALSE(s.copy(fresh)); }, "Clause incomplete (terminating zero not added)"));
    EXPECT_EQ(fresh.get_state(), unsigned(vaza::CONFIGURING));
    s.add(0);
    ASSERT_TRUE(s.copy(fresh));
    EXPECT_EQ(fresh.solve(), 10);
}

} // namespace
