// The matrix and ZTLP readers, and the ZTLP writer.
#include <random>
#include <string>

#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/readers/other_parsers.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;

// What one matrix read leaves behind: the parser's return value, the log lines it wrote, and the
// storage. The storage is shared, so it outlives the parser that filled it.
struct mtx_read {
    bool ok;
    std::string log;
    std::shared_ptr<zt::lp::lp_storage> storage;
};

// Writes the text to m.mtx in the current directory, so a test needs its scratch_dir first. The
// parser runs inside env.lines, which hands back what was logged during the call, while the result
// flag comes out through the captured r. The file name matters too: a model read here is named "m"
// after it.
mtx_read read_mtx(lp_test::env& env, const std::string& text) {
    write_text("m.mtx", text);
    zt::keld::mtx_parser p;
    mtx_read r{};
    r.log = env.lines([&] { r.ok = p.parse_file_data("m.mtx"); });
    r.storage = p.get_storage();
    return r;
}

// Indices in the file count from one and those in the storage from zero, so the entry "3 4 -2.5"
// becomes cell (2, 3), and the generated names row_2 and x_3 belong to the third row and the
// fourth column. The read reports false although both cells arrived, so the contents of the
// storage have to be checked, not the flag.
TEST(mtx_reader, banner_file_fills_the_storage_and_reports_false) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const mtx_read r = read_mtx(env, "%%MatrixMarket matrix coordinate real general\n3 4 2\n1 1 5\n3 4 -2.5\n");
    EXPECT_FALSE(r.ok);
    const zt::lp::lp_storage& s = *r.storage;
    ASSERT_EQ(s.get_row_count(), 3u);
    ASSERT_EQ(s.get_col_count(), 4u);
    EXPECT_STREQ(s.get_row_info(2).get_name().c_str(), "row_2");
    // The size line gives counts and no limits, so a row made from it is unbounded on its left.
    EXPECT_EQ(s.get_row_info(0).get_left_border(), -c_infinity);
    EXPECT_STREQ(s.get_col_info(3).get_name().c_str(), "x_3");
    ASSERT_EQ(s.get_cell_count(), 2u);
    EXPECT_EQ(s.get_cell(1).row, 2u);
    EXPECT_EQ(s.get_cell(1).col, 3u);
    EXPECT_EQ(s.get_cell(1).value, -2.5);
    // The minimum and maximum are taken over the cell values: of 5 and -2.5, the smaller is -2.5
    // and the larger 5.
    EXPECT_EQ(s.get_variable_min(), -2.5);
    EXPECT_EQ(s.get_variable_max(), 5.0);
    EXPECT_NE(r.log.find("MTX parser: parsed <2> cells"), std::string::npos) << r.log;
}

TEST(mtx_reader, entry_lines) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* entry;
        size_t cells;
        double value;
        const char* warning;
    } table[] = {{"2 3", 1, 1.0, nullptr},
                 {"2 3 % a comment", 1, 1.0, nullptr},
                 {"0 1 7", 0, 0, "incorrect row index (-1)"},
                 {"4 1 7", 0, 0, "incorrect row or column indexes [3, 0]. Matrix resolution = {3, 4}"},
                 {"1 1 0", 0, 0, "incorrect row or column indexes"},
                 {"1 1 0.0", 0, 0, "incorrect row or column indexes"},
                 {"1 1 2,5", 0, 0, "MTX file: token <2,5> in line 2 is not a number"},
                 {"1 1 1e-3", 1, 1e-3, nullptr}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.entry);
        const mtx_read r = read_mtx(env, std::string("3 4 1\n") + row.entry + "\n");
        ASSERT_EQ(r.storage->get_cell_count(), row.cells) << r.log;
        // Cell 0 exists only where the entry was accepted; for a dropped entry the lookup would go
        // past the end of an empty list.
        if (row.cells) {
            EXPECT_EQ(r.storage->get_cell(0).value, row.value);
        }
        if (row.warning) {
            EXPECT_NE(r.log.find(row.warning), std::string::npos) << r.log;
        }
    }
}

