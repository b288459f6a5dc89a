// CPLEX LP reader and writer.
#include <filesystem>
#include <string>

#include "engines/lp/readers/ibm_lp_parser.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using zt::lp::c_infinity;
using zt::lp::ineq_type;
using zt::lp::var_type;

// Outcome of one read. The storage is kept even when ok is false, since some tests look at what a
// refused file left in it. The shared pointer keeps it alive after the parser is gone.
struct lp_read {
    bool ok;
    std::shared_ptr<zt::lp::lp_storage> s;
    std::string log;
};

// Writes the text to t.lp by a relative name and parses it with a fresh parser, so callers set up
// a scratch_dir first and a later read replaces the file of an earlier one. The name matters: some
// expected messages quote <t.lp>.
lp_read read_lp(lp_test::env& env, const std::string& text) {
    write_text("t.lp", text);
    zt::keld::ibm_lp_parser p;
    lp_read r{false, nullptr, ""};
    r.log = env.lines([&] { r.ok = p.parse_file_data("t.lp"); });
    r.s = p.get_storage();
    return r;
}

TEST(lp_reader, minimal_model) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Without a Bounds section the columns keep their default bounds, so y has no upper limit.
    // Columns are numbered as they are first met, which makes the objective vector {1, 2} for x
    // and y.
    const lp_read r = read_lp(env, "Minimize\n obj: x + 2 y\nSubject To\n c1: x + y >= 1\nEnd\n");
    ASSERT_TRUE(r.ok) << r.log;
    const zt::lp::lp_storage& s = *r.s;
    ASSERT_EQ(s.get_row_count(), 1u);
    EXPECT_EQ(s.get_row_info(0).get_name().compare("c1"), 0);
    EXPECT_EQ(s.get_row_left_border(0), 1.0);
    // A >= row has its number on the left border and stays open on the right.
    EXPECT_EQ(s.get_row_right_border(0), c_infinity);
    ASSERT_EQ(s.get_col_count(), 2u);
    EXPECT_EQ(s.get_objective(), (std::vector<double>{1, 2}));
    EXPECT_EQ(s.get_upper_var_bound(1), c_infinity);
    EXPECT_FALSE(s.get_maximization());
    EXPECT_EQ(s.get_objective_name(), "obj");
    EXPECT_NE(r.log.find(" CPLX_LP parser : {OK} parsed <2> cells"), std::string::npos) << r.log;
}

