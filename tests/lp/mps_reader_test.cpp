// MPS reader, number reader and registry.
#include <cmath>
#include <string>
#include <vector>

#include "engines/lp/keld/keld_param.h"
#include "engines/lp/readers/mps_parser.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;
using zt::lp::ineq_type;
using zt::lp::var_type;

// RHS and RANGES work together on R4 to R7, the pair of MARKER lines makes X2 an integer column,
// and BOUNDS uses ten type codes, one of them in lower case. Numbers come in several styles (-1e1,
// +0.5, +inf, infinity). After a change here the expected tables and the cell count in the test
// below have to be worked out again.
const char* const c_model =
    "NAME          TESTLP\n"
    "* comment line\n"
    "ROWS\n"
    " N  COST\n"
    " L  LIM1\n"
    " G  LIM2\n"
    " E  MYEQN\n"
    " L  R4\n"
    " G  R5\n"
    " E  R6\n"
    " E  R7\n"
    "COLUMNS\n"
    "    X1        COST         1.0   LIM1         1.0\n"
    "    X1        LIM2         1.0\n"
    "    MARKER    'MARKER'     'INTORG'\n"
    "    X2        COST         2   LIM1         1\n"
    "    X2        MYEQN        -1   R4  1\n"
    "    MARKER    'MARKER'     'INTEND'\n"
    "    X3        COST        -1e1   MYEQN        1\n"
    "    X3        R5   1   R6   1\n"
    "    X4        R7   1   COST   +0.5\n"
    "    X5        R7   1\n"
    "    X6        R7   1\n"
    "    X7        R7   1\n"
    "    X8        R7   1\n"
    "    X9        R7   1\n"
    "RHS\n"
    "    RHS       LIM1         4   LIM2         1\n"
    "    RHS       MYEQN        7   R4   10\n"
    "    RHS       R5   2   R6   3\n"
    "    RHS       R7   1e1\n"
    "RANGES\n"
    "    RNG       R4   4   R5   3\n"
    "    RNG       R6   2   R7   -2\n"
    "BOUNDS\n"
    " UP BND       X1           4\n"
    " LO BND       X2           -1\n"
    " UP BND       X2           1\n"
    " MI BND       X3\n"
    " FR BND       X4\n"
    " BV BND       X5\n"
    " LI BND       X6           2\n"
    " UI BND       X6           +inf\n"
    " SC BND       X7           infinity\n"
    " FX BND       X8           2.5\n"
    " pl BND       X9\n"
    "ENDATA\n";

