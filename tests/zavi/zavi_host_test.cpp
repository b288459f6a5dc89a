// The host program solving WCNF files with the MaxSAT engine on the DADE unit, as a subprocess.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"

namespace {

// Runs the host as a separate process and returns its exit status along with its output, so the
// tests see what a user at the command line would see.
app_test::outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The text against a pattern in which '?' stands for any one character.
bool matches(const std::string& pattern, const std::string& text) {
    // A witness of the wrong length fails here, '?' or not, and the loop can then index both
    // strings alike.
    if (pattern.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != text[i]) return false;
    return true;
}

} // namespace

// Satisfying the hard clause costs at least one soft: making x1 true costs 3 and x2 costs 5, so 3
// is the optimum. The witness has one digit for each variable, hence "10".
TEST(zavi_host, wcnf_file_optimum_witness_and_result_file) {
    app_test::scratch_dir dir;
    // Hard (x1 or x2) with softs not x1 (3) and not x2 (5): x1 true, x2 false, cost 3.
    app_test::write_file("f.wcnf", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n5 -2 0\n");
    for (const char* reader : {"true", "false"}) {
        const app_test::outcome o =
            run_tvx(std::string("-cnf=f.wcnf -zavi.algorithm_enable=true -zavi.use_c_solver=false -zavi.witness_output=true "
                                "-zavi.witness_in_result_file=true -zavi.univ_wcnf_parser_use=") +
                    reader);
        // The exit status carries the answer: 30 for an optimum, 20 for an unsatisfiable hard part
        // and 101 for an error, as the cases below show.
        EXPECT_EQ(o.status, 30) << o.output;
        EXPECT_TRUE(contains(o.output, "ZAVI algorithm result = 30 (OPTIMUM)")) << o.output;
        EXPECT_TRUE(contains(o.output, "bound = 3")) << o.output;
        EXPECT_TRUE(contains(o.output, "s OPTIMUM_FOUND")) << o.output;
        EXPECT_EQ(app_test::read_file("zavi_result.w"), "s OPTIMUM_FOUND\nv 10\n");
    }
}

TEST(zavi_host, bad_input_and_the_default_vaza_unit) {
    app_test::scratch_dir dir;
    // The clause count is a letter, so the header cannot be read and the run must end in status
    // 101 with the file named.
    app_test::write_file("bad.wcnf", "p wcnf 2 x\n1 1 0\n");
    app_test::outcome o = run_tvx("-cnf=bad.wcnf -zavi.algorithm_enable=true -zavi.use_c_solver=false -zavi.univ_wcnf_parser_use=false");
    EXPECT_EQ(o.status, 101) << o.output;
    EXPECT_TRUE(contains(o.output, "ZAVI formula cannot get data from file: <bad.wcnf>")) << o.output;
    app_test::write_file("f.wcnf", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n5 -2 0\n");
    // The option that picks the solver unit is left out on purpose: the log line checked below
    // shows which one runs by default.
    o = run_tvx("-cnf=f.wcnf -zavi.algorithm_enable=true");
    EXPECT_EQ(o.status, 30) << o.output;
    // 10 is the result of a single search that found a model; 30 is the result of the whole
    // optimisation.
    EXPECT_TRUE(contains(o.output, "Unsat search (solver = vaza) finished: result = SAT (10)")) << o.output;
    EXPECT_TRUE(contains(o.output, "ZAVI algorithm result = 30 (OPTIMUM)")) << o.output;
}

namespace {

// One run of the host and what to expect of it; an empty must or witness switches that check off.
struct host_case {
    const char* name;
    const char* file;
    std::string text;
    const char* arguments;
    int status;
    std::string must;      // a text the output holds ("" for none)
    std::string witness;   // the result file's text, '?' for any value ("" for not checked)
};

// Every case on both WCNF readers: status, a line of the output, no error line on an answer, and
// the witness in the result file.
void expect_cases(const std::vector<host_case>& table, const std::vector<const char*>& readers) {
    app_test::scratch_dir dir;
    for (const host_case& c : table) {
        for (const char* reader : readers) {
            SCOPED_TRACE(std::string(c.name) + " / framework reader " + reader);
            app_test::write_file(c.file, c.text);
            // Removed before each run, so a witness read afterwards was written by this run and
            // not by the case before it.
            std::remove("zavi_result.w");
            const app_test::outcome o = run_tvx(std::string("-cnf=") + c.file +
                                                " -zavi.algorithm_enable=true -zavi.witness_in_result_file=true "
                                                "-zavi.univ_wcnf_parser_use=" + reader + " " + c.arguments);
            EXPECT_EQ(o.status, c.status) << o.output;
            if (!c.must.empty()) {
                EXPECT_TRUE(contains(o.output, c.must)) << o.output;
            }
            // On an answer the log must report the same number as the exit status.
            if (c.status != 101) {
                EXPECT_TRUE(contains(o.output, "ZAVI algorithm result = " + std::to_string(c.status) + " (")) << o.output;
            }
            if (c.status != 101) {
                EXPECT_FALSE(contains(o.output, "{ERROR}")) << o.output;
            }
            // A refused input must not also announce an optimum.
            if (c.status == 101) {
                EXPECT_FALSE(contains(o.output, "ZAVI algorithm result = 30")) << o.output;
            }
            if (!c.witness.empty()) {
                const std::string w = app_test::read_file("zavi_result.w");
                EXPECT_TRUE(matches(c.witness, w)) << w;
            }
        }
    }
}

} // namespace

TEST(zavi_host, integer_weights_are_exact_and_weights_beyond_63_bits_are_refused) {
    // 9007199254740993 is 2^53 + 1, which a double rounds to 2^53, so a detour through floating
    // point would show in the bound. In the third row it would also make the soft weight 2^53
    // equal to the top, and so hard. 2^62 plus 2^62 - 2 is 2^63 - 2, just under the limit, and
    // passes. A single 2^63 - 1 reaches the limit as a sum, while 2^63 is refused as a weight,
    // before any sum. Twice 5 * 10^18 passes 2^63 but stays below 2^64.
    const std::vector<host_case> table = {
        {"two weights above 2^53", "w.wcnf", "p wcnf 1 2\n9007199254740993 1 0\n9007199254740993 -1 0\n", "", 30,
         "bound = 9007199254740993", ""},
        {"weights near 2^62", "w.wcnf", "p wcnf 1 2\n4611686018427387904 1 0\n4611686018427387902 -1 0\n", "", 30,
         "bound = 4611686018427387902", "s OPTIMUM_FOUND\nv 1\n"},
        {"top weight above 2^53", "w.wcnf", "p wcnf 1 2 9007199254740993\n9007199254740992 1 0\n9007199254740993 -1 0\n", "",
         30, "bound = 9007199254740992", "s OPTIMUM_FOUND\nv 0\n"},
        {"a weight of 2^63 - 1 stays soft", "w.wcnf", "p wcnf 1 2\n9223372036854775807 1 0\nh -1 0\n", "", 101,
         "The soft weights sum to 9223372036854775807 or more", ""},
        {"a weight of 2^63", "w.wcnf", "p wcnf 1 2\n9223372036854775808 1 0\nh -1 0\n", "", 101,
         "the soft clause weight 9223372036854775808 in line 2 is above 9223372036854775807: it cannot be held.", ""},
        {"a sum beyond 63 bits", "w.wcnf", "p wcnf 1 2\n5000000000000000000 1 0\n5000000000000000000 -1 0\n", "", 101,
         "The soft weights sum to 9223372036854775807 or more", ""},
    };
    for (const char* unit : {"true", "false"}) {
        SCOPED_TRACE(std::string("vaza unit ") + unit);
        std::vector<host_case> rows = table;
        // The rows are copied because the table is const, and each copy gets the option for this
        // solver unit. With both readers that makes four runs a row.
        for (host_case& r : rows) r.arguments = unit[0] == 't' ? "-zavi.use_c_solver=true" : "-zavi.use_c_solver=false";
        expect_cases(rows, {"true", "false"});
    }
}

TEST(zavi_host, edge_case_formulas_answer_what_they_are) {
    // With no soft clauses the optimum is 0 as soon as the hard clauses can be met. "h 1" with "h
    // -1" cannot be met and gives status 20, not an error. The empty formula still writes its "v "
    // line, with no digits after it.
    const std::vector<host_case> table = {
        {"empty formula", "e.wcnf", "p wcnf 0 0\n", "", 30, "bound = 0", "s OPTIMUM_FOUND\nv \n"},
        {"msu3 without soft clauses", "h.wcnf", "p wcnf 2 1\nh 1 2 0\n", "-zavi.zavi_algorithm_type=3", 30, "bound = 0", ""},
        {"partitioned msu3 without soft clauses", "h.wcnf", "p wcnf 2 1\nh 1 2 0\n", "-zavi.zavi_algorithm_type=4", 30,
         "bound = 0", ""},
        {"msu3 on an unsatisfiable hard part", "u.wcnf", "p wcnf 1 2\nh 1 0\nh -1 0\n", "-zavi.zavi_algorithm_type=3", 20, "",
         ""},
        {"partitioned msu3 on an unsatisfiable hard part", "u.wcnf", "p wcnf 1 2\nh 1 0\nh -1 0\n",
         "-zavi.zavi_algorithm_type=4", 20, "", ""},
        {"an algorithm type without a search", "f.wcnf", "p wcnf 2 2\nh 1 2 0\n1 -1 0\n", "-zavi.zavi_algorithm_type=7", 101,
         "Invalid algorithm type (7)", ""},
    };
    expect_cases(table, {"true", "false"});
    // A header count above the variables used decides the witness length, on both readers.
    const std::vector<host_case> declared = {
        {"empty formula over three variables", "e.wcnf", "p wcnf 3 0\n", "", 30, "bound = 0", "s OPTIMUM_FOUND\nv 000\n"},
        {"one unused variable", "u.wcnf", "p wcnf 3 2 10\n10 1 2 0\n3 -1 0\n", "", 30, "bound = 0", "s OPTIMUM_FOUND\nv 01?\n"},
        {"a header count beyond the memory", "g.wcnf", "p wcnf 2000000000 2\nh 1 2 0\n1 -1 0\n", "", 101,
         "Memory allocation error: the tables of 2000000000 variables need", ""},
    };
    expect_cases(declared, {"true", "false"});
}

// Ten variables are declared but the clauses use two, so a witness written in terms of the
// preprocessed formula alone would come out too short.
TEST(zavi_host, preprocessed_witness_has_the_declared_variable_count) {
    app_test::scratch_dir dir;
    app_test::write_file("p.wcnf", "p wcnf 10 3\nh 1 2 0\n1 -1 0\n1 -2 0\n");
    const app_test::outcome o = run_tvx("-cnf=p.wcnf -zavi.algorithm_enable=true -zavi.preprocess_use=true "
                                        "-zavi.use_c_solver=false -zavi.witness_in_result_file=true");
    ASSERT_EQ(o.status, 30) << o.output;
    const std::string w = app_test::read_file("zavi_result.w");
    // A prefix test: rfind from position 0 can match only at the start. It also guarantees that
    // the text is long enough for the calls to back and substr that follow.
    ASSERT_EQ(w.rfind("s OPTIMUM_FOUND\nv ", 0), 0u) << w;
    ASSERT_EQ(w.back(), '\n') << w;
    // The prefix is 18 characters long, and 19 counts the final newline as well. Ten variables
    // make a text of 29 characters and leave 10 values.
    const std::string values = w.substr(18, w.size() - 19);
    ASSERT_EQ(values.size(), 10u) << w;
    // Variables 3..10 are unused. The hard clause holds and exactly one soft clause is broken.
    EXPECT_TRUE(values[0] == '1' || values[1] == '1') << w;
    // Adds up the variables that are false. Each soft clause is broken by a true variable, so
    // exactly one false means exactly one broken soft clause.
    EXPECT_EQ((values[0] == '1' ? 0 : 1) + (values[1] == '1' ? 0 : 1), 1) << w;
}

TEST(zavi_host, opb_texts_out_of_range_truncated_and_empty) {
    // 18446744073709551617 is 2^64 + 1 and would wrap to 1 in unsigned 64-bit arithmetic. -2^63
    // fits a signed 64-bit number but its negation does not. The truncated objective must be
    // reported with the line where it began.
    const std::vector<host_case> table = {
        {"empty text", "e.opb", "", "-zavi.wbo_formula_type=1", 101, "<e.opb> holds no text", ""},
        {"coefficient above 2^64", "c.opb", "min: +1 x1 ;\n+18446744073709551617 x1 >= 1 ;\n", "-zavi.wbo_formula_type=1",
         101, "number <+18446744073709551617> is out of range", ""},
        {"coefficient -2^63", "c.opb", "min: -9223372036854775808 x1 ;\n", "-zavi.wbo_formula_type=1", 101,
         "number <-9223372036854775808> is out of range", ""},
        {"truncated objective", "t.opb", "min: +2 x1 -", "-zavi.wbo_formula_type=1", 101,
         "Error: Parse Error: the text ends inside the objective begun in line 1, before its \";\"", ""},
    };
    // These texts are OPB, so a single value of the WCNF reader option is enough.
    expect_cases(table, {"true"});
}
