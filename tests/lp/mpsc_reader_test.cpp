// The compressed MPS reader: its codes, check lines, sections, and the expanded MPS output.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/log_manager.h"
#include "core/param_manager.h"
#include "engines/lp/keld/keld_param.h"
#include "engines/lp/readers/mpsc_parser.h"
#include "mpsc_test_encoder.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;
using mpsc_test::ch;
using zt::lp::c_infinity;

// The result of one read, detached from the parser that made it. The storage is shared, so it
// outlives the parser, and it is taken after a failed read too, which lets a test look at what was
// read before the refusal.
struct mpsc_read {
    bool ok = false;
    std::string log;
    std::shared_ptr<zt::lp::lp_storage> storage;
};

// The default file name matters to some tests: a model without a name of its own is named m after
// m.mpsc.
mpsc_read read_mpsc(lp_test::env& env, const std::string& text, const std::string& file = "m.mpsc") {
    write_text(file, text);
    zt::keld::mpsc_parser p;
    mpsc_read r;
    // env.lines returns what is logged while the lambda runs, so the parse has to happen inside
    // it.
    r.log = env.lines([&] { r.ok = p.parse_file_data(file); });
    r.storage = p.get_storage();
    return r;
}

// A small LP with every row type, a range, every bound type and table references.
mpsc_test::model small_model() {
    mpsc_test::model m;
    // Values elsewhere in the model refer to this table as #1 to #3, counted from 1: #1 is 1.5, #2
    // is -2.5e20 and #3 is 0.001.
    m.numbers = {"1.5", "-2.5e20", "0.001"};
    // The first letter is the row type and the rest is the name. Row numbers count from 1 and
    // include the objective, so row 1 is COST and row 2 is LIM1.
    m.rows = {"NCOST", "LLIM1", "GLIM2", "EMYEQN", "LR09"};
    // Each pair is a row number and a value. There are 17 pairs: 4 in row 1, which are objective
    // coefficients, and 13 in constraint rows.
    m.columns = {{"X01", {{1, "1"}, {2, "1"}, {3, "#1"}, {5, "1"}}},
                 {"X02", {{1, "-3"}, {2, "2.25"}, {4, "-1"}}},
                 {"X03", {{1, "#3"}, {3, "100"}, {4, "7e-15"}, {5, "123456"}}},
                 {"X04", {{2, "-0.5"}, {5, "12345e7"}}},
                 {"X05", {{1, "2"}, {4, "1"}}},
                 {"X06", {{3, "1"}}},
                 {"X07", {{5, "-1"}}}};
    // Row 5 refers to #2, so R09 gets the side -2.5e20, whose magnitude is above the limit of
    // 1e20.
    m.rhs = {{2, "4"}, {3, "1"}, {4, "7"}, {5, "#2"}};
    m.ranges = {{2, "2.5"}, {4, "-3"}};
    // A bound is a column number, a value and a type code. Codes 1 to 5 are UP, LO, FX, FR and MI.
    // Codes 4 to 6 carry no number, hence the empty strings.
    m.bounds = {{1, "4", 1}, {2, "-1", 2}, {3, "#1", 3}, {4, "", 4}, {5, "", 5}, {6, "", 6}, {7, "10", 1}};
    return m;
}

// The digits are the printable ASCII characters from ! to ~ without the colon and the backslash:
// 94 - 2 = 92. A digit's value is its character code minus 33, less one behind the colon and one
// more behind the backslash. So 9 is 57 - 33 = 24, the semicolon is 59 - 33 - 1 = 25, and ] is 93
// - 33 - 2 = 58.
TEST(mpsc_codes, alphabet_and_digit_values) {
    zt::keld::mpsc_parser p;
    EXPECT_EQ(mpsc_test::alphabet().size(), 92u);
    for (uint32_t i = 0; i < 92; ++i) {
        EXPECT_EQ(zt::keld::mpsc_parser::alphabet_char(i), ch(i));
        EXPECT_EQ(p.digit_value(ch(i)), i);
    }
    // A character that is no digit has the value 92, one past the highest digit 91. The last two
    // rows are bytes that are negative where char is signed, which a lookup by plain char would
    // get wrong.
    const struct {
        char c;
        uint32_t digit;
    } spots[] = {{'!', 0}, {'9', 24}, {';', 25}, {'>', 28}, {'P', 46}, {'[', 57}, {']', 58}, {'~', 91},
                 {':', 92}, {'\\', 92}, {' ', 92}, {'\t', 92}, {'\0', 92}, {'\x80', 92}, {'\xff', 92}};
    for (const auto& s : spots) EXPECT_EQ(p.digit_value(s.c), s.digit) << static_cast<int>(s.c);
}