// Since a good matrix also reports false, the logged error is what tells a bad size line from a
// good one. A missing third number is reported as 0 cells, and a column count of 4.5 is reported
// as 5 and still refused. A size line with two numbers is therefore an error, not a matrix of
// unknown cell count.
TEST(mtx_reader, size_line_errors_and_the_refused_save) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* size;
        const char* error;
    } table[] = {{"3 0 2", "incorrect number of columns (0)"},
                 {"3 4", "incorrect number of cells (0)"},
                 {"3 -4 2", "incorrect number of columns (-4)"},
                 {"3 4.5 2", "incorrect number of columns (5)"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.size);
        const mtx_read r = read_mtx(env, std::string(row.size) + "\n1 1 1\n");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find(row.error), std::string::npos) << r.log;
    }
    // A file of comments alone has no size line to complain about; the read ends normally with no
    // cells.
    const mtx_read only_comments = read_mtx(env, "% one\n% two\n");
    EXPECT_NE(only_comments.log.find("parsed <0> cells"), std::string::npos);
    // A "name:" comment is recognised and logged, but it does not name the model: that name stays
    // "m", from the file m.mtx.
    const mtx_read named = read_mtx(env, "% name: lp_test\n2 2 1\n1 1 1\n");
    EXPECT_NE(named.log.find("Field <name> from MTX file: <lp_test>"), std::string::npos) << named.log;
    EXPECT_EQ(named.storage->get_model_name(), "m");
    zt::keld::mtx_parser p;
    // The matrix format is read only here: saving returns false and logs the file name. The check
    // on the flag sits inside the lambda so that the same call also yields the log text.
    const std::string out = env.lines([&] { EXPECT_FALSE(p.save_data_to_file("x.mtx")); });
    EXPECT_NE(out.find("Unable to save data to MTX file : x.mtx"), std::string::npos);
}

// The counts are compared with the size of the file before rows and columns are created, so a
// short file cannot ask for millions of them. The shortest entry line, "1 1" with its line end,
// takes 4 bytes: 8 bytes hold two entries, and a declared third is refused. With the last line end
// left off, 7 bytes still hold two.
TEST(mtx_reader, counts_the_file_cannot_hold_are_refused_before_anything_is_made) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* text;
        bool refused;
    } table[] = {
        {"40000000 40000000 1\n1 1 1\n", true},            // rows and columns far beyond the file
        {"2 40000000 1\n1 1 1\n", true},
        {"40000000 2 1\n1 1 1\n", true},
        {"3 4 40000000\n1 1 5\n", true},                   // more entries than the rest can hold
        {"3 4 3\n1 1\n2 2\n", true},                       // 8 bytes hold two entry lines, not three
        {"3 4 2\n", true},
        {"3 4 2\n1 1\n2 2", false},                        // the last line may lack its line end
        {"8 8 2\n1 1 5\n8 8 -1\n", false},                 // rows and columns up to the file's size
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.text);
        const mtx_read r = read_mtx(env, t.text);
        EXPECT_FALSE(r.ok);  // a matrix has no objective
        // Compares two truth values, so the message must be present in the refused cases and
        // absent in the others; a needless refusal fails as well.
        EXPECT_EQ(r.log.find("are more than the file holds") != std::string::npos, t.refused) << r.log;
        if (t.refused) {
            // A refused count leaves the storage empty, not partly sized.
            EXPECT_EQ(r.storage->get_row_count(), 0u);
            EXPECT_EQ(r.storage->get_col_count(), 0u);
        } else {
            EXPECT_EQ(r.storage->get_cell_count(), 2u) << r.log;
        }
    }
}

// The same three results for the ZTLP reader. Unlike for a matrix, ok is true here when the model
// was read whole.
struct ztlp_read {
    bool ok;
    std::string log;
    std::shared_ptr<zt::lp::lp_storage> storage;
};

// Takes a file that already exists instead of its text, so the round trip tests can pass in the
// very file the writer made.
ztlp_read read_ztlp(lp_test::env& env, const std::string& file) {
    zt::keld::ztlp_parser p;
    ztlp_read r{};
    r.log = env.lines([&] { r.ok = p.parse_file_data(file); });
    r.storage = p.get_storage();
    return r;
}

