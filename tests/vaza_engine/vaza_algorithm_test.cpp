// The VAZA engine through the application frame: storage and file roads with both readers, the
// banner order and result lines, the witness, input errors, prefatory phases, time-outs, the
// solution check and cube files.
#include "tests/vaza_engine/vaza_engine_support.h"

#include "core/dispatcher.h"
#include "core/root.h"
#include "tests/dade/cnf_gen.h"

#include <chrono>
#include <thread>

using namespace vaza_engine_test;
using app_test::scratch_dir;

namespace {

// Each row is one engine run on a storage built from a literal stream. For status 10 the clauses
// are rebuilt from the stream and the model is evaluated against them, so the test does not depend
// on which model the search finds.
TEST(vaza_frame, storage_road_answers_checked_against_the_clauses) {
    std::vector<bool> planted;
    const clauses sat3 = dade_test::planted_ksat(60, 250, 3, 7, planted);
    struct row {
        const char* name;
        // Literals with a 0 closing each clause, so two zeros in a row stand for an empty clause.
        std::vector<int> stream;
        uint64_t vars;
        // When false, storage_of sets no variable or clause count and vars is ignored.
        bool counts;
        int status;
    };
    // In the third row the stream 1 -2 0 0 3 0 holds the clauses (1 -2), () and (3); the empty one
    // alone makes the formula unsatisfiable, hence 20.
    const std::vector<row> rows = {
        {"planted 3-SAT", stream_of(sat3), 60, true, 10},
        {"pigeonhole 6 into 5", stream_of(dade_test::pigeonhole(6)), 30, true, 20},
        {"empty clause inside", {1, -2, 0, 0, 3, 0}, 3, true, 20},
        {"variables without clauses", {}, 3, true, 10},
        {"filled without header counts", {1, 0, -1, 2, 0}, 0, false, 10},
        {"nothing at all", {}, 0, true, 101},
    };
    scratch_dir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const outcome o = run_frame({}, storage_of(r.stream, r.vars, r.counts), "");
        EXPECT_EQ(o.status, r.status) << o.console;
        // The empty row must fail while the input is parsed, so neither a result line nor a
        // witness is looked for.
        if (r.status == 101) {
            EXPECT_TRUE(contains(o.console, "Failed to parse input CNF file <")) << o.console;
            continue;
        }
        EXPECT_TRUE(contains(o.console, "VAZA algorithm result = " + std::to_string(r.status))) << o.console;
        if (r.status == 10) {
            ASSERT_NE(o.witness, nullptr);
            clauses f;
            // One clause is open from the start and every 0 opens the next: 1 0 -1 2 0 gives (1),
            // (-1 2) and a spare empty clause.
            f.emplace_back();
            for (const int l : r.stream) {
                if (l == 0) f.emplace_back();
                else f.back().push_back(l);
            }
            // The spare clause after the last 0 has to go, because satisfies answers false for an
            // empty clause. An empty stream is left with no clauses, which every model satisfies.
            f.pop_back();
            EXPECT_TRUE(satisfies(model_of(o.witness), f));
        }
    }
}

// Both values of the parser option read the same two files and must give the same answers.
TEST(vaza_frame, file_road_with_both_readers_and_banner_order) {
    scratch_dir dir;
    std::vector<bool> planted;
    const clauses sat3 = dade_test::planted_ksat(40, 170, 3, 3, planted);
    app_test::write_file(dir.path() + "/sat.cnf", dimacs_text(sat3, 40));
    app_test::write_file(dir.path() + "/php.cnf", dimacs_text(dade_test::pigeonhole(5), 20));
    for (const char* universal : {"true", "false"}) {
        SCOPED_TRACE(universal);
        const outcome s = run_frame({{"vaza.univ_cnf_parser_use", universal}}, nullptr, dir.path() + "/sat.cnf");
        ASSERT_EQ(s.status, 10) << s.console;
        EXPECT_TRUE(satisfies(model_of(s.witness), sat3));
        EXPECT_TRUE(contains(s.console, "Number of variables = 40"));
        EXPECT_TRUE(contains(s.console, "VAZA algorithm result = 10 (SAT)"));
        // Each search starts at the previous banner's position, so a banner printed too early is
        // not found and the order is checked together with the presence.
        size_t at = 0;
        for (const char* banner : {"parsing input", "creating clauses", "solving", "resources", "result", "shutting down"}) {
            const size_t next = s.console.find(std::string("[SECTION = ") + banner + "]", at);
            ASSERT_NE(next, std::string::npos) << banner << "\n" << s.console;
            at = next;
        }
        const outcome u = run_frame({{"vaza.univ_cnf_parser_use", universal}}, nullptr, dir.path() + "/php.cnf");
        EXPECT_EQ(u.status, 20) << u.console;
        EXPECT_TRUE(contains(u.console, "VAZA algorithm result = 20 (UNSAT)"));
    }
}