// An index code shows its own end, so no separator follows it. One digit from 23 to 45 stands for
// 0 to 22. Otherwise the first digit is below 23, the code counts in base 46, and a digit of 46 or
// more closes it with its value less 46. In #X the digits are 2 and 54, so the index is 2 * 46 +
// (54 - 46) = 100.
TEST(mpsc_codes, index_codes) {
    app_test::scratch_dir dir;
    lp_test::env env;
    zt::keld::mpsc_parser p;
    // The field rest is what the view has to hold afterwards. P has the value 46, cannot begin an
    // index, and is left in place. A code that runs past the line or beyond 32 bits is consumed,
    // so reading can go on behind it. The value 0xFFFFFFFF marks both kinds of failure.
    const struct {
        const char* code;
        uint32_t index;
        const char* rest;
        const char* error;
    } table[] = {{">", 5, "", nullptr},
                 {"8", 0, "", nullptr},
                 {"O", 22, "", nullptr},
                 {"#X>", 100, ">", nullptr},
                 {"!!!!X", 8, "", nullptr},  // leading zero digits
                 {"P", 0xFFFFFFFF, "P", "Bad index in <P>"},
                 {"", 0xFFFFFFFF, "", "Bad index in <>"},
                 {"#", 0xFFFFFFFF, "", "Bad index in <#>"},     // runs past the line
                 {"#L", 0xFFFFFFFF, "", "Bad index in <#L>"},   // runs past the line
                 {"#LLLLLLLX>", 0xFFFFFFFF, ">", "Bad index in <#LLLLLLLX>>"}}; // beyond 32 bits
    for (const auto& t : table) {
        SCOPED_TRACE(t.code);
        std::string_view text(t.code);
        uint32_t k = 0;
        const std::string log = env.lines([&] { k = p.expand_index(text); });
        EXPECT_EQ(k, t.index);
        EXPECT_EQ(text, t.rest);
        if (t.error) {
            EXPECT_NE(log.find(t.error), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
    // Several of these values lie where the code changes shape: 23 is the first index that needs a
    // second character, 46 the first with a leading digit of 1, 2115 is 46 * 46 - 1, and 97335 is
    // 46 * 46 * 46 - 1. The last one is close to the 32-bit limit.
    for (const uint64_t n : {23u, 45u, 46u, 100u, 2115u, 97335u, 1000000u, 4000000000u}) {
        std::string_view text;
        // The added ! is itself a digit, 0, so a decoder that reads one character too far would
        // swallow it.
        const std::string code = mpsc_test::index_code(n) + "!";
        text = code;
        EXPECT_EQ(p.expand_index(text), n);
        EXPECT_EQ(text, "!");
    }
}

// A decimal code begins with 46 + k for a mantissa of k + 1 digits in base 92, or with 23 more
// when negative. Then comes 50 plus the power of ten, then the mantissa. In the code for 12345e7,
// R is 48, so three digits follow; [ is 57, so the power is 7; the digits 1, 42 and 17 give 8464 +
// 3864 + 17 = 12345. Small whole numbers take one character: e is 66, and 66 - 63 = 3.
TEST(mpsc_codes, number_codes) {
    app_test::scratch_dir dir;
    lp_test::env env;
    zt::keld::mpsc_parser p;
    // Text and value are two results of one call and are checked apart. The text has no fixed
    // style: .00000000015 takes 12 characters and stays plain, while its negative would take 13
    // and becomes -.15E-9.
    const struct {
        std::string code;
        const char* text;
        double value;
        // Characters that must remain unread behind the code, as in e!, where one is left.
        size_t left;
    } table[] = {{"PS0", "1.5", 1.5, 0},
                 {"PQ\"", ".001", 0.001, 0},
                 {"Ph;", "2.5E20", 2.5e20, 0},
                 {"R[\"L2", "123.45E9", 12345e7, 0},
                 {"hE(", "-7.E-15", -7e-15, 0},
                 {"e", "3.", 3, 0},
                 {"{", "-2.", -2, 0},
                 {"e!", "3.", 3, 1},
                 {std::string(1, ch(63)), "0.", 0, 0},
                 {std::string(1, ch(86)), "-0.", 0, 0},
                 {"", "-6.", -6, 0},
                 {mpsc_test::integer_code(100), "100.", 100, 0},
                 {mpsc_test::integer_code(-46), "-46.", -46, 0},
                 {mpsc_test::integer_code(2147483647), "2147483647.", 2147483647.0, 0},
                 {mpsc_test::float_code(false, 15, 2), "1500.", 1500, 0},
                 {mpsc_test::float_code(false, 15, 0), "15.", 15, 0},
                 {mpsc_test::float_code(false, 15, -2), ".15", 0.15, 0},
                 {mpsc_test::float_code(false, 15, -11), ".00000000015", 15e-11, 0},
                 {mpsc_test::float_code(true, 15, -11), "-.15E-9", -15e-11, 0},
                 {mpsc_test::float_code(false, 123, -12), ".123E-9", 123e-12, 0},
                 {mpsc_test::float_code(false, 25, 30), "2.5E31", 2.5e31, 0},
                 {mpsc_test::float_code(false, 0, 0), "0.", 0, 0}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.code);
        std::string_view text(t.code);
        double value = -1;
        std::string got;
        const std::string log = env.lines([&] { got = p.expand_form(text, value).c_str(); });
        EXPECT_EQ(got, t.text);
        EXPECT_EQ(value, t.value);
        EXPECT_EQ(text.size(), t.left);
        EXPECT_EQ(log, "");
    }
    // A mantissa of more than five digits continues after a split: 123456789 then 1 0045 -> D =
    // "1234567890045".
    {
        // The first character, 46 + 7, announces eight mantissa digits, and the next one, 50 - 4,
        // the power -4.
        std::string code(1, ch(46 + 7));
        code.push_back(ch(50 - 4));
        // div runs from the fourth power of 92 down to 1, so the loop writes exactly five digits,
        // the highest first, including leading zeros.
        for (uint64_t v = 123456789, div = 92ull * 92 * 92 * 92; div != 0; div /= 92) code.push_back(ch(v / div % 92));
        // These three digits are 1 * 8464 + 17 * 92 + 17 = 10045. The leading 1 only guards the
        // zeros behind it, so 0045 is what joins the mantissa; without it the zeros would be lost.
        code += std::string{ch(1), ch(17), ch(17)};
        std::string_view text(code);
        double value = 0;
        EXPECT_STREQ(p.expand_form(text, value).c_str(), "123456789.0045");
        EXPECT_EQ(value, 123456789.0045);
    }
    // Codes that are reported and give an empty text: past the line, beyond 32 bits.
    const struct {
        std::string code;
        const char* error;
        // A refused code is consumed as well. T is 50 and announces five mantissa digits behind
        // the power; five digits of 91 make about 6.6e9, more than 32 bits hold, and the final !
        // is left over.
        size_t left;
    } bad[] = {{"R[", "Bad number in <R[>: the code runs past the line", 0},
               {"T" + std::string(6, '~') + "!", "beyond 32 bits", 1},
               {std::string(1, ch(57)) + "LLLLLLX", "Bad number in <", 0},
               {"#", "Bad index in <#>", 0}};
    // The code # fails as an index, because a first digit below 46 does not begin a number but a
    // reference into the numbers table.
    for (const auto& t : bad) {
        SCOPED_TRACE(t.code);
        std::string_view text(t.code);
        // Both outputs start with values that a failing call has to overwrite, here with 0 and the
        // empty text.
        double value = 1;
        std::string got = "x";
        const std::string log = env.lines([&] { got = p.expand_form(text, value).c_str(); });
        EXPECT_EQ(got, "");
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(text.size(), t.left);
        EXPECT_NE(log.find(t.error), std::string::npos) << log;
    }
    // Every number the test encoder writes reads back exactly.
    for (const char* v : {"1", "-3", "2.25", "-0.5", "12345e7", "7e-15", "123456", "1e-3", "-2.5e20", "0.1",
                          "99999999", "-123456.789", "3e-40", "4e41"}) {
        SCOPED_TRACE(v);
        const std::string code = mpsc_test::number_code(v);
        std::string_view text(code);
        double value = 0;
        p.expand_form(text, value);
        // The comparison has no tolerance: the decoded value has to be the same double that strtod
        // gives for the original text.
        EXPECT_EQ(value, std::strtod(v, nullptr));
        EXPECT_TRUE(text.empty());
    }
}

// After 71 data lines comes a check line: a blank, then one check character for each data line of
// the block. A mismatch is reported and the data are kept, so this test counts messages and rows.
// Its files declare no columns, and the result ok is not looked at.
TEST(mpsc_check_lines, blocks_of_71_lines) {
    app_test::scratch_dir dir;
    lp_test::env env;
    EXPECT_EQ(mpsc_test::check_char("!!!!"), '!');
    EXPECT_EQ(mpsc_test::check_char("  "), 'P');
    EXPECT_EQ(mpsc_test::check_char(""), '!');
    // 150 rows: two full blocks and one of 8 lines, with a short line and a ':' line among them.
    std::vector<std::string> rows;
    for (int i = 0; i < 150; ++i) rows.push_back("LR" + std::to_string(i));
    // Neither of the two added lines counts as data: the number of rows stays at 150 and the
    // blocks of 71 do not shift.
    rows.insert(rows.begin() + 10, ":a comment");
    rows.insert(rows.begin() + 20, "x");
    const std::vector<std::string> head = {"NAME CHK", "150 0 0 0 0 0 0 0", "0 0 0"};
    const std::string good = mpsc_test::with_checks(head, rows);
    const mpsc_read ok = read_mpsc(env, good);
    EXPECT_EQ(ok.log.find("Check sum"), std::string::npos) << ok.log;
    EXPECT_EQ(ok.storage->get_row_count(), 150u);

    // The first check line wrong at position 5: the error and one warning naming the fifth data
    // line (the first line taken is line 2: NAME 2, statistics 3 and 4, data from 5 on).
    const size_t first_check = good.find("\n ") + 1;
    std::string bad = good;
    bad[first_check + 5] = bad[first_check + 5] == '!' ? '"' : '!';
    const mpsc_read r5 = read_mpsc(env, bad);
    EXPECT_EQ(lp_test::count_of(r5.log, "MPCS Check sum error: expected < "), 1u) << r5.log;
    EXPECT_EQ(lp_test::count_of(r5.log, "Bad check sum for line"), 1u) << r5.log;
    EXPECT_NE(r5.log.find("Bad check sum for line <9>"), std::string::npos) << r5.log;
    EXPECT_EQ(lp_test::count_of(r5.log, "Checking line ("), 1u) << r5.log;
    // A wrong check character costs no data: the 150 rows are still there.
    EXPECT_EQ(r5.storage->get_row_count(), 150u);

    // The line after the 71st data line is the check line also when it is a ':' line.
    bad = good;
    bad[first_check] = ':';
    EXPECT_EQ(lp_test::count_of(read_mpsc(env, bad).log, "MPCS Check sum error"), 1u);

    // Not beginning with a blank: the error line only.
    bad = good;
    bad[first_check] = '*';
    const mpsc_read nb = read_mpsc(env, bad);
    EXPECT_EQ(lp_test::count_of(nb.log, "MPCS Check sum error"), 1u) << nb.log;
    // A check line without its leading blank is reported as a whole, and no data line is named.
    EXPECT_EQ(nb.log.find("Bad check sum for line"), std::string::npos);

    // A trailing blank differs; a check line missing its last character differs at that position.
    const size_t first_end = good.find('\n', first_check);
    bad = good;
    bad.insert(first_end, " ");
    EXPECT_NE(read_mpsc(env, bad).log.find("MPCS Check sum error"), std::string::npos);
    bad = good;
    bad.erase(first_end - 1, 1);
    const mpsc_read shortened = read_mpsc(env, bad);
    // With its last character gone the line has 70 check characters left, so just the last
    // position differs and one data line is named.
    EXPECT_EQ(lp_test::count_of(shortened.log, "Bad check sum for line"), 1u) << shortened.log;

    // Without the check lines the line after the 71st data line is taken as one, and every block
    // still holds 71 data lines.
    std::string plain;
    for (const std::string& l : head) plain += l + "\n";
    for (const std::string& l : rows) plain += l + "\n";
    const mpsc_read none = read_mpsc(env, plain);
    EXPECT_EQ(lp_test::count_of(none.log, "MPCS Check sum error"), 2u) << none.log;
    // Of the 150 rows 71 are read, the 72nd is taken as a check line, 71 more are read, the 144th
    // is taken as well, and 6 remain: 71 + 71 + 6 = 148.
    EXPECT_EQ(none.storage->get_row_count(), 148u);

    // The last block's check line may be missing at the end of the file.
    const mpsc_read cut = read_mpsc(env, good.substr(0, good.rfind("\n ") + 1));
    // The cut lies just before the last line that begins with a blank, so the closing block of 8
    // lines has no check line, and that must raise no message.
    EXPECT_EQ(cut.log.find("Check sum"), std::string::npos) << cut.log;
}

// One model is written in both forms, and the two readers have to arrive at the same storage. A
// fault shared by both would pass that comparison, so values worked out by hand are checked after
// it.
TEST(mpsc_reader, small_model_reads_as_its_plain_mps_text) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const mpsc_test::model m = small_model();
    const mpsc_read r = read_mpsc(env, m.compressed());
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(r.log.find("Check sum"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Bad "), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Unable"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("<NAME> from MPSC file = <TESTLP>"), std::string::npos) << r.log;
    // This count includes objective entries: 13 constraint cells and 4 objective coefficients. The
    // MPS reader's count leaves the objective out.
    EXPECT_NE(r.log.find("MPSC parser: <17> cells"), std::string::npos) << r.log;
    const zt::lp::lp_storage& s = *r.storage;
    EXPECT_EQ(s.get_model_name(), "TESTLP");
    EXPECT_EQ(s.get_objective_name(), "COST");
    write_text("m.mps", m.plain());
    zt::keld::mps_parser mps;
    bool mps_ok = false;
    const std::string mps_log = env.lines([&] { mps_ok = mps.parse_file_data("m.mps"); });
    ASSERT_TRUE(mps_ok) << mps_log;
    expect_same(shape_of(s), shape_of(*mps.get_storage()));
    // Hand-checked spots: the ranged rows, the bounds and two table references.
    const shape sh = shape_of(s);
    // LIM1 is an L row with 4 and range 2.5, so its left side is 4 - 2.5 = 1.5.
    EXPECT_EQ(sh.rows.at("LIM1"), std::make_pair(1.5, 4.0));
    // For an E row the sign of the range picks the side: 7 with -3 gives [7 - 3, 7].
    EXPECT_EQ(sh.rows.at("MYEQN"), std::make_pair(4.0, 7.0));
    // A side of 1e20 or more in magnitude is infinite, with a warning.
    EXPECT_EQ(sh.rows.at("R09"), std::make_pair(-c_infinity, -c_infinity));
    EXPECT_NE(r.log.find("bounds or sides of 1e20 or more in magnitude are read as infinite"), std::string::npos);
    // In a column's tuple, element 0 is the lower bound, 1 the upper bound and 3 the objective
    // coefficient.
    EXPECT_EQ(std::get<1>(sh.columns.at("X01")), 4.0);
    EXPECT_EQ(std::get<0>(sh.columns.at("X02")), -1.0);
    EXPECT_EQ(std::get<0>(sh.columns.at("X03")), 1.5);
    EXPECT_EQ(std::get<1>(sh.columns.at("X03")), 1.5);
    EXPECT_EQ(std::get<0>(sh.columns.at("X04")), -c_infinity);
    // X05 has an MI bound, which opens the lower side and puts the upper side at 0, as in the MPS
    // reader.
    EXPECT_EQ(std::get<1>(sh.columns.at("X05")), 0.0);
    EXPECT_EQ(std::get<3>(sh.columns.at("X03")), 0.001);
    // The entry is written as #1, so 1.5 shows that the reference was resolved through the numbers
    // table.
    EXPECT_EQ(sh.cells.at({"LIM2", "X01"}), 1.5);
    EXPECT_EQ(sh.cells.at({"R09", "X04"}), 12345e7);

    // The registry picks the reader by the extension.
    write_text("reg.mpsc", m.compressed());
    zt::keld::lp_parser_system sys;
    env.lines([&] {
        ASSERT_TRUE(sys.init());
        EXPECT_TRUE(sys.load_file_data("reg.mpsc"));
    });
    expect_same(shape_of(*sys.get_lp_storage()), sh);

    // Writing the compressed form is refused.
    zt::keld::mpsc_parser p;
    const std::string out = env.lines([&] { EXPECT_FALSE(p.save_data_to_file("x.mpsc")); });
    EXPECT_NE(out.find("Unable to save data to MPSC file : x.mpsc"), std::string::npos) << out;
}

// While it reads, the parser can also build the model as plain MPS text and save it under a name
// made from the log file name and the model name. The parts of this test share the parameter and
// the log file name, so their order matters: first with the output off, then on, and last with the
// log file name taken away.
TEST(mpsc_reader, expanded_mps_output_reads_back) {
    app_test::scratch_dir dir;
    lp_test::env env;
    zt::store::i_param_manager* params = zt::global_root::s_instance.load()->param_manager();
    zt::keld::keld_param::init_map(*params);
    const mpsc_test::model m = small_model();

    // Off by default: nothing is built or written.
    zt::global_root::s_instance.load()->log_manager()->set_log_file("logs/run.log");
    zt::keld::mpsc_parser off;
    write_text("m.mpsc", m.compressed());
    env.lines([&] { off.parse_file_data("m.mpsc"); });
    EXPECT_EQ(off.get_mps_text(), "");
    EXPECT_FALSE(std::filesystem::exists("logs/run.log_(TESTLP)_out.mps"));

    // The parameter stays set to the end of the test, so the parsers that run later expand their
    // text too.
    params->set_bool(303, true);
    zt::keld::mpsc_parser p;
    std::string log = env.lines([&] { EXPECT_TRUE(p.parse_file_data("m.mpsc")); });
    const std::string out = "logs/run.log_(TESTLP)_out.mps";
    ASSERT_TRUE(std::filesystem::exists(out)) << log;
    EXPECT_NE(log.find("MPS data [size = "), std::string::npos) << log;
    EXPECT_NE(log.find("from MPSC file <m.mpsc> successfully saved to file <" + out + ">"), std::string::npos);
    const std::string text = read_text(out);
    EXPECT_EQ(text, p.get_mps_text());
    EXPECT_EQ(text.rfind("NAME          TESTLP\n* rows 5; columns 7; cells 17; rhs 4; ranges 2; bounds 7; \nROWS\n N  "
                         "COST\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n    X01       R09                    1.\n"), std::string::npos) << text;
    // The fields are 8, 8 and 15 characters wide, with numbers pushed to the right. The size test
    // keeps the unsigned subtraction from wrapping when the text is wider than its field.
    const auto pad = [](const std::string& s, size_t width, bool left) {
        const std::string fill(s.size() < width ? width - s.size() : 0, ' ');
        return left ? s + fill : fill + s;
    };
    EXPECT_NE(text.find("\n    " + pad("RHS", 8, true) + "  " + pad("R09", 8, true) + "  " + pad("-2.5E20", 15, false) +
                        "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n UP " + pad("BND", 8, true) + "  " + pad("X01", 8, true) + "  " + pad("4.", 15, false) + "\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n FX " + pad("BND", 8, true) + "  " + pad("X03", 8, true) + "  " + pad("1.5", 15, false) + "\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n FR " + pad("BND", 8, true) + "  " + pad("X04", 8, false) + "\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 7), "ENDATA\n");

    zt::keld::mps_parser mps;
    bool mps_ok = false;
    log = env.lines([&] { mps_ok = mps.parse_file_data(out); });
    ASSERT_TRUE(mps_ok) << log;
    expect_same(shape_of(*mps.get_storage()), shape_of(*p.get_storage()));

    // A model name from the file joins the output path only as its last component; a long row name
    // is whole in its row line and in the entry lines.
    mpsc_test::model named = small_model();
    named.name_line = "NAME ../../elsewhere/x";
    // The letter L is the row type; the name behind it has 13 characters, more than the 8 of a
    // name field.
    named.rows[1] = "LLONGROWNAME12";
    write_text("n.mpsc", named.compressed());
    zt::keld::mpsc_parser named_reader;
    env.lines([&] { EXPECT_TRUE(named_reader.parse_file_data("n.mpsc")); });
    EXPECT_TRUE(std::filesystem::exists("logs/run.log_(x)_out.mps"));
    EXPECT_NE(named_reader.get_mps_text().find("\n L  LONGROWNAME12\n"), std::string::npos);
    // A long name pushes the number to the right instead of being cut. The 15 blanks are the 2
    // that separate the fields and the 13 that fill the number field in front of 1. with its two
    // characters.
    EXPECT_NE(named_reader.get_mps_text().find("\n    X01       LONGROWNAME12" + std::string(15, ' ') + "1.\n"),
              std::string::npos)
        << named_reader.get_mps_text();

    // Empty RANGES and BOUNDS have no header, empty COLUMNS and RHS keep theirs; no NAME line.
    write_text("e.mpsc", mpsc_test::with_checks({"first line", "2 0 0 0 0 0 0 0", "0 0 0"}, {"NCOST", "LR1"}));
    zt::keld::mpsc_parser empty_sections;
    log = env.lines([&] { empty_sections.parse_file_data("e.mpsc"); });
    // The text begins with the comment line of counts, because the first line of this file does
    // not begin with NAME.
    EXPECT_EQ(empty_sections.get_mps_text(),
              "* rows 2; columns 0; cells 0; rhs 0; ranges 0; bounds 0; \nROWS\n N  COST\n L  R1\nCOLUMNS\nRHS\nENDATA\n");
    // That storage has no cells: the save is refused by the base.
    EXPECT_NE(log.find("LP storage for <mps> file is empty!"), std::string::npos) << log;

    // Without a log file name nothing is written.
    zt::global_root::s_instance.load()->log_manager()->set_log_file("");
    // The output of the earlier part is removed first; otherwise the last check would find that
    // old file.
    std::filesystem::remove(out);
    log = env.lines([&] { p.parse_file_data("m.mpsc"); });
    EXPECT_NE(log.find("Log file name is empty! Unable to create file name for <mps>."), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Netlib models read from their MPS text, written compressed by the test encoder: the compressed
// read gives the same storage, and so does its expanded output read by the MPS reader.
TEST(mpsc_reader, netlib_models_through_the_compressed_form) {
    app_test::scratch_dir dir;
    lp_test::env env;
    zt::store::i_param_manager* params = zt::global_root::s_instance.load()->param_manager();
    zt::keld::keld_param::init_map(*params);
    params->set_bool(303, true);
    zt::global_root::s_instance.load()->log_manager()->set_log_file("logs/run.log");
    // Names longer than 8 characters, two of them sharing their first 8: the expanded text keeps
    // them whole, so it reads back as the same model.
    write_text("long.mps", "NAME long\nROWS\n N obj\n G LONGROWNAME12\n L c2\nCOLUMNS\n"
                           "    COLUMN_A_1 obj 1 LONGROWNAME12 1\n    COLUMN_A_2 obj 2 LONGROWNAME12 1\n"
                           "    COLUMN_A_2 c2 1\nRHS\n    RHS_SET_LONG LONGROWNAME12 4 c2 3\nBOUNDS\n"
                           " UP BOUND_SET_LONG COLUMN_A_1 3\n FR BOUND_SET_LONG COLUMN_A_2\nENDATA\n");
    for (const char* name : {"afiro", "adlittle", "25fv47", "80bau3b", "e226", "etamacro", "israel", "scrs8", "shell",
                             "stair", "standmps", "greenbea", "long"}) {
        SCOPED_TRACE(name);
        zt::keld::mps_parser mps;
        const std::string path =
            std::string(name) == "long" ? std::string("long.mps") : instance((std::string(name) + ".mps").c_str());
        env.lines([&] { ASSERT_TRUE(mps.parse_file_data(path)); });
        const zt::lp::lp_storage& plain = *mps.get_storage();
        // Models with integer columns do not belong in this list, and this check stops the test on
        // one.
        ASSERT_EQ(plain.calc_vars_by_type_count(zt::lp::var_type::floating), plain.get_col_count());
        // The MPS read is the reference here: its storage is encoded, and both later reads are
        // compared with it.
        const mpsc_test::model m = mpsc_test::from_storage(plain, name);
        const mpsc_read r = read_mpsc(env, m.compressed(), std::string(name) + ".mpsc");
        // The log is cut to 4000 characters, because a large model that fails could fill the
        // output.
        ASSERT_TRUE(r.ok) << r.log.substr(0, 4000);
        EXPECT_EQ(r.log.find("Check sum"), std::string::npos);
        EXPECT_EQ(r.log.find("Bad "), std::string::npos) << r.log.substr(0, 4000);
        const shape want = shape_of(plain);
        expect_same(shape_of(*r.storage), want);
        zt::keld::mps_parser back;
        // The output name follows from the model name, so from_storage has to be given the same
        // name that is looked up here.
        const std::string out = std::string("logs/run.log_(") + name + ")_out.mps";
        env.lines([&] { ASSERT_TRUE(back.parse_file_data(out)); });
        expect_same(shape_of(*back.get_storage()), want);
    }
}

TEST(mpsc_reader, name_and_statistics_lines) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // The smallest useful body: an objective row, one L row, the column X1 opened by index 0, and
    // one entry of 1 in row 2.
    const std::vector<std::string> body = {"NCOST", "LR1", mpsc_test::index_code(0) + "X1",
                                           mpsc_test::index_code(2) + mpsc_test::integer_code(1)};
    // With nothing after NAME, or without NAME, the model is named m after the file. The first
    // statistics line needs eight numbers and the second one three. Too few numbers, -1 and
    // 4294967296, which is 2^32, are bad lines. 4294967295 still fits 32 bits and is refused with
    // a message of its own.
    const struct {
        std::vector<std::string> head;
        bool ok;
        const char* model;
        const char* log;
        size_t cells = 1;
    } table[] = {
        {{"name  afiro  ", "2 1 1 1 0 0 0 0", "0 0 0"}, true, "afiro", nullptr},
        {{"NAME", "2 1 1 1 0 0 0 0", "0 0 0"}, true, "m", nullptr},
        {{"first line", "2 1 1 1 0 0 0 0", "0 0 0"}, true, "m", nullptr},
        {{"NAME x", "2 1 1 1 0 0 0", "0 0 0"}, false, "x", "Bad statistics first line: <2 1 1 1 0 0 0>"},
        {{"NAME x", "2 1 1 1 0 0 0 0", "0 0"}, false, "x", "Bad statistics second line: <0 0>"},
        {{"NAME x", "2 1 1 1 0 -1 0 0", "0 0 0"}, false, "x", "Bad statistics first line"},
        {{"NAME x", "2 1 1 1 0 0 0 4294967296", "0 0 0"}, false, "x", "Bad statistics first line"},
        {{"NAME x", "4294967295 1 1 1 0 0 0 0", "0 0 0"}, false, "x", "is beyond 32-bit indexes"},
        {{"NAME x", "2 1 1 1 0 0 0 0", "0 0 4000000"}, false, "x", "numbers in the numbers table are more than"},
        // Counts beyond the text: the sections run into its end, each reported once, and the
        // read fails.
        {{"NAME x", "3000000000 1000000000 4000000000 4000000000 0 4000000000 0 4000000000", "0 4000000000 0"},
         false, "x", "Rows end at the end of the text after 5 of 3000000000 rows", 0},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.head[0] + " / " + t.head[1] + " / " + t.head[2]);
        const mpsc_read r = read_mpsc(env, mpsc_test::with_checks(t.head, body));
        EXPECT_EQ(r.ok, t.ok) << r.log;
        // The name is checked for refused files too, so it has to be in the storage before bad
        // statistics stop the read.
        EXPECT_EQ(r.storage->get_model_name(), t.model);
        if (t.log) {
            EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
        }
        // The cell count is compared for accepted files alone; the count in a refused row plays no
        // part.
        if (t.ok) {
            EXPECT_EQ(r.storage->get_cell_count(), t.cells) << r.log;
        }
    }
}

TEST(mpsc_reader, rows_and_section_entries) {
    app_test::scratch_dir dir;
    lp_test::env env;
    using mpsc_test::index_code;
    using mpsc_test::integer_code;
    const std::string one = integer_code(1);
    // Rows: 1 N COST, 2 L r1_x, 3 X r9 (no row), 4 G G1, 5 N second objective.
    const std::vector<std::string> rows = {"NCOST", "Lr1 x", "Xr9", "GG1", "NOBJ2"};
    // The parts have to stand in the order in which the reader takes them: numbers table, rows,
    // then the sections. In stats1 the first number counts rows, the second columns, the fourth
    // entries, the sixth RHS and the eighth RANGES entries. In stats2 the second counts bounds and
    // the third the numbers table.
    const auto file = [&](const std::string& stats1, const std::string& stats2, const std::vector<std::string>& data,
                          const std::vector<std::string>& numbers = {}) {
        std::vector<std::string> all = numbers;
        all.insert(all.end(), rows.begin(), rows.end());
        all.insert(all.end(), data.begin(), data.end());
        return mpsc_test::with_checks({"NAME t", stats1, stats2}, all);
    };
    // A valid base: one column X1 with entries in rows 1 and 2.
    {
        // An index of 0 followed by text opens a column, or later a set, of that name. Pairs of a
        // row index and a number follow, and one line can hold several pairs.
        const mpsc_read r = read_mpsc(env, file("5 1 1 2 0 0 0 0", "0 0 0", {index_code(0) + "X1", index_code(1) + one + index_code(2) + one}));
        ASSERT_TRUE(r.ok) << r.log;
        // Of the five rows the L and the G row remain, so row 4 of the file is row 1 of the
        // storage. Entries in the file still count by the file's numbering.
        EXPECT_EQ(r.storage->get_row_count(), 2u);
        // The blank inside the name r1 x is read as an underscore.
        EXPECT_STREQ(r.storage->get_row_info(0).get_name().c_str(), "r1_x");
        EXPECT_EQ(r.storage->get_row_info(0).get_ineq_type(), zt::lp::ineq_type::less_equal);
        EXPECT_STREQ(r.storage->get_row_info(1).get_name().c_str(), "G1");
        EXPECT_NE(r.log.find("Objective function name <COST> is duplicated in MPSC file!"), std::string::npos);
    }
    const std::string x1 = index_code(0) + "X1";
    // In each case log has to appear and absent must not, where they are given. A null refusal
    // means that the file is accepted in spite of what was logged, so a message in log does not by
    // itself refuse a model.
    const struct {
        const char* what;
        std::string stats1, stats2;
        // A bad code costs its own entry, and reading goes on: behind the bad e, the entry in row
        // 1 is still stored. A bad bound type is different and ends the section, since nothing
        // tells whether a number follows it.
        std::vector<std::string> data;
        // A reference is compared with the size of the table, kmax. It is 0 without a table and -1
        // while the table is being read, so table entries cannot refer to each other. Reference 0
        // gives the value 0 without a message.
        std::vector<std::string> numbers;
        const char* log;
        size_t cells;
        const char* absent;
        const char* refusal = nullptr;  // the read fails with this error
    } table[] = {
        {"bad row code: skipped", "5 1 1 2 0 0 0 0", "0 0 0", {x1, "e" + index_code(1) + one}, {},
         "Bad index in <e", 1, "Equation name <>", "bad codes, the first in line"},
        {"row code running past the line", "5 1 1 2 0 0 0 0", "0 0 0", {x1, index_code(1) + one + "#"}, {},
         "Bad index in <#>", 1, nullptr, "bad codes, the first in line"},
        {"row beyond the name table", "5 1 1 1 0 0 0 0", "0 0 0", {x1, index_code(40) + one}, {},
         "Bad index (40) into get_row_col_name", 0, nullptr, "bad codes, the first in line"},
        {"row named X: no such row", "5 1 1 1 0 0 0 0", "0 0 0", {x1, index_code(3) + one}, {},
         "There is no row (equation) with this name <r9>", 0, nullptr,
         "MPSC format: entries naming undefined rows: 1, the first in line"},
        {"entry of the second N row: a free row, skipped", "5 1 1 2 0 0 0 0", "0 0 0",
         {x1, index_code(2) + one + index_code(5) + one}, {}, nullptr, 1, "There is no row"},
        {"reference beyond kmax", "5 1 1 2 0 0 0 0", "0 0 1", {x1, index_code(1) + index_code(2) + index_code(2) + index_code(1)},
         {integer_code(7)}, "index [2] > kmax [1] in <", 1, nullptr, "bad codes, the first in line"},
        {"reference to entry 1 without a table", "5 1 1 1 0 0 0 0", "0 0 0", {x1, index_code(2) + index_code(1)}, {},
         "index [1] > kmax [0] in <>", 0, nullptr, "bad codes, the first in line"},
        {"reference to entry 0: silent zero", "5 1 1 1 0 0 0 0", "0 0 0", {x1, index_code(2) + index_code(0)}, {},
         nullptr, 0, "kmax"},
        {"reference while the table is read", "5 1 1 1 0 0 0 0", "0 0 1", {x1, index_code(2) + one},
         {index_code(1) + "!"}, "index [1] > kmax [-1]", 1, nullptr, "bad codes, the first in line"},
        {"floating code past the line", "5 1 1 2 0 0 0 0", "0 0 0", {x1, index_code(1) + one + index_code(2) + "R["},
         {}, "the code runs past the line", 1, nullptr, "bad codes, the first in line"},
        {"more entries declared than present", "5 1 1 9 0 9 0 9", "0 9 0", {x1, index_code(1) + one}, {},
         "Bad index in <>", 1, nullptr, "bad codes, the first in line"},
        {"entry without a marker, then an empty marker", "5 2 1 2 0 0 0 0", "0 0 0",
         {index_code(2) + one + index_code(0), index_code(2) + one}, {},
         "Var name <> (column) for new variable is empty in MPSC file!", 2, nullptr},
        // The objective's constant (checked below), without a line.
        {"RHS on the objective row", "5 1 1 1 0 1 0 0", "0 0 0",
         {x1, index_code(2) + one, index_code(0) + "RHS", index_code(1) + one}, {}, nullptr, 1, "{WARNG}|[keld] MPSC"},
        {"RANGE without a set name", "5 1 1 1 0 0 0 1", "0 0 0", {x1, index_code(2) + one, index_code(4) + one}, {},
         "RANGE name <> is empty in MPSC file!", 1, nullptr},
        {"bound type 7 ends the section", "5 1 1 1 0 0 0 0", "0 2 0",
         {x1, index_code(2) + one, index_code(0) + "B", index_code(7) + index_code(1) + one + index_code(1) +
          index_code(1) + one}, {}, "Bad bound type index [7]", 1, "Unable to add bound", "bad codes, the first in line"},
        {"bound column code bad: skipped", "5 1 1 1 0 0 0 0", "0 1 0",
         {x1, index_code(2) + one, index_code(0) + "B", index_code(1) + "P"}, {}, "Bad index in <P>", 1,
         "Unable to add bound", "bad codes, the first in line"},
        // A bound on a name that is no column of the file refuses the model.
        {"bound on a column of row R's name", "5 1 1 1 0 0 0 0", "0 1 0",
         {x1, index_code(2) + one, index_code(0) + "B", index_code(1) + index_code(0) + one}, {},
         "MPSC file: line 13: the bound <UP> names the undefined column <OBJ2>", 1, nullptr,
         "MPSC format: lines that cannot be read as written: 1, the first in line 13; the model is refused"},
        {"bound on a column never named", "5 2 1 1 0 0 0 0", "0 1 0",
         {x1, index_code(2) + one, index_code(0) + "B", index_code(4) + index_code(2)}, {},
         "MPSC file: line 13: the bound <FR> names the undefined column <>", 1, nullptr,
         "lines that cannot be read as written: 1, the first in line 13"},
        {"bound on a column named without entries", "5 2 1 1 0 0 0 0", "0 1 0",
         {x1, index_code(0) + "X2", index_code(2) + one, index_code(0) + "B", index_code(4) + index_code(1)}, {},
         "MPSC file: line 14: the bound <FR> names the undefined column <X1>", 1, nullptr,
         "lines that cannot be read as written: 1, the first in line 14"},
        {"bound without a set name", "5 1 1 1 0 0 0 0", "0 1 0", {x1, index_code(2) + one, index_code(4) + index_code(1)},
         {}, "Bound group <> for BOUNDS is empty or invalid in MPSC file!", 1, nullptr},
    };
    // Row and column names lie in one table, the columns behind the five rows. Column 0 therefore
    // lands on the last row's name, OBJ2, and column 2 finds an empty name when one column was
    // named. A column named without entries, such as X1 ahead of X2, is not created, so a bound on
    // it is refused as well.
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        const mpsc_read r = read_mpsc(env, file(t.stats1, t.stats2, t.data, t.numbers));
        if (t.log) {
            EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
        }
        if (t.absent) {
            EXPECT_EQ(r.log.find(t.absent), std::string::npos) << r.log;
        }
        // The two counts are added because several cases put their entry in row 1, the objective,
        // which holds no cells.
        EXPECT_EQ(r.storage->get_cell_count() + r.storage->calc_non_zero_objective_cell_count(), t.cells) << r.log;
        EXPECT_EQ(r.ok, t.refusal == nullptr) << r.log;
        if (t.refusal) {
            EXPECT_NE(r.log.find(t.refusal), std::string::npos) << r.log;
        }
    }
    // Spot checks of effects.
    {
        // An RHS entry r of the objective row is its constant -r.
        const mpsc_read r = read_mpsc(env, file("5 1 1 1 0 1 0 0", "0 0 0",
                                                {x1, index_code(2) + one, index_code(0) + "RHS", index_code(1) + one}));
        EXPECT_EQ(r.storage->get_objective_offset(), -1.0) << r.log;
    }
    {
        // Declared entries beyond the end of the text: one report for each section, no waiting.
        const mpsc_read r = read_mpsc(env, file("5 1 1 4000000000 0 4000000000 0 4000000000", "0 4000000000 0",
                                                {x1, index_code(1) + one}));
        // The four sections with huge counts are the columns, RHS, RANGES and BOUNDS. Each has to
        // stop at its first empty code; working through the declared 4000000000 entries would not
        // end in reasonable time.
        EXPECT_EQ(lp_test::count_of(r.log, "Bad index in <>"), 4u) << r.log;
    }
    {
        const mpsc_read r = read_mpsc(env, file("5 2 1 2 0 0 0 0", "0 0 0",
                                                {index_code(2) + one + index_code(0), index_code(2) + one}));
        ASSERT_EQ(r.storage->get_col_count(), 2u);
        EXPECT_STREQ(r.storage->get_col_info(0).get_name().c_str(), "");
        EXPECT_STREQ(r.storage->get_col_info(1).get_name().c_str(), "COLUMNS");
    }
    {
        // Names are whole: two 10-character column names that share their first 8 characters
        // are two columns, each with its own cell and bounds. FR and MI read no number.
        const mpsc_read r = read_mpsc(env, file("5 2 1 2 0 0 0 0", "0 2 0",
                                                {index_code(0) + "LONGNAME10", index_code(2) + one,
                                                 index_code(0) + "LONGNAME20", index_code(2) + integer_code(2),
                                                 index_code(0) + "B",
                                                 index_code(5) + index_code(2) + index_code(4) + index_code(1)}));
        EXPECT_TRUE(r.ok) << r.log;
        // Both names begin with LONGNAME, so a reader that cut names to 8 characters would find
        // one column here.
        ASSERT_EQ(r.storage->get_col_count(), 2u) << r.log;
        EXPECT_STREQ(r.storage->get_col_info(0).get_name().c_str(), "LONGNAME10");
        EXPECT_STREQ(r.storage->get_col_info(1).get_name().c_str(), "LONGNAME20");
        EXPECT_EQ(shape_of(*r.storage).cells,
                  (std::map<std::pair<std::string, std::string>, double>{{{"r1_x", "LONGNAME10"}, 1.0},
                                                                        {{"r1_x", "LONGNAME20"}, 2.0}}))
            << r.log;
        // Bounds count columns from 1, so type 5 goes to LONGNAME20 and type 4 to LONGNAME10. Both
        // stand on one line with nothing between them: if MI read a number, it would take the next
        // type code for it.
        EXPECT_EQ(r.storage->get_col_info(1).get_lower_var_bound(), -c_infinity);
        EXPECT_EQ(r.storage->get_col_info(1).get_upper_var_bound(), 0.0);
        EXPECT_EQ(r.storage->get_col_info(0).get_lower_var_bound(), -c_infinity);
        EXPECT_EQ(r.storage->get_col_info(0).get_upper_var_bound(), c_infinity);
    }
    {
        // Trailing data after the last check line; the last entry's line rest is not read.
        std::string text = file("5 1 1 1 0 0 0 0", "0 0 0", {x1, index_code(2) + one + "garbage"});
        text += "trailing\n";
        const mpsc_read r = read_mpsc(env, text);
        EXPECT_TRUE(r.ok);
        EXPECT_NE(r.log.find("Data after <END DATA>: trailing"), std::string::npos) << r.log;
        // The statistics declare one entry, so the column section ends behind it and the rest of
        // that line appears in no message.
        EXPECT_EQ(r.log.find("garbage>"), std::string::npos) << r.log;
    }
}

} // namespace

// A row's or column's name holds 122 bytes: one that long is read whole, and longer ones, which
// cut alike would make two columns or rows one, refuse the model naming their length.
TEST(mpsc_reader, a_name_longer_than_a_row_or_column_holds_refuses_the_model) {
    app_test::scratch_dir dir;
    lp_test::env env;
    // The stem is one byte shorter than the capacity of 122, so a single added letter makes a name
    // of exactly the longest length.
    const std::string stem(zt::lp::c_name_capacity - 1, 'n');
    mpsc_test::model fits = small_model();
    fits.columns[0].name = stem + "a";
    // The two names differ in their last byte alone; losing that byte would merge the columns and
    // leave 6 instead of 7.
    fits.columns[1].name = stem + "b";
    fits.rows[1] = "L" + stem + "r";
    const mpsc_read whole = read_mpsc(env, fits.compressed());
    ASSERT_TRUE(whole.ok) << whole.log;
    EXPECT_EQ(whole.storage->get_col_count(), 7u);
    EXPECT_EQ(whole.storage->get_col_info(0).get_name().c_str(), stem + "a");
    // Row 0 of the storage is rows[1] of the model, because COST before it became the objective.
    EXPECT_EQ(whole.storage->get_row_info(0).get_name().c_str(), stem + "r");
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        mpsc_test::model longer = small_model();
        if (columns) {
            // With two more letters the names have 123 bytes, and their first 122 are equal. Cut
            // to the limit they would become one column, so the model has to be refused.
            longer.columns[0].name = stem + "xa";
            longer.columns[1].name = stem + "xb";
        } else {
            // An L and a G row are given the clashing names, so a merge here would also mix two
            // different row types.
            longer.rows[1] = "L" + stem + "xa";
            longer.rows[2] = "G" + stem + "xb";
        }
        const mpsc_read refused = read_mpsc(env, longer.compressed());
        EXPECT_FALSE(refused.ok) << refused.log;
        EXPECT_NE(refused.log.find("has 123 bytes; a name holds at most 122 bytes (a row's or column's name on this "
                                   "road)"),
                  std::string::npos)
            << refused.log;
    }
}
