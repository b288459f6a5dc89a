// Model files read as written or refused: number tokens over the readers, MPS names beginning with
// '*', RHS lines pairing the objective with a row, undefined rows, free rows, entries and bounds
// without their value or column, MPS bound types, sections and objective senses, compressed MPS
// check lines, the CPLEX LP senses in plain and reversed bounds and the MPS bound readings users
// are told about.
#include <functional>
#include <string>
#include <vector>

#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "mpsc_test_encoder.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;
using zt::lp::var_type;

// One place of a number in a model file: the file, the text with the token put in, the token's line
// and the value the read gave at that place.
struct number_place {
    const char* what;
    const char* file;
    std::function<std::string(const std::string&)> text;
    int line;
    std::function<double(const zt::lp::lp_storage&)> value;
    bool takes_text; // false: only number-like tokens are tried here (a CPLEX LP coefficient)
};

std::string mps_with(const std::string& cell, const std::string& rhs, const std::string& bound) {
    return "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 " + cell +
           "\n    y obj 2 c1 1\nRHS\n    RHS c1 " + rhs + "\nBOUNDS\n UP BND x " + bound + "\nENDATA\n";
}

std::string lp_with(const std::string& coefficient, const std::string& rhs, const std::string& bound) {
    return "Minimize\n obj: " + coefficient + " x + 2 y\nSubject To\n c1: x + y >= " + rhs +
           "\nBounds\n x <= " + bound + "\nEnd\n";
}

// Header counts follow the places: row 0 has a left border other than 0, column 0 a bound line.
std::string ztlp_with(const std::string& c0, const std::string& cost, const std::string& cell,
                      const std::string& left, const std::string& upper) {
    return "p name=t \np rows=1  columns=2  cells=2  objectives=2  lhs=1  rhs=0  bounds=1  c0=" + c0 +
           "  sense=min \nt 0 " + cost + "\nt 1 2\nr 0 [" + left + " G +inf] \t\"c1\"\nc 0 [0 " + upper +
           "]f \t\"x\"\nc 1  \t\"y\"\na 0 0 " + cell + "\na 0 1 1\n";
}

// A compressed MPS model: min x + 2y, c1: x + y >= 4, with the given number code for (c1, x).
std::string mpsc_with(const std::string& code) {
    using mpsc_test::index_code;
    using mpsc_test::integer_code;
    const std::vector<std::string> data = {"NOBJ",
                                           "Gc1",
                                           index_code(0) + "x",
                                           index_code(1) + integer_code(1) + index_code(2) + code +
                                               index_code(0) + "y",
                                           index_code(1) + integer_code(2) + index_code(2) + integer_code(1),
                                           index_code(0) + "RHS",
                                           index_code(2) + integer_code(4)};
    return mpsc_test::with_checks({"NAME t", "2 2 2 4 0 1 0 0", "0 0 0"}, data);
}