TEST(vaza_frame, input_errors) {
    scratch_dir dir;
    // The x stands where a literal is expected; both readers must reject this file, each with its
    // own message.
    app_test::write_file(dir.path() + "/bad.cnf", "p cnf 2 1\n1 x 0\n");
    struct row {
        const char* file;
        const char* universal;
        const char* line;
    };
    const row rows[] = {
        {"absent.cnf", "true", "DIMACS input file <"},
        {"bad.cnf", "true", "Reading DIMACS file failed: <"},
        {"bad.cnf", "false", "{x} - expected digit or '-'"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        const outcome o = run_frame({{"vaza.univ_cnf_parser_use", r.universal}}, nullptr, dir.path() + "/" + r.file);
        EXPECT_EQ(o.status, 101) << o.console;
        EXPECT_TRUE(contains(o.console, r.line)) << o.console;
    }
    // The formula is solvable, so the 101 below can come only from the missing solution file, even
    // with no solution check asked for.
    app_test::write_file(dir.path() + "/good.cnf", "p cnf 1 1\n1 0\n");
    const outcome s = run_frame({{"input_solut_file", dir.path() + "/none.sol"}}, nullptr, dir.path() + "/good.cnf");
    EXPECT_EQ(s.status, 101);
    EXPECT_TRUE(contains(s.console, "Solution file <")) << s.console;
}

// Rows of propagator data enforced by the linear-constraint propagator during the engine run.
TEST(vaza_frame, propagator_rows) {
    using zt::lp::ineq_type;
    // The cells are pairs of a 1-based variable and its coefficient, right is the right-hand side,
    // and every entry of lines must appear in the console text.
    struct row_case {
        const char* name;
        std::vector<int> stream;
        ineq_type type;
        std::vector<std::pair<uint64_t, double>> cells;
        double right;
        int status;
        std::vector<std::string> lines;
    };
    // The units 1 and 2 give x1 + x2 + x3 at least 2, above the bound 1, so the first case is
    // refuted. In the second case the clause (2 -2) is always true, which leaves room for x2 and
    // x3 to be false. In the equality case x1 is false, so 2x1 + x2 + x3 = 2 needs both x2 and x3
    // true.
    const std::vector<row_case> cases = {
        {"at_most_one_refuted", {1, 0, 2, 0}, ineq_type::less_equal, {{1, 1}, {2, 1}, {3, 1}}, 1, 20,
         {"VAZA algorithm result = 20 (UNSAT)"}},
        {"at_most_one", {1, 0, 2, -2, 0}, ineq_type::less_equal, {{1, 1}, {2, 1}, {3, 1}}, 1, 10,
         {"VAZA algorithm result = 10 (SAT)"}},
        {"at_least_one", {1, 0, 2, 0}, ineq_type::greater_equal, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 1, 10, {}},
        {"equality", {-1, 0}, ineq_type::equality, {{1, 2}, {2, 1}, {3, 1}}, 2, 10, {}},
        {"objective_row", {1, 0}, ineq_type::objective, {{1, 1}}, 0, 101,
         {"Unsupported comparison type(3)!", "Failed to initialize external propagator"}},
        {"index_0", {1, 0}, ineq_type::less_equal, {{0, 1}, {1, 1}}, 1, 101,
         {"Variable (0) is less than zero!", "Failed to load constraint #1", "Failed to initialize external propagator"}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case declares four variables, so the model covers the largest index used in the
        // cells.
        auto st = storage_of(c.stream, 4);
        zt::lp::linear_expression e("row", c.type, 0, c.right);
        for (const auto& [j, v] : c.cells) e.set_var(j, v);
        ASSERT_TRUE(st->get_propagator_data()->add_linear_expression(e));
        const outcome o = run_frame({{"vaza.extern_propagator_use", "true"}}, st, "");
        EXPECT_EQ(o.status, c.status) << o.console;
        for (const std::string& line : c.lines) EXPECT_TRUE(contains(o.console, line)) << line << o.console;
        // Only a satisfiable answer has a model to evaluate against the row.
        if (o.status != 10) continue;
        const std::vector<int> m = model_of(o.witness);
        ASSERT_GE(m.size(), 4u);
        double sum = 0;
        // Adds the coefficients of the true variables; j is 1-based while the model is indexed
        // from 0.
        for (const auto& [j, v] : c.cells) sum += m[j - 1] > 0 ? v : 0;
        if (c.type == ineq_type::less_equal) { EXPECT_LE(sum, c.right); }
        if (c.type == ineq_type::greater_equal) { EXPECT_GE(sum, c.right); }
        if (c.type == ineq_type::equality) { EXPECT_EQ(sum, c.right); }
        clauses f(1);
        for (const int l : c.stream) {
            if (l == 0) f.emplace_back();
            else f.back().push_back(l);
        }
        f.pop_back();
        EXPECT_TRUE(satisfies(m, f));
    }
    // Without the option the rows are not read; data without rows solves normally.
    auto with_rows = storage_of({1, 0, 2, 0}, 3);
    // The units 1 and 2 break this row, as in at_most_one_refuted, so the answer 10 below shows
    // that it was ignored.
    zt::lp::linear_expression e("row", ineq_type::less_equal, 0, 1);
    for (const uint64_t j : {1, 2, 3}) e.set_one(j);
    ASSERT_TRUE(with_rows->get_propagator_data()->add_linear_expression(e));
    EXPECT_EQ(run_frame({}, with_rows, "").status, 10);
    const outcome none = run_frame({{"vaza.extern_propagator_use", "true"}}, storage_of({1, 2, 0}, 2), "");
    EXPECT_EQ(none.status, 10) << none.console;
}

TEST(vaza_frame, witness_lines_file_and_prefatory_phases) {
    scratch_dir dir;
    const std::string file = dir.path() + "/small.cnf";
    // Unit 1 and unit -2 reduce the last clause to 3, so the model 1 -2 3 is the only one and can
    // be compared exactly.
    app_test::write_file(file, "p cnf 3 3\n1 0\n-2 0\n2 3 -1 0\n");
    const outcome o = run_frame({{"vaza.witness_output", "true"}, {"vaza.witness_in_file", "true"}}, nullptr, file);
    ASSERT_EQ(o.status, 10) << o.console;
    EXPECT_EQ(model_of(o.witness), (std::vector<int>{1, -2, 3}));
    EXPECT_TRUE(contains(o.console, "s SATISFIABLE")) << o.console;
    EXPECT_TRUE(contains(o.console, "v 1 -2 3")) << o.console;
    const auto files = dir.files_ending(".wd");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(contains(app_test::read_file(files[0]), "v 1 -2 3"));

    // Free variables follow the prefatory literals given as phases (in the search: the lucky
    // strategies before it assign fixed phases of their own).
    auto st = storage_of({1, 2, 3, 4, 0}, 4);
    // These values satisfy the single clause through literal 3 alone, so following all four phases
    // ends in a model without a conflict.
    st->add_prefatory_values({-1, -2, 3, -4});
    const outcome p = run_frame({{"vaza.prefatory_use", "true"}, {"vaza.lucky", "false"}}, st, "");
    ASSERT_EQ(p.status, 10);
    EXPECT_EQ(model_of(p.witness), (std::vector<int>{-1, -2, 3, -4}));
    EXPECT_TRUE(contains(p.console, "Prefatory values (count = 4) were added to solver (as phases).")) << p.console;
}

// Covers two ways to status 102: the engine's own search limit, and a global timer that has
// already run before the engine starts.
TEST(vaza_frame, time_out_and_global_timer) {
    scratch_dir dir;
    // The 132 variables are 12 times 11. The instance must stay unsolved until the limit is
    // reached; an engine that refutes it sooner would answer 20 and fail the test.
    const outcome t = run_frame({{"vaza.search_time_limit", "1"}}, storage_of(stream_of(dade_test::pigeonhole(12)), 132), "");
    EXPECT_EQ(t.status, 102) << t.console;
    EXPECT_TRUE(contains(t.console, "VAZA algorithm result = 102 (TIMEOUT)"));
    // The hook runs between init and run. The formula (1 2) is trivially satisfiable, so 102 can
    // come only from the timer.
    const outcome g = run_frame({}, storage_of({1, 2, 0}, 2), "", [](zt::base_factory&) {
        auto timer = zt::global_root::s_instance.load()->dispatcher()->create_timer("global_timer");
        timer->start();
        timer->stop();
    });
    EXPECT_EQ(g.status, 102) << g.console;
    EXPECT_TRUE(contains(g.console, "VAZA solution aborted after global timeout")) << g.console;
}

TEST(vaza_frame, solution_check_instead_of_solving) {
    scratch_dir dir;
    const std::string file = dir.path() + "/f.cnf";
    app_test::write_file(file, "p cnf 3 2\n1 2 0\n-2 3 0\n");
    // The model 1 -2 3 satisfies (1 2) through 1 and (-2 3) through -2; the bad file flips
    // variable 1, which leaves (1 2) with no true literal.
    app_test::write_file(dir.path() + "/good.sol", "s SATISFIABLE\nv 1 -2 3 0\n");
    app_test::write_file(dir.path() + "/bad.sol", "s SATISFIABLE\nv -1 -2 3 0\n");
    const outcome good = run_frame({{"vaza.check_internal", "true"}, {"input_solut_file", dir.path() + "/good.sol"}}, nullptr, file);
    EXPECT_EQ(good.status, 10) << good.console;
    EXPECT_TRUE(contains(good.console, "result is satisfactory (SAT)"));
    EXPECT_TRUE(contains(good.console, "[SECTION = exit]"));
    // The result banner belongs to a solving run, so its absence shows that the check took the
    // place of the search.
    EXPECT_FALSE(contains(good.console, "[SECTION = result]"));
    const outcome bad = run_frame({{"vaza.check_internal", "true"}, {"input_solut_file", dir.path() + "/bad.sol"}}, nullptr, file);
    EXPECT_EQ(bad.status, 101) << bad.console;
    EXPECT_TRUE(contains(bad.console, "result is unsatisfactory (UNSAT)"));
    EXPECT_FALSE(contains(bad.console, "[SECTION = result]"));
    // Without the check the file need only be readable; the run solves.
    const outcome plain = run_frame({{"input_solut_file", dir.path() + "/bad.sol"}}, nullptr, file);
    EXPECT_EQ(plain.status, 10);
}

TEST(vaza_frame, cube_files) {
    scratch_dir dir;
    struct row {
        const char* text;
        int status;
        std::vector<const char*> lines;
    };
    // Lines starting with a are cubes. In the first row the cube -1 contradicts the unit 1, yet
    // the formula itself is satisfiable, so the status is 10. In the second, cube 1 2 fails and
    // cube 1 -2 succeeds, which ends the run: 2 of 3 cubes solved is 67%, 1 of those 2 satisfiable
    // is 50%. In the third, the four clauses exclude every assignment of two variables, so both
    // cubes fail and the answer is 20. The last has no cubes and solves normally.
    const std::vector<row> rows = {
        {"p inccnf\n1 0\na -1 0\n", 10, {"1 cubes unsatisfiable 100%"}},
        {"p inccnf\n1 2 0\n-1 -2 0\na 1 2 0\na 1 -2 0\na -1 2 0\n", 10, {"2 cubes solved 67%", "1 cubes satisfiable 50%"}},
        {"p inccnf\n1 2 0\n-1 -2 0\n1 -2 0\n-1 2 0\na 1 0\na -1 0\n", 20, {"2 cubes unsatisfiable 100%"}},
        {"p inccnf\n1 0\n", 10, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        app_test::write_file(dir.path() + "/c.cnf", r.text);
        const outcome o = run_frame({{"vaza.univ_cnf_parser_use", "false"}}, nullptr, dir.path() + "/c.cnf");
        EXPECT_EQ(o.status, r.status) << o.console;
        for (const char* line : r.lines) EXPECT_TRUE(contains(o.console, line)) << line << "\n" << o.console;
        if (o.status == 10) {
            EXPECT_FALSE(model_of(o.witness).empty());
        }
    }
    // The framework reader refuses the incremental header.
    app_test::write_file(dir.path() + "/c.cnf", "p inccnf\n1 0\na -1 0\n");
    // No parser option is passed, so the default reader meets the text that the first row answered
    // with 10.
    EXPECT_EQ(run_frame({}, nullptr, dir.path() + "/c.cnf").status, 101);
}

// The factory is driven by hand because run_frame adds the option that enables VAZA; here only
// DADE is enabled.
TEST(vaza_frame, disabled_engine_runs_nothing) {
    scratch_dir dir;
    zt::base_factory factory;
    factory.set_input_cnf_storage(storage_of({1, 0}, 1));
    const std::string console = app_test::capture_console([&] {
        // A failed ASSERT leaves only the lambda, but it has already marked the test as failed, so
        // the absence checks below cannot hide it.
        ASSERT_TRUE(factory.init(app_test::no_config({{"dade.algorithm_enable", "true"}})));
        factory.run();
    });
    EXPECT_FALSE(contains(console, "VAZA algorithm result"));
    EXPECT_FALSE(contains(console, "not available in this build"));
}

} // namespace
