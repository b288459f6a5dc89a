// One answer line per run of the MaxSAT engine through the host program: an encoding that fails in
// the middle of a search, a refusal before the search and an ordinary answer each end with exactly
// one "s" line, the answer's, whatever the algorithm, the SAT unit, the road or the witness output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/zavi/log_texts.h"

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The "s" lines of a run, of any module: a log line whose text is "s" and one upper-case word.
std::vector<std::string> s_lines(const std::string& output) {
    std::vector<std::string> lines;
    for (std::string text : zavi_test::log_texts(output)) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (text.rfind("s ", 0) != 0) continue;
        const std::string word = text.substr(2);
        if (word.empty() || word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) continue;
        lines.push_back(text);
    }
    return lines;
}

// Hard (x1 or x2); soft not x1 of weight 3000000000 (above what the weight counter holds), not x2 of 5.
const char* const c_heavy = "p wcnf 2 3 100000000000\n100000000000 1 2 0\n3000000000 -1 0\n5 -2 0\n";
// x1..x3 hard, each soft against them 1000000000: every model costs 3000000000, a bound the
// weight counter cannot hold.
const char* const c_forced =
    "p wcnf 3 6 100000000000\n100000000000 1 0\n100000000000 2 0\n100000000000 3 0\n1000000000 -1 0\n1000000000 -2 0\n"
    "1000000000 -3 0\n";
// A formula the preprocessor leaves to the search, whose first model costs 5000000000.
const char* const c_preprocessed =
    "p wcnf 6 14 100000000000\n100000000000 -5 1 4 0\n100000000000 5 4 3 0\n100000000000 2 -4 -1 0\n"
    "100000000000 -3 5 1 0\n100000000000 -4 -3 -6 0\n100000000000 -3 1 -5 0\n100000000000 -3 -4 -2 0\n"
    "100000000000 5 1 3 0\n1000000000 -1 0\n3000000000 2 0\n1000000000 3 0\n2000000000 -4 0\n1000000000 -5 0\n"
    "1000000000 -6 0\n";
// The linear search with the sequential weight counter, without its BMO levels.
const std::string c_counter = "-zavi.zavi_algorithm_type=2 -zavi.pb_encoding=0 -zavi.linear_search_bmo=false ";

struct run_case {
    const char* name;
    const char* file;
    std::string text;
    std::string arguments;
    int status;
    const char* answer;   // the one "s" line
    const char* line;     // a piece of the log ("" for none)
};

} // namespace