// One model with each kind of line: p for header pairs, t for objective terms, r for rows, c for
// columns, a for cells. Indices count from zero. Row 0 has only a right side and row 1 only a left
// one. Column 0 gives its bounds and the letter b for binary, while column 1 leaves the bracket
// part out. The upper-case SENSE=MAX shows that neither the key nor the value depends on lower
// case.
const char* const c_small_ztlp =
    "p name=small \n"
    "p objective_name=cost \n"
    "p rows=2  columns=2  cells=3  objectives=2  lhs=1  rhs=1  bounds=1  c0=1e3  SENSE=MAX \n"
    "t 0 1.5\n"
    "t 1 -2\n"
    "r 0 [-inf L 10] \t\"c1\"\n"
    "r 1 [3 G +inf] \t\"c2\"\n"
    "c 0 [0 1]b \t\"y\"\n"
    "c 1  \t\"z\"\n"
    "a 0 0 2.5\n"
    "a 0 1 1\n"
    "a 1 1 0.3\n";

TEST(ztlp_reader, a_small_model) {
    app_test::scratch_dir dir;
    lp_test::env env;
    write_text("s.ztlp", c_small_ztlp);
    const ztlp_read r = read_ztlp(env, "s.ztlp");
    ASSERT_TRUE(r.ok) << r.log;
    const zt::lp::lp_storage& s = *r.storage;
    EXPECT_EQ(s.get_model_name(), "small");
    EXPECT_EQ(s.get_objective_name(), "cost");
    EXPECT_TRUE(s.get_maximization());
    // c0 in the header is the constant term of the objective: 1e3 is read as 1000.
    EXPECT_EQ(s.get_objective_offset(), 1000.0);
    EXPECT_EQ(s.get_row_info(0).get_ineq_type(), zt::lp::ineq_type::less_equal);
    EXPECT_EQ(s.get_row_info(0).get_right_border(), 10.0);
    EXPECT_STREQ(s.get_row_info(1).get_name().c_str(), "c2");
    EXPECT_EQ(s.get_col_info(0).get_var_type(), zt::lp::var_type::binary);
    // Column "z" has no bracket part, and its upper bound is then infinite.
    EXPECT_EQ(s.get_col_info(1).get_upper_var_bound(), c_infinity);
    EXPECT_STREQ(s.get_col_info(1).get_name().c_str(), "z");
    EXPECT_EQ(s.get_cell_count(), 3u);
    // Compared within 1e-15 and not exactly, so a difference in the last binary digit of 0.3 is
    // accepted.
    EXPECT_NEAR(s.get_cell(2).value, 0.3, 1e-15);
}

