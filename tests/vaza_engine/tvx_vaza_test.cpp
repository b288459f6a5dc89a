// The host program solving with VAZA, run as a subprocess in a scratch folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/dade/cnf_gen.h"
#include "tests/vaza_engine/vaza_engine_support.h"

using namespace vaza_engine_test;
using app_test::scratch_dir;

namespace {

// Each test writes DIMACS text into a scratch folder, runs the host program on it as a subprocess
// and judges the run by its exit status and captured output. Status 10 stands for satisfiable, 20
// for unsatisfiable, 101 for an input file that is absent and 102 for a time-out. Witnesses are
// read back with v_lines and checked against the clauses the file was written from, so a wrong
// model fails even when the status is right.
app_test::outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

// The literals of the "v" lines of the output (0 left out).
std::vector<int> v_lines(const std::string& output) {
    std::vector<int> model;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // The marker may stand anywhere in the line, behind a bracketed prefix; the literals begin
        // 4 characters on, the length of "] v ". A line ending in "] v 1 -2 0" adds 1 and -2.
        const size_t at = line.find("] v ");
        if (at == std::string::npos) continue;
        std::istringstream ls(line.substr(at + 4));
        int l = 0;
        while (ls >> l)
            if (l != 0) model.push_back(l);
    }
    return model;
}

TEST(tvx_vaza, files_are_solved_and_models_satisfy_them) {
    scratch_dir dir;
    std::vector<bool> planted;
    const clauses sat3 = dade_test::planted_ksat(50, 210, 3, 9, planted);
    app_test::write_file(dir.path() + "/sat.cnf", dimacs_text(sat3, 50));
    // 30 variables are 6 pigeons times 5 holes, so no assignment exists and 20 is the only right
    // answer.
    app_test::write_file(dir.path() + "/php.cnf", dimacs_text(dade_test::pigeonhole(6), 30));
    for (const char* universal : {"true", "false"}) {
        SCOPED_TRACE(universal);
        const std::string common = std::string(" -vaza.algorithm_enable=true -vaza.univ_cnf_parser_use=") + universal;
        const app_test::outcome s = run_tvx("-cnf=" + dir.path() + "/sat.cnf -vaza.witness_output=true" + common);
        EXPECT_EQ(s.status, 10) << s.output;
        EXPECT_TRUE(contains(s.output, "VAZA algorithm result = 10 (SAT)"));
        EXPECT_TRUE(contains(s.output, "s SATISFIABLE"));
        const std::vector<int> model = v_lines(s.output);
        // One literal is due for each of the 50 header variables; the planted assignment is not
        // compared, as the formula may have other models.
        EXPECT_EQ(model.size(), 50u);
        EXPECT_TRUE(satisfies(model, sat3));
        const app_test::outcome u = run_tvx("-cnf=" + dir.path() + "/php.cnf" + common);
        EXPECT_EQ(u.status, 20) << u.output;
        EXPECT_TRUE(contains(u.output, "VAZA algorithm result = 20 (UNSAT)"));
    }
    const app_test::outcome missing = run_tvx("-cnf=" + dir.path() + "/absent.cnf -vaza.algorithm_enable=true");
    EXPECT_EQ(missing.status, 101);
    EXPECT_TRUE(contains(missing.output, "DIMACS input file <")) << missing.output;
}

TEST(tvx_vaza, cube_file_and_time_out) {
    scratch_dir dir;
    // Both cubes agree with the clause: -1 forces 2, and 1 satisfies it directly.
    app_test::write_file(dir.path() + "/cubes.cnf", "p inccnf\n1 2 0\na -1 0\na 1 0\n");
    const app_test::outcome c =
        run_tvx("-cnf=" + dir.path() + "/cubes.cnf -vaza.algorithm_enable=true -vaza.univ_cnf_parser_use=false");
    EXPECT_EQ(c.status, 10) << c.output;
    EXPECT_TRUE(contains(c.output, "[SECTION = incremental summary]"));
    EXPECT_TRUE(contains(c.output, "1 cubes satisfiable 100%")) << c.output;
    // 12 pigeons in 11 holes give 132 variables; the test relies on this taking longer than the
    // one-second limit.
    app_test::write_file(dir.path() + "/php.cnf", dimacs_text(dade_test::pigeonhole(12), 132));
    const app_test::outcome t =
        run_tvx("-cnf=" + dir.path() + "/php.cnf -vaza.algorithm_enable=true -vaza.search_time_limit=1");
    EXPECT_EQ(t.status, 102) << t.output;
    EXPECT_TRUE(contains(t.output, "VAZA search aborted after <local search> timeout")) << t.output;
}

} // namespace

TEST(tvx_vaza, header_counts_above_the_variables_used_are_valid_and_decide_the_witness_length) {
    scratch_dir dir;
    struct row {
        const char* text;
        // The number of literals expected, taken from the header and not from the clauses: "p cnf
        // 5 0" has no clause and still needs 5.
        size_t witness;
        clauses f;
    };
    const row rows[] = {
        {"p cnf 3 1\n1 -2 0\n", 3, {{1, -2}}},
        {"p cnf 5 0\n", 5, {}},
        {"c comment\np cnf 4 2\n1 0\n-1 2 0\n", 4, {{1}, {-1, 2}}},
    };
    for (const row& r : rows) {
        app_test::write_file(dir.path() + "/h.cnf", r.text);
        for (const char* universal : {"true", "false"}) {
            SCOPED_TRACE(testing::Message() << r.text << " universal " << universal);
            const app_test::outcome o = run_tvx("-cnf=" + dir.path() + "/h.cnf -vaza.algorithm_enable=true " +
                                                "-vaza.witness_output=true -vaza.univ_cnf_parser_use=" + universal);
            EXPECT_EQ(o.status, 10) << o.output;
            EXPECT_TRUE(contains(o.output, "VAZA algorithm result = 10 (SAT)")) << o.output;
            const std::vector<int> model = v_lines(o.output);
            EXPECT_EQ(model.size(), r.witness);
            EXPECT_TRUE(satisfies(model, r.f));
        }
    }
}