TEST(model_file_faults, number_tokens_over_the_readers) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto x_cell = [](const zt::lp::lp_storage& s) {
        for (const auto& c : s.get_cells())
            if (c.col == col(s, "x")) return c.value;
        return 0.0;
    };
    const auto x_upper = [](const zt::lp::lp_storage& s) { return s.get_upper_var_bound(col(s, "x")); };
    const auto left_0 = [](const zt::lp::lp_storage& s) { return s.get_row_left_border(0); };
    const std::vector<number_place> places = {
        {"MPS COLUMNS value", "t.mps", [](const std::string& t) { return mps_with(t, "4", "10"); }, 6, x_cell,
         true},
        {"MPS RHS value", "t.mps", [](const std::string& t) { return mps_with("1", t, "10"); }, 9, left_0,
         true},
        {"MPS BOUNDS value", "t.mps", [](const std::string& t) { return mps_with("1", "4", t); }, 11, x_upper,
         true},
        {"LP right side", "t.lp", [](const std::string& t) { return lp_with("1", t, "10"); }, 4, left_0,
         true},
        {"LP bound", "t.lp", [](const std::string& t) { return lp_with("1", "4", t); }, 6, x_upper, true},
        {"LP coefficient", "t.lp", [](const std::string& t) { return lp_with(t, "4", "10"); }, 2,
         [](const zt::lp::lp_storage& s) { return s.get_objective()[col(s, "x")]; }, false},
        {"ZTLP offset", "t.ztlp", [](const std::string& t) { return ztlp_with(t, "1", "1", "4", "10"); }, 2,
         [](const zt::lp::lp_storage& s) { return s.get_objective_offset(); }, true},
        {"ZTLP cost", "t.ztlp", [](const std::string& t) { return ztlp_with("0", t, "1", "4", "10"); }, 3,
         [](const zt::lp::lp_storage& s) { return s.get_objective()[0]; }, true},
        {"ZTLP cell", "t.ztlp", [](const std::string& t) { return ztlp_with("0", "1", t, "4", "10"); }, 8,
         x_cell, true},
        {"ZTLP row border", "t.ztlp", [](const std::string& t) { return ztlp_with("0", "1", "1", t, "10"); },
         5, left_0, true},
        {"ZTLP column bound", "t.ztlp", [](const std::string& t) { return ztlp_with("0", "1", "1", "4", t); },
         6, x_upper, true},
    };
    // Tokens, and the value read from the good ones. The compressed MPS form writes numbers as
    // codes: a good token is its code, a bad text token a code holding a byte outside the alphabet.
    const struct {
        const char* token;
        bool number;
        double value;
    } tokens[] = {
        {"+7", true, 7},        {"1e1", true, 10},  {"-1E-3", true, -1e-3}, {"2.5", true, 2.5},
        {"3.", true, 3},        {"abc", false, 0},  {"R", false, 0},        {"+", false, 0},
        {"$Comment", false, 0}, {"2abc", false, 0}, {"1,5", false, 0},      {"0x10", false, 0},
        {"nan", false, 0},      {"1e", false, 0},   {"1e309", false, 0},    {"-1e309", false, 0},
    };
    for (const auto& t : tokens) {
        const std::string token = t.token;
        const bool beyond_range = token.find("e309") != std::string::npos;
        for (const number_place& p : places) {
            if (!p.takes_text && !t.number && !beyond_range) continue;
            SCOPED_TRACE(std::string(p.what) + " <" + token + ">");
            const read_result r = read_with_registry(env, write_text(p.file, p.text(token)));
            EXPECT_EQ(r.ok, t.number) << r.log;
            ASSERT_NE(r.storage, nullptr);
            if (t.number) {
                EXPECT_EQ(p.value(*r.storage), t.value) << r.log;
                EXPECT_EQ(r.log.find("{ERROR}|[keld]"), std::string::npos) << r.log;
            } else {
                EXPECT_NE(r.log.find("in line " + std::to_string(p.line)), std::string::npos) << r.log;
                EXPECT_NE(
                    r.log.find("the first in line " + std::to_string(p.line) + "; the model is refused"),
                    std::string::npos)
                    << r.log;
            }
        }
        SCOPED_TRACE(std::string("MPSC <") + token + ">");
        if (beyond_range) continue; // a number code is never beyond the double range
        std::string code = mpsc_test::number_code("2.5");
        if (t.number) {
            code = mpsc_test::number_code(token[0] == '+' ? token.substr(1) : token);
        } else {
            code[code.size() - 1] = ' '; // a blank inside the code
        }
        const read_result r = read_with_registry(env, write_text("t.mpsc", mpsc_with(code)));
        EXPECT_EQ(r.ok, t.number) << r.log;
        if (t.number) {
            EXPECT_EQ(x_cell(*r.storage), t.value) << r.log;
        } else {
            EXPECT_NE(r.log.find("a byte outside the alphabet"), std::string::npos) << r.log;
            EXPECT_NE(r.log.find("MPSC file: 1 bad codes, the first in line 8; the model is refused"),
                      std::string::npos)
                << r.log;
        }
    }
}