TEST(ztlp_reader, header_and_line_refusals) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // warning: the line that refuses the model, or the warning; before a refusal, part: the warning
    // that names the item the line could not set.
    const struct {
        const char* line;
        const char* warning;
        const char* part = nullptr;
    } table[] = {{"p rows=0 \n", "Unable to set ZTLP input parameter at parsing: key <rows>, value <0>"},
                 {"p sense=maximum \n", "key <sense>, value <maximum>"},
                 {"x 1 2\n", "Unknown tag <x> in ZTLP file."},
                 {"t 5 1.0\n", "ZTLP file: line 2: column index <5> lies beyond the header's column count 2"},
                 {"t 0 0.0000000000000000001\n", "Unable to set objective item: index = 0"},
                 {"a 9 0 1\n", "ZTLP file: line 2: row index <9> lies beyond the header's row count 2"},
                 {"a 0 2 1\n", "ZTLP file: line 2: column index <2> lies beyond the header's column count 2"},
                 {"a 0 -1 1\n", "ZTLP file: line 2: column index <-1> is negative"},
                 {"a 0 0 1e-30\n", "Unable to add cell (0; 0)"},
                 {"c 9 [0 1]b y\n", "ZTLP file: line 2: column index <9> lies beyond the header's column count 2",
                  "Invalid index column = 9 __ Info: {Line number <2>"},
                 {"c -1 [0 1]b y\n", "ZTLP file: line 2: column index <-1> is negative"},
                 {"t -3 1\n", "ZTLP file: line 2: column index <-3> is negative"},
                 {"r -1 [0 L 1] c1\n", "ZTLP file: line 2: row index <-1> is negative"},
                 {"r 2 [0 L 1] c1\n", "ZTLP file: line 2: row index <2> lies beyond the header's row count 2",
                  "Unable to set row info: index = 2, name <c1> __ Info: {Line number <2>"},
                 {"r 2 [0 L 1] \"c 1\"\n", "ZTLP file: line 2: row index <2> lies beyond the header's row count 2",
                  "Unable to set row info: index = 2, name <c 1> __ Info:"},
                 // Row and column lines cut short.
                 {"r 0 -inf L 10 c1\n", "ZTLP file: line 2: the row line of row <0> has no whole [left type right] part"},
                 {"r 0 [0 L\n", "ZTLP file: line 2: the row line of row <0> has no whole [left type right] part"},
                 {"r 0 [0 L 1\n", "ZTLP file: line 2: the row line of row <0> has no whole [left type right] part"},
                 {"r 0 [0 L 1]\n", "ZTLP file: line 2: the row line of row <0> ends before its name",
                  "Unable to get name: index = 0 __ Info: {Line number <2>"},
                 {"r 0 [0 L 1] # c1\n", "ZTLP file: line 2: the row line of row <0> ends before its name",
                  "Unable to get name: index = 0 __ Info:"},
                 {"r  \n", "ZTLP file: line 2: the row line has no row index"},
                 {"c 1 [0\n", "ZTLP file: line 2: the column line of column <1> has no whole [lower upper] part"},
                 {"c 1 [0 1\n", "ZTLP file: line 2: the column line of column <1> has no whole [lower upper] part"},
                 {"c 1 [0]b y\n", "ZTLP file: line 2: the column line of column <1> has no whole [lower upper] part"},
                 {"c 1 [0 1]b\n", "ZTLP file: line 2: the column line of column <1> ends before its name",
                  "Unable to get column(variable) name: index = 1 __ Info: {Line number <2>"},
                 {"c 1\n", "ZTLP file: line 2: the column line of column <1> ends before its name",
                  "Unable to get column(variable) name: index = 1 __ Info:"},
                 {"c   \n", "ZTLP file: line 2: the column line has no column index"},
                 // Objective and cell lines cut short before their value.
                 {"t 1\n", "ZTLP file: line 2: the objective line of column <1> has no value"},
                 {"t  \n", "ZTLP file: line 2: the objective line has no column index"},
                 {"a 0 1\n", "ZTLP file: line 2: the cell line (0, 1) has no value"},
                 {"a 0 1 # 5\n", "ZTLP file: line 2: the cell line (0, 1) has no value"},
                 {"a 1\n", "ZTLP file: line 2: the cell line of row <1> has no column index"},
                 {"a   \n", "ZTLP file: line 2: the cell line has no row index"},
                 {"p objectives=1914174582 \n", "key <objectives>, value <1914174582>"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.line);
        write_text("h.ztlp", std::string("p rows=2  columns=2 \n") + row.line);
        const ztlp_read r = read_ztlp(env, "h.ztlp");
        // The flag says only that something was refused; the text checked next ties the refusal to
        // the rule under test.
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find(row.warning), std::string::npos) << r.log;
        if (row.part != nullptr) {
            // Compares positions in the log: the warning about the item must come before the
            // refusing line. If the warning is missing, find returns npos, the largest size_t, and
            // the comparison fails too, so no separate check for its presence is needed.
            EXPECT_LT(r.log.find(std::string("{WARNG}|[keld] ") + row.part), r.log.find(row.warning)) << r.log;
        }
    }
    // The last pair of a p line is read also without a blank after it (it was dropped: a model
    // given as a maximisation was read as a minimisation without a word).
    write_text("c.ztlp", "p rows=5\n");
    EXPECT_EQ(read_ztlp(env, "c.ztlp").storage->get_row_count(), 5u);
    write_text("m.ztlp", "p rows=1  columns=1  cells=1  objectives=1  rhs=1  sense=max\nt 0 2\nr 0 [-inf L 4] r\n"
                         "c 0 [0 +inf] x\na 0 0 1\n");
    const ztlp_read m = read_ztlp(env, "m.ztlp");
    ASSERT_TRUE(m.ok) << m.log;
    EXPECT_TRUE(m.storage->get_maximization());
    // An unknown tag is named by its code when it is no printable character.
    write_text("u.ztlp", "p rows=1  columns=1 \n\x7f 0 1\n");
    EXPECT_NE(read_ztlp(env, "u.ztlp").log.find("Unknown tag <0x7F> in ZTLP file."), std::string::npos);
}

