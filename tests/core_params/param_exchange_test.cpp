/*
 * Tests the ways parameter values enter and leave the parameter manager: CFG files, name-to-text
 * maps and JSON in; CFG files, CFG text, JSON and a printed listing out. A load looks each entry
 * up by name, converts the value to the parameter's type and applies bounds and the read-only
 * rule, logging what it refuses and going on with the rest. Later writes win over earlier ones
 * whatever their source. Files and maps also leave raw texts in get_last_config_params(), which
 * JSON does not touch. Round-trip tests reset the manager before reading back, so equality can
 * come only from the saved text.
 */
#include "app/core_param.h"
#include "core/json_box.h"
#include "param_test_util.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using zt::store::param;
using zt::store::value_type;
using namespace tvx_test;

namespace {

// Registers the core table and then the test table, so the tests find the t.* parameters at their
// defaults beside the core ones.
class exchange : public root_fixture {
protected:
    exchange() {
        zt::core_param::init_map(params());
        register_test_table(params());
    }

    // Binary mode keeps CR and LF bytes as given, on which the line-ending tests depend. The
    // stream closes on return, so the file is complete before init_config reads it.
    void write_file(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    temp_folder folder_;
};

} // namespace

TEST_F(exchange, configuration_file_lines) {
    auto& pm = params();
    const std::string path = folder_.file("app.cfg");
    // One file mixes accepted, refused and ignored lines. The lone CR after the trailing comment
    // ends that line; otherwise t.flag=0 would be part of the comment.
    write_file(path,
               "# comment line\r\n"
               "[section]\n"
               "// slash comment\n"
               "   # indented comment with t.int = 50\n"
               "\n"
               "ab\n"
               "no equals sign here\n"
               "t.int = 12   # trailing comment\r"
               "t.flag=0\n"
               "t.string = \"with # hash and  blanks\"\n"
               "t.text = two words\n"
               "t.double =   \n"
               "no.such = 5\n"
               "t.locked = \"x\"\n"
               "scip_limits/time = 30\n"
               "t.wide = 42abc\n"
               "t.unbounded = \"\"\n"
               "t.int = 20\n");
    const std::string log = logged([&] { EXPECT_TRUE(pm.init_config(path)); });
    EXPECT_TRUE(pm.is_filled_data());
    EXPECT_TRUE(pm.config_file_exist());
    EXPECT_EQ(pm.get_config_file_name(), path);

    EXPECT_EQ(pm.get_int64(t_int), 20);  // the later line wins
    EXPECT_FALSE(pm.get_bool(t_flag));
    EXPECT_EQ(pm.get_string(t_string), "with # hash and  blanks");
    EXPECT_EQ(pm.get_string(t_text), "two");  // an unquoted value ends at the first blank
    EXPECT_EQ(pm.get_double(t_double), 0.5);  // nothing after "=": unchanged
    EXPECT_EQ(pm.get_string(t_locked), "fixed");
    EXPECT_EQ(pm.get_int64(t_wide), 0);       // unconvertible text keeps the old value
    EXPECT_EQ(pm.get_int64(t_unbounded), 0);

    EXPECT_TRUE(contains(log, "Unregistered parameter: no.such"));
    EXPECT_TRUE(contains(log, "Parameter <t.locked>(907) has read_only mode."));
    EXPECT_TRUE(contains(log, "<42abc>"));
    EXPECT_TRUE(contains(log, "Parameter <t.unbounded>(903)"));  // "" is an empty text, not a number
    EXPECT_FALSE(contains(log, "Unregistered parameter: ab"));
    EXPECT_FALSE(contains(log, "Unregistered parameter: no\n"));

    // The raw map keeps one text per accepted name, the later one when a name repeats. The lines
    // without a value, with a refused value, for the read-only parameter or for no.such leave no
    // entry.
    const std::map<std::string, std::string> expected = {
        {"scip_limits/time", "30"}, {"t.flag", "0"}, {"t.int", "20"},
        {"t.string", "with # hash and  blanks"}, {"t.text", "two"},
    };
    EXPECT_EQ(pm.get_last_config_params(), expected);
}

TEST_F(exchange, configuration_file_names_each_line_that_sets_nothing) {
    auto& pm = params();
    const std::string path = folder_.file("lines.cfg");
    // CR LF, LF and a lone CR each end one line; quiet lines (blank, comments, sections) get no word.
    write_file(path,
               "\xEF\xBB\xBFt.int = 7\r\n"  // 1: a byte-order mark in front of the first name
               "this is not a line\r\n"        // 2
               "\r\n"                          // 3
               "= 5\n"                          // 4
               "# t.flag = false\n"             // 5
               "x = \n"                         // 6
               "  [section]\r"                  // 7
               "t.text = \"open quote\n"        // 8
               "   \t \n"                       // 9
               "// note\n"                      // 10
               "ab\n"                           // 11
               "t.string = \"\"\n"              // 12: an empty text is a value
               "t.unit = 0.25\n");              // 13
    const std::string log = logged([&] { EXPECT_TRUE(pm.init_config(path)); });
    EXPECT_EQ(pm.get_int64(t_int), 7);
    EXPECT_EQ(pm.get_string(t_text), "x");  // the line with the open quote is skipped
    EXPECT_TRUE(pm.get_bool(t_flag));
    EXPECT_EQ(pm.get_double(t_unit), 0.25);
    const struct { int line; const char* reason; const char* text; } skipped[] = {
        {2, "is not <name = value>", "this is not a line"},
        {4, "is not <name = value>", "= 5"},
        {6, "is not <name = value>", "x = "},
        {8, "has no closing quote", "t.text = \"open quote"},
        {11, "is not <name = value>", "ab"},
    };
    for (const auto& s : skipped) {
        SCOPED_TRACE(s.line);
        EXPECT_TRUE(contains(log, "Line " + std::to_string(s.line) + " of CFG file <" + path + "> " + s.reason +
                                      "; it is skipped: <" + s.text + ">"))
            << log;
    }
    EXPECT_EQ(count_of(log, "of CFG file"), std::size(skipped)) << log;
    // Had the byte-order mark stayed on the first name, t.int would have been looked up under a
    // different name and reported here.
    EXPECT_FALSE(contains(log, "Unregistered parameter"));
}

TEST_F(exchange, missing_and_empty_configuration_files) {
    auto& pm = params();
    // Leaves one raw text behind, so the size check at the end can tell that failed loads do not
    // clear the map.
    pm.set_values_from_str_map({{"t.int", "9"}});
    // An absent file is quiet, whereas an empty file or a folder is logged; the result is false in
    // the three cases.
    std::string log = logged([&] { EXPECT_FALSE(pm.init_config(folder_.file("absent.cfg"))); });
    EXPECT_EQ(log, "");
    EXPECT_FALSE(pm.config_file_exist());

    const std::string empty = folder_.file("empty.cfg");
    write_file(empty, "");
    log = logged([&] { EXPECT_FALSE(pm.init_config(empty)); });
    EXPECT_TRUE(contains(log, "Unable to open and read CFG file: <" + empty + ">"));
    log = logged([&] { EXPECT_FALSE(pm.init_config(folder_.file(""))); });  // a folder, not a file
    EXPECT_TRUE(contains(log, "Unable to open and read CFG file: <")) << log;
    EXPECT_FALSE(pm.config_read_failed());  // skipped: nothing was opened and failed to read
    EXPECT_FALSE(pm.is_filled_data());
    EXPECT_EQ(pm.get_last_config_params().size(), 1u);  // untouched
}

TEST_F(exchange, saved_configuration_reads_back_equal) {
    auto& pm = params();
    // Texts that a simple writer would spoil: quotes, backslashes, a #, line breaks, leading
    // blanks, an embedded NUL. The length 11 is 3 + 1 + 6 characters plus the literal's own
    // terminator, so that value also ends in a NUL.
    const struct { param id; std::string value; } strings[] = {
        {t_string, "quote \" and back\\slash # not a comment"}, {t_text, ""}, {t_locked, "fixed"},
        {zt::core_param::input_lp_file, std::string("nul\0inside", 11)},
        {zt::core_param::input_cnf_file, "  two\nlines\r\tand tab"}, {zt::core_param::syslog_server, "C:\\dir\\"},
    };
    for (const auto& s : strings) {
        // t.locked refuses set_string; it is in the list only to see its default survive the round
        // trip.
        if (s.id != t_locked) {
            ASSERT_TRUE(pm.set_string(s.id, s.value));
        }
    }
    // Six decimals would lose several of these: 1e-9 would become 0.000000, and so would 4.9e-324,
    // the smallest positive double.
    const double doubles[] = {1e-9, 0.1, 1.0 / 3.0, std::numeric_limits<double>::infinity(), 4.9e-324};
    const std::int64_t wide = std::numeric_limits<std::int64_t>::min();
    ASSERT_TRUE(pm.set_int64(t_wide, wide));
    ASSERT_TRUE(pm.set_bool(t_flag, false));
    ASSERT_TRUE(pm.set_int64(t_int, 33));

    const std::string path = folder_.file("nested/saved.cfg");
    // Only t_double is set anew in each round. The other values were set once above and reach
    // later rounds through the file just read, so a loss in one round would show in the next too.
    for (const double d : doubles) {
        SCOPED_TRACE(d);
        ASSERT_TRUE(pm.set_double(t_double, d));
        const std::string log = logged([&] { ASSERT_TRUE(pm.save_config_file(path, true, {}, true)); });
        EXPECT_TRUE(contains(log, "Parameter values (count = 34) have been successfully written to config file: <" +
                                      path + ">"));
        // Without this reset the checks below would pass on values still in memory.
        pm.reset_all_to_default();
        ASSERT_TRUE(pm.init_config(path));
        EXPECT_EQ(pm.get_double(t_double), d);
        for (const auto& s : strings) EXPECT_EQ(pm.get_string(s.id), s.value);
        EXPECT_EQ(pm.get_int64(t_wide), wide);
        EXPECT_FALSE(pm.get_bool(t_flag));
        EXPECT_EQ(pm.get_int64(t_int), 33);
    }
    const std::string text = read_file(path);
    EXPECT_EQ(text.rfind("# configuration parameters\nlog_file_enable = true\t# Enable/disable logging to file\n", 0), 0u);
    EXPECT_TRUE(contains(text, "\nt.int = 33\t# bounded integer\n"));
    EXPECT_TRUE(contains(text, "\nt.unit = 0.500000\t# unit interval\n"));  // six decimals when they suffice
    EXPECT_TRUE(contains(text, "\nlog_file_folder = \"logs\"\t# Relative path to log folder\n"));
}

TEST_F(exchange, selected_and_failed_saves) {
    auto& pm = params();
    std::string out = "keep\n";
    // The text is appended to out, not assigned, and id 0 is skipped without failing the call.
    EXPECT_TRUE(pm.save_values_in_config_str(out, {t_int, t_flag, 0}, false, false));
    EXPECT_EQ(out, "keep\nt.int = 5\nt.flag = true\n");

    // Id 999 is not registered, so the filter leaves nothing to write. The 1 in the message is the
    // length of the id list, not of the result.
    std::string log = logged([&] { EXPECT_FALSE(pm.save_config_file(folder_.file("none.cfg"), false, {999}, false)); });
    EXPECT_TRUE(contains(log, "Value map for Config string is empty. Filtered parameter count = <1>"));
    const std::string blocked = folder_.file("file_not_folder");
    // A plain file in the place of a folder makes opening the target below it fail.
    write_file(blocked, "x");
    log = logged([&] { EXPECT_FALSE(pm.save_config_file(blocked + "/x.cfg", false, {}, true)); });
    EXPECT_TRUE(contains(log, "Cannot open for writing config file: <" + blocked + "/x.cfg>"));
}

TEST_F(exchange, file_then_map_then_json_last_write_wins) {
    auto& pm = params();
    const std::string path = folder_.file("order.cfg");
    write_file(path, "t.int = 10\nt.text = file\nt.flag = no\n");
    ASSERT_TRUE(pm.init_config(path));
    // The result counts parameters set, so unknown.name is left out: 3 entries give 2.
    EXPECT_EQ(pm.set_values_from_str_map({{"t.int", "20"}, {"t.text", "map"}, {"unknown.name", "1"}}), 2);
    EXPECT_EQ(pm.get_int64(t_int), 20);
    EXPECT_EQ(pm.get_last_config_params().at("t.int"), "20");

    std::string log;
    log = logged([&] { EXPECT_EQ(pm.set_values_from_json(R"({"t.int": 30, "nobody": 1, "t.flag": "yes"})"), 2); });
    EXPECT_TRUE(contains(log, "Unregistered parameter: nobody"));
    EXPECT_EQ(pm.get_int64(t_int), 30);
    EXPECT_TRUE(pm.get_bool(t_flag));
    EXPECT_EQ(pm.get_string(t_text), "map");
    EXPECT_EQ(pm.get_last_config_params().at("t.int"), "20");  // JSON does not touch the raw texts

    // Outside input never writes a read-only parameter, on either path.
    log = logged([&] { EXPECT_EQ(pm.set_values_from_json(R"({"t.locked": "json", "un-known": "x"})"), 0); });
    EXPECT_TRUE(contains(log, "Parameter <t.locked>(907) has read_only mode."));
    log = logged([&] { EXPECT_EQ(pm.set_values_from_str_map({{"t.locked", "map"}}), 0); });
    EXPECT_TRUE(contains(log, "Parameter <t.locked>(907) has read_only mode."));
    EXPECT_EQ(pm.get_string(t_locked), "fixed");

    // Members of the wrong kind are reported by the box and skipped, strings that are no value as on
    // the text path; bounds still apply.
    log = logged([&] { EXPECT_EQ(pm.set_values_from_json(R"({"t.int": 2.5, "t.double": "x", "t.unit": 3.0})"), 1); });
    EXPECT_TRUE(contains(log, "Json: type of key <t.int> is not big integer!"));
    EXPECT_TRUE(contains(log, "Parameter <t.double>(904): value <x> is not a valid double. Value will not be set."));
    // This is the single success counted above: 3.0 is lowered to the maximum 1, and a clamped
    // value still counts as set.
    EXPECT_EQ(pm.get_double(t_unit), 1.0);

    // The text is 10 characters long and ends where a value is due, so the error sits in column
    // 11, one past the end. The failed parse sets nothing: t.int stays 30.
    const std::string bad = "{\"t.int\": ";
    log = logged([&] { EXPECT_EQ(pm.set_values_from_json(bad), 0); });
    EXPECT_TRUE(contains(log, "JSON format parsing error: json box error in <set values from json>. (Message size = 10)"));
    EXPECT_TRUE(
        contains(log, "JSON format error at line 1, column 11: syntax error while parsing value - unexpected "
                      "end of input; expected '[', '{', or a literal. Message: {\"t.int\": "))
        << log;
    EXPECT_EQ(pm.get_int64(t_int), 30);
}

TEST_F(exchange, json_counts_the_members_it_refuses) {
    auto& pm = params();
    // Here set counts the members applied and refused those turned away. In the fourth row nobody
    // is unregistered and t.locked read-only, so refused is 2 while t.unit still changes; a
    // refusal does not undo its neighbours. The number in the last row is 2^53 + 1, which a double
    // cannot hold exactly.
    const struct { const char* text; int set; int refused; double unit; } cases[] = {
        {R"({"t.unit": 0})", 1, 0, 0.0},  // a JSON integer is a number for a double parameter
        {R"({"t.unit": 1, "t.double": -3})", 2, 0, 1.0},
        {R"({"t.unit": 0.25, "t.int": "many"})", 1, 1, 0.25},
        {R"({"t.unit": 0, "nobody": 1, "t.locked": "x"})", 1, 2, 0.0},
        {R"({"t.unit": true})", 0, 1, 0.5},
        {R"({"t.unit": 9007199254740993})", 1, 0, 1.0},  // clamped like any other value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pm.set_double(t_unit, 0.5);
        int refused = -1;
        logged([&] { EXPECT_EQ(pm.set_values_from_json(c.text, &refused), c.set); });
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(pm.get_double(t_unit), c.unit);
    }
    // Only the second row names t.double, so its clamped value is still there after the loop.
    EXPECT_EQ(pm.get_double(t_double), 0.0);  // -3 raised to the minimum
}

TEST_F(exchange, json_save_lists_values_with_descriptions_and_reads_back) {
    auto& pm = params();
    pm.set_int64(t_int, 17);
    pm.set_double(t_double, 0.1);
    pm.set_string(t_text, "quote \" here");
    std::string out;
    // With descriptions on, each value is followed by a member named after it plus _desc, and
    // get_key_list must return them in that order.
    ASSERT_TRUE(pm.save_values_in_json(out, true, {t_int, t_double, t_text}, false));
    zt::json_box box(out);
    std::vector<std::string> keys;
    ASSERT_TRUE(box.get_key_list(keys));
    const std::vector<std::string> expected = {"t.int", "t.int_desc", "t.double", "t.double_desc", "t.text", "t.text_desc"};
    EXPECT_EQ(keys, expected);
    std::string desc;
    EXPECT_TRUE(box.get_string("t.int_desc", desc));
    EXPECT_EQ(desc, "bounded integer");

    std::string all;
    ASSERT_TRUE(pm.save_all_values_in_json(all, false));
    pm.reset_all_to_default();
    EXPECT_EQ(pm.set_values_from_json(all), 33);  // every parameter except the read-only one
    EXPECT_EQ(pm.get_int64(t_int), 17);
    EXPECT_EQ(pm.get_double(t_double), 0.1);
    EXPECT_EQ(pm.get_string(t_text), "quote \" here");
}

TEST_F(exchange, listing_marks_changed_values) {
    auto& pm = params();
    // One changed value is enough to see the difference: t.wide shows its default 0 in brackets
    // and a star, while the untouched t.int goes straight from value to bounds.
    pm.set_int64(t_wide, 5);
    std::string log = logged([&] { pm.print_values(false); });
    EXPECT_TRUE(contains(log, "Parameter values (count = 35):"));
    EXPECT_TRUE(contains(log, "[index] <name>                          = <value>    (default_value)*=<changed> [min, max]"));
    EXPECT_TRUE(contains(log, std::string(100, '-')));
    EXPECT_TRUE(contains(log, "[ 909] t.wide                           = 5          (0)*   [-9223372036854775808, 9223372036854775807]"));
    EXPECT_TRUE(contains(log, "[ 901] t.int                            = 5             [1, 64]"));
    EXPECT_TRUE(contains(log, "[   1] log_file_enable                  = true       \n"));
    // The four kinds add up to the key count: 13 + 4 + 16 + 2 = 35.
    EXPECT_TRUE(contains(log, "Statistics of Parameter Manager values (amount): key params:[35], string values:<13>, "
                              "int values:<4>, bool values:<16>, double values:<2>. Last raw params:<0>")) << log;
    EXPECT_LT(log.find("[   1]"), log.find("[ 901]")) << log;

    log = logged([&] { pm.print_value(t_flag); });
    EXPECT_TRUE(contains(log, "[ 906] t.flag                           = true       \n"));
    log = logged([&] { pm.print_values(true); });
    EXPECT_TRUE(contains(log, "= true               \t# Enable/disable logging to file\n"));
    EXPECT_TRUE(contains(log, "= 5          (0)*   [-9223372036854775808, 9223372036854775807]\t# wide\n"));
}
