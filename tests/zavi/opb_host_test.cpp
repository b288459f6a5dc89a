// OPB files through the host program as a user runs them: the literal forms (x and ~x, with either
// sign, in the objective and in constraints), line ends, the header's count and the numbering by
// name, each answer checked against a brute-force optimum of an independent reading of the file;
// then random small files with negated literals on every algorithm that takes weighted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// An OPB file as this test reads it: terms "c x<k>" or "c ~x<k>" (an optional "*" between).
struct term {
    int64_t c;
    int var;   // 1-based
    bool negated;
};
struct row {
    std::vector<term> terms;
    std::string op;
    int64_t rhs;
};
struct opb_file {
    std::vector<term> objective;
    std::vector<row> rows;
};

term term_of(const std::string& coefficient, std::string literal) {
    if (!literal.empty() && literal[0] == '*') literal.erase(0, 1);
    if (!literal.empty() && literal.back() == ';') literal.pop_back();
    const bool negated = !literal.empty() && literal[0] == '~';
    return {std::stoll(coefficient), std::stoi(literal.substr(negated ? 2 : 1)), negated};
}

opb_file read_opb(const std::string& text) {
    opb_file f;
    std::string normal = text;
    std::replace(normal.begin(), normal.end(), '\r', '\n');
    std::istringstream lines(normal);
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '*') continue;
        std::istringstream in(line);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;)
            if (t != "*" && t != ";") tokens.push_back(t);
        if (tokens[0] == "min:") {
            for (size_t i = 1; i + 1 < tokens.size(); i += 2) f.objective.push_back(term_of(tokens[i], tokens[i + 1]));
            continue;
        }
        row r;
        size_t i = 0;
        for (; tokens[i] != ">=" && tokens[i] != "<=" && tokens[i] != "="; i += 2) r.terms.push_back(term_of(tokens[i], tokens[i + 1]));
        r.op = tokens[i];
        r.rhs = std::stoll(tokens[i + 1]);
        f.rows.push_back(r);
    }
    return f;
}

int64_t sum_of(const std::vector<term>& terms, uint64_t bits) {
    int64_t s = 0;
    for (const term& t : terms) s += (((bits >> (t.var - 1)) & 1) != 0) != t.negated ? t.c : 0;
    return s;
}

bool feasible(const opb_file& f, uint64_t bits) {
    for (const row& r : f.rows) {
        const int64_t s = sum_of(r.terms, bits);
        if (r.op == ">=" ? s < r.rhs : r.op == "<=" ? s > r.rhs : s != r.rhs) return false;
    }
    return true;
}

// Every positive term with its coefficient: the cost the bound lines give is the objective
// minus the constant its negative coefficients make.
int64_t negative_magnitudes(const opb_file& f) {
    int64_t m = 0;
    for (const term& t : f.objective) m += t.c < 0 ? -t.c : 0;
    return m;
}

struct run_result {
    int status = -1;
    std::string output;
    std::vector<int> witness;   // the result file's signed values
};

run_result run_opb(const std::string& text, const std::string& arguments) {
    app_test::write_file("f.opb", text);
    std::remove("zavi_result.w");
    run_result r;
    const app_test::outcome o = app_test::run_program(
        TVX_HOST_PROGRAM, "-cnf=f.opb -zavi.algorithm_enable=true -zavi.wbo_formula_type=1 -zavi.witness_in_result_file=true "
                          "-zavi.witness_binary_format=false " + arguments);
    r.status = o.status;
    r.output = o.output;
    const std::string w = app_test::read_file("zavi_result.w");
    const size_t at = w.find("\nv ");
    if (at != std::string::npos) {
        std::istringstream in(w.substr(at + 3));
        for (int v = 0; in >> v && v != 0;) r.witness.push_back(v);
    }
    return r;
}

std::string last_line_value(const std::string& output, const std::string& key) {
    const size_t at = output.rfind(key);
    if (at == std::string::npos) return "";
    return output.substr(at + key.size(), output.find_first_of("\r\n", at) - at - key.size());
}