// The storage is compared with hand-worked tables. The row and column counts are asserted before
// the loops, because the loops index the storage with the fixed limits 7 and 9.
TEST(mps_reader, sections_markers_ranges_and_bound_types) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // The upper-case extension has to lead to the MPS reader as well.
    const read_result r = read_with_registry(env, write_text("model.MPS", c_model));
    ASSERT_TRUE(r.ok) << r.log;
    const zt::lp::lp_storage& s = *r.storage;
    EXPECT_EQ(s.get_model_name(), "TESTLP");
    EXPECT_EQ(s.get_objective_name(), "COST");
    // COST is not among the seven: the N row becomes the objective, and the other rows keep the
    // order of ROWS.
    ASSERT_EQ(s.get_row_count(), 7u);
    ASSERT_EQ(s.get_col_count(), 9u);
    struct row_want {
        double l, u;
        ineq_type t;
    };
    // A RANGES value gives a row its second side, and the row type picks which one. R4 is L with
    // 10 and range 4, so [10 - 4, 10] = [6, 10]; R5 is G with 2 and 3, so [2, 5]. For E rows the
    // sign decides: R6 with 3 and +2 gives [3, 5], R7 with 10 and -2 gives [8, 10]. The inequality
    // type stays as declared even when both sides are finite.
    const row_want rows[] = {{-c_infinity, 4, ineq_type::less_equal}, {1, c_infinity, ineq_type::greater_equal},
                             {7, 7, ineq_type::equality},             {6, 10, ineq_type::less_equal},
                             {2, 5, ineq_type::greater_equal},        {3, 5, ineq_type::equality},
                             {8, 10, ineq_type::equality}};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.get_row_left_border(i), rows[i].l);
        EXPECT_EQ(s.get_row_right_border(i), rows[i].u);
        EXPECT_EQ(s.get_ineq_type(i), rows[i].t);
    }
    struct col_want {
        double l, u;
        var_type t;
        double obj;
    };
    // A column starts as [0, infinity). MI on X3 opens the lower side, and the expected upper side
    // is then 0, not infinity. X2 is integer through its markers, X6 through LI and UI. BV carries
    // no number and sets [0, 1]. SC with infinity leaves the bounds of X7 alone and changes its
    // type to semi.
    const col_want cols[] = {
        {0, 4, var_type::floating, 1},      {-1, 1, var_type::integer, 2},   {-c_infinity, 0, var_type::floating, -10},
        {-c_infinity, c_infinity, var_type::floating, 0.5}, {0, 1, var_type::binary, 0},
        {2, c_infinity, var_type::integer, 0}, {0, c_infinity, var_type::semi, 0}, {2.5, 2.5, var_type::floating, 0},
        {0, c_infinity, var_type::floating, 0}};
    for (size_t j = 0; j < 9; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(s.get_lower_var_bound(j), cols[j].l);
        EXPECT_EQ(s.get_upper_var_bound(j), cols[j].u);
        EXPECT_EQ(s.get_var_type(j), cols[j].t);
        EXPECT_EQ(s.get_objective()[j], cols[j].obj);
    }
    // Objective entries are not counted as cells. X1 brings 2, X2 and X3 bring 3 each, and X4 to
    // X9 bring one each in R7: 2 + 3 + 3 + 6 = 14.
    EXPECT_EQ(s.get_cell_count(), 14u);
    EXPECT_NE(r.log.find("MPS parser (OK) : parsed <14> cells"), std::string::npos) << r.log;
}

// One broken text collects several faults. The reader has to go on past them, report them, and
// leave the accepted entries in the storage.
TEST(mps_reader, duplicates_undeclared_rows_and_missing_end) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string text = "NAME x\nROWS\n N obj\n N obj2\n L c1\n L c1\nCOLUMNS\n"
                             "    x obj 1 c1 1\n    x obj2 3\n    y nope 2\n    y c1 1\n    x obj 5\n"
                             "RHS\n    rhs c1 2 obj 3\n    rhs zz 1\nBOUNDS\n UP bnd q 3\n";
    const read_result r = read_with_registry(env, write_text("d.mps", text));
    // Without ENDATA the text is cut off: refused, with the storage kept for inspection.
    EXPECT_FALSE(r.ok) << r.log;
    ASSERT_NE(r.storage, nullptr);
    const std::string& log = r.log;
    EXPECT_NE(log.find("MPS file: the text ends in line 17 without ENDATA; the file is cut off and refused"),
              std::string::npos)
        << log;
    // A second N row is a free row, whose entries are skipped: the warning names it.
    EXPECT_NE(log.find("MPS file: line 4: the N row <obj2> after the objective row <obj> is a free row; its entries "
                       "are skipped"),
              std::string::npos)
        << log;
    // Index 0 counts constraint rows, so the two N rows before c1 do not shift it.
    EXPECT_NE(log.find("Equation (row) name <c1> (index = 0) is duplicated in MPS file!"), std::string::npos);
    EXPECT_NE(log.find("There is no row (equation) with this name <nope> in MPS file!"), std::string::npos);
    // An RHS entry of the objective row is its constant, negated.
    EXPECT_EQ(r.storage->get_objective_offset(), -3.0);
    EXPECT_NE(log.find("Equation name <zz> (row) for RHS is invalid in MPS file!"), std::string::npos);
    EXPECT_NE(log.find("MPS file: line 17: the bound <UP> names the undefined column <q>"), std::string::npos) << log;
    // x's entries stand in two blocks: the later one is refused, naming the line.
    EXPECT_NE(log.find("MPS file: line 12: the column <x> has entries after other columns' entries: a column's "
                       "entries stand together"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("MPS parser (no <END>)"), std::string::npos);
    EXPECT_EQ(r.storage->get_row_count(), 1u);
    EXPECT_EQ(r.storage->get_col_count(), 2u);  // y exists although its first entry named no row
    EXPECT_EQ(r.storage->get_objective()[0], 1.0);
    EXPECT_EQ(r.storage->get_row_right_border(0), 2.0);
}

