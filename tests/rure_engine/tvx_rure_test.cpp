// The host program solving with RURE, run as a subprocess in a scratch folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/rure/rure_test_support.h"

using app_test::scratch_dir;
using rure_test::contains;

namespace {

// The status and the text are both kept, because the tests compare the answer in the one with the
// line in the other.
app_test::outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

// A small reader of its own, so a printed model is checked against the file and not against what
// the program's parsers made of it.
rure_test::cnf read_clauses(const std::string& text) {
    rure_test::cnf f;
    std::istringstream in(text);
    std::string line;
    // Kept outside the line loop, so a clause may run over several lines: "1 2" followed by "3 0"
    // gives {1, 2, 3}.
    std::vector<int> c;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == 'c' || line[0] == 'p') continue;
        std::istringstream ls(line);
        int l = 0;
        while (ls >> l) {
            // The clause is stored when its closing 0 arrives, not at the end of the line, so one
            // line may also hold several clauses.
            if (l == 0) {
                f.push_back(c);
                c.clear();
            } else {
                c.push_back(l);
            }
        }
    }
    return f;
}

// Gathers the model from all the v lines in printed order, so a model split over several lines
// comes back as one list.
std::vector<int> v_lines(const std::string& output) {
    std::vector<int> model;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // A log line carries a prefix that ends in "]", so the mark is searched for inside the
        // line and not at its start.
        const size_t at = line.find("] v ");
        if (at == std::string::npos) continue;
        // The 4 skips "] v " itself. A line ending in "] v 1 -2 0" adds 1 and -2, and the closing
        // 0 is dropped.
        std::istringstream ls(line.substr(at + 4));
        int l = 0;
        while (ls >> l)
            if (l != 0) model.push_back(l);
    }
    return model;
}

} // namespace

TEST(tvx_rure, sample_is_solved_and_the_printed_model_satisfies_it) {
    scratch_dir dir;
    const std::string sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";
    const rure_test::cnf f = read_clauses(app_test::read_file(sample));
    // An empty clause list would be satisfied by any model and the check below would mean nothing.
    ASSERT_FALSE(f.empty());
    // Both settings of the parser option must lead to the same answer and to a full model.
    for (const char* universal : {"true", "false"}) {
        SCOPED_TRACE(universal);
        const app_test::outcome r = run_tvx("-cnf=" + sample + " -rure.algorithm_enable=true -rure.witness_output=true " +
                                            "-rure.univ_cnf_parser_use=" + universal);
        EXPECT_EQ(r.status, 10) << r.output;
        EXPECT_TRUE(contains(r.output, "RURE algorithm result = 10 (SAT)")) << r.output;
        const std::vector<int> model = v_lines(r.output);
        // The count shows a variable left out of the v lines, even where the clauses would hold
        // without it.
        EXPECT_EQ(model.size(), 16u);
        EXPECT_TRUE(rure_test::satisfies(model, f));
    }
}