// The answer against brute force over n variables: 20 when nothing is feasible, else 30 with a
// witness of n values in variable order that satisfies the file and reaches the optimum, the
// objective line with the optimum and the last bound line with its cost.
void expect_answer(const std::string& text, int n, const std::string& arguments, const std::string& what) {
    const opb_file f = read_opb(text);
    bool any = false;
    int64_t best = 0;
    for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
        if (!feasible(f, bits)) continue;
        const int64_t v = sum_of(f.objective, bits);
        if (!any || v < best) best = v;
        any = true;
    }
    const run_result r = run_opb(text, arguments);
    SCOPED_TRACE(what + "\n" + text + "\n" + r.output);
    EXPECT_FALSE(contains(r.output, "{ERROR}"));
    if (!any) {
        EXPECT_EQ(r.status, 20);
        return;
    }
    ASSERT_EQ(r.status, 30);
    ASSERT_EQ(r.witness.size(), static_cast<size_t>(n));
    uint64_t bits = 0;
    for (int v = 0; v < n; ++v) {
        ASSERT_EQ(std::abs(r.witness[static_cast<size_t>(v)]), v + 1);
        if (r.witness[static_cast<size_t>(v)] > 0) bits |= uint64_t{1} << v;
    }
    EXPECT_TRUE(feasible(f, bits));
    EXPECT_EQ(sum_of(f.objective, bits), best);
    EXPECT_EQ(last_line_value(r.output, "] OPB objective value = "), std::to_string(best));
    EXPECT_EQ(last_line_value(r.output, "] bound = "), std::to_string(best + negative_magnitudes(f)));
}

// A random file over 4 to 7 variables named in a shuffled order, every variable in both
// polarities somewhere, with clauses, at-most-one rows, PB rows and equalities (odd rounds hold
// clauses only, which the preprocessor takes); declared is the header's count.
std::string random_opb(int round, int& declared) {
    std::mt19937 rng(2024 + static_cast<unsigned>(round));
    const int used = 4 + round % 4;
    declared = used + (round % 3 == 0 ? 1 : 0);   // sometimes an unused declared variable
    std::uniform_int_distribution<int> var(1, used), coefficient(1, 4), sign(0, 1), len(2, 4), kind(0, 3);
    auto literal = [](int v, bool negated) { return std::string(negated ? "~x" : "x") + std::to_string(v); };
    auto signed_number = [](int64_t c) { return (c < 0 ? "" : "+") + std::to_string(c); };
    // The objective names the variables in a shuffled order, each in a random polarity.
    std::vector<int> order(static_cast<size_t>(used));
    for (int v = 0; v < used; ++v) order[static_cast<size_t>(v)] = v + 1;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<bool> seen_plain(static_cast<size_t>(used) + 1), seen_negated(static_cast<size_t>(used) + 1);
    std::string text = "* #variable= " + std::to_string(declared) + " #constraint= 4\nmin:";
    for (const int v : order) {
        const bool negated = sign(rng) == 1;
        (negated ? seen_negated : seen_plain)[static_cast<size_t>(v)] = true;
        text += " " + signed_number((sign(rng) == 1 ? -1 : 1) * coefficient(rng)) + " " + literal(v, negated);
    }
    text += " ;\n";
    for (int k = 0; k < 4; ++k) {
        const int n = len(rng);
        // Odd rounds hold clauses only: the preprocessor takes no other constraint.
        const int shape = round % 2 == 1 ? 0 : kind(rng);
        std::string line;
        int64_t total = 0;
        for (int j = 0; j < n; ++j) {
            const int v = var(rng);
            // The first term of each row takes the polarity the objective did not use.
            const bool negated = j == 0 ? !seen_negated[static_cast<size_t>(v)] : sign(rng) == 1;
            (negated ? seen_negated : seen_plain)[static_cast<size_t>(v)] = true;
            const int64_t c = shape < 2 ? 1 : coefficient(rng) * (sign(rng) == 1 ? -1 : 1);
            total += c < 0 ? 0 : c;
            line += signed_number(c) + " " + literal(v, negated) + " ";
        }
        switch (shape) {
        case 0: line += ">= 1"; break;                                        // a clause
        case 1: line += "<= 1"; break;                                        // at most one
        case 2: line += ">= " + std::to_string(std::max<int64_t>(1, total / 2)); break;   // a PB row
        default: line += "= " + std::to_string(total > 0 ? 1 : 0); break;      // an equality
        }
        text += line + " ;\n";
    }
    return text;
}

} // namespace