TEST(model_file_faults, mps_names_may_begin_with_a_star) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // *RHS* names the set; *OBJ* the objective; *y a column. A '*' in the first column comments.
    const read_result r = read_with_registry(
        env, write_text(
                 "star.mps",
                 "NAME star\nROWS\n N *OBJ*\n G c1\n*  a comment line\nCOLUMNS\n    x *OBJ* 1 c1 1\n"
                 "    *y *OBJ* 3 c1 1\nRHS\n    *RHS* c1 4\nRANGES\n    *RNG* c1 2\nBOUNDS\n UP *BND* *y 1\n"
                 "ENDATA\n"));
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(r.storage->get_objective_name(), "*OBJ*");
    EXPECT_EQ(r.storage->get_row_left_border(0), 4.0);
    EXPECT_EQ(r.storage->get_row_right_border(0), 6.0);
    ASSERT_NE(col(*r.storage, "*y"), SIZE_MAX);
    EXPECT_EQ(r.storage->get_upper_var_bound(col(*r.storage, "*y")), 1.0);
    EXPECT_EQ(r.storage->get_objective()[col(*r.storage, "*y")], 3.0);
    // The bundled instance with such names reads whole (its optimum 5.75 is checked by the engines).
    const read_result sc = read_with_registry(env, instance("sctest.mps"));
    ASSERT_TRUE(sc.ok) << sc.log;
    EXPECT_EQ(sc.storage->get_row_count(), 10u);
    EXPECT_EQ(sc.storage->get_row_left_border(0), 3.0);
    EXPECT_EQ(sc.storage->get_row_right_border(9), 2.0);
    EXPECT_EQ(sc.log.find("{WARNG}|[keld]"), std::string::npos) << sc.log;
}