// Refusal and storage are separate results: the read fails and still hands over a storage with the
// column x. A caller has to test ok and cannot take a non-null storage for success.
TEST(mps_reader, refused_files_keep_their_storage) {
    app_test::scratch_dir dir;
    lp_test::env env;
    struct row {
        const char* text;
        const char* log;
    };
    // In the first text the SOS section refuses the model although the parser's own line says OK,
    // so that log line is no verdict. The second has no ROWS section, so c1 is unknown, yet the
    // column x is still made.
    const row rows[] = {
        {"ROWS\n N obj\n L c1\nCOLUMNS\n    x obj 1 c1 1\nSOS\n S1 SOS s1 1\n    s1 x 1\nENDATA\n",
         "MPS parser (OK) : parsed <1> cells"},
        {"COLUMNS\n    x obj 1 c1 1\nENDATA\n", "There is no row (equation) with this name <c1>"},
        {"ROWS\n N obj\n L c1\nCOLUMNS\n    x obj nan c1 1\nENDATA\n",
         "MPS format: tokens that are not numbers or lie outside the double range: 1, the first in line 5"},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.text);
        const read_result r = read_with_registry(env, write_text("f.mps", t.text));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
        ASSERT_NE(r.storage, nullptr);
        EXPECT_EQ(r.storage->get_col_count(), 1u);
    }
    // A model needs columns only: a row without cells, or an objective alone, is a model.
    for (const char* text : {"ROWS\n N obj\n L c1\nCOLUMNS\n    x obj 1\nENDATA\n", "ROWS\n N obj\nCOLUMNS\n    x obj -1\n"
                                                                                   "BOUNDS\n UP BND x 4\nENDATA\n"}) {
        SCOPED_TRACE(text);
        const read_result r = read_with_registry(env, write_text("f.mps", text));
        EXPECT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.storage->get_col_count(), 1u);
        // The values 1 and -1 in these two texts belong to the objective, which does not count as
        // cells.
        EXPECT_EQ(r.storage->get_cell_count(), 0u);
    }
}

// parse_double is called directly, without a file. Its return value says whether there was a
// token, and bad says whether the token could not be read, so a bad token still returns true.
TEST(mps_reader, number_tokens) {
    lp_test::env env;
    // A token that is no number, or lies beyond the double range, reads as 0 with bad set and is
    // counted: the read that meets it refuses the model.
    struct row {
        const char* line;
        bool found;
        double value;
        bool bad;
    };
    // The two ends of the double range differ: 1e-400 rounds to 0 and is accepted, while 1e400 and
    // -1e309 are bad. A valid beginning does not rescue a token: 2abc gives 0, not 2. Blank text
    // and text whose first character after blanks is * hold no token.
    const row rows[] = {
        {"5", true, 5, false},          {"-12", true, -12, false},       {"2.5", true, 2.5, false},
        {"1e30", true, 1e30, false},    {"+7", true, 7, false},          {"-1E-3", true, -1e-3, false},
        {"inf", true, c_infinity, false}, {"+inf", true, c_infinity, false}, {"-Infinity", true, -c_infinity, false},
        {"12345678901234567890123", true, 1.2345678901234568e22, false}, {"1e-400", true, 0, false},
        {".5", true, 0.5, false},       {"3.", true, 3, false},
        {"  * x", false, 0, false},     {"", false, 0, false},           {"   ", false, 0, false},
        {"1,5", true, 0, true},         {"ab12", true, 0, true},         {"2abc", true, 0, true},
        {"abc", true, 0, true},         {"R", true, 0, true},            {"+", true, 0, true},
        {"$Comment", true, 0, true},    {"1e", true, 0, true},           {"0x10", true, 0, true},
        {"nan", true, 0, true},         {"-1e309", true, 0, true},       {"1e400", true, 0, true},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.line);
        // A new parser for each token starts the count of bad numbers at 0, so the expected count
        // is exactly 0 or 1.
        zt::keld::mps_parser p;
        // No row expects -1, so a value that was not written shows up.
        double v = -1;
        bool bad = false;
        uint64_t pos = 0;
        const std::string out = env.lines([&] { EXPECT_EQ(p.parse_double(v, t.line, pos, bad), t.found); });
        if (t.found) {
            EXPECT_EQ(v, t.value);
        }
        EXPECT_EQ(bad, t.bad);
        EXPECT_EQ(p.get_bad_number_count(), t.bad ? 1u : 0u);
        if (t.bad) {
            EXPECT_NE(out.find(std::string("<") + t.line + "> in line"), std::string::npos) << out;
        }
    }
}