// A refused read leaves a storage the registry hands on: its cells and objective stay inside its
// rows and columns. Before, a row or column count given again after the cells shrank the storage
// under them (the cell of row 1 stayed in a one-row model).
TEST(ztlp_reader, a_refused_read_leaves_its_cells_inside_the_storage) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* text;
        const char* error;
    } table[] = {
        {"p rows=2  columns=2 \na 1 0 1\nt 1 1\np rows=1 \n",
         "ZTLP file: line 4: the header's row count <1> differs from the row count <2> given before"},
        {"p rows=2  columns=2 \na 1 1 1\nt 1 1\np columns=1 \n",
         "ZTLP file: line 4: the header's column count <1> differs from the column count <2> given before"},
        {"p rows=1  columns=1  rows=2 \na 0 0 1\n",
         "ZTLP file: line 1: the header's row count <2> differs from the row count <1> given before"},
        // An objective count larger than the columns sizes nothing.
        {"p rows=1  columns=1  objectives=3 \na 0 0 1\nt 0 1\n", "param <non-zero objective count> (3)"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        write_text("r.ztlp", row.text);
        const ztlp_read r = read_ztlp(env, "r.ztlp");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find(row.error), std::string::npos) << r.log;
        // Even a refused read must hand back a storage, and the loop below dereferences it.
        ASSERT_NE(r.storage, nullptr);
        for (const auto& c : r.storage->get_cells()) {
            EXPECT_LT(c.row, r.storage->get_row_count());
            EXPECT_LT(c.col, r.storage->get_col_count());
        }
        // Aimed at the case with objectives=3 and a single column: had the header value sized the
        // objective, there would be three entries for one column.
        EXPECT_LE(r.storage->get_objective_count(), r.storage->get_col_count());
    }
    // The same count given again is the same header.
    write_text("s.ztlp", "p rows=1  columns=1 \np rows=1  columns=1  cells=1  objectives=1 \na 0 0 1\nt 0 2\n"
                         "c 0  \t\"x\"\n");
    // The second p line repeats rows=1 and columns=1 and adds the cell and objective counts. A
    // header may thus be spread over lines as long as a repeated count agrees.
    const ztlp_read same = read_ztlp(env, "s.ztlp");
    EXPECT_TRUE(same.ok) << same.log;
}

// A storage of every kind of item, written, read and written again.
std::shared_ptr<zt::lp::lp_storage> generated(uint32_t seed) {
    // The output of mt19937 for a given seed is fixed by the C++ standard, and the draws below use
    // plain remainders rather than library distributions, so a seed gives the same model on each
    // platform. The order of the draws is part of that: one added or moved changes everything
    // drawn after it.
    std::mt19937 rng(seed);
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("gen" + std::to_string(seed));
    s->set_objective_name("cost");
    // Even seeds maximise. The offset is zero for seeds divisible by 3 and 2.5 otherwise, so seeds
    // 1 to 8 cover both senses with and without an offset.
    s->set_maximization(seed % 2 == 0);
    s->set_objective_offset(seed % 3 ? 2.5 : 0.0);
    const zt::lp::var_type types[] = {zt::lp::var_type::floating, zt::lp::var_type::integer, zt::lp::var_type::binary,
                                      zt::lp::var_type::semi, zt::lp::var_type::semi_integer};
    // Values that strain a text form: 1.0 / 3 has no finite decimal, and -3e7 and 1e-7 lie far
    // apart in size. None is zero.
    const double values[] = {0.1234567, -3e7, 2, 0.5, 1.0 / 3, -1, 1e-7, 123456.789};
    for (size_t j = 0; j < 10; ++j) {
        const zt::lp::var_type t = types[rng() % 5];
        double l = 0, u = c_infinity;
        if (rng() % 2) l = -c_infinity;
        if (rng() % 2) u = 4.5;
        // A binary column takes the bounds 0 and 1 whatever was drawn. The draws are made all the
        // same, so the type of one column does not shift the random sequence for the next.
        if (t == zt::lp::var_type::binary) l = 0, u = 1;
        // Column 4 gets a name of 118 + 3 = 121 bytes, one below the longest name a column can
        // hold, so a long name is carried through the round trip as well.
        const std::string name = j == 4 ? std::string(118, 'v') + "_j4" : "x" + std::to_string(j);
        s->get_col_infos().emplace_back(zt::lp::name_t(name), l, u, zt::lp::c_unknown_var_block, t);
    }
    for (size_t i = 0; i < 6; ++i) {
        // The remainder picks the shape of the row: 0 and 3 have only an upper limit, 1 and 4 only
        // a lower one, and 2 and 5 are the range from -1 to 7.
        double l = -c_infinity, u = c_infinity;
        if (i % 3 == 0) u = values[rng() % 8];
        if (i % 3 == 1) l = values[rng() % 8];
        if (i % 3 == 2) l = -1, u = 7;
        s->get_row_infos().emplace_back(zt::lp::name_t(("r" + std::to_string(i)).c_str()), zt::lp::ineq_type::unknown, l, u);
    }
    // The rows were added with an unknown type; this derives it from their limits, so it has to
    // run after the last row is in place.
    s->create_ineq_type_by_borders();
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = 0; j < 10; ++j)
            if (rng() % 3 == 0) s->add_cell(i, j, values[rng() % 8]);
    // About half of the columns get an objective term, and the last ones may get none. The size is
    // therefore set to the ten columns afterwards, so that the objective covers each column.
    for (size_t j = 0; j < 10; ++j)
        if (rng() % 2) s->add_objective_item(j, values[rng() % 8]);
    s->update_objective_size(10);
    return s;
}

