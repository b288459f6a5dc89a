/*
 * Checks the registry behind the parameter manager: which ids, names, types and defaults are
 * registered, and what getters, setters, resets and snapshots do with them. Tables are merged by
 * id, with a second index from name to id. Values are kept apart by type, so an access through the
 * wrong type finds nothing and falls back. Numeric setters clamp an out-of-range value and still
 * succeed, while a string below its minimum is refused. Several loops run their rows against the
 * same parameters, so the state one row leaves is the start of the next.
 */
#include "app/core_param.h"
#include "param_test_util.h"

#include <cmath>
#include <limits>

using zt::store::param;
using zt::store::param_desc;
using zt::store::value_type;
using namespace tvx_test;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

class registry : public tvx_test::root_fixture {
protected:
    registry() {
        zt::core_param::init_map(params());
        tvx_test::register_test_table(params());
    }
};

} // namespace

TEST_F(registry, core_table_ids_names_types_defaults) {
    // A second copy of the core table, so a change to an id, type, default or description has to
    // be made here too. Id 14 is unused, and the ids after it do not move up.
    const struct {
        param id;
        const char* name;
        value_type type;
        const char* def;
        const char* description;
    } table[] = {
        {1, "log_file_enable", value_type::vt_bool, "true", "Enable/disable logging to file"},
        {2, "log_vs_enable", value_type::vt_bool, "false",
         "Enable/disable logging to MS Visual Studio debug output"},
        {3, "log_console_enable", value_type::vt_bool, "true",
         "Enable/disable logging to console (terminal)"},
        {4, "log_stdout_dumped", value_type::vt_bool, "false", "Enable/disable stdout dump to log file"},
        {5, "log_debug_info", value_type::vt_bool, "false", "Enable/disable log debug mode"},
        {6, "log_func_name", value_type::vt_bool, "false",
         "Enable/disable showing function name in log file"},
        {7, "log_thread_id", value_type::vt_bool, "false", "Enable/disable showing thread ID in log file"},
        {8, "log_time", value_type::vt_bool, "true", "Enable/disable showing log time in log file"},
        {9, "log_os_ext_folder", value_type::vt_bool, "false", "Use extra OS folder"},
        {10, "log_console_output_level", value_type::vt_string, "info",
         "Log level for console output (trace, debug, info, notice, warning..)"},
        {11, "log_file_output_level", value_type::vt_string, "info",
         "Log level for file output (trace, debug, info, notice, warning..)"},
        {12, "log_syslog_output_level", value_type::vt_string, "info",
         "Log level for syslog (trace, debug, info, notice, warning..)"},
        {13, "log_file_folder", value_type::vt_string, "logs", "Relative path to log folder"},
        {15, "syslog_server", value_type::vt_string, "", "IP address or hostname of linux syslog server"},
        {16, "show_parameters", value_type::vt_bool, "false", "Show all parameters"},
        {17, "show_parameters_help", value_type::vt_bool, "false",
         "Show help (description) for all parameters"},
        {18, "input_cnf_file", value_type::vt_string, "",
         "Input CNF (or WCNF) file for all (max)SAT algorithms"},
        {19, "input_lp_file", value_type::vt_string, "",
         "Input LP (lp, mps, ztlp) file for all LP algorithms (Linear programming)"},
        {20, "input_pcs_file", value_type::vt_string, "", "Input PCS file for parameters in <1+1> algorithm"},
        {21, "input_solut_file", value_type::vt_string, "",
         "Input solution file of CNF file for verification"},
        {22, "cnf_storage_clean_clauses", value_type::vt_bool, "false",
         "Clauses into CNF storage will be cleared"},
        {23, "show_var_mapping", value_type::vt_bool, "false",
         "Show variables mapping (index - name) when saving CNF file"},
        {24, "py_module_mode", value_type::vt_bool, "false",
         "Python module mode (*.PYD, *.SO): <import talvex>"},
        {25, "witness_interpreter_use", value_type::vt_bool, "false",
         "Enable/disable using witness interpreter"},
    };
    auto& pm = params();
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const param_desc& desc = pm.get_param_desc(row.id);
        EXPECT_EQ(desc.name, row.name);
        EXPECT_EQ(desc.type, row.type);
        EXPECT_EQ(desc.default_value, row.def);
        EXPECT_FALSE(desc.read_only);
        EXPECT_EQ(desc.description, row.description);
        EXPECT_EQ(pm.get_inverse_param(row.name), row.id);
        // Bool parameters carry their bounds as the texts false and true. The current value must
        // equal the default, since nothing has been set yet.
        if (row.type == value_type::vt_bool) {
            EXPECT_EQ(desc.min_value, "false");
            EXPECT_EQ(desc.max_value, "true");
            EXPECT_EQ(pm.get_bool(row.id), std::string(row.def) == "true");
        } else {
            EXPECT_EQ(desc.min_value, "");
            EXPECT_EQ(desc.max_value, "");
            EXPECT_EQ(pm.get_string(row.id), row.def);
        }
    }
    EXPECT_EQ(pm.get_param_desc(14).name, "un-known");
    // Ties the named constants to the numbers in the table; 25 and 13 lie on the two sides of the
    // gap at 14.
    EXPECT_EQ(zt::core_param::witness_interpreter_use, 25u);
    EXPECT_EQ(zt::core_param::log_file_folder, 13u);
}