TEST(lp_reader, sections_rows_bounds_and_types) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string text = "\\ a comment\n"
                             "Maximize profit_model\n"
                             " obj: 3 x + 3 * y - z + 2.5 w + 1e-05 v\n"
                             "   + 4\n"
                             "Subject To\n"
                             " c1: x + y\n"
                             "  + z <= 3\n"
                             " c2:\n"
                             " w - v >= -1.5e1\n"
                             " x + w = 2\n"
                             " c1: x >= 1\n"
                             " c3: x =< 3\n"
                             " c5: x < 4\n"
                             " c7: z <= 3\n"
                             "subject: x + z <= 9\n"
                             "Bounds\n"
                             " 3 <= x <= 8\n"
                             " y <= 1e30\n"
                             " z free\n"
                             " w = 4\n"
                             " v >= -inf\n"
                             " 4 = x\n"
                             " q <= 5\n"
                             "Generals\n"
                             " y\n"
                             " y q\n"
                             "Binaries\n"
                             " v \n"
                             "End\n";
    const lp_read r = read_lp(env, text);
    ASSERT_TRUE(r.ok) << r.log;
    const zt::lp::lp_storage& s = *r.s;
    const std::string& log = r.log;
    EXPECT_TRUE(s.get_maximization());
    // The word after Maximize on the same line is the model's name, not a part of the objective.
    EXPECT_EQ(s.get_model_name(), "profit_model");
    // The objective goes on over the next line, and its lone constant becomes the offset instead
    // of a coefficient.
    EXPECT_EQ(s.get_objective_offset(), 4.0);
    const size_t x = col(s, "x"), y = col(s, "y"), z = col(s, "z"), w = col(s, "w"), v = col(s, "v");
    // col gives SIZE_MAX for a name it does not find. The test stops here before v could index far
    // outside the objective vector.
    ASSERT_NE(v, SIZE_MAX);
    EXPECT_EQ(s.get_objective()[x], 3);
    EXPECT_EQ(s.get_objective()[y], 3);
    EXPECT_EQ(s.get_objective()[z], -1);
    EXPECT_EQ(s.get_objective()[w], 2.5);
    EXPECT_EQ(s.get_objective()[v], 1e-05);
    // c1 (x y z over two lines), c2 (label alone), r_2, c1 again (both rows kept), c3 (=<), c5,
    // c7, subject.
    std::vector<std::string> names;
    for (const auto& row : s.get_row_infos()) names.push_back(row.get_name().c_str());
    // A row without a label is named after its zero-based position: x + w = 2 is the third row,
    // hence r_2. The second c1 keeps its name although it is taken, so row names need not be
    // unique in the storage.
    EXPECT_EQ(names, (std::vector<std::string>{"c1", "c2", "r_2", "c1", "c3", "c5", "c7", "subject"}));
    EXPECT_EQ(s.get_row_right_border(0), 3.0);
    // The right side -1.5e1 is read with its sign and exponent, and the row's label stands alone
    // on the line before it.
    EXPECT_EQ(s.get_row_left_border(1), -15.0);
    EXPECT_EQ(s.get_ineq_type(2), ineq_type::equality);
    EXPECT_EQ(s.get_ineq_type(3), ineq_type::greater_equal);
    EXPECT_EQ(s.get_row_left_border(3), 1.0);
    EXPECT_EQ(s.get_ineq_type(4), ineq_type::less_equal);
    EXPECT_EQ(s.get_row_right_border(4), 3.0);
    // A strict < is taken as <=, as is the =< of c3.
    EXPECT_EQ(s.get_ineq_type(5), ineq_type::less_equal);
    // The summands are the terms of each row in file order, 13 in all. A term lost at a line
    // break, or two rows merged into one, would change the sum.
    EXPECT_EQ(s.get_cell_count(), 3u + 2 + 2 + 1 + 1 + 1 + 1 + 2);
    // Neighbouring names must not run together into one column xy.
    EXPECT_EQ(col(s, "xy"), SIZE_MAX);
    EXPECT_NE(log.find("CPLX_LP file: the row name <c1> of line 6 is used again in line 11; both rows are kept"),
              std::string::npos)
        << log;
    // The spellings =< and < are accepted forms of <=, so they must not draw a warning about the
    // sign.
    EXPECT_EQ(log.find("Incorrect sign"), std::string::npos) << log;
    // Bounds: x [3, 8], then fixed at 4 by 4 = x; y upper 1e30; z free; w fixed 4; v lower -inf
    // then binary.
    EXPECT_EQ(s.get_lower_var_bound(x), 4.0);
    // A later bound replaces an earlier one: 3 <= x <= 8 comes first, then 4 = x sets both sides
    // to 4. The number may stand on either side of the sense.
    EXPECT_EQ(s.get_upper_var_bound(x), 4.0);
    EXPECT_EQ(s.get_upper_var_bound(y), 1e30);
    EXPECT_EQ(s.get_lower_var_bound(z), -c_infinity);
    EXPECT_EQ(s.get_lower_var_bound(w), 4.0);
    EXPECT_EQ(s.get_upper_var_bound(w), 4.0);
    EXPECT_EQ(s.get_var_type(y), var_type::integer);
    EXPECT_EQ(s.get_var_type(v), var_type::binary);
    // A name first met in Bounds or on a type line is a column of the model.
    const size_t q = col(s, "q");
    // q stands in no row and not in the objective. It exists through its bound line and the
    // Generals section, and its cost is 0.
    ASSERT_NE(q, SIZE_MAX);
    EXPECT_EQ(s.get_upper_var_bound(q), 5.0);
    EXPECT_EQ(s.get_var_type(q), var_type::integer);
    EXPECT_EQ(s.get_objective()[q], 0.0);
    // Text after End is no part of the model: it refuses the file, as HiGHS's reader refuses it.
    EXPECT_FALSE(read_lp(env, text + " stop here\n").ok);
}

