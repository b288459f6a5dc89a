// Every DIMACS and WCNF reader the host program offers, on one table of files (one test per
// reader): a file is read as the format means it, or refused with an error line and 101; no answer
// follows an error line; an answer has its one "s" line and its model lines, also without variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/zavi/log_texts.h"

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct reader {
    const char* name;
    const char* arguments;
    const char* engine;   // the engine's name in its result line
};

// The framework's reader through every engine, each engine's own reader, and ZAVI's OPB reader.
const std::array<reader, 9> c_readers = {{
    {"framework (ZAVI)", "-zavi.algorithm_enable=true", "ZAVI"},
    {"ZAVI's own", "-zavi.algorithm_enable=true -zavi.univ_wcnf_parser_use=false", "ZAVI"},
    {"framework (DADE)", "-dade.algorithm_enable=true", "DADE"},
    {"DADE's own", "-dade.algorithm_enable=true -dade.univ_cnf_parser_use=false", "DADE"},
    {"VAZA's own", "-vaza.algorithm_enable=true -vaza.univ_cnf_parser_use=false", "VAZA"},
    {"RURE's own", "-rure.algorithm_enable=true -rure.univ_cnf_parser_use=false", "RURE"},
    {"framework (VAZA)", "-vaza.algorithm_enable=true", "VAZA"},
    {"framework (RURE)", "-rure.algorithm_enable=true", "RURE"},
    {"ZAVI's OPB", "-zavi.algorithm_enable=true -zavi.wbo_formula_type=1", "ZAVI"},
}};

// The model lines of every engine (ZAVI's in its default binary form).
constexpr const char* c_witness_output =
    "-dade.witness_output=true -vaza.witness_output=true -rure.witness_output=true -zavi.witness_output=true ";

constexpr int n_a = -1;   // the reader does not take this file (WCNF on a SAT engine, DIMACS as OPB)

struct file_case {
    const char* name;
    const char* file;
    std::string text;
    std::array<int, 9> status;   // per reader, in the order of c_readers
    const char* cost;            // ZAVI's last "bound = " on an optimum ("" for not checked)
    int witness_length;          // the model's length on an answer: ZAVI's result file and the "v"
                                 // lines of every engine (-1 for not checked)
    bool warns;                  // an answer comes with a warning
};

std::string witness_values(const std::string& result_file) {
    const size_t at = result_file.find("\nv ");
    if (at == std::string::npos) return "";
    const size_t end = result_file.find('\n', at + 3);
    return result_file.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
}

// The answer lines ("s ..." and "v ...") of a run's log, in order, without the log line prefix.
std::vector<std::string> answer_lines(const std::string& output) {
    std::vector<std::string> lines;
    for (const std::string& text : zavi_test::log_texts(output)) {
        if (text.rfind("s ", 0) == 0 || text.rfind("v ", 0) == 0) lines.push_back(text);
    }
    return lines;
}

// The number of values the "v" lines hold: signed literals before the closing 0, or the characters
// of the binary form.
size_t model_length(const std::vector<std::string>& lines, bool binary) {
    size_t n = 0;
    for (const std::string& line : lines) {
        if (line.rfind("v ", 0) != 0) continue;
        const std::string values = line.substr(2);
        if (binary) {
            n += values.find_last_not_of(' ') == std::string::npos ? 0 : values.find_last_not_of(' ') + 1;
            continue;
        }
        size_t i = 0;
        while (i < values.size()) {
            while (i < values.size() && values[i] == ' ') ++i;
            const size_t start = i;
            while (i < values.size() && values[i] != ' ') ++i;
            if (i > start && values.compare(start, i - start, "0") != 0) ++n;
        }
    }
    return n;
}

std::string last_bound(const std::string& output) {
    const size_t at = output.rfind("] bound = ");
    if (at == std::string::npos) return "";
    return output.substr(at + 10, output.find_first_of("\r\n", at) - at - 10);
}