// Saves the storage and returns the text of the file. The path is taken from the storage after
// saving, and callers use s->get_file_name() in the same way to read the file back. ASSERT_TRUE
// can stand only in a function returning void, which the lambda is; if saving fails, it leaves the
// lambda and the returned text is empty.
std::string write_ztlp(lp_test::env& env, const std::shared_ptr<zt::lp::lp_storage>& s, const std::string& stem) {
    zt::keld::ztlp_parser w;
    w.set_storage(s);
    std::string text;
    env.lines([&] {
        ASSERT_TRUE(w.save_data_to_file(stem));
        text = read_text(s->get_file_name());
    });
    return text;
}

// Two checks that complete each other. An item the writer left out would be missing from both
// texts, and these would still agree, so the model read back is also compared with the one
// generated. Equal texts in turn show that reading and writing again changes no digit or order.
// The stems "a" and "b" keep the two files apart.
TEST(ztlp_round_trip, write_read_write_gives_the_same_text) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const auto s = generated(seed);
        const std::string first = write_ztlp(env, s, "a" + std::to_string(seed));
        const ztlp_read r = read_ztlp(env, s->get_file_name());
        ASSERT_TRUE(r.ok) << r.log;
        expect_same(shape_of(*r.storage), shape_of(*s));
        EXPECT_TRUE(write_ztlp(env, r.storage, "b" + std::to_string(seed)) == first);
    }
}

// The same round trip for models that come from MPS files rather than from the generator, so the
// storage is filled by another reader.
TEST(ztlp_round_trip, netlib_files_read_by_the_mps_reader) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const char* file : {"afiro.mps", "adlittle.mps", "blending.mps", "flugpl.mps"}) {
        SCOPED_TRACE(file);
        zt::keld::mps_parser mps;
        env.lines([&] { mps.parse_file_data(instance(file)); });
        const auto s = mps.get_storage();
        // The result of the MPS read is not looked at; this check stands in for it and stops the
        // test before an empty model could pass the comparisons.
        ASSERT_TRUE(s && !s->is_empty());
        // A header value ends at a blank: the MPS NAME line's extra words cannot travel in ZTLP.
        const std::string name = s->get_model_name();
        // Without a blank, find gives npos and substr keeps the whole name. The cut must come
        // before writing, since the comparison below is made against this same storage.
        s->set_model_name(name.substr(0, name.find(' ')));
        const std::string first = write_ztlp(env, s, "n");
        const ztlp_read r = read_ztlp(env, s->get_file_name());
        ASSERT_TRUE(r.ok) << r.log;
        expect_same(shape_of(*r.storage), shape_of(*s));
        EXPECT_TRUE(write_ztlp(env, r.storage, "m") == first);
    }
}