TEST(model_file_faults, mps_entries_read_as_written_or_refused) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string head =
        "NAME m\nROWS\n N obj\n G c1\n L c2\n N free\nCOLUMNS\n    x obj 1 c1 1\n    y obj 2 c1 1\n";
    const rows_t rows = {{"c1", {4, c_infinity}}, {"c2", {-c_infinity, 0}}};
    struct entry_case {
        std::string what;
        std::string body;
        bool ok;
        rows_t rows;
        std::string log;
        int refused_line = 0; // the line the summary of refused lines names, if any
        std::pair<double, double> x = {0, c_infinity}; // bounds of x after a read that is not refused
        double offset = 0.0;                            // the objective constant after such a read
    };
    std::vector<entry_case> table = {
        // The objective's entry is its constant, negated, the row paired with it still read.
        {"RHS obj then c1", "    y c2 1\nRHS\n    RHS obj -10 c1 4\nENDATA\n", true, rows, "tag <RHS>", 0,
         {0, c_infinity}, 10},
        {"RHS c1 then obj", "    y c2 1\nRHS\n    RHS c1 4 obj -7.113\nENDATA\n", true, rows, "tag <RHS>", 0,
         {0, c_infinity}, 7.113},
        {"RANGES free then c2",
         "    y c2 1\nRHS\n    RHS c2 3\nRANGES\n    RNG free 1 c2 2\nENDATA\n",
         true,
         {{"c1", {0, c_infinity}}, {"c2", {1, 3}}},
         "Equation name <free> (row) for RANGES is invalid"},
        // Entries of a free row (a further N row, reported among the rows) are dropped.
        {"free row entries",
         "    y free 5 c2 1\nRHS\n    RHS c1 4\nENDATA\n",
         true,
         rows,
         "MPS file: line 6: the N row <free> after the objective row <obj> is a free row; its entries are skipped"},
        // Entries naming a row the file never declared refuse the model.
        {"COLUMNS entry of c9",
         "    y c9 1\nRHS\n    RHS c1 4\nENDATA\n",
         false,
         {},
         "MPS format: entries naming undefined rows: 1, the first in line 10; the model is refused"},
        {"COLUMNS second pair of c9",
         "    y c2 1 c9 1\nRHS\n    RHS c1 4\nENDATA\n",
         false,
         {},
         "entries naming undefined rows: 1, the first in line 10"},
        {"RHS entry of c9",
         "    y c2 1\nRHS\n    RHS c9 4 c1 4\nENDATA\n",
         false,
         {},
         "entries naming undefined rows: 1, the first in line 12"},
        {"RANGES entry of c9",
         "    y c2 1\nRHS\n    RHS c1 4\nRANGES\n    RNG c9 4\nENDATA\n",
         false,
         {},
         "entries naming undefined rows: 1, the first in line 14"},
        // An entry without its value refuses the model, in either pair of the line.
        {"COLUMNS first pair without a value",
         "    y c2\nRHS\n    RHS c1 4\nENDATA\n",
         false,
         {},
         "MPS file: line 10: the entry of row <c2> has no value",
         10},
        {"COLUMNS second pair without a value",
         "    y c2 1 c1\nRHS\n    RHS c1 4\nENDATA\n",
         false,
         {},
         "MPS file: line 10: the entry of row <c1> has no value",
         10},
        {"RHS first pair without a value",
         "    y c2 1\nRHS\n    RHS c1\nENDATA\n",
         false,
         {},
         "MPS file: line 12: the entry of row <c1> has no value",
         12},
        {"RHS second pair without a value",
         "    y c2 1\nRHS\n    RHS c1 4 c2\nENDATA\n",
         false,
         {},
         "MPS file: line 12: the entry of row <c2> has no value",
         12},
        {"RANGES second pair without a value",
         "    y c2 1\nRHS\n    RHS c1 4 c2 3\nRANGES\n    RNG c2 2 c1\nENDATA\n",
         false,
         {},
         "MPS file: line 14: the entry of row <c1> has no value",
         14},
        // A last word beginning with '$' or '*' that names no row is a trailing comment; followed
        // by a value it is an entry of an undefined row.
        {"trailing comments",
         "    y c2 1 $Comment\nRHS\n    RHS c1 4 *Comment\nRANGES\n    RNG c2 2 $c\nENDATA\n",
         true,
         {{"c1", {4, c_infinity}}, {"c2", {-2, 0}}},
         ""},
        // A '$' in a row's place begins a comment, as glpsol writes one (` e c1 0 $ empty column`).
        {"a '$' name with a value", "    y c2 1 $c9 1\nRHS\n    RHS c1 4\nENDATA\n", true, rows, "tag <RHS>"},
        {"a '$' comment of words", "    y c2 1 $ empty column\nRHS\n    RHS c1 4 $ the first set\nENDATA\n", true,
         rows, "tag <RHS>"},
        // A bound line must name a column of the file.
        {"bound on an undefined column",
         "    y c2 1\nRHS\n    RHS c1 4\nBOUNDS\n UP BND z 3\nENDATA\n",
         false,
         {},
         "MPS file: line 14: the bound <UP> names the undefined column <z>",
         14},
        {"bound naming no column",
         "    y c2 1\nRHS\n    RHS c1 4\nBOUNDS\n FR BND\nENDATA\n",
         false,
         {},
         "MPS file: line 14: the bound <FR> names no column",
         14},
        // A bound type the format does not have refuses the model; the types' letter case does not
        // matter.
        {"bound type XX",
         "    y c2 1\nRHS\n    RHS c1 4\nBOUNDS\n XX BND x 7\nENDATA\n",
         false,
         {},
         "MPS file: line 14: the bound type <XX> is none of LO, UP, FX, FR, MI, PL, BV, LI, UI, SC, SI",
         14},
        {"lower-case bound types",
         "    y c2 1\nRHS\n    RHS c1 4\nBOUNDS\n lo BND x -1\n up BND x 3\nENDATA\n",
         true,
         rows,
         "tag <BOUNDS>",
         0,
         {-1, 3}},
        // A section this reader does not take, or a data line that is not indented, refuses the
        // model; the section's own lines are skipped, not read as lines of the section before it.
        {"QUADOBJ section",
         "    y c2 1\nRHS\n    RHS c1 4\nQUADOBJ\n    x x 2\nENDATA\n",
         false,
         {},
         "MPS file: line 13: unknown section <QUADOBJ>; quadratic objectives are read by HiGHS's reader "
         "(-vevo.use_zt_reader=false)",
         13},
        {"QMATRIX section",
         "    y c2 1\nRHS\n    RHS c1 4\nQMATRIX\n    x x 2\nENDATA\n",
         false,
         {},
         "MPS file: line 13: unknown section <QMATRIX>; quadratic objectives are read by HiGHS's reader",
         13},
        {"QSECTION section",
         "    y c2 1\nRHS\n    RHS c1 4\nQSECTION      obj\n    x x 2\nENDATA\n",
         false,
         {},
         "MPS file: line 13: unknown section <QSECTION>; quadratic objectives are read by HiGHS's reader",
         13},
        {"CSECTION section",
         "    y c2 1\nRHS\n    RHS c1 4\nCSECTION      cone1      0.0       QUAD\n    x\nENDATA\n",
         false,
         {},
         "MPS file: line 13: unknown section <CSECTION> (data lines are indented)",
         13},
        {"data line in the first column",
         "x c2 1\nRHS\n    RHS c1 4\nENDATA\n",
         false,
         {},
         "MPS file: line 10: unknown section <x> (data lines are indented)",
         10},
        // The objective sense is a word of four in any letter case, on the OBJSENSE line or the
        // next; any other word refuses the model.
        // The sections stand in their order: an OBJSENSE section after RHS is refused.
        {"an OBJSENSE section after RHS",
         "    y c2 1\nRHS\n    RHS c1 4\nOBJSENSE\n    MAX\nENDATA\n",
         false,
         {},
         "MPS file: line 13: the section <OBJSENSE> stands out of order or a second time",
         13},
        // The storage holds no special ordered sets: an SOS section with data refuses the model,
        // an empty one does not.
        {"SOS section",
         "    y c2 1\nRHS\n    RHS c1 4\nSOS\n S1 SOS s1 1\n    s1 x 1\n    s1 y 2\nENDATA\n",
         false,
         {},
         "MPS file: line 14: the SOS section of line 13 holds special ordered sets, which the LP storage cannot "
         "hold and no engine here solves (HiGHS's reader, -vevo.use_zt_reader=false, refuses them too)",
         14},
        {"empty SOS section", "    y c2 1\nRHS\n    RHS c1 4\nSOS\nENDATA\n", true, rows, "tag <SOS>"},
        // Text after ENDATA is no part of the model.
        {"a section after ENDATA",
         "    y c2 1\nRHS\n    RHS c1 4\nENDATA\nIMPORTANCES\nx 2\n",
         true,
         rows,
         "MPS file: line 14: the text after ENDATA (line 13) is not read"},
    };
    // A bound type that carries a value refuses a line without one; the others read without.
    const std::string bounds_body = "    y c2 1\nRHS\n    RHS c1 4\nBOUNDS\n ";
    for (const char* type : {"LO", "UP", "FX", "LI", "UI", "SC", "SI"}) {
        table.push_back({std::string(type) + " without a value", bounds_body + type + " BND x\nENDATA\n", false, {},
                         std::string("MPS file: line 14: the bound <") + type + "> of column <x> has no value", 14});
    }
    const std::pair<const char*, std::pair<double, double>> valueless[] = {
        {"FR", {-c_infinity, c_infinity}}, {"MI", {-c_infinity, 0}}, {"PL", {0, c_infinity}}, {"BV", {0, 1}}};
    for (const auto& [type, bounds] : valueless) {
        table.push_back({std::string(type) + " without a value", bounds_body + type + " BND x\nENDATA\n", true,
                         rows, "tag <BOUNDS>", 0, bounds});
    }
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        const read_result r = read_with_registry(env, write_text("m.mps", head + t.body));
        EXPECT_EQ(r.ok, t.ok) << r.log;
        if (t.ok) {
            EXPECT_EQ(shape_of(*r.storage).rows, t.rows) << r.log;
            const size_t x = col(*r.storage, "x");
            EXPECT_EQ(r.storage->get_lower_var_bound(x), t.x.first) << r.log;
            EXPECT_EQ(r.storage->get_upper_var_bound(x), t.x.second) << r.log;
            EXPECT_EQ(r.storage->get_objective_offset(), t.offset) << r.log;
            EXPECT_EQ(r.log.find("{ERROR}|[keld]"), std::string::npos) << r.log;
            EXPECT_EQ(r.log.find("Unable to add"), std::string::npos) << r.log;
        }
        if (t.refused_line != 0) {
            EXPECT_NE(r.log.find("MPS format: lines that cannot be read as written: 1, the first in line " +
                                 std::to_string(t.refused_line) + "; the model is refused"),
                      std::string::npos)
                << r.log;
        }
        EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
    }
    // The objective sense on the OBJSENSE line itself or on the next, in any letter case; the
    // last word read holds.
    const std::pair<const char*, bool> senses[] = {
        {"OBJSENSE MAX\n", true},         {"OBJSENSE    MAXIMIZE\n", true}, {"OBJSENSE\n    max\n", true},
        {"OBJSENSE\n    MAX\n", true},    {"OBJSENSE MIN\n", false},        {"OBJSENSE\n    MINIMIZE\n", false},
        {"OBJSENSE Maximize\n    MIN\n", false}, {"OBJSENSE\n", false},
    };
    const std::string body = "    y c2 1\nRHS\n    RHS c1 4\nENDATA\n";
    for (const auto& [sense, maximize] : senses) {
        SCOPED_TRACE(sense);
        const read_result r = read_with_registry(env, write_text("m.mps", "NAME m\n" + std::string(sense) +
                                                                          head.substr(7) + body));
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.storage->get_maximization(), maximize) << r.log;
        EXPECT_EQ(r.log.find("{ERROR}|[keld]"), std::string::npos) << r.log;
    }
}