TEST(parser_registry, extensions_and_reading_before_init) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // This file exists, so the refusal of the name without an extension cannot come from a missing
    // file.
    write_text("model", "x");
    struct row {
        const char* file;
        const char* log;
    };
    // The last extension counts, so model.mps.gz is looked up as gz. A dot in a directory name and
    // a leading dot (.mps) give no extension. The last two rows get past the choice of a parser
    // and fail at loading; the number in parentheses is the parser type.
    const row rows[] = {
        {"model.mps.gz", "Such LP parser for extension <gz> was not created."},
        {"model", "Such LP parser for extension <> was not created."},
        {"model.", "Such LP parser for extension <> was not created."},
        {"dir.d/model", "Such LP parser for extension <> was not created."},
        {".mps", "Such LP parser for extension <> was not created."},
        {"", "Input LP file name is empty! (Parser system)"},
        {"absent.mps", "Failed load data from <mps>(1) file: <absent.mps>"},
        {"m.mtx", "Failed load data from <mtx>(0) file: <m.mtx>"},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.file);
        zt::keld::lp_parser_system sys;
        const std::string out = env.lines([&] {
            // An ASSERT inside a lambda leaves the lambda and not the test, so after a failed init
            // the log check below still runs.
            ASSERT_TRUE(sys.init());
            EXPECT_FALSE(sys.load_file_data(t.file));
        });
        EXPECT_NE(out.find(t.log), std::string::npos) << out;
    }
    // Without init the extension still maps to mps(1), but no parser is found for it: init has to
    // come before the first load.
    zt::keld::lp_parser_system fresh;
    const std::string out = env.lines([&] { EXPECT_FALSE(fresh.load_file_data("a.mps")); });
    EXPECT_NE(out.find("This LP parser for extension <mps>(1) was not found!"), std::string::npos) << out;
}

// The steps share one registry and build on each other: the load gives the storage its file name,
// saves with an empty name fall back on the storage, and the last part loads the file that the
// named save wrote.
TEST(parser_registry, save_names_and_statistics_line) {
    app_test::scratch_dir dir;
    lp_test::env env;
    std::filesystem::create_directory("data");
    // Output names derive from the storage's file name, so loading a copy puts the output beside
    // the copy and not beside the shared instance.
    write_text("data/afiro.mps", read_text(instance("afiro.mps")));
    zt::store::i_param_manager* params = zt::global_root::s_instance.load()->param_manager();
    zt::keld::keld_param::init_map(*params);
    params->set_bool(305, true);
    zt::keld::lp_parser_system sys;
    std::string out = env.lines([&] {
        ASSERT_TRUE(sys.init());
        ASSERT_TRUE(sys.load_file_data("data/afiro.mps"));
    });
    EXPECT_NE(out.find("     LP storage : statistics saved successfully"), std::string::npos) << out;
    // An empty name takes the storage's file name with the type's word for its extension.
    ASSERT_TRUE(sys.save_to_file("", zt::keld::parser_type::mps));
    EXPECT_TRUE(std::filesystem::exists("data/afiromps"));
    // The ZTLP writer names the storage after its output file.
    out = env.lines([&] { EXPECT_TRUE(sys.save_to_file("", zt::keld::parser_type::ztlp)); });
    EXPECT_NE(out.find("ZTLP data [size = "), std::string::npos) << out;
    out = env.lines([&] { EXPECT_FALSE(sys.save_to_file("", zt::keld::parser_type::type_5)); });
    EXPECT_NE(out.find("File name to save is empty and parser type is unknown!"), std::string::npos);
    out = env.lines([&] { EXPECT_FALSE(sys.save_to_file("", static_cast<zt::keld::parser_type>(9))); });
    EXPECT_NE(out.find("Such LP parser for extension <(unknown_LP_parser)>(9) was not found!"), std::string::npos);
    // The extension wins over the type: out.lp with type mps is written as CPLEX LP.
    ASSERT_TRUE(sys.save_to_file("out.lp", zt::keld::parser_type::mps));
    // The model name is the word after NAME (the NAME line holds more words).
    const std::string written = "out.lp_(AFIRO)_out.lp";
    // rfind with position 0 can match at the very start alone, so this checks what the file begins
    // with.
    EXPECT_EQ(read_text(written).rfind("\\ name AFIRO", 0), 0u);
    // A second read releases the first storage from the registry; a holder keeps it.
    const auto first = sys.get_lp_storage();
    // The count is taken before the second load, while the registry still holds this storage too;
    // the load has to lower it, and first stays valid.
    const long holders = first.use_count();
    ASSERT_TRUE(sys.load_file_data(written));
    EXPECT_NE(first, sys.get_lp_storage());
    EXPECT_LT(first.use_count(), holders);
    EXPECT_EQ(sys.get_lp_storage()->get_row_count(), first->get_row_count());
}