// The files; each reader takes those with a status in its column.
const std::vector<file_case>& files() {
    static const std::vector<file_case> table = {
        // Valid files.
        {"header count above the variables used", "d.cnf", "p cnf 3 1\n1 2 0\n",
         {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 3, false},
        {"weighted header count above the variables used", "d.wcnf", "p wcnf 3 2 10\n10 1 2 0\n3 -1 0\n",
         {30, 30, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "0", 3, false},
        {"header-less wcnf of comments only", "c.wcnf", "c only comment\n",
         {30, 30, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "0", 0, false},
        // A text of blanks only, or of zero bytes, holds no text: refused on every reader (a failed
        // producer gives one), where a header without variables states the empty formula.
        {"header-less wcnf of one blank", "b.wcnf", " \n", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "", -1, false},
        // A header-less cnf without clause lines is the empty formula on every reader.
        {"header-less cnf of comments only", "c.cnf", "c only comment\n", {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 0,
         false},
        {"header-less cnf of one blank", "b.cnf", " \n", {101, 101, 101, 101, 101, 101, 101, 101, n_a}, "", -1, false},
        {"header-less cnf of blank lines and comments", "m.cnf", "\n \t\nc one\n  c two\r\n\r\n",
         {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 0, false},
        {"header-less cnf ending inside a comment", "n.cnf", "c no line end", {30, 30, 10, 10, 10, 10, 10, 10, n_a},
         "0", 0, false},
        {"header without variables", "p.cnf", "p cnf 0 0\n", {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 0, false},
        {"blank line of blanks after an empty line", "t.cnf", "p cnf 1 1\n1 0\n\n \n",
         {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 1, false},
        {"zero-byte cnf", "e.cnf", "", {101, 101, 101, 101, 101, 101, 101, 101, n_a}, "", -1, false},
        {"zero-byte wcnf", "e.wcnf", "", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "", -1, false},
        {"zero-byte opb", "e.opb", "", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, 101}, "", -1, false},
        // Tolerated, with a warning: the answer stands.
        {"last clause without its 0, unsatisfiable", "l.cnf", "p cnf 1 2\n1 0\n-1",
         {20, 20, 20, 20, 20, 20, 20, 20, n_a}, "", -1, true},
        {"last clause without its 0 before blank lines", "l.cnf", "p cnf 2 2\n1 2 0\n-1 \n\n",
         {30, 30, 10, 10, 10, 10, 10, 10, n_a}, "0", 2, true},
        {"last soft clause without its 0", "s.wcnf", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n5 -2",
         {30, 30, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "3", 2, true},
        {"zero weight", "z.wcnf", "p wcnf 1 2\n0 1 0\n3 -1 0\n", {30, 30, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "0", 1,
         true},
        // Refused: an error line naming the line, 101.
        {"letter in a weight", "w.wcnf", "p wcnf 2 3 100\n100 1 2 0\n5 -1 0\n3x -2 0\n",
         {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "", -1, false},
        {"nan weight", "w.wcnf", "p wcnf 1 2\n3 1 0\nnan -1 0\n", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "",
         -1, false},
        {"negative weight", "w.wcnf", "p wcnf 1 2\n3 1 0\n-5 -1 0\n", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a},
         "", -1, false},
        {"unreadable top weight", "w.wcnf", "p wcnf 1 1 1O\n5 1 0\n", {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a},
         "", -1, false},
        // The framework's reader scales fractional weights; ZAVI's own reads whole numbers only.
        {"fractional weight", "f.wcnf", "h 1 2 0\n5 -1 0\n2.5 -2 0\n", {30, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a},
         "", 2, false},
        {"letter among the literals", "x.wcnf", "h 1 2 0\n5 -1 0\n3 -2 x 0\n",
         {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "", -1, false},
        // A header-less cnf holding clause lines has no header: refused on every reader.
        {"header-less cnf holding clauses", "h.cnf", "1 2 0\n3 -2 0\n", {101, 101, 101, 101, 101, 101, 101, 101, n_a},
         "", -1, false},
        {"header-less cnf holding hard lines", "h.cnf", "c first\nh 1 2 0\n",
         {101, 101, 101, 101, 101, 101, 101, 101, n_a}, "", -1, false},
        {"literal beyond 31 bits", "r.cnf", "p cnf 2 1\n1 99999999999 0\n", {101, 101, 101, 101, 101, 101, 101, 101, n_a},
         "", -1, false},
        {"byte that is no text", "n.cnf", "p cnf 2 1\n1 \xc3\xa9 0\n", {101, 101, 101, 101, 101, 101, 101, 101, n_a},
         "", -1, false},
        {"literal above the header count", "a.cnf", "p cnf 2 1\n1 3 0\n", {101, 101, 101, 101, 101, 101, 101, 101, n_a},
         "", -1, false},
        {"weighted literal above the header count", "a.wcnf", "p wcnf 2 1\n3 1 -3 0\n",
         {101, 101, n_a, n_a, n_a, n_a, n_a, n_a, n_a}, "", -1, false},
    };
    return table;
}

class dimacs_reader_files : public testing::TestWithParam<size_t> {};

std::string reader_name(const testing::TestParamInfo<size_t>& info) {
    static const char* const names[] = {"framework_zavi", "zavi_own",        "framework_dade",
                                        "dade_own",       "vaza_own",        "rure_own",
                                        "framework_vaza", "framework_rure",  "zavi_opb"};
    return names[info.param];
}

} // namespace

// Each file the reader takes: the status, no error line before an answer, an error line and no
// answer line on a refusal; on an answer one "s" line and the model lines (the empty model "v 0",
// or "v " in ZAVI's binary form, without variables); on an optimum the cost and the witness length.
TEST_P(dimacs_reader_files, every_file_is_read_as_meant_or_refused) {
    const size_t r = GetParam();
    app_test::scratch_dir dir;
    for (const file_case& c : files()) {
        if (c.status[r] == n_a) continue;
        SCOPED_TRACE(std::string(c.name) + " / " + c_readers[r].name);
        app_test::write_file(c.file, c.text);
        std::remove("zavi_result.w");
        const app_test::outcome o = app_test::run_program(
            TVX_HOST_PROGRAM, std::string("-cnf=") + c.file + " -zavi.witness_in_result_file=true " + c_witness_output +
                                  c_readers[r].arguments);
        EXPECT_EQ(o.status, c.status[r]) << o.output;
        const std::string result = std::string(c_readers[r].engine) + " algorithm result = ";
        if (c.status[r] == 101) {
            EXPECT_TRUE(contains(o.output, "{ERROR}")) << o.output;
            for (const char* answer : {"10 (", "20 (", "30 ("}) EXPECT_FALSE(contains(o.output, result + answer)) << o.output;
            continue;
        }
        EXPECT_FALSE(contains(o.output, "{ERROR}")) << o.output;
        EXPECT_TRUE(contains(o.output, result + std::to_string(c.status[r]) + " (")) << o.output;
        if (c.warns) {
            EXPECT_TRUE(contains(o.output, "{WARNG}")) << o.output;
        }
        const bool zavi = std::string(c_readers[r].engine) == "ZAVI";
        const std::vector<std::string> lines = answer_lines(o.output);
        if (c.status[r] == 10 || c.status[r] == 30) {
            const std::string word = c.status[r] == 10 ? "s SATISFIABLE" : "s OPTIMUM_FOUND";
            EXPECT_EQ(std::count(lines.begin(), lines.end(), word), 1) << o.output;
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 's'; }), 1)
                << o.output;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 'v'; }))
                << o.output;
            if (c.witness_length == 0) {
                EXPECT_EQ(lines, (std::vector<std::string>{word, zavi ? "v " : "v 0"})) << o.output;
            } else if (c.witness_length > 0) {
                EXPECT_EQ(model_length(lines, zavi), static_cast<size_t>(c.witness_length)) << o.output;
            }
        }
        if (c.status[r] != 30) continue;
        if (*c.cost != '\0') {
            EXPECT_EQ(last_bound(o.output), c.cost) << o.output;
        }
        if (c.witness_length >= 0) {
            EXPECT_EQ(witness_values(app_test::read_file("zavi_result.w")).size(), static_cast<size_t>(c.witness_length));
        }
    }
}

// A path that names no file, or a folder, cannot be read: the log says so, an error line, 101, and
// no answer.
TEST_P(dimacs_reader_files, a_path_that_cannot_be_read_is_refused) {
    const size_t r = GetParam();
    app_test::scratch_dir dir;
    std::filesystem::create_directory("folder.cnf");
    for (const char* path : {"missing.cnf", "folder.cnf"}) {
        SCOPED_TRACE(std::string(path) + " / " + c_readers[r].name);
        const app_test::outcome o =
            app_test::run_program(TVX_HOST_PROGRAM, std::string("-cnf=") + path + " " + c_readers[r].arguments);
        EXPECT_EQ(o.status, 101) << o.output;
        EXPECT_TRUE(contains(o.output, "{ERROR}")) << o.output;
        const std::string name = std::string("<") + path + ">";
        EXPECT_TRUE(contains(o.output, "Unable to open and read CNF file: " + name) ||
                    contains(o.output, "Unable to open and read file: " + name) ||
                    contains(o.output, "DIMACS input file " + name + " does not exist"))
            << o.output;
        const std::string result = std::string(c_readers[r].engine) + " algorithm result = ";
        for (const char* answer : {"10 (", "20 (", "30 ("}) EXPECT_FALSE(contains(o.output, result + answer)) << o.output;
    }
}

INSTANTIATE_TEST_SUITE_P(every_reader, dimacs_reader_files, testing::Range<size_t>(0, c_readers.size()), reader_name);