TEST_F(registry, duplicate_ids_and_names_keep_the_first_registration) {
    auto& pm = params();
    // Id 901 is taken, so the entry is refused as a whole: the name stays t.int and the value 5,
    // not the new default 9.
    std::string log = logged([&] {
        const bool added = pm.merge_map({{t_int, {"t.other", "9", "0", "99", value_type::vt_int, "again"}}});
        EXPECT_FALSE(added);
    });
    EXPECT_TRUE(contains(log, "Such key(901) already exists in map. Value<t.other> will not be added."));
    EXPECT_EQ(pm.get_param_name(t_int), "t.int");
    EXPECT_EQ(pm.get_int64(t_int), 5);

    // Here the id is new and only the name is taken. The two indexes part ways: 950 gets its own
    // value, while the name t.int still leads to 901.
    log = logged([&] { pm.merge_map({{950, {"t.int", "12", "0", "99", value_type::vt_int, "same name"}}}); });
    EXPECT_TRUE(contains(log, "Such key(t.int) already exists in inverse map. Value<950> will not be added."));
    EXPECT_EQ(pm.get_inverse_param("t.int"), param(t_int));
    EXPECT_EQ(pm.get_int64(950), 12);  // registered under its id with its default
}

TEST_F(registry, registering_the_same_tables_again_is_silent_and_keeps_values) {
    auto& pm = params();
    ASSERT_TRUE(pm.set_int64(t_int, 40));
    ASSERT_TRUE(pm.set_bool(zt::core_param::log_console_enable, false));
    // An identical table is no conflict: unlike in the test above there is no warning, and the
    // defaults must not overwrite the 40 and the false set before.
    const std::string log = logged([&] {
        EXPECT_TRUE(pm.init());
        zt::core_param::init_map(pm);
        tvx_test::register_test_table(pm);
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(pm.get_int64(t_int), 40);
    EXPECT_FALSE(pm.get_bool(zt::core_param::log_console_enable));
    EXPECT_EQ(pm.get_inverse_param("un-known"), param(0));
}

TEST_F(registry, unknown_ids_and_names_answer_with_the_fallback) {
    auto& pm = params();
    // An unknown id first resolves to the fallback descriptor, named un-known, and then has no
    // bool value, hence two messages for one call.
    std::string log = logged([&] { EXPECT_FALSE(pm.get_bool(999)); });
    EXPECT_TRUE(contains(log, "Unregistered parameter: <999>"));
    EXPECT_TRUE(contains(log, "This parameter <un-known>(999) is missing in map of <boolean>."));

    log = logged([&] { EXPECT_EQ(pm.get_param_name(0), ""); });
    EXPECT_TRUE(contains(log, "Unknown parameter: <0>"));
    EXPECT_TRUE(contains(log, "Unable to get name for unknown parameter: <0>"));

    // The fallback's own name leads to id 0 and stays quiet; a name never registered gives the
    // same 0 with a message, so only the log tells them apart.
    log = logged([&] { EXPECT_EQ(pm.get_inverse_param("un-known"), 0u); });
    EXPECT_EQ(log, "");
    log = logged([&] { EXPECT_EQ(pm.get_inverse_param("never.registered"), 0u); });
    EXPECT_TRUE(contains(log, "Unregistered parameter: never.registered"));

    // A getter of the wrong type converts nothing.
    log = logged([&] { EXPECT_EQ(pm.get_int64(t_flag), 0); });
    EXPECT_TRUE(contains(log, "This parameter <t.flag>(906) is missing in map of <integer>."));
    log = logged([&] { EXPECT_FALSE(pm.set_int64(t_flag, 1)); });
    EXPECT_TRUE(contains(log, "This setting parameter <t.flag>(906) is missing in map of <integer>."));
    EXPECT_TRUE(pm.get_bool(t_flag));
    EXPECT_FALSE(pm.is_value_exist(t_flag, value_type::vt_int));
    EXPECT_TRUE(pm.is_value_exist(t_flag, value_type::vt_bool));
}

TEST_F(registry, numeric_setters_clamp_to_bounds_with_warnings) {
    auto& pm = params();
    // warning is the expected message, or null where the log has to stay empty. Clamping still
    // returns true. The bounds apply as they stand: t.unbounded has minimum and maximum 0, so 123
    // and -4 both become 0, and t.inverted has its minimum 10 above its maximum 5, so 7 ends at 5.
    const struct {
        param id; std::int64_t value; std::int64_t stored; const char* warning;
    } ints[] = {
        {t_int, 0, 1, "Setting <int> parameter <t.int>: value <0> is less than minimum <1>. Value will be equal to minimum."},
        {t_int, 100, 64,
         "Setting <int> parameter <t.int>: value <100> is greater than maximum <64>. Value will be equal to maximum."},
        {t_int, 33, 33, nullptr},
        {t_inverted, 7, 5, "value <10> is greater than maximum <5>"},  // raised to 10 first, then lowered
        {t_unbounded, 123, 0, "is greater than maximum <0>"},
        {t_unbounded, -4, 0, "is less than minimum <0>"},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value);
        const std::string log = logged([&] { EXPECT_TRUE(pm.set_int64(c.id, c.value)); });
        EXPECT_EQ(pm.get_int64(c.id), c.stored);
        if (c.warning) {
            EXPECT_TRUE(contains(log, c.warning)) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
    // A table row has room for one message, so the first of the two for t.inverted, raising 7 to
    // 10, is checked apart.
    std::string log = logged([&] { EXPECT_TRUE(pm.set_int64(t_inverted, 7)); });
    EXPECT_TRUE(contains(log, "value <7> is less than minimum <10>"));

    // Infinity passes for t.double without a warning, while -1 is raised to its minimum 0.
    const struct { param id; double value; double stored; bool warns; } doubles[] = {
        {t_double, 1e308, 1e308, false}, {t_double, inf, inf, false}, {t_double, -1.0, 0.0, true},
        {t_unit, 1.5, 1.0, true}, {t_unit, 0.25, 0.25, false},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.value);
        log = logged([&] { EXPECT_TRUE(pm.set_double(c.id, c.value)); });
        EXPECT_EQ(pm.get_double(c.id), c.stored);
        EXPECT_EQ(contains(log, "Setting <double> parameter"), c.warns) << log;
    }
    // NaN is refused like an out-of-range value and the value before stays, whichever road it takes.
    ASSERT_TRUE(pm.reset_to_default_value(t_unit));
    const double before = pm.get_double(t_unit);
    // Ordered comparisons with NaN are false, so a plain below-minimum or above-maximum test would
    // let it through; it needs a check of its own. With from_text false, the text is only the
    // trace label and std::nan is passed instead.
    const struct { const char* text; bool from_text; } nans[] = {
        {"nan", false}, {"nan", true}, {"-nan", true}, {" NaN ", true}, {"nan(7)", true},
    };
    for (const auto& c : nans) {
        SCOPED_TRACE(c.text);
        log = logged([&] {
            EXPECT_FALSE(c.from_text ? pm.set_value_from_string(t_unit, c.text) : pm.set_double(t_unit, std::nan("")));
        });
        EXPECT_EQ(pm.get_double(t_unit), before);
        EXPECT_TRUE(contains(log, "Setting <double> parameter <t.unit>")) << log;
        EXPECT_TRUE(contains(log, "Value will not be set.")) << log;
    }

    // The 32-bit getters keep the low 32 bits of the stored 64: 2^32 + 1 reads as 1, and -1 as
    // 4294967295.
    EXPECT_TRUE(pm.set_int64(t_wide, (std::int64_t(1) << 32) + 1));
    EXPECT_EQ(pm.get_int(t_wide), 1);
    EXPECT_TRUE(pm.set_int64(t_wide, -1));
    EXPECT_EQ(pm.get_uint(t_wide), 4294967295u);
}

TEST_F(registry, string_minimum_and_read_only_refusals) {
    auto& pm = params();
    // Strings compare by character order, so "a" is below the minimum "b". Unlike a number, the
    // string is refused rather than raised, and the default m stays.
    std::string log = logged([&] { EXPECT_FALSE(pm.set_string(t_string, "a")); });
    EXPECT_TRUE(contains(log, "Setting <string> parameter <t.string>: value <a> is less than minimum <b>. Value will not be set."));
    EXPECT_EQ(pm.get_string(t_string), "m");
    EXPECT_TRUE(pm.set_string(t_string, "zzz"));  // no maximum check
    EXPECT_EQ(pm.get_string(t_string), "zzz");

    log = logged([&] { EXPECT_FALSE(pm.set_string(t_locked, "x")); });
    EXPECT_TRUE(contains(log, "Parameter <t.locked>(907) has <read_only> mode."));
    log = logged([&] { EXPECT_FALSE(pm.set_value_from_string(t_locked, "x")); });
    EXPECT_TRUE(contains(log, "Parameter <t.locked>(907) has read_only mode."));
    EXPECT_EQ(pm.get_string(t_locked), "fixed");
    log = logged([&] { EXPECT_FALSE(pm.set_value_from_string(999, "x")); });  // the fallback is read-only
    EXPECT_TRUE(contains(log, "Parameter <un-known>(999) has read_only mode."));
}

TEST_F(registry, text_conversion_keeps_the_old_value_on_bad_texts) {
    auto& pm = params();
    // Rows run in order on the same parameters, and value_after is the state each one leaves: the
    // 42 set by the first row must survive the seven refusals after it. 12345678901234567890 is
    // refused for exceeding the int64 maximum 9223372036854775807, whereas 200 fits the type and
    // is then lowered to 64.
    const struct {
        param id; const char* text; bool ok; const char* value_after;
    } cases[] = {
        {t_wide, " 42 ", true, "42"},
        {t_wide, "42abc", false, "42"},
        {t_wide, "10s", false, "42"},
        {t_wide, "abc", false, "42"},
        {t_wide, "+5", false, "42"},
        {t_wide, "-", false, "42"},
        {t_wide, "", false, "42"},
        {t_wide, "12345678901234567890", false, "42"},
        {t_wide, "-9223372036854775808", true, "-9223372036854775808"},
        {t_int, "200", true, "64"},  // converts, then clamps
        {t_flag, "no", true, "false"},
        {t_flag, "YES", true, "true"},
        {t_flag, "on", false, "true"},
        {t_flag, "2", false, "true"},
        {t_flag, "", false, "true"},
        {t_flag, " n ", true, "false"},
        {t_flag, "True", true, "true"},
        {t_double, "1e300", true, "inf"},
        {t_double, " 2.5 ", true, "2.500000"},
        {t_double, "2.5x", false, "2.500000"},
        {t_double, "abc", false, "2.500000"},
        {t_text, "  spaced  ", true, "  spaced  "},  // strings are taken as they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pm.get_param_name(c.id)) + " <- '" + c.text + "'");
        const std::string log = logged([&] { EXPECT_EQ(pm.set_value_from_string(c.id, c.text), c.ok); });
        std::string value;
        EXPECT_TRUE(pm.get_value_as_string(c.id, value));
        // Reading back as text lets one column serve the four types; a double comes with six
        // decimals, 2.5 as 2.500000.
        EXPECT_EQ(value, c.value_after);
        if (!c.ok) {
            EXPECT_TRUE(contains(log, pm.get_param_name(c.id))) << log;
            EXPECT_TRUE(contains(log, std::string("<") + c.text + ">")) << log;
        }
    }
}

TEST_F(registry, resets_restore_defaults_including_read_only) {
    auto& pm = params();
    pm.set_int64(t_int, 40);
    // set_string refuses t.locked, so the change goes through set_string_internal; it gives the
    // full reset a read-only value to restore.
    pm.set_string_internal(t_locked, "changed", false);
    EXPECT_TRUE(pm.reset_to_default_value(t_int));
    EXPECT_EQ(pm.get_int64(t_int), 5);
    const std::string log = logged([&] { EXPECT_FALSE(pm.reset_to_default_value(999)); });
    EXPECT_TRUE(contains(log, "This setting parameter <un-known>(999) is missing in map of <string>."));

    pm.set_bool(t_flag, false);
    pm.set_string(zt::core_param::log_file_folder, "elsewhere");
    pm.reset_all_to_default();
    EXPECT_TRUE(pm.get_bool(t_flag));
    EXPECT_EQ(pm.get_string(t_locked), "fixed");
    EXPECT_EQ(pm.get_string(zt::core_param::log_file_folder), "logs");
}

TEST_F(registry, snapshots_copy_core_ids_and_filtered_ids_once) {
    auto& pm = params();
    // The filter rejects each id, yet the core ones and id 0 are copied regardless; the filter
    // decides only about the rest, such as t.int.
    const auto none = pm.clone_store([](param) { return false; });
    EXPECT_TRUE(none->is_value_exist(zt::core_param::log_file_folder, value_type::vt_string));
    EXPECT_TRUE(none->is_value_exist(0, value_type::vt_string));
    EXPECT_FALSE(none->is_value_exist(t_int, value_type::vt_int));
    // Ids 0 to 25 are 26 numbers, and less the unused 14 that makes 25: 10 strings, counting id 0,
    // and 15 bools.
    EXPECT_EQ(none->string_values.size() + none->bool_values.size(), 25u);  // ids 0..25 without 14

    // t.int is 901 and t.double 904, so t.flag with 906 falls outside this filter.
    const auto some = pm.clone_store([](param id) { return id >= t_int && id <= t_double; });
    // Changing the manager after the snapshot shows that values were copied: the snapshot still
    // gives 5.
    pm.set_int64(t_int, 60);
    EXPECT_EQ(some->get_int64(t_int), 5);
    EXPECT_EQ(some->get_double(t_double), 0.5);
    EXPECT_FALSE(some->is_value_exist(t_flag, value_type::vt_bool));
    EXPECT_FALSE(some->is_value_exist(t_int, static_cast<value_type>(7)));

    // A snapshot answers a lookup that finds nothing with 0 and a message of its own wording. It
    // still knows the name t.flag, though the value was not copied.
    const std::string log = logged([&] { EXPECT_EQ(some->get_int64(t_flag), 0); });
    EXPECT_TRUE(contains(log, "Integer value with name <t.flag>(906) does not exist!"));

    zt::store::param_store target;
    target.int64_values[5] = 3;
    // Copying from an empty store fails even with a filter that accepts each id, and the target
    // keeps its one entry instead of being cleared.
    EXPECT_FALSE(target.copy_data_from(zt::store::param_store(), [](param) { return true; }));
    EXPECT_EQ(target.int64_values.size(), 1u);
}