TEST(model_file_faults, mps_bound_readings_are_told) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string head =
        "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n    MARKER 'MARKER' 'INTORG'\n    x obj 1 c1 1\n"
        "    y obj 1 c1 1\n    z obj 1 c1 1\n    MARKER 'MARKER' 'INTEND'\n    w obj 1 c1 1\n"
        "RHS\n    RHS c1 1\n";
    const struct {
        const char* bounds;
        const char* integers; // warning on integer columns without bounds, or nullptr
        const char* crossing; // warning on crossing bounds, or nullptr
    } table[] = {
        {"", "MPS file: 3 integer columns have no bounds; this reader takes them as integers on [0, +inf)",
         nullptr},
        {"BOUNDS\n UP BND x 4\n LO BND y 1\n UP BND z 1\n", nullptr, nullptr},
        {"BOUNDS\n UP BND x 4\n UP BND w -1\n", "MPS file: 2 integer columns have no bounds",
         "MPS file: 1 columns have an upper bound below their lower bound; this reader lowers the lower "
         "bound"},
        {"BOUNDS\n UP BND x -2\n UP BND y 3\n UP BND z 3\n LO BND w 5\n UP BND w 4\n", nullptr,
         "MPS file: 2 columns have an upper bound below their lower bound"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.bounds);
        const read_result r = read_with_registry(env, write_text("m.mps", head + t.bounds + "ENDATA\n"));
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(lp_test::count_of(r.log, "integer columns have no bounds"), t.integers ? 1u : 0u) << r.log;
        EXPECT_EQ(lp_test::count_of(r.log, "have an upper bound below their lower bound"),
                  t.crossing ? 1u : 0u)
            << r.log;
        if (t.integers) {
            EXPECT_NE(r.log.find(t.integers), std::string::npos) << r.log;
        }
        if (t.crossing) {
            EXPECT_NE(r.log.find(t.crossing), std::string::npos) << r.log;
        }
    }
    // The readings themselves: no implicit upper bound of 1; UP -1 with no lower bound fixes w at -1.
    const read_result r =
        read_with_registry(env, write_text("m.mps", head + "BOUNDS\n UP BND w -1\nENDATA\n"));
    ASSERT_TRUE(r.ok) << r.log;
    const zt::lp::lp_storage& s = *r.storage;
    EXPECT_EQ(s.get_var_type(col(s, "x")), var_type::integer);
    EXPECT_EQ(s.get_upper_var_bound(col(s, "x")), c_infinity);
    EXPECT_EQ(s.get_lower_var_bound(col(s, "w")), -1.0);
    EXPECT_EQ(s.get_upper_var_bound(col(s, "w")), -1.0);
}

