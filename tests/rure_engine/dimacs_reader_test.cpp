// The engine's own DIMACS reader: every edge case as one table of texts with the expected literal
// stream, header counts, error text and warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/rure/engine/dimacs_reader.h"
#include "model/cnf_storage.h"
#include "tests/rure/rure_test_support.h"

namespace {

// Reads each text of a table into a fresh storage and state with the log captured, then compares
// the result, the error text, the literal stream and a piece of the log with the row. A new edge
// case is one more row and needs no code. The header counts are checked apart from the table, on
// one good text at the end.
class dimacs : public rure_test::root_fixture {};

TEST_F(dimacs, edge_cases) {
    struct row {
        const char* name;
        // A std::string, because some rows hold NUL bytes and a plain literal would end at the
        // first one. Those rows pass the length by hand: the padding row has 14 bytes of text and
        // 3 NULs, so 17. A wrong length would cut the text or read past the literal.
        std::string text;
        bool ok;
        // Clauses in order, each closed by 0; a clause left open at the end of the text appears
        // here with its 0 added.
        std::vector<int> stream;
        const char* error;    // expected error text when !ok ("" for missing clauses)
        const char* warning;  // expected log piece, or ""
    };
    // The number limits come in steps. 2147483648 fits 32 bits and the header's maximum but not a
    // signed int. For 4294967300 the first nine digits, 429496730, already overflow when
    // multiplied by 10. For 4294967296 the product 4294967290 still fits and adding the 6
    // overflows. The two overflow warnings therefore show different prefixes, 429496730 and
    // 429496729.
    const std::vector<row> rows = {
        {"empty file is the empty formula", "", true, {}, "", ""},
        {"comments only", "c a\nc b\n", true, {}, "", ""},
        {"blank lines and an indented comment", "\n \t\n  c a\r\n", true, {}, "", ""},
        {"comment without its line end", "c a", true, {}, "", ""},
        {"blanks before the header", "  p cnf 1 1\n1 0\n", true, {1, 0}, "", ""},
        {"nul before the header", std::string("\0p cnf 1 1\n1 0\n", 15), false, {}, "end-of-file before header", ""},
        {"plain", "p cnf 3 2\n1 -2 0\n2 3 0\n", true, {1, -2, 0, 2, 3, 0}, "", ""},
        {"no final new-line", "p cnf 3 2\n1 -2 0\n2 3 0", true, {1, -2, 0, 2, 3, 0}, "", ""},
        {"literal above the maximum", "p cnf 2 1\n1 -3 0\n", false, {}, "maximum variable index exceeded (try '--relaxed' parsing)", ""},
        // A clause count that differs is warned about; every clause given is kept (the caller
        // warns of the counts as well).
        {"one clause missing", "p cnf 3 2\n1 2 0\n", true, {1, 2, 0}, "", "one clause missing (try '--relaxed' parsing). Line: 3"},
        {"two clauses missing", "p cnf 3 3\n1 2 0\n", true, {1, 2, 0}, "", "more than one clause missing (try '--relaxed' parsing). Line: 3"},
        {"too many clauses", "p cnf 3 1\n1 2 0 3 0\n", true, {1, 2, 0, 3, 0}, "", "too many clauses (try '--relaxed' parsing). Line: 2"},
        {"too many clauses, the last unterminated", "p cnf 3 1\n1 2 0\n3", true, {1, 2, 0, 3, 0}, "",
         "too many clauses (try '--relaxed' parsing). Line: 3"},
        {"SATLIB trailer", "p cnf 3 1\n1 2 0\n%\n0\n", true, {1, 2, 0}, "", ""},
        {"a clause after the trailer", "p cnf 3 2\n1 2 0\n%\n0\n3 0\n", true, {1, 2, 0}, "",
         "the text after the '%' line 3 is not read: lines with text 1, the first in line 5."},
        {"a '%' after a literal", "p cnf 3 1\n1 2 %\n", false, {}, "expected digit or '-'", ""},
        {"unterminated last clause is closed", "p cnf 3 2\n1 2 0\n-3", true, {1, 2, 0, -3, 0}, "", "trailing zero missing"},
        {"crlf everywhere", "c x\r\np cnf 2 1\r\n1 -2 0\r\n", true, {1, -2, 0}, "", ""},
        {"lone carriage return in the header", "p cnf 2 1\r1 0\n", false, {}, "expected new-line after carriage-return (5)", ""},
        {"lone carriage return in clauses", "p cnf 2 1\n1 \r-2 0\n", true, {1, -2, 0}, "", "expected new-line after carriage-return (6)"},
        {"two spaces after p", "p  cnf 1 1\n1 0\n", true, {1, 0}, "", ""},
        {"tabs in the header", "p\tcnf\t1\t1\n1 0\n", true, {1, 0}, "", ""},
        {"largest header maximum", "p cnf 4294967295 0\n", true, {}, "", ""},
        {"header maximum too large", "p cnf 4294967296 0\n", false, {}, "maximum variable too large", ""},
        {"magnitude beyond 31 bits", "p cnf 4294967295 1\n2147483648 0\n", false, {}, "maximum variable index exceeded (try '--relaxed' parsing)", ""},
        {"magnitude overflow", "p cnf 4294967295 1\n4294967300 0\n", false, {}, "variable index too large", "variable index (429496730) too large. Line: 2"},
        {"digit sum overflow", "p cnf 4294967295 1\n4294967296 0\n", false, {}, "variable index too large", "variable index(429496729) too large. Line: 2"},
        {"malformed token", "p cnf 2 1\n1 x 2 0\n", false, {}, "expected digit or '-'", "expected digit or '-' ! Char<x>"},
        {"minus without digit", "p cnf 2 1\n1 -x 0\n", false, {}, "expected digit after '-'", "expected digit after '-' !"},
        {"minus at the end", "p cnf 2 1\n1 -", false, {}, "unexpected end-of-file after '-'", ""},
        {"minus before new-line", "p cnf 2 1\n1 -\n2 0\n", false, {}, "unexpected new-line after <->", ""},
        {"other character before the header", "x\np cnf 1 1\n1 0\n", false, {}, "expected 'c' or 'p' at start of line", ""},
        {"digit before the header", "1 0\n", false, {}, "expected 'c' or 'p' at start of line", ""},
        {"comment after a literal", "p cnf 2 1\n1 2c note\n0\n", true, {1, 2, 0}, "", ""},
        {"header without clause count", "p cnf 2\n", false, {}, "unexpected new-line after maximum variable", ""},
        {"zero header", "p cnf 0 0\n", true, {}, "", ""},
        {"nul padding ends the text", std::string("p cnf 1 1\n1 0\n\0\0\0", 17), true, {1, 0}, "", ""},
        {"nul before more clauses", std::string("p cnf 1 2\n1 0\n\0-1 0\n", 20), false, {}, "NUL byte before the end of the text", ""},
        {"nul inside a comment", std::string("p cnf 1 1\nc x\0y\n1 0\n", 20), false, {}, "NUL byte before the end of the text", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both are new for each row, so no literal, position or error text carries over from the
        // row before.
        zt::sat::cnf_storage st;
        rure::dimacs_state state;
        bool ok = false;
        const std::string log = capture([&] { ok = rure::parse_dimacs_text(r.text, st, state); });
        EXPECT_EQ(ok, r.ok) << state.error;
        if (!r.ok) {
            EXPECT_EQ(state.error, r.error);
        }
        // The {} in a row that fails with an error text is not compared, so such a row says
        // nothing about what a failed read leaves in the storage.
        if (r.ok || std::string(r.error).empty()) {
            EXPECT_EQ(std::vector<int>(st.get_input_lits().begin(), st.get_input_lits().end()), r.stream);
        }
        // Only a row that names a warning has its log checked; an empty string does not demand a
        // silent read.
        if (*r.warning != 0) {
            EXPECT_TRUE(rure_test::contains(log, r.warning)) << log;
        }
    }
    zt::sat::cnf_storage st;
    rure::dimacs_state state;
    ASSERT_TRUE(rure::parse_dimacs_text("p cnf 3 2\n1 -2 0\n2 3 0\n", st, state));
    // The header and the clauses themselves both give 3 variables and 2 clauses, so the four
    // counts agree whichever side each is taken from.
    EXPECT_EQ(st.get_variable_count(), 3u);
    EXPECT_EQ(st.get_clause_count(), 2u);
    EXPECT_EQ(st.get_received_variable_max_value(), 3u);
    EXPECT_EQ(st.get_received_clauses_count(), 2u);
}

} // namespace
