// The host program's parameter reading and log set-up, run as a subprocess in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "subprocess.h"

using namespace app_test;

namespace {

// Starts the host program with chosen arguments and configuration files, then judges it by exit
// status, combined output and the log files left in the scratch folder. Each case gets a fresh
// scratch folder, so log files of earlier cases cannot be counted. Exit status 0 means that no
// engine ran, and 10 that the sample was solved as satisfiable, which shows whether a setting that
// enables the engine took effect.
outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

const std::string c_sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";

// Warnings of the command line and of the configuration file, all logged before the log set-up.
const char* const c_unknown = "Unregistered parameter: no.such";
// The value 1e9 from the command line appears here in fixed notation with six decimals, so the
// text depends on how the program formats doubles.
const char* const c_clamped = "Setting <double> parameter <dade.search_time_limit>: value <1000000000.000000> is "
                              "greater than maximum <864000.000000>. Value will be equal to maximum.";
// The line number counts from 1: the file's first line is the valid folder setting.
const char* const c_bad_line = "Line 2 of CFG file <tvx.cfg> is not <name = value>; it is skipped: <not a setting>";

} // namespace

// These warnings arise before the console settings are fully known, so they must be held back and
// then filtered by the final settings. The first two cases silence the console in different ways,
// by switching it off and by raising its level above warning.
TEST(tvx_params, warnings_of_the_parameters_go_where_the_logging_parameters_say) {
    const struct {
        const char* arguments;
        bool on_console;
    } cases[] = {
        {"-log_console_enable=false", false},
        {"-log_console_output_level=error", false},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        scratch_dir dir;
        write_file("tvx.cfg", "log_file_folder = run_logs\nnot a setting\n");
        const outcome r = run_tvx(std::string(c.arguments) + " -no.such=1 -dade.search_time_limit=1e9 -cnf=" + c_sample);
        EXPECT_EQ(r.status, 0);
        for (const char* warning : {c_unknown, c_clamped, c_bad_line}) {
            SCOPED_TRACE(warning);
            // Comparing both sides as booleans checks presence in the loud case and absence in the
            // quiet ones.
            EXPECT_EQ(r.output.find(warning) != std::string::npos, c.on_console) << r.output;
        }
        // Held console lines come out before the banner, as in the log file.
        if (c.on_console) {
            EXPECT_LT(r.output.find(c_unknown), r.output.find("is starting."));
        }
        const std::vector<std::string> logs = dir.files_ending(".log");
        // Stops the test here if there is no log, since logs[0] is read next.
        ASSERT_EQ(logs.size(), 1u);
        const std::string log = read_file(logs[0]);
        // The log file gets the warnings in all three cases: the console's switch and level do not
        // apply to it.
        for (const char* warning : {c_unknown, c_clamped, c_bad_line}) EXPECT_NE(log.find(warning), std::string::npos);
    }
}

TEST(tvx_params, empty_log_folder_is_the_current_folder) {
    const struct {
        const char* arguments;
        // An empty entry means the scratch folder itself; with the system subfolder switched on,
        // the log goes one level deeper.
        const char* folder;  // below the scratch folder
    } cases[] = {
        {"-log_file_folder=", ""},
        {"-log_file_folder= -log_os_ext_folder=true", "linux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        scratch_dir dir;
        const outcome r = run_tvx(std::string(c.arguments) + " -log_console_enable=true -cnf=" + c_sample);
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> logs = dir.files_ending(".log");
        ASSERT_EQ(logs.size(), 1u) << r.output;
        const std::filesystem::path expected = std::filesystem::path(dir.path()) / c.folder;
        // Both paths are made canonical because the same folder can be spelled differently, for
        // example with the trailing slash that appending an empty name adds, or through a symbolic
        // link.
        EXPECT_EQ(std::filesystem::canonical(std::filesystem::path(logs[0]).parent_path()),
                  std::filesystem::canonical(expected));
        EXPECT_NE(read_file(logs[0]).find("Application exit code = 0"), std::string::npos);
    }
}

TEST(tvx_params, configuration_file_with_a_byte_order_mark_is_read) {
    scratch_dir dir;
    // The literal is split after the mark because a hex escape takes in as many hex digits as
    // follow, and the d, a, d, e of the key would be read as part of it. The lines also end in CR
    // LF, which must not become part of the values.
    write_file("tvx.cfg", "\xEF\xBB\xBF" "dade.algorithm_enable = true\r\nlog_file_enable = false\r\n");
    const outcome r = run_tvx("-cnf=" + c_sample);
    // Status 10 needs the first key to be recognised, so the mark was not taken as part of its
    // name.
    EXPECT_EQ(r.status, 10) << r.output;
    EXPECT_EQ(r.output.find("Unregistered parameter"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("DADE algorithm result = 10"), std::string::npos);
}

TEST(tvx_params, a_named_configuration_file_that_is_missing_is_warned_about_and_skipped) {
    const struct {
        const char* arguments;
        const char* warning; // empty: no warning
    } cases[] = {
        {"-c=no_such.cfg", "Configuration file <no_such.cfg> does not exist; it is skipped."},
        {"-c=sub/none.cfg", "Configuration file <sub/none.cfg> does not exist; it is skipped."},
        {"", ""}, // the default name, missing: quiet
        {"-c=present.cfg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        scratch_dir dir;
        // Written in all cases, so the rows that do not name it also show that an unnamed file is
        // not read.
        write_file("present.cfg", "dade.algorithm_enable = true\n");
        const outcome r = run_tvx(std::string(c.arguments) + " -log_file_folder=run_logs -cnf=" + c_sample);
        // Only the row naming the present file enables an engine. The missing files are skipped
        // without failing the run, which ends with 0.
        EXPECT_EQ(r.status, std::string(c.arguments) == "-c=present.cfg" ? 10 : 0) << r.output;
        const std::vector<std::string> logs = dir.files_ending(".log");
        ASSERT_EQ(logs.size(), 1u);
        const std::string log = read_file(logs[0]);
        if (*c.warning != '\0') {
            // The prefix pins the level and the module of the warning, not just its text.
            EXPECT_NE(r.output.find(std::string("{WARNG}|[core] ") + c.warning), std::string::npos)
                << r.output;
            EXPECT_NE(r.output.find(c.warning), std::string::npos) << r.output;
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        } else {
            // Searches for the common tail of the warning, so a message about any file name would
            // be noticed.
            EXPECT_EQ(r.output.find("does not exist; it is skipped"), std::string::npos) << r.output;
            EXPECT_EQ(log.find("does not exist; it is skipped"), std::string::npos) << log;
        }
    }
}