TEST(opb_host, literal_forms_line_ends_and_numbering_against_brute_force) {
    struct form {
        const char* name;
        std::string text;
        int vars;   // the witness length: the header's count or the largest xK
    };
    const std::vector<form> table = {
        {"negated terms with negative coefficients", "* #variable= 2 #constraint= 1\nmin: +1 x1 +1 x2 ;\n-1 ~x1 -1 ~x2 >= 0 ;\n", 2},
        {"a negated literal fixed by an equality", "min: -1 x2 ;\n+1 ~x1 = 0 ;\n", 2},
        {"negative coefficient on a negated literal", "min: +1 x1 +1 x2 ;\n-2 ~x1 +1 x2 >= 0 ;\n", 2},
        {"a negated objective literal", "min: +1 ~x1 ;\n+1 x1 >= 0 ;\n", 1},
        {"a single-literal bound that always holds", "min: +1 x1 ;\n+1 x1 <= 1 ;\n", 1},
        {"negative objective over negations", "min: -4 x1 +2 ~x2 -1 ~x3 ;\n+1 x1 +1 x2 +1 x3 <= 2 ;\n+1 ~x1 +1 ~x3 >= 1 ;\n", 3},
        {"both polarities in one constraint", "min: +1 x1 +2 x2 ;\n+2 x1 +1 ~x1 +1 x2 >= 2 ;\n", 2},
        {"an equality over negations", "min: +1 x1 +1 x2 +1 x3 ;\n+1 ~x1 +1 ~x2 +1 ~x3 = 2 ;\n", 3},
        {"weights over negations", "min: +5 ~x1 +3 x2 ;\n+3 ~x1 +2 x2 -1 ~x3 >= 2 ;\n", 3},
        {"glued semicolons and products", "min: +1 ~x1;\n+1 *x1 +1 * ~x2 >= 1;\n", 2},
        {"unsatisfiable over negations", "min: +1 x1 ;\n+1 x1 >= 1 ;\n+1 ~x1 >= 1 ;\n", 1},
        {"carriage returns alone end the lines",
         "* #variable= 4 #constraint= 3\rmin: +3 x1 +2 x2 +4 x3 +1 x4 ;\r+1 x1 +1 x2 +1 x3 >= 2 ;\r+2 x2 +1 x4 >= 2 ;\r"
         "-1 x1 -1 x3 >= -1 ;\r",
         4},
        {"CR LF line ends", "* #variable= 3 #constraint= 2\r\nmin: +2 x1 -3 ~x2 +1 x3 ;\r\n+1 x1 +1 ~x2 +1 x3 >= 2 ;\r\n\r\n"
                            "+1 ~x1 +1 ~x3 >= 1 ;\r\n", 3},
        {"the header declares unused variables", "* #variable= 5 #constraint= 1\nmin: +1 x2 -1 x5 ;\n+1 x4 +1 ~x2 >= 1 ;\n", 5},
        {"first appearance out of order", "min: +3 x3 +1 x1 -2 ~x2 ;\n+1 x3 +1 x1 >= 1 ;\n+2 ~x3 +1 x2 +1 ~x1 >= 2 ;\n", 3},
        {"a gap in the names", "min: -1 x4 +2 x1 ;\n+1 ~x4 +1 x1 >= 1 ;\n", 4},
    };
    app_test::scratch_dir dir;
    for (const form& f : table) expect_answer(f.text, f.vars, "-zavi.zavi_algorithm_type=1", f.name);
}

// Algorithm, solver unit, core-boosted strategy and preprocessing: every algorithm that takes
// weighted input.
class opb_random : public testing::TestWithParam<const char*> {};

std::string configuration_name(const testing::TestParamInfo<const char*>& info) {
    static const char* const names[] = {"wbo", "core_boosted_vaza_linear", "core_boosted_vaza_weights",
                                        "core_boosted_dade_cores_then_linear", "linear_su", "oll", "iterative_oll",
                                        "core_boosted_preprocessed", "linear_su_preprocessed"};
    return names[info.index];
}

TEST_P(opb_random, files_with_negated_literals_reach_the_brute_force_optimum) {
    app_test::scratch_dir dir;
    for (int round = 0; round < 5; ++round) {
        int declared = 0;
        const std::string text = random_opb(round, declared);
        expect_answer(text, declared, GetParam(), "round " + std::to_string(round));
    }
}

INSTANTIATE_TEST_SUITE_P(
    every_weighted_algorithm, opb_random,
    testing::Values("-zavi.zavi_algorithm_type=0",
                    "-zavi.zavi_algorithm_type=1 -zavi.use_c_solver=true -zavi.core_g_linear_strategy=2",
                    "-zavi.zavi_algorithm_type=1 -zavi.use_c_solver=true -zavi.core_g_linear_strategy=0",
                    "-zavi.zavi_algorithm_type=1 -zavi.use_c_solver=false -zavi.core_g_linear_strategy=1",
                    "-zavi.zavi_algorithm_type=2", "-zavi.zavi_algorithm_type=5", "-zavi.zavi_algorithm_type=6",
                    "-zavi.zavi_algorithm_type=1 -zavi.preprocess_use=true",
                    "-zavi.zavi_algorithm_type=2 -zavi.preprocess_use=true"),
    configuration_name);