// In MPS the objective is an N row in the same ROWS section, so a name shared with a constraint
// would make its entries ambiguous. The writer picks a free name, and reading the file back shows
// that no entries were mixed up.
TEST(mps_writer, objective_row_name_no_row_bears) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Without an objective name the base is obj, and a number is appended until no row bears the
    // result: obj and obj_1 are taken, so obj_2 is written. A given name is kept (cost) unless a
    // row has it (c1 becomes c1_1).
    const struct {
        const char* objective;
        std::vector<const char*> rows;
        const char* written;
    } table[] = {
        {"", {"c1"}, "obj"},
        {"", {"obj", "obj_1", "c1"}, "obj_2"},
        {"cost", {"c1"}, "cost"},
        {"c1", {"c1"}, "c1_1"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.written);
        std::vector<lp_test::row_def> rows(t.rows.size(), {-c_infinity, 4});
        std::vector<lp_test::cell_def> cells;
        // The coefficients 1, 2, 3 differ by row, so an entry that lands in the wrong row shows in
        // the comparison.
        for (size_t i = 0; i < rows.size(); ++i) cells.push_back({i, 0, 1.0 + i});
        auto s = lp_test::make_storage({{0, c_infinity, var_type::floating}}, rows, cells, {-2});
        for (size_t i = 0; i < rows.size(); ++i) s->get_row_infos()[i].set_name(t.rows[i]);
        s->set_objective_name(t.objective);
        zt::keld::mps_parser w, r;
        w.set_storage(s);
        const std::string log = env.lines([&] {
            ASSERT_TRUE(w.save_data_to_file("o.mps"));
            ASSERT_TRUE(r.parse_file_data("o.mps"));
        });
        EXPECT_NE(read_text("o.mps").find(std::string("\n N  ") + t.written + "\n"), std::string::npos)
            << read_text("o.mps");
        EXPECT_EQ(r.get_storage()->get_objective_name(), t.written);
        expect_same(shape_of(*r.get_storage()), shape_of(*s));
    }
}

// A model name comes from the input file and becomes part of an output path, so it is cut to its
// last component, with both the slash and the backslash as separators.
TEST(parser_base, model_names_in_output_paths) {
    struct row {
        const char* name;
        const char* want;
    };
    // When the last component is empty, a single dot or two dots, the word model takes its place:
    // a/ gives model, ../../x gives x. The newline and the tab in the last row are dropped.
    const row rows[] = {{"m", "m"},         {"/etc/x", "x"},    {"../../x", "x"}, {"a\\b", "b"},
                        {"..", "model"},    {".", "model"},     {"", "model"},    {"a/", "model"},
                        {"x\ny\t", "xy"}};
    for (const row& t : rows) EXPECT_EQ(zt::keld::model_name_for_path(t.name), t.want) << t.name;
}

} // namespace