TEST(lp_reader, quadratic_part_and_objective_after_constraints) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Two things are tried at once: a quadratic part in the first objective, and a second
    // objective after the constraints.
    const lp_read r = read_lp(env, "min\n obj: x + [ x ^ 2 ] / 2\nst\n c1: x + y >= 1\nmin\n obj: 5 y + 2 x\nend\n");
    // The storage has no quadratic part: the model is refused rather than solved without it.
    EXPECT_FALSE(r.ok) << r.log;
    EXPECT_NE(r.log.find("CPLX_LP file: line 2: the objective has a quadratic part [ x ^ 2 ]; quadratic objectives "
                         "are read by HiGHS's reader (-vevo.use_zt_reader=false)"),
              std::string::npos)
        << r.log;
    // The log also shows how the bracket was taken apart: its inner text, the row it belongs to
    // and the divisor after it.
    EXPECT_NE(r.log.find("Quadratic function = \" x ^ 2 \" __ in row = obj"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("denominator = 2.000000"), std::string::npos);
    const size_t y = col(*r.s, "y");
    // The coefficient 5 comes from the second objective, so the reader went on through the file
    // after the refused quadratic part.
    EXPECT_EQ(r.s->get_objective()[y], 5.0);
}

TEST(lp_reader, ranged_rows_and_constraints_over_several_lines) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // Each case gives the constraint lines, the rows the storage should end up with, a message or
    // nullptr for a log without warnings, and whether the file as a whole is refused. In a refused
    // case the expected rows are those that could still be read.
    const struct {
        const char* constraints;
        rows_t rows;
        const char* warning;
        bool refused = false;
    } table[] = {
        {" c1: -5 <= x + y <= 10\n", {{"c1", {-5, 10}}}, nullptr},
        {" c1: 10 >= x + y >= -5\n", {{"c1", {-5, 10}}}, nullptr},
        {" c1: -inf <= x + y <= 10\n", {{"c1", {-c_infinity, 10}}}, nullptr},
        {" c1: 3 <= x + y <= 3\n", {{"c1", {3, 3}}}, nullptr},
        {" c1: -5 <=\n   x + y\n   <= 10\n c2: x - y >= 1\n", {{"c1", {-5, 10}}, {"c2", {1, c_infinity}}}, nullptr},
        {" c1: x + y <=\n   10\n c2: x - y >= 1\n", {{"c1", {-c_infinity, 10}}, {"c2", {1, c_infinity}}}, nullptr},
        {" c1: x\n + y\n <=\n 10\n", {{"c1", {-c_infinity, 10}}}, nullptr},
        {" x + y >=\n 2\n x - y <= 3\n", {{"r_0", {2, c_infinity}}, {"r_1", {-c_infinity, 3}}}, nullptr},
        // The writer's form of a ranged row: two rows.
        {" c1: x + y >= -5\n c1_r: x + y <= 10\n", {{"c1", {-5, c_infinity}}, {"c1_r", {-c_infinity, 10}}}, nullptr},
        // Senses that make no ranged row: the row cannot be read as written, the model is refused.
        {" c1: -5 <= x + y >= 10\n c2: x - y >= 1\n", {{"c2", {1, c_infinity}}}, "Incorrect sign (>=) in equation.",
         true},
        {" c1: 1 = x + y = 1\n c2: x - y >= 1\n", {{"c2", {1, c_infinity}}}, "Incorrect sign (=) in equation.", true},
        {" c1: -5 =< x + y =< 10\n", {{"c1", {-5, 10}}}, nullptr},
        {" c1: 10 => x + y => -5\n", {{"c1", {-5, 10}}}, nullptr},
        // A constraint cut short, or one with a number where a term should stand, cannot be read as
        // written: refused, naming the line it began on.
        {" c1: x + y >=\n c2: x - y >= 1\n", {{"c2", {1, c_infinity}}},
         "CPLX_LP file: line 4: constraint <c1> ends before its sense and right side", true},
        {" c1: x +\n y\n c2: x - y >= 1\n", {{"c2", {1, c_infinity}}},
         "CPLX_LP file: line 4: constraint <c1> ends before its sense and right side", true},
        {" c1: 3 <= x + y\n c2: x - y >= 1\n", {{"c2", {1, c_infinity}}},
         "CPLX_LP file: line 4: constraint <c1> has the number 3 where a term should stand", true},
        // A constant among the terms moves to the other side(s); a repeated term adds to its cell.
        {" c1: x + y + 3 <= 10\n", {{"c1", {-c_infinity, 7}}}, nullptr},
        {" c1: -5 <= x + 2 + y - 0.5 <= 10\n", {{"c1", {-6.5, 8.5}}}, nullptr},
        {" c1: 4 + x - y = 1\n", {{"c1", {-3, -3}}}, nullptr},
        {" c1: 3 x + y - 2 x >= 1\n", {{"c1", {1, c_infinity}}}, nullptr},
        {" c1: x + y\n + x - x <= 2\n", {{"c1", {-c_infinity, 2}}}, nullptr},
        // Signs apart from their numbers.
        {" c1: - 5 <= x + y <= + 10\n", {{"c1", {-5, 10}}}, nullptr},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.constraints);
        const lp_read r = read_lp(env, std::string("Minimize\n obj: x + y\nSubject To\n") + t.constraints + "End\n");
        // The row checks below run for refused files too: the faulty c1 must be absent while a
        // sound c2 after it is kept.
        ASSERT_EQ(r.ok, !t.refused) << r.log;
        const shape got = shape_of(*r.s);
        // The borders are compared exactly, including those shifted by constants. In -5 <= x + 2 +
        // y - 0.5 <= 10 the constants add to 1.5, which leaves x + y between -6.5 and 8.5. These
        // values are exact in binary, so no tolerance is needed.
        EXPECT_EQ(got.rows, t.rows);
        for (const auto& row : t.rows) {
            const auto x = got.cells.find({row.first, "x"}), y = got.cells.find({row.first, "y"});
            ASSERT_TRUE(x != got.cells.end() && y != got.cells.end()) << row.first << "\n" << r.log;
            // The coefficient is 1 after repeated terms are added up too: 3 x - 2 x and x + x - x
            // both leave one cell with 1.
            EXPECT_EQ(x->second, 1.0);
            // The absolute value lets rows with x - y share this check with rows that have x + y.
            EXPECT_EQ(std::abs(y->second), 1.0);
        }
        if (t.warning) {
            EXPECT_NE(r.log.find(t.warning), std::string::npos) << r.log;
        } else {
            // A case without a message must be read without any warning from the keld reader, so a
            // row that is right but drew a complaint still fails.
            EXPECT_EQ(r.log.find("{WARNG}|[keld]"), std::string::npos) << r.log;
        }
    }
    // One-character lines are data: a right side and a general variable.
    const lp_read short_lines = read_lp(env, "Minimize\n obj: x + y\nSubject To\n c1: x + y >=\n 2\nGenerals\n y\nEnd\n");
    ASSERT_TRUE(short_lines.ok) << short_lines.log;
    // The 2 on a line of its own closes c1 as its right side and does not begin a new row.
    EXPECT_EQ(short_lines.s->get_row_left_border(0), 2.0);
    EXPECT_EQ(short_lines.s->get_var_type(col(*short_lines.s, "y")), var_type::integer);
    // Sides that cross cannot be held as stated: the model is refused.
    const lp_read crossed = read_lp(env, "Minimize\n obj: x + y\nSubject To\n c1: 10 <= x + y <= -5\nEnd\n");
    // Sides that are equal are accepted as an equality, as 3 <= x + y <= 3 in the table shows.
    // Here 10 lies above -5 and no value of x + y could meet both.
    EXPECT_FALSE(crossed.ok);
    EXPECT_NE(crossed.log.find("Row <c1> has its lower side 10 above its upper side -5; the model is refused."),
              std::string::npos)
        << crossed.log;
}

