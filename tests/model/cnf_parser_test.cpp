// The DIMACS reader against a table of good, tolerated and malformed inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "model/cnf_parser.h"
#include "model_test_env.h"

using namespace std::string_literals;

namespace {

// Comparable copy of a soft clause. Its literals carry no closing zero, unlike the flat hard list,
// and the weight is compared with ==, so a table weight must be the very same double that the
// reader gets from the text.
struct soft_t {
    double weight;
    std::vector<int> lits;
    bool operator==(const soft_t& o) const { return weight == o.weight && lits == o.lits; }
};

// One input with what the reader must make of it. Rows with check false, the malformed ones, still
// have ok and log compared, but their counts and lists are not read.
struct dimacs_case {
    const char* name;
    const char* file;
    // A std::string and not a pointer, so that the row with a NUL byte, written with the s suffix,
    // keeps the bytes after it.
    std::string text;
    bool ok;
    bool check;            // compare the storage below
    bool weighted;
    // The header count stands even if fewer variables occur: p cnf 5 1 with the clause 1 0 gives
    // 5. Without a header the number comes from the literals, 2 for h 1 2 0.
    uint64_t vars;
    // Clauses kept, hard and soft together, which may differ from the header: p cnf 2 3 followed
    // by two clauses gives 2 and a warning.
    uint64_t clauses;
    // Literals in file order with a zero closing each clause, so an empty clause is a lone 0 and
    // two of them read {0, 0}.
    std::vector<int> hard;
    std::vector<soft_t> soft;
    // Values from the c pf lines. The first mention of a variable wins and zeros are dropped, so 3
    // -3 0 5 gives {3, 5}. A value above the header's variable count is dropped too.
    std::vector<int> prefatory;
    // An empty text only skips the search; it does not claim that the log is silent.
    const char* log;       // a text the log must hold ("" for none)
};

// Keeps the storage order, so the rows list soft clauses as they stand in the text. exact_weight
// is left out here and has its own test at the end.
std::vector<soft_t> softs_of(const zt::sat::wcnf_storage& w) {
    std::vector<soft_t> out;
    for (const auto& c : w.get_soft_clauses()) out.push_back({c.weight, std::vector<int>(c.lits.begin(), c.lits.end())});
    return out;
}

class cnf_parser_test : public model_test::env {
protected:
    // The text is handed over in memory, so the named file need not exist. Its name still matters:
    // the extension .wcnf, in either case, makes header-less text weighted, and the model name is
    // taken from it. The text must be set anew for each parse, since a good one empties it.
    bool parse(zt::sat::cnf_parser& parser, const std::string& file, const std::string& text) {
        parser.get_input_data().cnf_file_name = file;
        parser.get_input_data().cnf_data = text;
        return parser.parse_cnf_data();
    }
};

// Tolerated rows succeed although the text is off, as with a surplus zero or a wrong clause count;
// malformed ones fail. The table is a static local, so the returned reference stays valid for the
// whole run.
const std::vector<dimacs_case>& cases() {
    // With top 10 the weights 10 and 12 are hard and 3 is soft; a top of 0 or below counts as
    // absent. Lines with h are hard with or without a top, and so are weights from 2^63 on. In
    // unweighted text the place of a zero decides: the second in 1 2 0 0 is dropped with a
    // warning, but one that opens a line, as in 0 3 0, is an empty clause and counts. -2147483648
    // fits an int yet is refused, because its variable 2147483648 does not.
    static const std::vector<dimacs_case> table = {
        // good
        {"basic", "a.cnf", "c x\np cnf 3 2\n1 -2 0\n2 3 0\n", true, true, false, 3, 2, {1, -2, 0, 2, 3, 0}, {}, {}, ""},
        {"clause over lines", "a.cnf", "p cnf 3 1\n1 2\n3 0\n", true, true, false, 3, 1, {1, 2, 3, 0}, {}, {}, ""},
        {"short lines are data", "a.cnf", "p cnf 7 2\n7\n0\n-1 0\n", true, true, false, 7, 2, {7, 0, -1, 0}, {}, {}, ""},
        {"percent ends the data", "a.cnf", "p cnf 2 1\n1 2 0\n%\n0\n", true, true, false, 2, 1, {1, 2, 0}, {}, {}, ""},
        {"unused variables are free", "a.cnf", "p cnf 5 1\n1 0\n", true, true, false, 5, 1, {1, 0}, {}, {}, ""},
        {"empty formula", "a.cnf", "p cnf 0 0\n", true, true, false, 0, 0, {}, {}, {}, ""},
        {"blanks tabs CRLF", "a.cnf", "  p cnf 2 1\r\n\t 1\t-2 0\r\n", true, true, false, 2, 1, {1, -2, 0}, {}, {}, ""},
        {"comments and prefatory", "a.cnf", "# x\n// y\nc pf 1 -2\np cnf 2 1\n1 2 0 # rest\n", true, true, false, 2, 1,
         {1, 2, 0}, {}, {1, -2}, "Added prefatory values (count = 2)"},
        {"any byte in a comment", "a.cnf", "c \xff\x01 \xc3\xa9\np cnf 1 1\n1 0\n", true, true, false, 1, 1, {1, 0}, {}, {}, ""},
        {"no final newline", "a.cnf", "p cnf 1 1\n1 0", true, true, false, 1, 1, {1, 0}, {}, {}, ""},
        {"largest literal", "a.cnf", "p cnf 2147483647 1\n-2147483647 0\n", true, true, false, 2147483647, 1,
         {-2147483647, 0}, {}, {}, ""},
        {"header-less wcnf", "a.wcnf", "h 1 2 0\n5 -1 0\n3 2 0\n", true, true, true, 2, 3, {1, 2, 0}, {{5, {-1}}, {3, {2}}}, {}, ""},
        {"header-less upper case", "dir/A.WCNF", "h 1 2 0\n5 -1 0\n", true, true, true, 2, 2, {1, 2, 0}, {{5, {-1}}}, {}, ""},
        {"old wcnf with top", "a.wcnf", "p wcnf 2 3 10\n10 1 0\n12 2 0\n3 -1 -2 0\n", true, true, true, 2, 3, {1, 0, 2, 0},
         {{3, {-1, -2}}}, {}, ""},
        {"new wcnf without top", "a.cnf", "p wcnf 2 2\n5 1 0\nh 2 0\n", true, true, true, 2, 2, {2, 0}, {{5, {1}}}, {}, ""},
        {"zero top is no top", "a.cnf", "p wcnf 2 2 0\n5 1 0\n7 2 0\n", true, true, true, 2, 2, {}, {{5, {1}}, {7, {2}}}, {}, ""},
        {"negative top is no top", "a.cnf", "p wcnf 2 2 -5\n5 1 0\n7 2 0\n", true, true, true, 2, 2, {}, {{5, {1}}, {7, {2}}}, {}, ""},
        {"float top", "a.cnf", "p wcnf 2 2 7.5\n7.5 1 0\n7 2 0\n", true, true, true, 2, 2, {1, 0}, {{7, {2}}}, {}, ""},
        {"weights from 2^63 are hard", "a.cnf",
         "p wcnf 4 4\n9223372036854775808 1 0\n99999999999999999999999 2 0\n1e300 3 0\n1e999 4 0\n", true, true, true, 4, 4,
         {1, 0, 2, 0, 3, 0, 4, 0}, {}, {}, ""},
        {"large integral soft weight", "a.cnf", "p wcnf 1 1\n9223372036854774784 1 0\n", true, true, true, 1, 1, {},
         {{9223372036854774784.0, {1}}}, {}, ""},
        {"fractional weights", "a.cnf", "p wcnf 1 2\n2.5 1 0\n1 -1 0\n", true, true, true, 1, 2, {}, {{2.5, {1}}, {1, {-1}}}, {}, ""},
        {"empty hard clauses kept", "a.cnf", "p wcnf 1 3 10\n10 0\nh 0\n3 1 0\n", true, true, true, 1, 3, {0, 0}, {{3, {1}}}, {}, ""},
        {"empty soft clause kept", "a.cnf", "p wcnf 1 3\n5 0\n3 1 0\n4\n", true, true, true, 1, 2, {}, {{5, {}}, {3, {1}}}, {},
         ""},
        {"prefatory before p wcnf", "a.cnf", "c pf 1\np wcnf 1 1\n2 1 0\n", true, true, true, 1, 1, {}, {{2, {1}}}, {1}, ""},
        // tolerated, with a warning
        {"unterminated last clause", "a.cnf", "p cnf 2 1\n1 2", true, true, false, 2, 1, {1, 2, 0}, {}, {}, "not terminated by zero"},
        {"clause count differs", "a.cnf", "p cnf 2 3\n1 0\n2 0\n", true, true, false, 2, 2, {1, 0, 2, 0}, {}, {},
         "wrong number of clauses: clauses from header(3) != received clause count(2)."},
        {"two zeros", "a.cnf", "p cnf 2 1\n1 2 0 0\n", true, true, false, 2, 1, {1, 2, 0}, {}, {}, "Empty clause (two zeros in row: 0 0)."},
        {"zero first on a line", "a.cnf", "p cnf 3 3\n1 0\n0 3 0\n", true, true, false, 3, 3, {1, 0, 0, 3, 0}, {}, {}, ""},
        {"a zero weight skips its line", "a.cnf", "p wcnf 1 1\n0 1 0\n3 1 0\n", true, true, true, 1, 1, {}, {{3, {1}}}, {},
         "Parsing WCNF warning: weight(0.000000) is incorrect!"},
        {"weighted line without zero", "a.cnf", "p wcnf 2 1\n5 1 2\n", true, true, true, 2, 1, {}, {{5, {1, 2}}}, {},
         "not terminated by zero"},
        {"text after the zero", "a.cnf", "p wcnf 2 2\n5 1 0 2 0\n6 2 0 # fine\n", true, true, true, 2, 2, {}, {{5, {1}}, {6, {2}}},
         {}, "text after the terminating zero"},
        {"two zeros in a weighted line", "a.cnf", "p wcnf 2 1\n6 2 0 0\n", true, true, true, 2, 1, {}, {{6, {2}}}, {},
         "Empty soft clause (two zeros in row: 0 0)."},
        {"prefatory duplicates and zero", "a.cnf", "c pf 3 -3 0 5\np cnf 5 0\n", true, true, false, 5, 0, {}, {}, {3, 5},
         "Prefatory value (-3) is duplicated."},
        {"prefatory zero", "a.cnf", "c pf 0 5\np cnf 5 0\n", true, true, false, 5, 0, {}, {}, {5}, "Prefatory value is zero."},
        {"prefatory above the variables", "a.cnf", "c pf 1 9\np cnf 2 1\n1 2 0\n", true, true, false, 2, 1, {1, 2, 0}, {}, {1},
         "above the number of variables <2> are dropped"},
        {"text after the header counts", "a.cnf", "p cnf 2 1 1 2 0\n1 0\n", true, true, false, 2, 1, {1, 0}, {}, {},
         "text after the header counts is ignored"},
        {"comments only in a wcnf file", "a.wcnf", "c only\n\n", true, true, true, 0, 0, {}, {}, {}, ""},
        // A header-less text without clause lines is the empty formula.
        {"comments and blank lines only", "a.cnf", "c only\n \t\n# x\n", true, true, false, 0, 0, {}, {}, {}, ""},
        // malformed
        {"bad literal", "a.cnf", "p cnf 2 1\n1 x 0\n", false, false, false, 0, 0, {}, {}, {}, "err desc <Integer parsing error>"},
        {"minus inside", "a.cnf", "p cnf 2 1\n1-2 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"minus after", "a.cnf", "p cnf 5 1\n5- 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"lone minus", "a.cnf", "p cnf 5 1\n- 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"plus sign", "a.cnf", "p cnf 5 1\n+1 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"literal beyond 31 bits", "a.cnf", "p cnf 5 1\n2147483648 0\n", false, false, false, 0, 0, {}, {}, {},
         "DIMACS format parsing error: number out of range! __ Info: {Line number <2>;"},
        {"negative beyond 31 bits", "a.cnf", "p cnf 5 1\n-2147483648 0\n", false, false, false, 0, 0, {}, {}, {}, "err desc <Number out of range>"},
        {"soft literal beyond 31 bits", "a.cnf", "p wcnf 5 1\n3 99999999999999999999 0\n", false, false, false, 0, 0, {}, {}, {},
         "number out of range!"},
        {"variable count beyond 63 bits", "a.cnf", "p cnf 99999999999999999999 1\n", false, false, false, 0, 0, {}, {}, {},
         "err desc <Number out of range>"},
        {"byte 0xFF before a clause", "a.cnf", "p cnf 1 2\n1 0\n\xff\n-1 0\n", false, false, false, 0, 0, {}, {}, {},
         "DIMACS format parsing error: byte <0xFF> in line 3 is not DIMACS text! __ Info: {Line number <3>; pos in line <0>"},
        {"NUL byte in a clause", "a.cnf", "p cnf 2 1\n1\0 2 0\n"s, false, false, false, 0, 0, {}, {}, {},
         "line data \"1\\x00 2 0\"; err desc <Byte 0x00 is not DIMACS text>"},
        {"control byte in a weighted line", "a.wcnf", "p wcnf 2 1\n3 1\x01 0\n", false, false, false, 0, 0, {}, {}, {},
         "byte <0x01> in line 2"},
        {"control byte after the header", "a.cnf", "p cnf 2 1 \x7f\n1 0\n", false, false, false, 0, 0, {}, {}, {}, "byte <0x7F> in line 1"},
        {"high byte in a hard line", "a.wcnf", "p wcnf 2 1\nh 1 \xc3\xa9 0\n", false, false, false, 0, 0, {}, {}, {}, "byte <0xC3>"},
        {"literal above the header", "a.cnf", "p cnf 2 1\n1 3 0\n", false, false, false, 0, 0, {}, {}, {},
         "literal <3> exceeds the number of variables <2> from the header."},
        {"soft literal above the header", "a.cnf", "p wcnf 2 1\n5 -3 0\n", false, false, false, 0, 0, {}, {}, {},
         "literal <-3> exceeds the number of variables <2> from the header."},
        {"bad variable count", "a.cnf", "p cnf x 1\n", false, false, false, 0, 0, {}, {}, {},
         "after header <p cnf> number of variables is incorrect! __ Info: {Line number <1>; pos in line <6>; file global pos <6>; "
         "line data \"p cnf x 1\"; err desc <Integer parsing error> }"},
        {"missing clause count", "a.cnf", "p cnf 3\n", false, false, false, 0, 0, {}, {}, {}, "number of clauses is incorrect!"},
        {"negative variable count", "a.cnf", "p cnf -3 1\n", false, false, false, 0, 0, {}, {}, {}, "number of variables is incorrect!"},
        {"negative clause count", "a.cnf", "p wcnf 3 -1\n", false, false, false, 0, 0, {}, {}, {},
         "after header <p wcnf> number of clauses is incorrect!"},
        {"variable count beyond 31 bits", "a.cnf", "p cnf 2147483648 1\n", false, false, false, 0, 0, {}, {}, {},
         "number of variables is incorrect!"},
        {"no header", "a.cnf", "x 1 2\n", false, false, false, 0, 0, {}, {}, {}, "header <p cnf> or <p wcnf> not found!"},
        {"no header in wcnf file", "a.wcnf", "x 1 2\n", false, false, false, 0, 0, {}, {}, {},
         "Parsing WCNF error: the weight <x> in line 1 is not a number."},
        // Weights that would change the model if their clause were dropped or read otherwise.
        {"negative weight", "a.cnf", "p wcnf 1 2\n3 1 0\n-4 1 0\n", false, false, false, 0, 0, {}, {}, {},
         "Parsing WCNF error: the weight <-4> in line 3 is negative."},
        {"letter in a weight", "a.cnf", "p wcnf 2 3 100\n100 1 2 0\n5 -1 0\n3x -2 0\n", false, false, false, 0, 0, {}, {}, {},
         "Parsing WCNF error: the weight <3x> in line 4 is not a number. __ Info: {Line number <4>; pos in line <0>"},
        {"comma in a weight", "a.cnf", "p wcnf 1 1\n2,5 1 0\n", false, false, false, 0, 0, {}, {}, {}, "weight <2,5> in line 2"},
        {"infinite weight", "a.cnf", "p wcnf 1 1\ninf 1 0\n", false, false, false, 0, 0, {}, {}, {}, "weight <inf> in line 2"},
        {"nan weight", "a.wcnf", "nan 1 0\n", false, false, false, 0, 0, {}, {}, {}, "weight <nan> in line 1"},
        {"unreadable top weight", "a.cnf", "p wcnf 1 1 1O\n5 1 0\n", false, false, false, 0, 0, {}, {}, {},
         "Parsing WCNF error: the top weight <1O> in line 1 is not a number."},
        {"h glued to a literal", "a.cnf", "p wcnf 2 1\nh1 2 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"bad literal in a weighted line", "a.cnf", "p wcnf 2 1\n5 1 x 0\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
        {"second header in cnf", "a.cnf", "p cnf 1 1\np cnf 1 1\n", false, false, false, 0, 0, {}, {}, {}, "Integer parsing error"},
    };
    return table;
}

TEST_F(cnf_parser_test, reads_table_of_inputs) {
    for (const dimacs_case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new parser per row keeps the flags, line counters and storage of one input from
        // reaching the next.
        zt::sat::cnf_parser parser;
        // The capture has to be open before the parse, as the messages are logged while it runs.
        start_capture();
        const bool ok = parse(parser, c.file, c.text);
        const std::string log = stop_capture();
        EXPECT_EQ(ok, c.ok);
        if (*c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        if (!c.check) continue;
        const auto& st = parser.get_storage();
        // A failure here leaves the whole test, so later rows stay unrun; the trace names the row
        // at fault.
        ASSERT_TRUE(st);
        // The flag and the storage format record the same decision and must agree, even for the
        // .wcnf text that holds only comments and becomes an empty weighted model.
        EXPECT_EQ(parser.get_wcnf_flag(), c.weighted);
        EXPECT_EQ(st->get_format() == zt::sat::input_sat_format::wcnf, c.weighted);
        EXPECT_EQ(st->get_variable_count(), c.vars);
        EXPECT_EQ(st->get_clause_count(), c.clauses);
        EXPECT_EQ(std::vector<int>(st->get_input_lits().begin(), st->get_input_lits().end()), c.hard);
        const zt::zt_vector<int> prefatory = st->get_prefatory_values();
        EXPECT_EQ(std::vector<int>(prefatory.begin(), prefatory.end()), c.prefatory);
        // Soft clauses are read through the derived type, hence the cast; in unweighted rows its
        // result goes unused.
        auto weighted = std::dynamic_pointer_cast<zt::sat::wcnf_storage>(st);
        if (c.weighted) {
            ASSERT_TRUE(weighted);
            EXPECT_EQ(softs_of(*weighted), c.soft);
        }
        // A good parse releases the texts.
        EXPECT_TRUE(parser.get_input_data().cnf_data.empty());
        std::string error;
        // The counters are cross-checked only where the declared number of variables is also the
        // largest one received. A row such as p cnf 5 1 with the single clause 1 0 leaves
        // variables unused and is passed over.
        if (c.vars == st->get_received_variable_max_value()) {
            EXPECT_TRUE(st->check_counters(error)) << error;
        }
    }
}

TEST_F(cnf_parser_test, messages_stay_on_one_line) {
    zt::sat::cnf_parser parser;
    start_capture();
    // The byte 0x01 makes the parse fail, which brings the text into the log.
    EXPECT_FALSE(parse(parser, "a.cnf", "p cnf 1 1\r\n1 \x01 0\n"));
    const std::string log = stop_capture();
    // The line breaks and the control byte of the input must appear escaped, and only the last,
    // real newline ends the message. A raw break would split one log entry in two.
    EXPECT_NE(log.find("Begin data: p cnf 1 1\\r\\n1 \\x01 0\\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find("line data \"1 \\x01 0\""), std::string::npos) << log;
}

// Moves on by one character after a hit, so overlapping matches would count too; the phrases
// searched for in this file cannot overlap themselves.
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(cnf_parser_test, line_warnings_are_capped_and_summed_up) {
    // The first 20 warnings are printed and the rest only counted: 25 doubled zeros give 20
    // messages and one line telling of 5 more, 25 in all. The cap holds whether the warnings sit
    // on many lines or on one. The zero-weight text ends in one good clause so that the count in
    // its header is right.
    const struct {
        const char* name;
        std::string text;
        const char* warning;
        // Warnings the text provokes, before the cap.
        size_t all;
    } rows[] = {
        {"two zeros on many lines", "p cnf 1 25\n" + [] { std::string t; for (int i = 0; i < 25; ++i) t += "1 0 0\n"; return t; }(),
         "Empty clause (two zeros in row: 0 0).", 25},
        {"two zeros on one line", "p cnf 1 30\n" + [] { std::string t; for (int i = 0; i < 30; ++i) t += "1 0 0 "; return t; }(),
         "Empty clause (two zeros in row: 0 0).", 30},
        {"zero weights", "p wcnf 1 1\n" + [] { std::string t; for (int i = 0; i < 21; ++i) t += "0 1 0\n"; return t + "2 1 0\n"; }(),
         "Parsing WCNF warning: weight(", 21},
        {"few warnings", "p cnf 1 3\n1 0 0\n1 0 0\n1 0 0\n", "Empty clause (two zeros in row: 0 0).", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        zt::sat::cnf_parser parser;
        start_capture();
        EXPECT_TRUE(parse(parser, "a.cnf", r.text));
        const std::string log = stop_capture();
        EXPECT_EQ(count_of(log, r.warning), std::min<size_t>(r.all, 20));
        // The subtraction runs only above 20, so the unsigned value cannot wrap. Otherwise the
        // phrase searched for is the bare start of the summary's wording, which must not occur at
        // all.
        const std::string summary = r.all > 20 ? std::to_string(r.all - 20) + " further warnings of this file are not shown (" +
                                                     std::to_string(r.all) + " in all)." : "further warnings";
        EXPECT_EQ(count_of(log, summary), r.all > 20 ? 1u : 0u) << log;
    }
}

TEST_F(cnf_parser_test, a_long_line_of_warnings_reads_in_linear_time) {
    std::string text = "p cnf 1 200000\n";
    for (int i = 0; i < 200000; ++i) text += "1 0 0 ";   // a warning per clause, all on one 1.2 MB line
    zt::sat::cnf_parser parser;
    start_capture();
    EXPECT_TRUE(parse(parser, "a.cnf", text));   // quadratic, it took minutes; the DIMACS bench times it
    stop_capture();
    // The second zero of each pair adds no clause, and reading goes on after warnings stop being
    // printed.
    EXPECT_EQ(parser.get_storage()->get_received_clauses_count(), 200000u);
}

TEST_F(cnf_parser_test, failure_keeps_text_and_reports_place) {
    zt::sat::cnf_parser parser;
    // The first two lines take 10 and 6 bytes with their newlines, so the third begins at offset
    // 16. The bad token x stands at position 2 once the two leading blanks are gone.
    EXPECT_FALSE(parse(parser, "a.cnf", "p cnf 2 2\n1 2 0\n  2 x 0\n"));
    EXPECT_EQ(parser.get_error_description(), "Integer parsing error");
    EXPECT_EQ(parser.get_line_number(), 3);
    EXPECT_EQ(parser.get_position_in_line(), 2u);
    // The line is held without its leading blanks.
    EXPECT_EQ(parser.get_current_line(), "2 x 0");
    EXPECT_EQ(parser.get_line_start_offset(), 16u + 2u);   // offset of the line start plus the position in it
    // Unlike a good parse, a failed one keeps the text.
    EXPECT_FALSE(parser.get_input_data().cnf_data.empty());
}

TEST_F(cnf_parser_test, weight_limits_fractional_mode_and_scaling) {
    zt::sat::cnf_parser parser;
    // The level must be set first, because the scaling is part of parse_cnf_data.
    parser.set_weight_scale_level(6);
    // The weight 100 reaches the top and becomes hard, while 1.5 and 2.5 stay soft. The top is
    // scaled along with them, 100 * 10^5 = 1e7; otherwise the scaled soft weights would lie far
    // above it.
    ASSERT_TRUE(parse(parser, "a.cnf", "p wcnf 2 3 100\n1.5 1 0\n2.5 2 0\n100 -1 0\n"));
    auto w = std::dynamic_pointer_cast<zt::sat::wcnf_storage>(parser.get_storage());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->get_fractional_mode());
    EXPECT_EQ(w->get_weight_scale_level(), 6);
    // Scaled by 10^5 after parsing (a = 1, level 6), the limit with them.
    EXPECT_DOUBLE_EQ(w->get_soft_clause(0).weight, 150000.0);
    EXPECT_DOUBLE_EQ(w->get_soft_clause(1).weight, 250000.0);
    EXPECT_DOUBLE_EQ(w->get_weight_limit(), 1e7);
    EXPECT_EQ(w->get_hard_clauses_count(), 1u);
}

// The factor the reader scales fractional weights by is told: the costs engines report count in
// the scaled units. Whole weights are not scaled and nothing is told.
TEST_F(cnf_parser_test, the_scale_of_fractional_weights_is_logged) {
    // In these rows the exponent is the level, 6, less the digits before the point of the largest
    // weight. 10.5 has two, so 10^4 turns 1.5 into 15000; 1234567.5 has seven, so 10^-1 gives
    // 123456.75. The whole weights of the last row keep 3 as 3.
    const struct {
        const char* text;
        const char* line;   // "" for none
        double first;       // the first soft weight after the read
    } table[] = {
        {"p wcnf 2 2\n1.5 1 0\n10.5 -1 0\n", "Fractional soft weights of the file are scaled by 10^4 to whole numbers.",
         15000},
        {"p wcnf 2 2\n1234567.5 1 0\n100.5 -1 0\n",
         "Fractional soft weights of the file are scaled by 10^-1 to whole numbers.", 123456.75},
        {"p wcnf 2 2\n3 1 0\n10 -1 0\n", "", 3},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.text);
        zt::sat::cnf_parser parser;
        parser.set_weight_scale_level(6);
        start_capture();
        ASSERT_TRUE(parse(parser, "a.wcnf", r.text));
        const std::string log = stop_capture();
        if (*r.line) {
            // The leading tags are part of the search, so the message must also keep its log
            // level.
            EXPECT_NE(log.find(std::string("{INFOR}|[core] ") + r.line), std::string::npos) << log;
        } else {
            // Looks for the fixed start of the message, so a line with any exponent would be
            // caught.
            EXPECT_EQ(log.find("Fractional soft weights"), std::string::npos) << log;
        }
        auto w = std::dynamic_pointer_cast<zt::sat::wcnf_storage>(parser.get_storage());
        ASSERT_TRUE(w);
        EXPECT_DOUBLE_EQ(w->get_soft_clause(0).weight, r.first);
    }
}

TEST_F(cnf_parser_test, parses_again_into_a_fresh_storage) {
    zt::sat::cnf_parser parser;
    ASSERT_TRUE(parse(parser, "first.cnf", "p cnf 1 1\n1 0\n"));
    // This copy of the pointer keeps the first model alive while the parser moves on. The second
    // parse must build a new storage rather than clear this one.
    const auto first = parser.get_storage();
    EXPECT_EQ(first->get_model_name(), "first");
    ASSERT_TRUE(parse(parser, "dir/second.wcnf", "p wcnf 1 1\n3 -1 0\n"));
    EXPECT_NE(parser.get_storage(), first);
    // Still the literal 1 and its closing zero, untouched by the second parse.
    EXPECT_EQ(first->get_input_lits_count(), 2u);
    // Folder and extension are cut from dir/second.wcnf.
    EXPECT_EQ(parser.get_storage()->get_model_name(), "second");
}

TEST_F(cnf_parser_test, loads_files_and_checks_formats) {
    const std::string file = path("f.cnf");
    {
        // Binary mode keeps a newline at one byte on Windows too, which the offset 17 below relies
        // on. The file is closed before the parser opens it, so the buffered text has been written
        // out.
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("p cnf 2 1\n1 -2 0\n", f);
        std::fclose(f);
    }
    zt::sat::cnf_parser parser;
    // No text is set here, so the parser reads the named file.
    parser.get_input_data().cnf_file_name = file;
    ASSERT_TRUE(parser.parse_cnf_data());
    EXPECT_TRUE(parser.check_input_data_format(zt::sat::input_sat_format::cnf, "DADE"));
    EXPECT_FALSE(parser.check_input_data_format(zt::sat::input_sat_format::wcnf, "ZAVI"));
    EXPECT_TRUE(parser.final_check());
    // The two lines take 10 + 7 bytes: after this good parse the offset has reached the end of the
    // text.
    EXPECT_EQ(parser.get_line_start_offset(), 17u);

    zt::sat::cnf_parser missing;
    missing.get_input_data().cnf_file_name = path("none.cnf");
    start_capture();
    EXPECT_FALSE(missing.parse_cnf_data());
    EXPECT_NE(stop_capture().find("Unable to read (W)CNF data from file"), std::string::npos);
    // final_check fails for a parser whose read has failed.
    EXPECT_FALSE(missing.final_check());

    zt::sat::cnf_parser weighted;
    weighted.get_input_data().cnf_file_name = "w.wcnf";
    weighted.get_input_data().cnf_data = "1 1 0\n";
    // The .wcnf name alone makes the line weighted: weight 1 and the clause {1}, not a clause with
    // a repeated literal.
    ASSERT_TRUE(weighted.parse_cnf_data());
    EXPECT_FALSE(weighted.check_input_data_format(zt::sat::input_sat_format::cnf, "DADE"));
    EXPECT_TRUE(weighted.check_input_data_format(zt::sat::input_sat_format::wcnf, "ZAVI"));
}

TEST_F(cnf_parser_test, weighted_copy_for_weighted_engines) {
    zt::sat::cnf_parser parser;
    // Before a parse there is no model to convert, so nothing is returned.
    EXPECT_FALSE(parser.create_wcnf_storage());
    ASSERT_TRUE(parse(parser, "a.cnf", "c pf -1\np cnf 2 1\n1 2 0\n"));
    // The level is taken over when the copy is made, so setting it after the parse still counts.
    parser.set_weight_scale_level(3);
    const auto w = parser.create_wcnf_storage();
    ASSERT_TRUE(w);
    // The plain clauses arrive as hard ones with their zeros. The parentheses around the list keep
    // the macro from splitting it at its commas.
    EXPECT_EQ(w->get_input_lits(), (zt::zt_vector<int>{1, 2, 0}));
    EXPECT_EQ(w->get_prefatory_size(), 1u);
    EXPECT_EQ(w->get_weight_scale_level(), 3);
    w->add_soft_clause({2}, 4);
    EXPECT_EQ(parser.create_wcnf_storage(), w);     // a second call keeps the soft clauses
    EXPECT_EQ(w->get_soft_clauses_count(), 1u);
}

TEST_F(cnf_parser_test, solution_text_loading) {
    zt::sat::cnf_parser parser;
    EXPECT_FALSE(parser.load_slt_data());
    parser.get_input_data().solution_file_name = path("absent.sol");
    EXPECT_FALSE(parser.load_slt_data());
    // The name still points to an absent file, so success here shows that text in memory is enough
    // and goes before the file.
    parser.get_input_data().solution_data = "s SATISFIABLE\nv 1 -2 0\n";
    EXPECT_TRUE(parser.load_slt_data());
}

} // namespace

TEST_F(cnf_parser_test, whole_number_weights_are_read_exactly) {
    // Doubles are too coarse for these weights: 2^63 - 1 would round to 2^63, and
    // 9007199254740993, which is 2^53 + 1, to 2^53. exact_weight therefore holds the integer
    // beside the double. In the exact top row 9223372036854775806 is soft and 9223372036854775807
    // is hard though both round to the same double, so the comparison with the top has to be made
    // on integers.
    struct row {
        const char* name;
        std::string text;
        bool refuse;                        // weights from 2^63 below the top are refused
        bool ok;
        // 0 means that no exact integer is held. One fractional weight does this to the whole
        // file: the row with 2.5 gives {0, 0}, although its other weight is 3.
        std::vector<uint64_t> exact;        // the soft clauses' exact weights
        std::vector<int> hard;
        // 0 when the header has no top.
        uint64_t exact_top;
        const char* log;
    };
    // Refusal concerns weights from 2^63 on that the top does not already make hard: 1e19 fails
    // without a top but is an ordinary hard clause under top 10. With refusal off, 2^63 is hard
    // even without a top.
    const std::vector<row> table = {
        {"2^63 - 1 is soft", "p wcnf 2 2\n9223372036854775807 1 0\n9007199254740993 2 0\n", false, true,
         {9223372036854775807ULL, 9007199254740993ULL}, {}, 0, ""},
        {"exact top", "p wcnf 2 3 9223372036854775807\n9223372036854775806 1 0\n9223372036854775807 2 0\n1 -1 0\n", false,
         true, {9223372036854775806ULL, 1}, {2, 0}, 9223372036854775807ULL, ""},
        {"scaled weights are not whole", "p wcnf 1 2\n2.5 1 0\n3 -1 0\n", false, true, {0, 0}, {}, 0, ""},
        {"2^63 is hard", "p wcnf 1 1\n9223372036854775808 1 0\n", false, true, {}, {1, 0}, 0, ""},
        {"2^63 refused", "p wcnf 1 1\nh -1 0\n9223372036854775808 1 0\n", true, false, {}, {}, 0,
         "the soft clause weight 9223372036854775808 in line 3 is above 9223372036854775807: it cannot be held."},
        {"1e19 refused", "p wcnf 1 1\n1e19 1 0\n", true, false, {}, {}, 0, "the soft clause weight 1e19 in line 2"},
        {"at the top is hard even when refusing", "p wcnf 1 1 10\n1e19 1 0\n", true, true, {}, {1, 0}, 10, ""},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.name);
        zt::sat::cnf_parser parser;
        // Only the row with 2.5 is affected, as whole weights are not scaled.
        parser.set_weight_scale_level(6);
        // Like the scale level, this has to be set before the parse that it governs.
        parser.set_refuse_unheld_weights(r.refuse);
        start_capture();
        const bool ok = parse(parser, "a.cnf", r.text);
        const std::string log = stop_capture();
        ASSERT_EQ(ok, r.ok) << log;
        if (*r.log) {
            EXPECT_NE(log.find(r.log), std::string::npos) << log;
        }
        if (!ok) continue;
        const auto w = std::dynamic_pointer_cast<zt::sat::wcnf_storage>(parser.get_storage());
        ASSERT_TRUE(w);
        std::vector<uint64_t> exact;
        for (const auto& c : w->get_soft_clauses()) exact.push_back(c.exact_weight);
        EXPECT_EQ(exact, r.exact);
        EXPECT_EQ(std::vector<int>(w->get_input_lits().begin(), w->get_input_lits().end()), r.hard);
        EXPECT_EQ(w->get_exact_weight_limit(), r.exact_top);
    }
}