TEST(zavi_answer_line, every_run_prints_one_answer_line) {
    const std::vector<run_case> table = {
        // An encoding fails in the middle of the search.
        {"a weight the counter cannot hold, VAZA unit", "h.wcnf", c_heavy, c_counter, 101, "s ERROR",
         "Overflow in the Encoding (3000000000)"},
        {"a weight the counter cannot hold, DADE unit", "h.wcnf", c_heavy, c_counter + "-zavi.use_c_solver=false", 101,
         "s ERROR", "Overflow in the Encoding (3000000000)"},
        {"a weight the counter cannot hold, own reader", "h.wcnf", c_heavy, c_counter + "-zavi.univ_wcnf_parser_use=false",
         101, "s ERROR", "Overflow in the Encoding (3000000000)"},
        {"a bound the counter cannot hold", "f.wcnf", c_forced, c_counter, 101, "s ERROR",
         "Overflow in the Encoding (2999999999)"},
        {"a bound the counter cannot hold, DADE unit", "f.wcnf", c_forced, c_counter + "-zavi.use_c_solver=false", 101,
         "s ERROR", "Overflow in the Encoding (2999999999)"},
        {"a bound the counter cannot hold after preprocessing", "p.wcnf", c_preprocessed,
         c_counter + "-zavi.preprocess_use=true", 101, "s ERROR", "Overflow in the Encoding (3999999999)"},
        {"an OPB objective weight the counter cannot hold", "h.opb", "min: +3000000000 x1 +5 x2 ;\n+1 x1 +1 x2 >= 1 ;\n",
         c_counter + "-zavi.wbo_formula_type=1", 101, "s ERROR", "Overflow in the Encoding (3000000000)"},
        // Every other search on the same formula, on both units: one answer line each.
        {"WBO", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=0 -zavi.pb_encoding=0", 30, "s OPTIMUM_FOUND", ""},
        {"core-boosted linear, VAZA unit", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=1 -zavi.pb_encoding=0", 30,
         "s OPTIMUM_FOUND", ""},
        {"core-boosted linear, DADE unit", "h.wcnf", c_heavy,
         "-zavi.zavi_algorithm_type=1 -zavi.pb_encoding=0 -zavi.use_c_solver=false", 30, "s OPTIMUM_FOUND", ""},
        {"MSU3 on weighted input", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=3", 101, "s ERROR",
         "Error: Currently algorithm MSU3 does not support weighted Max SAT instances."},
        {"partitioned MSU3 on weighted input", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=4", 101, "s ERROR",
         "Error: Currently algorithm MSU3 does not support weighted Max SAT instances."},
        {"OLL", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=5", 30, "s OPTIMUM_FOUND", ""},
        {"iterative OLL", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=6", 30, "s OPTIMUM_FOUND", ""},
        {"iterative OLL with another cardinality encoding", "h.wcnf", c_heavy,
         "-zavi.zavi_algorithm_type=6 -zavi.cardinality_encoding=2", 101, "s ERROR",
         "only supports the totalizer encoding (2)."},
        {"unsatisfiable hard part", "u.wcnf", "p wcnf 1 3 10\n10 1 0\n10 -1 0\n3 1 0\n", "", 20, "s UNSATISFIABLE", ""},
        // An answer with a model: with the witness output its line comes before the "v" line, and
        // without it (or without variables) it stands alone.
        {"an optimum with its witness", "h.wcnf", c_heavy, "-zavi.witness_output=true", 30, "s OPTIMUM_FOUND",
         "] v 01"},
        {"an optimum of the empty formula with the witness output", "e.wcnf", "p wcnf 0 0 1\n",
         "-zavi.witness_output=true", 30, "s OPTIMUM_FOUND", ""},
        {"an input that holds no text", "e.wcnf", "", "-zavi.witness_output=true", 101, "s ERROR", "holds no text"},
        {"an OPB optimum", "h.opb", "min: +3 x1 +5 x2 ;\n+1 x1 +1 x2 >= 1 ;\n", "-zavi.wbo_formula_type=1", 30,
         "s OPTIMUM_FOUND", "OPB objective value = 3"},
        {"an OPB file without objective", "s.opb", "+1 x1 +1 x2 >= 1 ;\n", "-zavi.wbo_formula_type=1", 30,
         "s OPTIMUM_FOUND", ""},
        // Refused before the search: the answer is the error's.
        {"a weight that is no number", "w.wcnf", "p wcnf 1 2 10\n10 1 0\n3x -1 0\n", "", 101, "s ERROR",
         "is not a number"},
        {"a header the own reader refuses", "x.wcnf", "p xcnf 1 1\n1 1 0\n", "-zavi.univ_wcnf_parser_use=false", 101,
         "s ERROR", "Parse error (MaxSAT)! {p cnf} Unexpected char"},
        {"an OPB operator that is none", "o.opb", "min: +1 x1 ;\n+1 x1 > 1 ;\n", "-zavi.wbo_formula_type=1", 101,
         "s ERROR", "Error: invalid constraint sign (1)"},
        {"an OPB objective that is none", "o.opb", "max: +1 x1 ;\n", "-zavi.wbo_formula_type=1", 101, "s ERROR",
         "Error: Invalid objective function = <max:>"},
        {"a file that does not exist", "", "", "-cnf=missing.wcnf", 101, "s ERROR", "Unable to open and read CNF file"},
        {"an algorithm type that names no search", "h.wcnf", c_heavy, "-zavi.zavi_algorithm_type=7", 101, "s ERROR",
         "Error: Invalid algorithm type (7)"},
    };
    app_test::scratch_dir dir;
    for (const run_case& c : table) {
        SCOPED_TRACE(c.name);
        std::string arguments = "-zavi.algorithm_enable=true " + c.arguments;
        if (*c.file != '\0') {
            app_test::write_file(c.file, c.text);
            arguments = std::string("-cnf=") + c.file + " " + arguments;
        }
        const app_test::outcome o = app_test::run_program(TVX_HOST_PROGRAM, arguments);
        EXPECT_EQ(o.status, c.status) << o.output;
        EXPECT_EQ(s_lines(o.output), std::vector<std::string>{c.answer}) << o.output;
        EXPECT_TRUE(contains(o.output, c.line)) << o.output;
    }
}

// The model's "v" lines hold 100 values each and the last one the rest: a model of a multiple of
// 100 variables ends with a full line, never with an empty "v " line.
TEST(zavi_answer_line, model_lines_hold_100_values_and_none_is_empty) {
    app_test::scratch_dir dir;
    for (const int variables : {99, 100, 200, 201, 300}) {
        SCOPED_TRACE(variables);
        // Every variable soft false: the optimum is all false, cost 0.
        std::string text = "p wcnf " + std::to_string(variables) + " " + std::to_string(variables) + " 10\n";
        for (int v = 1; v <= variables; ++v) text += "1 -" + std::to_string(v) + " 0\n";
        app_test::write_file("m.wcnf", text);
        const app_test::outcome o = app_test::run_program(
            TVX_HOST_PROGRAM, "-cnf=m.wcnf -zavi.algorithm_enable=true -zavi.witness_output=true");
        EXPECT_EQ(o.status, 30) << o.output;
        std::vector<size_t> lengths;
        for (std::string line : zavi_test::log_texts(o.output)) {
            if (line.rfind("v ", 0) == 0 || line == "v")
                lengths.push_back(line.size() < 2 ? 0 : line.size() - 2);
        }
        std::vector<size_t> expected(static_cast<size_t>(variables / 100), 100);
        if (variables % 100 != 0) expected.push_back(static_cast<size_t>(variables % 100));
        EXPECT_EQ(lengths, expected) << o.output;
    }
}