TEST(tvx_rure, unsatisfiable_faulty_and_timed_out_inputs) {
    scratch_dir dir;
    const auto php = rure_test::pigeonhole(5);
    // 5 pigeons and 4 holes give 5 * 4 = 20 variables, the number written in the header.
    std::string text = "p cnf 20 " + std::to_string(php.size()) + "\n";
    for (const auto& c : php) {
        for (const int l : c) text += std::to_string(l) + " ";
        text += "0\n";
    }
    app_test::write_file(dir.path() + "/php.cnf", text);
    // The x where a literal should stand is the fault the parser has to report.
    app_test::write_file(dir.path() + "/bad.cnf", "p cnf 2 1\n1 x 0\n");
    struct row {
        const char* file;
        // Appended straight after the previous option, so a text that is not empty begins with its
        // own space.
        const char* extra;
        int status;
        const char* line;
    };
    // The expected lines stop at "<" because the path that follows depends on the scratch folder.
    // absent.cnf is never written, which makes it the missing file.
    const row rows[] = {
        {"php.cnf", "", 20, "RURE algorithm result = 20 (UNSAT)"},
        {"bad.cnf", " -rure.univ_cnf_parser_use=false", 101, "Parsing error in file: <"},
        {"absent.cnf", "", 101, "Parsing DIMACS file failed: <"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        const app_test::outcome o =
            run_tvx(std::string("-cnf=") + dir.path() + "/" + r.file + " -rure.algorithm_enable=true" + r.extra);
        EXPECT_EQ(o.status, r.status) << o.output;
        EXPECT_TRUE(contains(o.output, r.line)) << o.output;
    }
}

TEST(tvx_rure, bundled_region_races_eight_configured_instances) {
    scratch_dir dir;
    const std::string sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";
    const rure_test::cnf f = read_clauses(app_test::read_file(sample));
    const app_test::outcome r = run_tvx("-cnf=" + sample + " -rure.algorithm_enable=true -rure.witness_output=true" +
                                        " -rure.one_plus_one_use=true -input_pcs_file=" + TVX_SAMPLES_DIR +
                                        "/rure_portfolio.pcs -rure.instance=8");
    EXPECT_EQ(r.status, 10) << r.output;
    EXPECT_TRUE(contains(r.output, "Number of concurrent instances of <RURE> solver = 8")) << r.output;
    // Every line of the region names a parameter: nothing is skipped.
    EXPECT_FALSE(contains(r.output, "PCS line skipped")) << r.output;
    struct preset {
        const char* text;
        size_t count;
    };
    // The counts add up to the eight instances: 1 + 1 + 1 + 5. The "= " in front ties a match to
    // the place where a value is printed.
    for (const preset& p : {preset{"= <default>", 1}, preset{"= <sat>", 1}, preset{"= <unsat>", 1}, preset{"= <user>", 5}})
        EXPECT_EQ(rure_test::count_of(r.output, p.text), p.count) << p.text;
    // All eight report their end, the winner included.
    EXPECT_EQ(rure_test::count_of(r.output, "finished (after abort) with result"), 8u);
    EXPECT_EQ(rure_test::count_of(r.output, "{best}"), 1u);
    EXPECT_TRUE(rure_test::satisfies(v_lines(r.output), f));
}

TEST(tvx_rure, variables_only_in_tautologies_are_false_and_tautologies_hold) {
    scratch_dir dir;
    struct row {
        const char* text;
        std::vector<int> model;
    };
    // In the first row "1 -1 2 0" always holds and "-2 0" makes 2 false; variable 1 is then bound
    // by nothing and must come out false, giving {-1, -2}. In the second row 2 and 3 occur in no
    // clause at all and are still printed as false.
    const row rows[] = {
        {"p cnf 2 2\n1 -1 2 0\n-2 0\n", {-1, -2}},
        {"p cnf 3 1\n1 -1 0\n", {-1, -2, -3}},
        {"p cnf 3 3\n2 3 -2 0\n-3 0\n1 0\n", {1, -2, -3}},
    };
    for (const row& r : rows) {
        app_test::write_file(dir.path() + "/t.cnf", r.text);
        for (const char* universal : {"true", "false"}) {
            SCOPED_TRACE(testing::Message() << r.text << " universal " << universal);
            const app_test::outcome o = run_tvx("-cnf=" + dir.path() + "/t.cnf -rure.algorithm_enable=true " +
                                                "-rure.witness_output=true -rure.univ_cnf_parser_use=" + universal);
            EXPECT_EQ(o.status, 10) << o.output;
            EXPECT_TRUE(contains(o.output, "RURE algorithm result = 10 (SAT)")) << o.output;
            EXPECT_FALSE(contains(o.output, "unsatisfied clause")) << o.output;
            // The lists are compared whole, so the order of the variables and the absence of extra
            // ones are checked too.
            EXPECT_EQ(v_lines(o.output), r.model);
        }
    }
}

// The count still fits a 32-bit signed integer, whose largest value is 2147483647, so the run has
// to fail for lack of memory and not because the number is out of range.
TEST(tvx_rure, variable_tables_beyond_the_memory_left_end_the_run_at_once) {
    scratch_dir dir;
    // Two billion declared variables need far more than any machine has, whatever the clauses use.
    app_test::write_file(dir.path() + "/huge.cnf", "p cnf 2000000000 1\n1 2 0\n");
    for (const char* universal : {"true", "false"}) {
        SCOPED_TRACE(universal);
        const app_test::outcome o = run_tvx("-cnf=" + dir.path() + "/huge.cnf -rure.algorithm_enable=true " +
                                            "-rure.univ_cnf_parser_use=" + universal);
        EXPECT_EQ(o.status, 101) << o.output;
        EXPECT_TRUE(contains(o.output, "out-of-memory allocating ")) << o.output;
        // The result line shows that the program reached its normal report after the failed
        // allocation instead of breaking off.
        EXPECT_TRUE(contains(o.output, "RURE algorithm result = 101 (ERROR)")) << o.output;
    }
}