TEST(lp_reader, failures_give_false_with_a_message) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // A text, a piece of the log it must produce, and the expected result. Most cases fail. Those
    // with ok set are near neighbours of a failing text that must still be read.
    struct row {
        const char* text;
        const char* log;
        bool ok = false;
    };
    // Positions in the messages count from 0. In " c1: x + y <= 4" the sign is at 11, counted over
    // the whole line. In the notes, the place in the line refers to the quoted line data, without
    // leading blank and label: in "+ 2 y z <= 2" the y is at 4, and its place in the whole file is
    // 45, the 40 characters of the five lines before plus 5.
    const row rows[] = {
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\n",
         "CPLX_LP file: no <end> keyword; the text ends in line 4 without it, so it is cut off; the model is refused"},
        {"Minimize\n obj: x\nSubject To\n c1: x + invalid_column_name >= 1\nEnd\n",
         "CPLX_LP format: invalid column infos (column names are empty)"},
        {"Minimize\n obj: x\nSubject To\n c1: x >=\nEnd\n", "Line has no right part."},
        // A line that is no part of its section: rows in the objective (a misspelled keyword), text
        // before any section, bound lines that are no bounds.
        {"Maximize\n obj: x + 2 y\nSubjct To\n c1: x + y <= 4\n c2: x - y >= -2\nBounds\n x <= 3\nEnd\n",
         "CPLX_LP file: line 4: the objective holds the comparison sign <<> (pos 11): a constraint or bound stands in "
         "the objective section; is a section keyword misspelled?"},
        {"a model\nMinimize\n obj: x\nSubject To\n c1: x >= 1\nEnd\n",
         "CPLX_LP file: line 1: the line stands before any section keyword (Minimize, Maximize, Subject To, ...)"},
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n bounds\nEnd\n",
         "CPLX_LP file: line 6: the line is no bound (a sense and a number, or free)"},
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n x <= y\nEnd\n", "token <y> in line 6 is not a number"},
        // A row is read once the next line begins: its note shows its own line and place.
        {"Minimize\n obj: x + y\nSubject To\n c4: inf <= 2\n c5: x + y >= 1\nEnd\n",
         "line 4: constraint <c4> has the number inf where a term should stand \t__ Info: {Line number <4>; pos in "
         "line <0>; file global pos <37>; line data \"inf <= 2\";"},
        {"Minimize\n obj: x\n + y\nSubject To\n c4: x\n + 2 y z <= 2\n c5: x + y >= 1\nEnd\n",
         "line 6: the term <y z> holds words without an operator between them; a name holds no blank (is an operator "
         "missing or a keyword misspelt?) \t__ Info: {Line number <6>; pos in line <4>; file global pos <45>; line "
         "data \"+ 2 y z <= 2\";"},
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n 1 <= 3\nEnd\n",
         "CPLX_LP file: line 6: the bound <1 <= 3> names no column"},
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\nBounds\n x <=\nEnd\n",
         "CPLX_LP file: line 6: the bound <x <=> ends before its number"},
        {"Minimize\n obj: x\nSubject To\n c1: x >= 1\nGenerals\n x <= 3\nEnd\n",
         "CPLX_LP file: line 6: the word <<=> on a generals line is no column name"},
        {"", "<t.lp> holds no text"},
        {" \n\t\n", "<t.lp> holds no text"},
        // A model needs columns only: an empty constraint section, or none, is a model (HiGHS
        // writes such files); no column at all is none.
        {"min\n obj: -1 x1 \nst\nbounds\n x1 = 0\nbin\n x1\ngen\nsemi\nend\n", " CPLX_LP parser : {OK} parsed <0> cells",
         true},
        {"Maximize\n obj: x + y\nBounds\n x <= 4\n y <= 1\nEnd\n", " CPLX_LP parser : {OK} parsed <0> cells", true},
        {"Minimize\nSubject To\nEnd\n", "CPLX_LP file: the text holds no columns (variables); the model is refused"},
        // Quadratic parts and special ordered sets, which the storage cannot hold, refuse the model.
        {"Minimize\n obj: x\nSubject To\n c1: x + [ x * y ] <= 1\nEnd\n",
         "CPLX_LP file: line 4: row <c1> has a quadratic part [ x * y ]; no reader here takes quadratic constraints"},
        {"Minimize\n obj: x\n   + [ 2 x ^ 2 ] / 2\nSubject To\n c1: x >= 1\nEnd\n",
         "CPLX_LP file: line 3: the objective has a quadratic part [ 2 x ^ 2 ]"},
        {"Minimize\n obj: - x - y\nSubject To\n c1: x + y <= 10\nSOS\n s1: S1:: x:1 y:2\nEnd\n",
         "CPLX_LP file: line 6: the sos section of line 5 holds special ordered sets, which the LP storage cannot "
         "hold and no engine here solves (HiGHS's reader, -vevo.use_zt_reader=false, refuses them too)"},
        {"Minimize\n obj: - x - y\nSubject To\n c1: x + y <= 10\nsos\nEnd\n", " CPLX_LP parser : {OK} parsed <2> cells",
         true},
        {"Minimize\n obj: x + [ ] / 2\nSubject To\n c1: x >= 1\nEnd\n", " CPLX_LP parser : {OK} parsed <1> cells",
         true},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.text);
        const lp_read r = read_lp(env, t.text);
        EXPECT_EQ(r.ok, t.ok) << r.log;
        // The text is checked whatever the result: a refused file must say why, and an accepted
        // one must report its cell count.
        EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
        if (t.ok) {
            // An accepted file must not log an error on the way, so a complaint that is reported
            // and then ignored fails the case.
            EXPECT_EQ(r.log.find("{ERROR}|[keld]"), std::string::npos) << r.log;
        }
    }
    zt::keld::ibm_lp_parser p;
    // The empty file name has a test of its own, because read_lp passes a fixed name.
    const std::string out = env.lines([&] { EXPECT_FALSE(p.parse_file_data("")); });
    EXPECT_NE(out.find("File name is empty"), std::string::npos) << out;
}