// A name field is a name in quotes (\" a quote, \\ a backslash) or a word without blanks and
// quotes; any other field refuses its line, naming it, on row and column lines alike. Names with
// blanks, quotes and backslashes are written so and read back whole.
TEST(ztlp_reader, names_read_as_quoted_or_the_line_refused) {
    app_test::scratch_dir dir;
    lp_test::env env;
    struct name_case {
        const char* field;
        const char* name;   // nullptr: refused
        const char* fault;  // in the refusal line
    };
    // The fields are C++ literals, so the third one reads "y\\z" in the file and gives y\z. A
    // backslash before any other letter stays as it is: "y\q" keeps both characters. An empty pair
    // of quotes is a valid, empty name, and blanks after the closing quote are ignored.
    const name_case cases[] = {
        {"\"y a\"", "y a", ""},
        {"\"y\\\"q\"", "y\"q", ""},
        {"\"y\\\\z\"", "y\\z", ""},
        {"\"y\\q\"", "y\\q", ""},
        {"\"\"", "", ""},
        {"y", "y", ""},
        {"\"y\"  \t", "y", ""},
        {"\"y a", nullptr, "has no closing quote"},
        {"y\"q", nullptr, "holds a quote"},
        {"y a", nullptr, "text <a> follows the name <y>"},
        {"\"y\" z", nullptr, "text <z> follows the name"},
    };
    for (const bool row : {true, false}) {
        for (const name_case& c : cases) {
            SCOPED_TRACE(std::string(row ? "row " : "column ") + c.field);
            // The column line leaves out its bounds part, so the name field follows the index
            // directly; the row line needs its bracket part.
            const std::string line = row ? std::string("r 0 [-inf L 4] \t") + c.field : std::string("c 0  \t") + c.field;
            write_text("n.ztlp", std::string("p rows=1  columns=1 \n") + line + "\n");
            const ztlp_read r = read_ztlp(env, "n.ztlp");
            if (c.name == nullptr) {
                EXPECT_FALSE(r.ok);
                EXPECT_NE(r.log.find(c.fault), std::string::npos) << r.log;
                EXPECT_NE(r.log.find("lines that cannot be read as written: 1, the first in line 2"), std::string::npos)
                    << r.log;
                // A refused line has no name to compare, so the lookup in the storage is skipped.
                continue;
            }
            const zt::lp::name_t& got = row ? r.storage->get_row_info(0).get_name() : r.storage->get_col_info(0).get_name();
            EXPECT_STREQ(got.c_str(), c.name) << r.log;
        }
    }
    // Written and read back: each name whole, "y a" and "y b" two names.
    auto s = lp_test::make_storage({{0, 1, zt::lp::var_type::floating}, {0, 1, zt::lp::var_type::floating}},
                                   {{-c_infinity, 4}, {1, c_infinity}}, {{0, 0, 1}, {1, 1, 1}}, {1, 1});
    // The first two share the word before the blank, so a reader that stopped there would call
    // both columns "y". The other two hold a quote and a backslash, which the writer has to
    // escape.
    const char* const names[] = {"y a", "y b", "q\"x", "a\\b"};
    s->col_info(0).set_name(zt::lp::name_t(names[0]));
    s->col_info(1).set_name(zt::lp::name_t(names[1]));
    s->get_row_infos()[0].set_name(zt::lp::name_t(names[2]));
    s->get_row_infos()[1].set_name(zt::lp::name_t(names[3]));
    write_ztlp(env, s, "names");
    // Saving stored the path in s, so the file just written is the one read here.
    const ztlp_read back = read_ztlp(env, s->get_file_name());
    ASSERT_TRUE(back.ok) << back.log;
    EXPECT_STREQ(back.storage->get_col_info(0).get_name().c_str(), names[0]);
    EXPECT_STREQ(back.storage->get_col_info(1).get_name().c_str(), names[1]);
    EXPECT_STREQ(back.storage->get_row_info(0).get_name().c_str(), names[2]);
    EXPECT_STREQ(back.storage->get_row_info(1).get_name().c_str(), names[3]);
}

} // namespace
