// DADE's own DIMACS reader: the tokenizer and the reading of whole texts into the parser's storage.
#include <memory>
#include <string>
#include <vector>

#include "engines/dade/engine/dimacs_reader.h"
#include "engines/dade/gs_solver.h"
#include "model/cnf_parser.h"
#include "tests/dade_engine/dade_engine_support.h"

using namespace dade_engine_test;

namespace {

// Feeds texts from memory to the DIMACS tokenizer and to parse_dimacs, then compares the returned
// values, the storage behind the parser and the captured console text with tables of expected
// rows. parser_over puts the text into cnf_data, and the file name only labels it. Reading a whole
// text uses cnf_data up, so each row builds its own parser. Messages are compared as well as
// results, because root_fixture sends the log to stdout, where capture collects it.
std::shared_ptr<zt::sat::cnf_parser> parser_over(const std::string& text) {
    auto p = std::make_shared<zt::sat::cnf_parser>();
    p->get_input_data().cnf_file_name = "t.cnf";
    p->get_input_data().cnf_data = text;
    return p;
}

// Adds nothing to root_fixture; the name groups the tests, and each one gets a new root with
// console logging at info level, which the message checks depend on.
class dimacs_reader : public root_fixture {};

} // namespace

TEST_F(dimacs_reader, parse_int_reads_signs_and_digits_and_rejects_everything_else) {
    struct row {
        const char* text;
        int32_t value;
        // Offset after the call. In "  -17 " two blanks, the sign and two digits make 5, and the
        // trailing blank stays unread. A number out of range is still read to its last digit, so
        // "-99999999999" ends at 12.
        size_t cursor;
        const char* error;  // nullptr: none
    };
    const char* unexpected = "Parse error (parseInt)! {1..9} Unexpected char: ";
    const char* range = "Parse error (parseInt)! Number out of range (line 0)";
    const row rows[] = {
        {"  -17 ", -17, 5, nullptr},     {"+5", 0, 0, "Unexpected char: + (line 0)"},       {"x", 0, 0, "Unexpected char: x (line 0)"},
        {"\n\n 42", 42, 5, nullptr},     {"2147483647", 2147483647, 10, nullptr},
        {"2147483648 1", 0, 10, range},  {"-99999999999", 0, 12, range}, {"-", 0, 1, "Unexpected char: end of text"},
        {"", 0, 0, unexpected},          {"\n\xff", 0, 1, "byte <0xFF> in line 1 is not DIMACS text!"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto p = parser_over(r.text);
        dade::StringBuffer in(p);
        // Starts at 1, a value no row expects, so a result of 0 must come from parseInt itself.
        int32_t v = 1;
        const std::string out = capture([&] { v = in.parseInt(); });
        EXPECT_EQ(v, r.value);
        EXPECT_EQ(in.position(), r.cursor);
        // Failing rows all return 0, so failed() is what tells an error from a number.
        EXPECT_EQ(in.failed(), r.error != nullptr);
        if (r.error != nullptr) {
            EXPECT_TRUE(contains(out, r.error)) << out;
        } else {
            EXPECT_EQ(out, "");
        }
        // Cuts the final newline before looking for another one; the test for an empty string
        // keeps size() - 1 from wrapping around.
        EXPECT_FALSE(contains(out.substr(0, out.empty() ? 0 : out.size() - 1), "\n")) << out;  // one line
    }
}

TEST_F(dimacs_reader, parse_double_accepts_only_the_exponent_form) {
    struct row {
        const char* text;
        double value;
        const char* error;  // nullptr: none
    };
    // The form is one digit from 1 to 9, a point, a fraction and an exponent: 1.5e2 gives 150,
    // while "15" stops at the 5 because a point must follow the first digit. Empty text gives 0.0
    // without a parse error.
    const row rows[] = {
        {"1.5e2", 150.0, nullptr},
        {"-2.25e-1", -0.225, nullptr},
        {"0.5e0", 0.0, "Parse error (parseDouble)! {1..9} Unexpected char: <0>"},
        {"15", 0.0, "Parse error (parseDouble)! {.} Unexpected char: <5>"},
        {"1.5", 0.0, "Parse error (parseDouble)! {e} Unexpected char: "},
        {"", 0.0, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto p = parser_over(r.text);
        dade::StringBuffer in(p);
        double v = -1.0;
        const std::string out = capture([&] { v = in.parseDouble(); });
        // A tolerance is needed because -0.225 has no exact binary form.
        EXPECT_NEAR(v, r.value, 1e-12);
        if (r.error != nullptr) {
            EXPECT_TRUE(contains(out, r.error)) << out;
        } else {
            EXPECT_FALSE(contains(out, "Parse error")) << out;
        }
    }
}

TEST_F(dimacs_reader, eager_match_keeps_what_matched) {
    auto p = parser_over("p wcnf");
    dade::StringBuffer in(p);
    // An empty piece matches and moves nothing. The failed match of "p cnf" still consumes "p ",
    // so the next character is the w and a caller cannot try another piece from the old position.
    EXPECT_TRUE(in.eager_match(""));
    EXPECT_FALSE(in.eager_match("p cnf"));
    EXPECT_EQ(in.peek(), 'w');
}

TEST_F(dimacs_reader, whole_texts) {
    struct row {
        const char* name;
        std::string text;
        bool ok;
        // Literals with a 0 closing each clause. For a failing row this is what was stored before
        // the error, so a failed read does not roll back.
        std::vector<int> stream;
        // Counts as the last header gave them, not as received: "clause count differs" keeps 3
        // although one clause was read.
        uint64_t vars, clauses;
        const char* line;  // expected in the log; nullptr: no warning or error at all
    };
    // The NUL row passes its length, 10 + 4 + 7 = 21 bytes, since a plain literal would end at the
    // NUL. In the last row literal 3 is legal under the first header, and only the final
    // comparison with the lowered count of 1 fails.
    const std::vector<row> rows = {
        {"plain", "p cnf 3 2\n1 -2 0\n2 3 0\n", true, {1, -2, 0, 2, 3, 0}, 3, 2, nullptr},
        {"more variables declared", "p cnf 4 1\n1 -2 0\n", true, {1, -2, 0}, 4, 1, nullptr},
        {"clause count differs", "p cnf 2 3\n1 -2 0\n", true, {1, -2, 0}, 2, 3,
         "DIMACS format parsing warning: wrong number of clauses: clauses from header(3) != received clause count(1)."},
        {"empty formula", "p cnf 0 0\n", true, {}, 0, 0, nullptr},
        {"comments, blank lines, continued and indented clauses", "c x\n\np cnf 2 2\nc y\n1\n  -2 0\r\n2\t0\n", true,
         {1, -2, 0, 2, 0}, 2, 2, nullptr},
        // Closed with a warning, as every DIMACS reader does: no error line before the answer.
        {"missing final zero", "p cnf 2 1\n1 -2", true, {1, -2, 0}, 2, 1,
         "DIMACS format parsing warning: the last clause is not terminated by zero; it is closed (line 2)."},
        {"missing final zero before blank lines", "p cnf 2 2\n1 0\n-2 \n\n", true, {1, 0, -2, 0}, 2, 2,
         "the last clause is not terminated by zero; it is closed"},
        {"0xFF is not text", "p cnf 1 2\n1 0\n\xff\n-1 0\n", false, {1, 0}, 1, 2,
         "DIMACS format parsing error: byte <0xFF> in line 3 is not DIMACS text!"},
        {"NUL is not text", std::string("p cnf 1 2\n1 0\n-1 \0 0\n", 21), false, {1, 0, -1}, 1, 2, "byte <0x00> in line 3"},
        {"any byte in a comment", "c \xff\x01 \xc3\xa9\np cnf 1 1\n1 0\n", true, {1, 0}, 1, 1, nullptr},
        {"weighted header", "p wcnf 2 1\n1 0\n", false, {}, 0, 0,
         "Parsing DIMACS header: instead of <p cnf> there is unexpected char <w>. __ Info: {Line number <"},
        {"literal above the header", "p cnf 2 1\n1 3 0\n", false, {1}, 2, 1,
         "literal <3> exceeds the number of variables <2>"},
        {"no header", "1 2 0\n", false, {}, 0, 0, "literal <1> exceeds the number of variables <0>"},
        {"letter inside a clause", "p cnf 2 1\n1 x 0\n", false, {1}, 2, 1, "Parse error (parseInt)! {1..9} Unexpected char: x"},
        {"value beyond 31 bits", "p cnf 2 1\n1 4294967297 0\n", false, {1}, 2, 1, "Number out of range (line 2)"},
        {"negative header", "p cnf -2 1\n", false, {}, 0, 0, "the header counts are negative"},
        {"later header lowers the count", "p cnf 3 1\n3 0\np cnf 1 1\n", false, {3, 0}, 1, 1,
         "wrong number of variables: vars from header(1) != received variable count(3)."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = parser_over(r.text);
        // Starts as the opposite of the expected result, so the check cannot pass unless
        // parse_dimacs assigns it.
        bool ok = !r.ok;
        const std::string out = capture([&] { ok = dade::parse_dimacs(p); });
        EXPECT_EQ(ok, r.ok) << out;
        // Storage must exist after a failed read too; the checks below dereference it.
        ASSERT_NE(p->get_storage(), nullptr);
        const auto& st = *p->get_storage();
        EXPECT_EQ(std::vector<int>(st.get_input_lits().begin(), st.get_input_lits().end()), r.stream);
        EXPECT_EQ(st.get_variable_count(), r.vars);
        EXPECT_EQ(st.get_clause_count(), r.clauses);
        if (r.line != nullptr) {
            EXPECT_TRUE(contains(out, r.line)) << out;
            // A row that succeeds with a message is a warning, and the word "error" must not
            // appear anywhere in its output.
            if (r.ok) {
                EXPECT_FALSE(contains(out, "error")) << out;
            }
        } else {
            // The info line about the parsed header is still allowed here.
            EXPECT_FALSE(contains(out, "warning") || contains(out, "error") || contains(out, "Parse error")) << out;
        }
        // The text is released on success and on failure alike.
        EXPECT_TRUE(p->get_input_data().cnf_data.empty());
    }
}

TEST_F(dimacs_reader, header_line_and_unreadable_file) {
    // The solver reads through the CNF reader it was handed and stays empty itself.
    dade::gs_solver solver("reader");
    // Without a CNF reader the solver refuses and returns false.
    EXPECT_FALSE(solver.parse_dimacs());
    auto p = parser_over("p cnf 3 1\n1 2 3 0\n");
    solver.set_cnf_parser(p);
    const std::string out = capture([&] { EXPECT_TRUE(solver.parse_dimacs()); });
    EXPECT_TRUE(contains(out, "Parsed header <p cnf 3 1> : variables = 3, clauses = 1 ")) << out;
    // Three literals and the closing 0.
    EXPECT_EQ(p->get_storage()->get_input_lits().size(), 4u);
    EXPECT_EQ(solver.nVars(), 0);

    // cnf_data stays empty here, so the reader turns to the named file, which cannot be opened.
    auto missing = std::make_shared<zt::sat::cnf_parser>();
    missing->get_input_data().cnf_file_name = "/nonexistent/folder/x.cnf";
    const std::string err = capture([&] { EXPECT_FALSE(dade::parse_dimacs(missing)); });
    EXPECT_TRUE(contains(err, "Unable to read (W)CNF data from file: </nonexistent/folder/x.cnf>")) << err;
    EXPECT_FALSE(dade::parse_dimacs(nullptr));
}