TEST(lp_writer, text_of_a_small_model) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // x needs a bounds line for its upper limit of 10. y has the default bounds from 0 to
    // infinity, so it appears under generals and gets no bounds line.
    auto s = lp_test::make_storage({{0, 10, var_type::floating}, {0, c_infinity, var_type::integer}},
                                   {{1, c_infinity}}, {{0, 0, 1}, {0, 1, 1}}, {1, 2});
    s->get_col_infos()[0].set_name("x");
    s->get_col_infos()[1].set_name("y");
    s->get_row_infos()[0].set_name("c1");
    zt::keld::ibm_lp_parser p;
    p.set_storage(s);
    ASSERT_TRUE(p.save_data_to_file("w"));
    // The whole text is compared, down to the blanks at the line ends, so a change in the writer's
    // spacing shows here. The base name w is extended to w_(m)_out.lp, and the coefficient 1 is
    // left out before x and y.
    EXPECT_EQ(read_text("w_(m)_out.lp"), "\\ name m \nminimize \n   obj:  x + 2 y \nsubject to \n   c1:  x + y  >= 1 \n"
                                          "bounds \n   0 <= x <= 10 \ngenerals \n   y \nend \n");
    // A storage without columns and rows gives no file but a refusal, and the message names the
    // target that was asked for.
    zt::keld::ibm_lp_parser empty;
    empty.set_storage(std::make_shared<zt::lp::lp_storage>());
    const std::string out = env.lines([&] { EXPECT_FALSE(empty.save_data_to_file("e")); });
    EXPECT_NE(out.find("LP storage for <lp> file is empty! (saving to file: <e>)"), std::string::npos) << out;
}

