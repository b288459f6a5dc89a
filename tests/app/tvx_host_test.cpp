// The host program tvx, run as a subprocess in a scratch folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app_test_support.h"
#include "subprocess.h"

using namespace app_test;

namespace {

using app_test::outcome;

outcome run_tvx(const std::string& arguments) { return app_test::run_program(TVX_HOST_PROGRAM, arguments); }

const std::string c_sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";

} // namespace

TEST(tvx, usage_for_help_and_for_no_arguments) {
    scratch_dir dir;
    for (const char* arguments : {"", "-h", "--help", "-cnf=x.cnf -h"}) {
        SCOPED_TRACE(arguments);
        const outcome r = run_tvx(arguments);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find("Usage: tvx"), std::string::npos);
        EXPECT_EQ(r.output.find("is starting."), std::string::npos);
    }
    EXPECT_TRUE(dir.files_ending(".log").empty());
}

TEST(tvx, run_without_engines_shows_the_banners_and_exits_with_zero) {
    scratch_dir dir;
    const outcome r = run_tvx("-cnf=" + c_sample);
    EXPECT_EQ(r.status, 0);
    for (const char* line : {"action : Application <tvx> is starting.", "arg app path : ", "config file : tvx.cfg (not present)",
                             "[solving started]", "[solving finished]", "Application exit code = 0",
                             "action : <tvx> finished."}) {
        SCOPED_TRACE(line);
        EXPECT_NE(r.output.find(line), std::string::npos);
    }
    const char* warning = "No engine is enabled: nothing to solve.";
    ASSERT_NE(r.output.find(warning), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(warning), r.output.rfind(warning));
    const std::vector<std::string> logs = dir.files_ending(".log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(read_file(logs[0]).find("Application exit code = 0"), std::string::npos);
}

TEST(tvx, configuration_file_is_read_and_arguments_override_it) {
    scratch_dir dir;
    write_file("tvx.cfg", "log_file_folder = cfg_logs\nlog_file_enable = false\n");
    outcome r = run_tvx("-cnf=" + c_sample);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("config file : tvx.cfg (present, read ok)"), std::string::npos);
    EXPECT_NE(r.output.find("(not writing)"), std::string::npos);
    EXPECT_TRUE(dir.files_ending(".log").empty());

    r = run_tvx("-log_file_enable=true -cnf=" + c_sample);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> logs = dir.files_ending(".log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("/cfg_logs/"), std::string::npos);

    // A repeated option keeps its last value.
    r = run_tvx("-log_file_enable=true -log_file_enable=false -cnf=" + c_sample);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.files_ending(".log").size(), 1u);

    r = run_tvx("'-c=(no)' -log_file_folder=arg_logs -cnf=" + c_sample);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.files_ending(".log").size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / "arg_logs"));
}

TEST(tvx, log_file_switched_off_keeps_even_a_full_buffer_out_of_the_file) {
    scratch_dir dir;
    std::string arguments = "-log_file_enable=false -cnf=" + c_sample;
    // Enough warnings before the run to fill the log manager's buffer.
    for (int i = 0; i < 40; ++i) arguments += " -unknown_" + std::to_string(i) + "=1";
    const outcome r = run_tvx(arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("Unregistered parameter: unknown_39"), std::string::npos);
    EXPECT_NE(r.output.find("log file : (no) (not writing)"), std::string::npos) << r.output;
    EXPECT_TRUE(dir.files_ending(".log").empty());
    // Not even an empty log folder is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The search checks the solve's deadline by its work counter, so a run on a hard instance ends
// shortly after the time limit (it overran by up to the limit itself when only search passes were
// checked) and its abort line states the time really spent.

TEST(tvx, time_limit_ends_the_run_soon_after_the_limit_with_a_timeout) {
    scratch_dir dir;
    {
        // Random 3-SAT with 600 variables at the threshold ratio: far beyond a few seconds.
        std::mt19937 rng(600);
        std::string text = "p cnf 600 2556\n";
        for (int c = 0; c < 2556; ++c) {
            int v[3];
            for (int k = 0; k < 3; ++k) {
                do v[k] = static_cast<int>(rng() % 600) + 1;
                while ((k > 0 && v[k] == v[0]) || (k > 1 && v[k] == v[1]));
                text += std::to_string((rng() & 1) ? v[k] : -v[k]) + " ";
            }
            text += "0\n";
        }
        write_file("hard.cnf", text);
    }
    for (const double limit : {1.0, 3.0}) {
        SCOPED_TRACE(limit);
        const outcome r = run_tvx("-cnf=hard.cnf -dade.algorithm_enable=true -log_file_enable=false "
                                  "-dade.search_time_limit=" + std::to_string(limit));
        EXPECT_EQ(r.status, 102) << r.output;
        const size_t at = r.output.find("aborted after <");
        ASSERT_NE(at, std::string::npos) << r.output;
        const size_t colon = r.output.find(": ", at);
        const double stated = std::atof(r.output.c_str() + colon + 2);
        EXPECT_GE(stated, limit);   // how soon after the limit: bench/timing/suite_times.py
    }
}