TEST(model_file_faults, compressed_mps_whose_check_line_fails_is_refused) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string text = mpsc_with(mpsc_test::integer_code(1));
    const read_result whole = read_with_registry(env, write_text("t.mpsc", text));
    ASSERT_TRUE(whole.ok) << whole.log;
    // One data character changed (the column name y becomes z; the entries still read): the check
    // line names the line, and the model is refused.
    std::string changed = text;
    const size_t y = changed.find(mpsc_test::index_code(0) + "y\n");
    ASSERT_NE(y, std::string::npos);
    changed[y + 1] = 'z';
    const read_result r = read_with_registry(env, write_text("t.mpsc", changed));
    EXPECT_FALSE(r.ok) << r.log;
    EXPECT_NE(r.log.find("Bad check sum for line <8>"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("MPSC file: 1 check lines fail, the first in line 12; the model is refused"),
              std::string::npos)
        << r.log;
    EXPECT_NE(col(*r.storage, "z"), SIZE_MAX);
}

TEST(model_file_faults, cplex_lp_senses_in_rows_and_bounds) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* sense;
        bool ok;
        std::pair<double, double> row;      // c1: x + y <sense> 1.5
        std::pair<double, double> bound;    // x <sense> 10
        std::pair<double, double> reversed; // 10 <sense> x
    } table[] = {
        {"<", true, {-c_infinity, 1.5}, {0, 10}, {10, c_infinity}},
        {"<=", true, {-c_infinity, 1.5}, {0, 10}, {10, c_infinity}},
        {"=<", true, {-c_infinity, 1.5}, {0, 10}, {10, c_infinity}},
        {">", true, {1.5, c_infinity}, {10, c_infinity}, {0, 10}},
        {">=", true, {1.5, c_infinity}, {10, c_infinity}, {0, 10}},
        {"=>", true, {1.5, c_infinity}, {10, c_infinity}, {0, 10}},
        {"=", true, {1.5, 1.5}, {10, 10}, {10, 10}},
        {"==", false, {}, {}, {}},
        {"<>", false, {}, {}, {}},
        {"<==", false, {}, {}, {}},
    };
    for (const auto& t : table) {
        const std::string s = t.sense;
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(s + (reversed ? " reversed bound" : ""));
            const std::string bound = reversed ? " 10 " + s + " x\n" : " x " + s + " 10\n";
            const read_result r = read_with_registry(
                env, write_text("t.lp", "Maximize\n obj: x + y\nSubject To\n c0: x <= 5\n c1: x + y " + s +
                                            " 1.5\nBounds\n" + bound + " y <= 10\nEnd\n"));
            EXPECT_EQ(r.ok, t.ok) << r.log;
            if (!t.ok) {
                EXPECT_NE(r.log.find("Incorrect sign (" + s + ") in equation."), std::string::npos) << r.log;
                continue;
            }
            EXPECT_EQ(shape_of(*r.storage).rows, (rows_t{{"c0", {-c_infinity, 5}}, {"c1", t.row}})) << r.log;
            const size_t x = col(*r.storage, "x");
            const std::pair<double, double> want = reversed ? t.reversed : t.bound;
            EXPECT_EQ(r.storage->get_lower_var_bound(x), want.first);
            EXPECT_EQ(r.storage->get_upper_var_bound(x), want.second);
            EXPECT_EQ(r.log.find("{WARNG}|[keld]"), std::string::npos) << r.log;
        }
    }
}

} // namespace