// A name with a blank or ':' would read back as two words or a row label: the writer refuses it.
TEST(lp_writer, names_the_format_cannot_hold_are_not_written) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // In each case one of the two names is faulty and the other is plain, so the message must name
    // the right kind, column or row, as well as the name itself.
    const struct {
        const char* column;
        const char* row;
        const char* message;
    } table[] = {
        {"x y", "c1", "CPLX_LP writer: the column name <x y> holds a blank or ':'"},
        {"x", "c 1", "CPLX_LP writer: the row name <c 1> holds a blank or ':'"},
        {"a:b", "c1", "CPLX_LP writer: the column name <a:b> holds a blank or ':'"},
        // Read back, these would be other terms, a number, a comment or the end of a line.
        {"a-b", "c1", "CPLX_LP writer: the column name <a-b> holds a character the LP format cannot hold in a name"},
        {"1x", "c1", "CPLX_LP writer: the column name <1x> holds a character the LP format cannot hold"},
        {"x\\y", "c1", "CPLX_LP writer: the column name <x\\y> holds a character the LP format cannot hold"},
        {"u;v", "c1", "CPLX_LP writer: the column name <u;v> holds a character the LP format cannot hold"},
        {"x[", "c1", "CPLX_LP writer: the column name <x[> holds a character the LP format cannot hold"},
        {"x", "r+1", "CPLX_LP writer: the row name <r+1> holds a character the LP format cannot hold"},
        {"inf", "c1", "CPLX_LP writer: the column <inf> needs a bound line, where the LP format reads its name as a "
                      "number; the MPS format holds it"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.message);
        // The column is boxed in [0, 10] and therefore needs a bounds line. That is what makes the
        // name inf fail: in 0 <= inf <= 10 it would be read back as a number.
        auto s = lp_test::make_storage({{0, 10, var_type::floating}}, {{1, c_infinity}}, {{0, 0, 1}}, {1});
        s->get_col_infos()[0].set_name(t.column);
        s->get_row_infos()[0].set_name(t.row);
        zt::keld::ibm_lp_parser p;
        p.set_storage(s);
        const std::string out = env.lines([&] { EXPECT_FALSE(p.save_data_to_file("w")); });
        EXPECT_NE(out.find(t.message), std::string::npos) << out;
        // The refusal must come before a file is left behind. All cases share one scratch
        // directory, so a file written by one of them would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists("w_(m)_out.lp"));
    }
}

} // namespace
