/*
 * Logs lines through a log manager and checks what reaches the console, the log file, the files
 * that capture stdout and stderr, and the syslog queue. Most cases are rows of a table, with a
 * fresh manager per row so that no level, mask or waiting line carries over. A line passes the
 * level and module filter, is printed or held for the console, and waits in memory for the file
 * until a flush writes it. The fault tests put their own file system under the manager, so that an
 * open or a write fails a chosen number of times. Tests that redirect the process's streams run in
 * a forked child and report by exit code, and layouts that depend on parameters go through a root
 * object.
 */
#include "core/log_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "app/core_param.h"
#include "core/file_system.h"
#include "core/param_manager.h"
#include "core/static_string.h"
#include "test_support.h"

namespace {

using namespace zt::logs;
using core_test::capture_console;
using core_test::read_file;
using core_test::temp_dir;

// Has no place for a days field, so it fits a manager that has run for less than a day. Both
// patterns are pieces that the tests join into the pattern of a whole line.
const std::string elapsed_re = R"(\d\d:\d\d:\d\d\.\d{3})";
const std::string date_re = R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d\.\d{3})";

// The text goes in as an argument of "%s", so a percent sign in it is printed as it is and not
// read as a format. The lambda holds the text by reference, which stays valid because the caller's
// string outlives the print_log call.
void log_text(i_log_manager& lm, level_type level, module_type module, const std::string& text,
              int verbose = 0, const char* function = "fn", int line = 1) {
    lm.print_log(level, module, verbose, function, line, [&] { return zt::ssb("%s", text).c_str(); });
}

// Splits at newlines and drops them. A newline at the end adds no empty last line, while a blank
// line in the middle is kept: "a\n\nb\n" gives "a", "", "b". Empty text gives an empty vector,
// which the tests use to tell "nothing printed" from "a blank line printed".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        // A last line without a newline still counts. Taking the end of the text as its end moves
        // start past the end, and the loop stops.
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

// regex_match wants the pattern to cover the whole line, so an unexpected field before or after
// the expected ones fails the check as well.
bool matches(const std::string& line, const std::string& pattern) {
    return std::regex_match(line, std::regex(pattern));
}

// One verdict is checked twice for each row: as the result of filter_log, and by whether print_log
// calls the function that builds the text.
TEST(log_manager, filters_decide_before_the_text_is_built) {
    struct filter_case {
        const char* name;
        level_type console, file, syslog;
        module_mask modules;
        int module_verbose;
        level_type level;
        uint8_t module;
        int verbose;
        bool passes;
    };
    // A line passes when at least one of the three output levels admits it, its module's bit is
    // set and, for debug lines, its verbosity is not above the module's. In the row with id 33 the
    // mask holds bit 1, because 33 % 32 = 1.
    const filter_case cases[] = {
        {"debug rejected at info", info, info, info, ~0u, 0, debug, core, 0, false},
        {"info passes at info", info, info, info, ~0u, 0, info, core, 0, true},
        {"debug verbosity 1 above module verbosity 0", info, debug, info, ~0u, 0, debug, core, 1, false},
        {"debug verbosity 0 at module verbosity 0", info, debug, info, ~0u, 0, debug, core, 0, true},
        {"debug verbosity 2 at module verbosity 3", info, debug, info, ~0u, 3, debug, core, 2, true},
        {"verbosity matters only for debug", info, info, info, ~0u, 0, info, core, 9, true},
        {"syslog level alone lets a line through", alert, alert, trace, ~0u, 0, notice, core, 0, true},
        {"console_only passes any level", alert, alert, alert, ~0u, 0, console_only, core, 0, true},
        {"file_only passes any level", alert, alert, alert, ~0u, 0, file_only, core, 0, true},
        {"empty needs a level of 11", info, info, info, ~0u, 0, empty, core, 0, false},
        {"module bit cleared", trace, trace, trace, ~(1u << core), 0, error, core, 0, false},
        {"module id taken modulo 32", info, info, info, 1u << 1, 0, error, 33, 0, true},
        {"module id 20 with its bit", info, info, info, 1u << 20, 0, error, 20, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_manager lm;
        // The filter looks at levels and not at the on/off switches: with console and file both
        // off, the passing rows still expect true and one call of the text function. takes_line,
        // tested next, is the question that takes the switches into account.
        lm.enable_console_output(false);
        lm.enable_file_output(false);
        lm.set_console_output_level(c.console);
        lm.set_file_output_level(c.file);
        lm.set_syslog_output_level(c.syslog);
        lm.set_module_filter(c.modules);
        // The table of verbosities ends at module_type_count, so rows with an id beyond it leave
        // the verbosity alone. Their module_verbose is 0 in any case.
        if (c.module < module_type_count)
            lm.set_module_verbose(static_cast<module_type>(c.module), c.module_verbose);
        const auto module = static_cast<module_type>(c.module);
        EXPECT_EQ(lm.filter_log(c.level, module, c.verbose), c.passes);
        // Counting the calls, instead of noting that one took place, also catches a text built
        // once per output.
        int calls = 0;
        lm.print_log(c.level, module, c.verbose, "f", 1, [&] {
            ++calls;
            return "x";
        });
        EXPECT_EQ(calls, c.passes ? 1 : 0);
    }
}

TEST(log_manager, a_line_is_taken_only_where_an_output_is_on_at_its_level) {
    struct output_case {
        const char* name;
        bool console, file, held;
        level_type console_level, file_level;
        module_mask modules;
        level_type level;
        bool taken;
    };
    // Each output needs its switch on and its level reached; console_only and file_only pass any
    // level but need their own output. Holding stands in for the console switch: a held console
    // takes an info line though it is switched off, since it may be on by the time the lines are
    // released.
    const output_case cases[] = {
        {"every output off", false, false, false, info, info, ~0u, info, false},
        {"console on at info", true, false, false, info, info, ~0u, info, true},
        {"console on at notice", true, false, false, notice, alert, ~0u, info, false},
        {"console on, a console_only line", true, false, false, alert, alert, ~0u, console_only, true},
        {"console off, a console_only line", false, false, false, alert, alert, ~0u, console_only, false},
        {"file on at info", false, true, false, alert, info, ~0u, info, true},
        {"file on at warning", false, true, false, trace, warning, ~0u, info, false},
        {"file on, a file_only line", false, true, false, alert, alert, ~0u, file_only, true},
        {"console held keeps lines for later", false, false, true, info, info, ~0u, info, true},
        {"held console, a file_only line", false, false, true, info, info, ~0u, file_only, false},
        {"module bit cleared", true, true, false, trace, trace, ~(1u << core), error, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_manager lm;
        lm.enable_console_output(c.console);
        lm.enable_file_output(c.file);
        lm.set_console_output_level(c.console_level);
        lm.set_file_output_level(c.file_level);
        lm.set_module_filter(c.modules);
        if (c.held) lm.hold_console_output(true);
        EXPECT_EQ(lm.takes_line(c.level, core, 0), c.taken);
        if (c.held) lm.hold_console_output(false);
    }
}

// Setting the filter replaces the mask, adding to it sets further bits and keeps the old ones. A
// verbosity belongs to one module: 4 for rure leaves dade at 0.
TEST(log_manager, module_filter_and_verbose_accessors) {
    log_manager lm;
    lm.set_module_filter(1u << core);
    lm.add_module_filter(1u << dade);
    EXPECT_EQ(lm.get_module_filter(), (1u << core) | (1u << dade));
    lm.set_module_verbose(rure, 4);
    EXPECT_EQ(lm.get_module_verbose(rure), 4);
    EXPECT_EQ(lm.get_module_verbose(dade), 0);
    // Out-of-range module ids are ignored rather than written past the table.
    lm.set_module_verbose(static_cast<module_type>(40), 7);
    // Id 40 is not wrapped the way the filter wraps module ids. With 40 % 32 the value would be
    // stored at 8 and read back from there as 7 instead of 0.
    EXPECT_EQ(lm.get_module_verbose(static_cast<module_type>(40)), 0);
}

TEST(log_manager, console_lines_carry_level_and_module_tags) {
    struct tag_case {
        level_type level;
        // A plain byte instead of module_type, so that the table can also name ids such as 0 and
        // 20, which print a blank tag.
        uint8_t module;
        const char* expected; // everything after the elapsed field
    };
    const tag_case cases[] = {
        {info, core, "{INFOR}|[core] hello"},
        {alert, dade, "{ALERT}|[dade] hello"},
        {critical, encd, "{CRITC}|[encd] hello"},
        {error, scip, "{ERROR}|[scip] hello"},
        {warning, pyth, "{WARNG}|[pyth] hello"},
        {notice, penc, "{NOTIC}|[penc] hello"},
        {debug, vaza, "{DEBUG}|[vaza] hello"},
        {trace, zavi, "{TRACE}|[zavi] hello"},
        {console_only, core, "{VERB}|[core] hello"},
        {empty, core, "{FILE }|[core] hello"},
        {unknown, core, "{unknown}|[core] hello"},
        {info, 0, "{INFOR}|[ ] hello"},
        {info, 20, "{INFOR}|[ ] hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        log_manager lm;
        lm.enable_file_output(false);
        // Level 11 admits even the `empty` row, which a level of info rejects, so every tag of the
        // table can be seen on the console.
        lm.set_console_output_level(static_cast<level_type>(11));
        const std::string out =
            capture_console([&] { log_text(lm, c.level, static_cast<module_type>(c.module), "hello"); });
        const auto lines = lines_of(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        // The expected text is full of characters that mean something in a regex, so each brace,
        // bar, bracket and parenthesis gets a backslash first: "{INFOR}|[core] hello" becomes
        // "\{INFOR\}\|\[core\] hello". In the replacement, $& stands for the matched character.
        EXPECT_TRUE(
            matches(lines[0], "\\(" + elapsed_re + "\\)" +
                                  std::regex_replace(c.expected, std::regex(R"([{}|\[\]()])"), "\\$&")))
            << lines[0];
    }
}

// Steps through one manager, so each check builds on the settings before it. A console_only line
// gets past the level alert but not past a console that is switched off.
TEST(log_manager, console_respects_switches_and_level) {
    log_manager lm;
    lm.enable_file_output(false);
    EXPECT_EQ(capture_console([&] { log_text(lm, debug, core, "hidden"); }), "");
    EXPECT_EQ(capture_console([&] { log_text(lm, file_only, core, "file only"); }), "");
    lm.set_console_output_level(alert);
    EXPECT_NE(capture_console([&] { log_text(lm, console_only, core, "verb"); }), "");
    lm.enable_console_output(false);
    EXPECT_EQ(capture_console([&] { log_text(lm, console_only, core, "verb"); }), "");
    // The vs switch has no sink here: it makes the line pass but nothing is printed.
    lm.enable_vs_output(true);
    EXPECT_EQ(capture_console([&] { log_text(lm, console_only, core, "verb"); }), "");
}

// The decision to print a held line falls at its release, not when it is logged. All rows log the
// same five lines under the same settings and differ in what is set before the release. The
// file_only line is missing from every expected list, as it is not meant for the console.
TEST(log_manager, held_console_lines_obey_the_settings_in_force_when_released) {
    const struct {
        const char* name;
        bool console;
        level_type level;
        std::vector<std::string> shown;
    } cases[] = {
        {"console off", false, info, {}},
        {"level warning", true, warning, {"warn", "err", "verb"}},
        {"level info", true, info, {"info", "warn", "err", "verb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_manager lm;
        lm.enable_file_output(false);
        lm.hold_console_output(true);
        const std::string while_held = capture_console([&] {
            // The lines come in this order and the expected lists keep it, so the comparison
            // checks the order of the release too.
            for (const auto& [level, text] : std::vector<std::pair<level_type, std::string>>{
                     {info, "info"}, {warning, "warn"}, {error, "err"}, {console_only, "verb"}, {file_only, "file"}})
                log_text(lm, level, core, text);
        });
        EXPECT_EQ(while_held, "");
        lm.enable_console_output(c.console);
        lm.set_console_output_level(c.level);
        std::vector<std::string> shown;
        // Each logged text is a single word at the end of its line, so whatever follows the last
        // space names the line: "(00:00:00.001){WARNG}|[core] warn" gives "warn".
        for (const std::string& line : lines_of(capture_console([&] { lm.hold_console_output(false); })))
            shown.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(shown, c.shown);
        // Released: lines print at once again, and a second release has nothing left to print.
        EXPECT_EQ(capture_console([&] { log_text(lm, error, core, "late"); }).empty(), !c.console);
        EXPECT_EQ(capture_console([&] { lm.hold_console_output(false); }), "");
    }
}

// A held console keeps the first 1024 lines and counts the rest. Of 1030 lines, numbers 0 to 1023
// are shown and 1030 - 1024 = 6 are counted, which with the closing note makes 1025 printed lines.
TEST(log_manager, held_console_lines_beyond_the_bound_are_counted) {
    log_manager lm;
    lm.enable_file_output(false);
    lm.hold_console_output(true);
    for (int i = 0; i < 1030; ++i) log_text(lm, warning, core, "line " + std::to_string(i));
    const std::vector<std::string> shown = lines_of(capture_console([&] { lm.hold_console_output(false); }));
    ASSERT_EQ(shown.size(), 1025u);
    EXPECT_NE(shown[1023].find("line 1023"), std::string::npos);
    EXPECT_EQ(shown[1024], "(6 more lines logged before the console was set up are not shown)");
}

// The input is in microseconds. 26 hours turn into "1d.02"; taking off 86400000000, one day,
// leaves 2 hours and no days field at all, not a "0d.". The other fields keep their leading zeros
// even for 0.
TEST(log_manager, elapsed_field_shows_days_only_when_present) {
    const uint64_t us = ((((26ull * 60 + 3) * 60) + 4) * 1000 + 5) * 1000; // 1 day 2:03:04.005
    EXPECT_STREQ(format_elapsed(us).c_str(), "1d.02:03:04.005");
    EXPECT_STREQ(format_elapsed(us - 86400000000ull).c_str(), "02:03:04.005");
    EXPECT_STREQ(format_elapsed(0).c_str(), "00:00:00.000");
}

// dir is declared first on purpose: base is built from it, and members are destroyed in reverse
// order, so the manager ends while its folder still exists. The console is off in SetUp, so a test
// that reads a console message has to switch it on.
struct log_file_fixture : testing::Test {
    temp_dir dir;
    log_manager lm;
    std::string base = dir / "logs/x";
    void SetUp() override { lm.enable_console_output(false); }
};

// The name given has no extension; the manager adds ".log". The file layout differs from the
// console's: a date in front, a space before the bar, and the tag CONSL for a file_only line.
TEST_F(log_file_fixture, file_lines_are_buffered_and_flushed_in_the_file_layout) {
    ASSERT_TRUE(lm.set_log_file(base));
    EXPECT_EQ(lm.get_log_file_name(), base);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "logs"));
    log_text(lm, info, core, "hello");
    log_text(lm, file_only, dade, "to file");
    log_text(lm, console_only, core, "not in file");
    // Setting the file makes its folder but not the file itself. The file appears with the first
    // flush that has lines to write.
    EXPECT_FALSE(std::filesystem::exists(base + ".log"));
    ASSERT_TRUE(lm.flush_log_file());
    const auto lines = lines_of(read_file(base + ".log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        matches(lines[0], "\\[" + date_re + "\\]\\(" + elapsed_re + R"(\)\{INFOR\} \|\[core\] hello)"))
        << lines[0];
    EXPECT_TRUE(
        matches(lines[1], "\\[" + date_re + "\\]\\(" + elapsed_re + R"(\)\{CONSL\} \|\[dade\] to file)"))
        << lines[1];
    EXPECT_FALSE(lm.flush_log_file()); // nothing buffered
}

TEST_F(log_file_fixture, twenty_sixth_line_triggers_a_flush) {
    ASSERT_TRUE(lm.set_log_file(base));
    // 25 lines wait in memory; the next one makes print_log flush by itself, and that flush writes
    // the new line too, so the file holds 26 lines and not 25.
    for (int i = 1; i <= 25; ++i) log_text(lm, info, core, "line " + std::to_string(i));
    EXPECT_FALSE(std::filesystem::exists(base + ".log"));
    log_text(lm, info, core, "line 26");
    const auto lines = lines_of(read_file(base + ".log"));
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_NE(lines[25].find("line 26"), std::string::npos);
    log_text(lm, info, core, "line 27");
    ASSERT_TRUE(lm.flush_log_file());
    EXPECT_EQ(lines_of(read_file(base + ".log")).size(), 27u); // appended, not rewritten
}

TEST_F(log_file_fixture, lines_wait_in_memory_until_a_log_file_is_set) {
    log_text(lm, info, core, "early");
    // The flush reports false because there is no file to write to, yet it keeps the line: the
    // same line is written after set_log_file.
    EXPECT_FALSE(lm.flush_log_file());
    ASSERT_TRUE(lm.set_log_file(base));
    ASSERT_TRUE(lm.flush_log_file());
    const auto lines = lines_of(read_file(base + ".log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("|[core] early"), std::string::npos);
}

// The switch counts when a line is logged, not when it is flushed. Switching the output on again
// before the second flush shows that the line was dropped and not merely held back.
TEST_F(log_file_fixture, switched_off_file_output_buffers_nothing) {
    ASSERT_TRUE(lm.set_log_file(base));
    lm.enable_file_output(false);
    log_text(lm, info, core, "dropped");
    EXPECT_FALSE(lm.flush_log_file());
    lm.enable_file_output(true);
    EXPECT_FALSE(lm.flush_log_file());
}

// A usable name needs a folder part, and its folder must exist or be possible to make. A refused
// name is not kept, so get_log_file_name stays empty after each attempt.
TEST_F(log_file_fixture, unusable_log_file_names_are_refused) {
    EXPECT_FALSE(lm.set_log_file(""));
    EXPECT_FALSE(lm.set_log_file("no_folder_part"));
    EXPECT_EQ(lm.get_log_file_name(), "");
    // A file stands where the folder should be created.
    core_test::write_file(dir / "blocker", "x");
    // The fixture has switched the console off, and the warning about the folder goes there.
    lm.enable_console_output(true);
    const std::string out = capture_console([&] { EXPECT_FALSE(lm.set_log_file(dir / "blocker/sub/x")); });
    EXPECT_NE(out.find("{WARNG}|[core] Unable to create folder for log file: <" + dir / "blocker/sub/x.log>"),
              std::string::npos)
        << out;
    EXPECT_EQ(lm.get_log_file_name(), "");
}

// The report is a console_only line, tagged VERB, so no console level can hide it. The lost line
// itself is file_only, which keeps it out of the captured console text.
TEST_F(log_file_fixture, failed_flush_switches_file_output_off_and_reports_on_console) {
    ASSERT_TRUE(lm.set_log_file(base));
    std::filesystem::create_directories(base + ".log"); // a folder cannot be opened for appending
    lm.enable_console_output(true);
    log_text(lm, file_only, core, "lost");
    const std::string out = capture_console([&] { EXPECT_FALSE(lm.flush_log_file()); });
    EXPECT_NE(out.find("{VERB}|[core] Error writing to log file: <" + base + ".log>"), std::string::npos)
        << out;
    EXPECT_FALSE(lm.get_file_output_status());
    lm.enable_file_output(true);
    EXPECT_FALSE(lm.flush_log_file()); // the failed lines were dropped
}

// Log files opened by the real file system, except that the next `failures` opens fail (errno
// `reason`, or a std::bad_alloc when `reason` is 0) and that, while `write_failures` lasts, a write
// into an opened file takes its first line only and refuses the rest (errno `write_reason`: for
// want of memory, or of room on the disk).
struct faulty_log_files : zt::fs::file_system {
    // Counts down with each refused open; at 0 the opens go to the real file system again.
    int failures = 0;
    int reason = ENOMEM;
    int write_failures = 0;
    int write_reason = ENOMEM;
    // Counts the refused opens along with the successful ones, so a test can see how often the
    // manager tried.
    int attempts = 0;

    struct refusing_file : zt::fs::stdio_file {
        // A plain pointer, so the file system must outlive the files it opened. The tests declare
        // it before the manager, which is therefore destroyed first.
        faulty_log_files* owner = nullptr;
        size_t write_buf(const void* data, size_t size) override {
            if (owner->write_failures <= 0) return stdio_file::write_buf(data, size);
            --owner->write_failures;
            const char* text = static_cast<const char*>(data);
            const char* end = static_cast<const char*>(std::memchr(text, '\n', size));
            // Returns a short count, with the first line really in the file. The manager has to go
            // on after that line: writing the batch again from its start would put the line there
            // twice. Data without a newline is refused whole, with a count of 0.
            const size_t done =
                stdio_file::write_buf(data, end != nullptr ? static_cast<size_t>(end - text) + 1 : 0);
            // Set after the real write, which may change errno itself. The manager tells a lack of
            // memory from a lasting failure by this value.
            errno = owner->write_reason;
            return done;
        }
    };

    std::shared_ptr<zt::fs::i_file> open_log_file(const std::string& name) override {
        ++attempts;
        if (failures > 0) {
            --failures;
            // Stands for a file handle that cannot be allocated: the failure arrives as an
            // exception and not as a null result, and has to be treated like ENOMEM.
            if (reason == 0) throw std::bad_alloc();
            errno = reason;
            return nullptr;
        }
        auto file = std::make_shared<refusing_file>();
        file->owner = this;
        if (!file->open(name, zt::fs::append_mode)) return nullptr;
        return file;
    }
};

// What a memory failure leaves (every line written at a later flush, file output on, nothing on
// the console) against a lasting failure (file output off, the lines dropped, the console told).
TEST(log_file_faults, a_flush_that_fails_for_want_of_memory_keeps_its_lines_for_the_next) {
    struct fault_case {
        const char* name;
        int open_failures;
        int reason;
        int write_failures;
        bool lasting;
    };
    const fault_case cases[] = {
        {"open refused for memory", 1, ENOMEM, 0, false},
        {"handle cannot be made", 1, 0, 0, false},
        {"open refused twice for memory", 2, ENOMEM, 0, false},
        {"write refused after its first line for memory", 0, 0, 1, false},
        {"open refused for permission", 1, EACCES, 0, true},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        faulty_log_files files;
        log_manager lm(&files);
        const std::string base = dir / "logs/x";
        ASSERT_TRUE(lm.set_log_file(base));
        // The faults are set once the log file is named, so that naming it cannot use any of them
        // up.
        files.failures = c.open_failures;
        files.reason = c.reason;
        files.write_failures = c.write_failures;
        const std::string out = capture_console([&] {
            log_text(lm, info, core, "a");
            log_text(lm, info, core, "b");
            // One failing flush for each planned failure. A row plans either open or write
            // failures, so the larger of the two numbers is the count: 2 for the open that is
            // refused twice.
            for (int i = 0; i < std::max(c.open_failures, c.write_failures); ++i)
                EXPECT_FALSE(lm.flush_log_file());
            // Logged while "a" and "b" may still be waiting, so that the order of the lines across
            // a failed flush is checked as well.
            log_text(lm, info, core, "c");
        });
        if (c.lasting) {
            EXPECT_NE(out.find("Error writing to log file: <" + base + ".log>"), std::string::npos) << out;
            EXPECT_FALSE(lm.get_file_output_status());
            EXPECT_FALSE(std::filesystem::exists(base + ".log"));
            continue;
        }
        EXPECT_EQ(out.find("Error writing to log file"), std::string::npos) << out;
        EXPECT_TRUE(lm.get_file_output_status());
        ASSERT_TRUE(lm.flush_log_file());
        const auto lines = lines_of(read_file(base + ".log"));
        // In the row with the short write, "a" is in the file before the second flush. Three lines
        // mean that this flush wrote just "b" and "c"; a batch repeated from its start would give
        // four.
        ASSERT_EQ(lines.size(), 3u) << read_file(base + ".log");
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(lines[i].find(std::string("|[core] ") + "abc"[i]), std::string::npos);
    }
}

// While the file cannot be opened for want of memory, print_log tries again every 26 lines, keeps
// at most 1024 lines and counts the others; the flush that opens the file again reports them there.
TEST(log_file_faults, lines_beyond_the_bound_are_counted_and_reported_in_the_file) {
    temp_dir dir;
    faulty_log_files files;
    log_manager lm(&files);
    lm.enable_console_output(false);
    const std::string base = dir / "logs/x";
    ASSERT_TRUE(lm.set_log_file(base));
    // More refusals than the test can use up, so the file stays closed until the number is set
    // back to 0.
    files.failures = 1 << 20;
    const int count = 2026;
    for (int i = 0; i < count; ++i) log_text(lm, info, core, "line " + std::to_string(i));
    EXPECT_GE(files.attempts, 2);
    // A retry at every line would make about 2000 attempts. With one per 26 lines the bound is
    // 2026 / 26 + 1 = 78.
    EXPECT_LE(files.attempts, count / 26 + 1);
    files.failures = 0;
    ASSERT_TRUE(lm.flush_log_file());
    const auto lines = lines_of(read_file(base + ".log"));
    // 1024 lines that were kept and one that counts the others: 2026 - 1024 = 1002. The kept ones
    // are the oldest, numbers 0 to 1023 in order.
    ASSERT_EQ(lines.size(), 1025u);
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_TRUE(lines[i].size() > 0 &&
                    lines[i].substr(lines[i].find("|[core] ")) == "|[core] line " + std::to_string(i))
            << lines[i];
    EXPECT_TRUE(
        matches(lines[1024], "\\[" + date_re + "\\]\\(" + elapsed_re +
                                 R"(\)\{WARNG\} \|\[core\] 1002 log lines were lost: there was no memory )"
                                 R"(to keep them for the log file\.)"))
        << lines[1024];
    // Reported once: the next flush holds only the new line.
    log_text(lm, info, core, "after");
    ASSERT_TRUE(lm.flush_log_file());
    EXPECT_EQ(lines_of(read_file(base + ".log")).size(), 1026u);
}

// Heap in use in every arena: what a loop keeps shows there as a count of bytes.
size_t heap_in_use() {
    // malloc maps large blocks on their own and leaves them out of uordblks. Without hblkhd, a big
    // line buffer would not show in the sum.
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// However the log file fails (its folder cannot be made, it is removed, it cannot be opened, the
// disk is full), is switched off or is never named, the lines logged meanwhile take no memory
// beyond a fixed bound: a warning says once, on the console, that the log goes there only, and the
// lines that could not be written are counted in the next log file that opens.
TEST(log_file_faults, a_log_file_that_cannot_be_written_keeps_no_lines_in_memory) {
    enum class fault { folder_blocked, folder_removed, open_refused, disk_full, switched_off, never_named };
    constexpr size_t count = 20000;
    const std::string unwritten = "log lines were not written: the log file could not be made or written.";
    const std::string waiting =
        "log lines were lost: at most 1024 lines wait for a log file that does not take them yet.";
    struct fault_case {
        const char* name;
        fault what;
        const char* warning; // the console's one warning; null for none
        size_t kept;         // lines written once a log file opens
        size_t lost;         // and the count that follows them there
        // Null where nothing is lost; it is read only when lost is above 0.
        const std::string* cause;
    };
    // Kept and lost describe the later log file, not the one that failed. With no file named, 1024
    // lines wait and 20000 - 1024 = 18976 are counted. Switching the file output off gives 0 and
    // 0: the ten lines logged before it are dropped too, and none of them is reported as lost.
    const fault_case cases[] = {
        // The warning is a line of the log too.
        {"folder cannot be made", fault::folder_blocked, "Unable to create folder for log file: <", 0,
         count + 1, &unwritten},
        // The first 26 lines meet the missing file; the file output then ends.
        {"folder removed after a flush", fault::folder_removed, "Error writing to log file: <", 0, 26,
         &unwritten},
        {"file cannot be opened", fault::open_refused, "Error writing to log file: <", 0, 26, &unwritten},
        // The first line of the batch found room.
        {"disk full", fault::disk_full, "Error writing to log file: <", 0, 25, &unwritten},
        {"file output switched off after lines were logged", fault::switched_off, nullptr, 0, 0, nullptr},
        {"no log file named", fault::never_named, nullptr, 1024, count - 1024, &waiting},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        faulty_log_files files;
        log_manager lm(&files);
        const std::string base = dir / "logs/x";
        size_t early = 0;
        const std::string out = capture_console([&] {
            if (c.what == fault::folder_blocked) {
                core_test::write_file(dir / "blocker", "x");
                EXPECT_FALSE(lm.set_log_file(dir / "blocker/sub/x"));
            } else if (c.what != fault::never_named) {
                ASSERT_TRUE(lm.set_log_file(base));
            }
            // Naming a log file reads the console level: from here on the console gets the warnings only.
            lm.set_console_output_level(warning);
            if (c.what == fault::folder_removed) {
                log_text(lm, info, core, "first");
                ASSERT_TRUE(lm.flush_log_file());
                // The manager has written to this file once already, so the failure comes at a
                // later flush, when the file is opened again and its folder is gone.
                std::filesystem::remove_all(dir / "logs");
            }
            if (c.what == fault::open_refused) {
                files.failures = 1 << 20;
                // A refused permission counts as lasting, unlike ENOMEM, after which the manager
                // would keep its lines and try again.
                files.reason = EACCES;
            }
            if (c.what == fault::disk_full) {
                files.write_failures = 1 << 20;
                files.write_reason = ENOSPC;
            }
            if (c.what == fault::switched_off) {
                for (int i = 0; i < 10; ++i) log_text(lm, info, core, "before");
                lm.enable_file_output(false);
            }
            for (size_t i = 0; i < count; ++i) {
                if (i == 2000) early = heap_in_use();
                log_text(lm, info, core, "line " + std::to_string(i) + " " + std::string(100, 'x'));
            }
        });
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // 18 000 lines of some 150 bytes: 2.7 MB if they were kept (a sanitizer's allocator keeps
        // its own counts).
        const size_t late = heap_in_use();
        // The margin of 256 KiB leaves room for small allocations and is still about a tenth of
        // what 18 000 kept lines would take.
        EXPECT_LT(late, early + (256u << 10)) << early << " bytes at line 2000, " << late << " at the end";
#endif
        // Counts how often a text occurs in the console output, as the warning must come once and
        // not with each of the 20 000 lines.
        const auto warnings = [&](const std::string& text) {
            size_t n = 0;
            for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(warnings("log lines go to the console only."), c.warning != nullptr ? 1u : 0u) << out;
        if (c.warning != nullptr) {
            EXPECT_EQ(warnings(c.warning), 1u) << out;
        }
        // The next log file that opens takes the kept lines, then the count of the others.
        files.failures = 0;
        files.write_failures = 0;
        // A lasting failure has switched the file output off, and naming a new file is checked
        // here with the output on again.
        lm.enable_file_output(true);
        ASSERT_TRUE(lm.set_log_file(dir / "later/y"));
        // The flush succeeds when there is a kept line or a count to write. For the switched-off
        // row there is neither, so it returns false and the later file is not read.
        EXPECT_EQ(lm.flush_log_file(), c.kept + c.lost > 0);
        const auto lines = lines_of(c.kept + c.lost > 0 ? read_file(dir / "later/y.log") : "");
        ASSERT_EQ(lines.size(), c.kept + (c.lost > 0 ? 1 : 0));
        for (size_t i = 0; i < c.kept; ++i)
            ASSERT_NE(lines[i].find("|[core] line " + std::to_string(i) + " x"), std::string::npos)
                << lines[i];
        if (c.lost > 0) {
            EXPECT_TRUE(lines.back().size() > 0 && lines.back().substr(lines.back().find("|[core] ")) ==
                                                       "|[core] " + std::to_string(c.lost) + " " + *c.cause)
                << lines.back();
        }
    }
}

// A log that never had a file counts, at its end, the lines it could not keep for one.
TEST(log_file_faults, lines_no_log_file_took_are_counted_on_the_console_at_the_end) {
    log_manager lm;
    lm.init();
    // Keeps the 1100 info lines off the console. The count printed at the end is a console_only
    // line and passes this level.
    lm.set_console_output_level(warning);
    const std::string out = capture_console([&] {
        for (int i = 0; i < 1100; ++i) log_text(lm, info, core, "line");
        // Ends the manager inside the capture, because the count is printed by destroy. 1100 lines
        // less the 1024 that may wait leave 76.
        lm.destroy();
    });
    EXPECT_NE(
        out.find("{VERB}|[core] 76 log lines were lost: at most 1024 lines wait for a log file that does not "
                 "take them yet."),
        std::string::npos)
        << out;
}

TEST_F(log_file_fixture, clear_log_file_truncates) {
    // Without a log file name, the name plus its extension would be just ".log" in the working
    // folder. Such a file may be there already, so the test compares before and after instead of
    // expecting none.
    const bool stray_before = std::filesystem::exists(".log");
    lm.clear_log_file(); // no log file yet: nothing is created
    EXPECT_EQ(std::filesystem::exists(".log"), stray_before);
    ASSERT_TRUE(lm.set_log_file(base));
    log_text(lm, info, core, "old");
    ASSERT_TRUE(lm.flush_log_file());
    lm.clear_log_file();
    EXPECT_EQ(read_file(base + ".log"), "");
}

// Lines that wait when the file is changed belong to the old file: set_log_file flushes them there
// before it takes the new name.
TEST_F(log_file_fixture, setting_a_new_file_flushes_the_old_one) {
    ASSERT_TRUE(lm.set_log_file(base));
    log_text(lm, info, core, "first");
    ASSERT_TRUE(lm.set_log_file(dir / "logs/y"));
    EXPECT_NE(read_file(base + ".log").find("first"), std::string::npos);
}

// Runs fn in a child process whose standard output goes to out_path; returns its exit code.
int run_in_child(const std::string& out_path, const std::function<int()>& fn) {
    // Text still in stdio's buffers would be copied into the child by fork and written a second
    // time when the child flushes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        const int rc = fn();
        // _exit does not flush stdio, so the child's last output would be lost without this. _exit
        // is used because a normal exit would run the parent's exit handlers and static
        // destructors in the child too.
        std::fflush(nullptr);
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit code can equal. A failed expectation in
    // the child would not reach the parent's test result, so the callers return a different number
    // for each failed check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(log_manager_capture, captures_stdout_and_stderr_and_restores_them) {
    temp_dir dir;
    const std::string base = dir / "logs/x";
    const std::string original = dir / "original.txt";
    // Capturing redirects the streams of the whole process, so it is done in a child, away from
    // the test runner's own output.
    const int rc = run_in_child(original, [&] {
        log_manager lm;
        lm.init();
        if (!lm.set_log_file(base)) return 2;
        lm.enable_stdout_file(true);
        if (lm.get_stdout_file_name() != base + "_out.log" || lm.get_stderr_file_name() != base + "_err.log")
            return 3;
        log_text(lm, info, core, "log line");
        std::printf("plain stdout\n");
        std::fprintf(stderr, "plain stderr\n");
        // Gives the streams back. Text still in stdio's buffer has to be written before that, or
        // "plain stdout" would land in the original output, which is compared as a whole below.
        lm.destroy();
        std::printf("after restore\n");
        return 0;
    });
    ASSERT_EQ(rc, 0);
    const std::string out = read_file(base + "_out.log");
    EXPECT_NE(out.find("plain stdout"), std::string::npos);
    EXPECT_EQ(out.find("log line"), std::string::npos); // console lines are not printed while captured
    EXPECT_NE(read_file(base + "_err.log").find("plain stderr"), std::string::npos);
    EXPECT_NE(read_file(base + ".log").find("|[core] log line"), std::string::npos);
    EXPECT_EQ(read_file(original), "after restore\n");
}

TEST(log_manager_capture, capture_without_log_file_or_when_switched_off) {
    log_manager lm;
    lm.enable_stdout_file(true);
    // With no log file there is no name to derive the capture file from, so nothing is redirected
    // and this part can run in the test process itself.
    EXPECT_EQ(lm.get_stdout_file_name(), "");
    temp_dir dir;
    const std::string original = dir / "original.txt";
    const int rc = run_in_child(original, [&] {
        log_manager child;
        child.init();
        if (!child.set_log_file(dir / "logs/x")) return 2;
        // The folder disappears: opening the capture files fails and the streams stay as they were.
        std::filesystem::remove_all(dir / "logs");
        child.enable_stdout_file(true);
        if (!child.get_stdout_file_name().empty() || !child.get_stderr_file_name().empty()) return 3;
        std::printf("still here\n");
        // Switching the file output off drops the waiting lines, so none is left for the missing
        // folder when destroy runs.
        child.enable_file_output(false);
        child.destroy();
        return 0;
    });
    ASSERT_EQ(rc, 0);
    const std::string out = read_file(original);
    EXPECT_NE(out.find("{ERROR}|[core] Unable to open file for stdout: <" + dir / "logs/x_out.log>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("{ERROR}|[core] Unable to open file for stderr: <" + dir / "logs/x_err.log>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("still here"), std::string::npos);
}

// The level trace lets both lines pass the filter for syslog, but without a server they are not
// queued, so the flush finds nothing to send. An empty server name is refused.
TEST(log_manager_syslog, no_line_is_queued_without_a_server) {
    log_manager lm;
    lm.init();
    lm.enable_console_output(false);
    lm.enable_file_output(false);
    lm.set_syslog_output_level(trace);
    log_text(lm, trace, core, "t");
    log_text(lm, error, core, "e");
    EXPECT_FALSE(lm.flush_syslog()); // nothing was queued
    EXPECT_FALSE(lm.get_syslog_availability(nullptr));
    EXPECT_FALSE(lm.set_syslog_server("", -1));
    lm.destroy();
}

// Layouts that depend on the core parameters, read through the root's parameter manager.
struct param_fixture : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    zt::store::i_param_manager* pm = nullptr;
    i_log_manager* lm = nullptr;
    void SetUp() override {
        // The order matters: the root is initialised before its managers are asked for, and
        // init_map enters the core parameters before a test sets one. Both pointers are borrowed
        // from the root, which scope holds for the length of the test.
        scope.root->init();
        pm = scope.root->param_manager();
        zt::core_param::init_map(*pm);
        lm = scope.root->log_manager();
    }
    // Each call writes to the same file, which is appended to, so the line just logged is the last
    // one. If nothing was written, the result is an empty string and the caller's comparison
    // fails. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    std::string file_line_for(const char* function, int line, const std::string& text) {
        EXPECT_TRUE(lm->set_log_file(dir / "logs/p"));
        capture_console([&] { log_text(*lm, info, core, text, 0, function, line); });
        EXPECT_TRUE(lm->flush_log_file());
        const auto lines = lines_of(read_file(dir / "logs/p.log"));
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(param_fixture, function_field_is_right_aligned_in_80_columns) {
    pm->set_bool(zt::core_param::log_func_name, true);
    pm->set_bool(zt::core_param::log_time, false);
    const std::string line = file_line_for("set_log_file", 42, "hi");
    // "set_log_file(42)" has 16 characters, so 64 spaces fill the field up to 80.
    EXPECT_EQ(line, "{INFOR}" + std::string(80 - 16, ' ') + "set_log_file(42)|[core] hi");

    const std::string long_name(100, 'f');
    const std::string cut = file_line_for(long_name.c_str(), 7, "hi");
    // A long name is cut so that the line number survives: "(7)" takes 3 of the 80 columns and
    // leaves 77 for the name.
    EXPECT_EQ(cut, "{INFOR}" + std::string(77, 'f') + "(7)|[core] hi");
}

TEST_F(param_fixture, thread_field_and_time_switch) {
    pm->set_bool(zt::core_param::log_thread_id, true);
    const std::string line = file_line_for("f", 1, "hi");
    EXPECT_TRUE(
        matches(line, "\\[" + date_re + "\\]\\(" + elapsed_re + R"(\)\{INFOR\} \[th: *\d+\]\|\[core\] hi)"))
        << line;
    const std::string console = capture_console([&] { log_text(*lm, info, core, "c"); });
    EXPECT_TRUE(
        matches(lines_of(console).at(0), "\\(" + elapsed_re + R"(\)\{INFOR\}\[th: *\d+\]\|\[core\] c)"))
        << console;
    pm->set_bool(zt::core_param::log_thread_id, false);
    pm->set_bool(zt::core_param::log_time, false);
    // log_time governs both the date and the elapsed field: with it off, the line starts at the
    // level tag.
    EXPECT_EQ(file_line_for("f", 1, "plain"), "{INFOR} |[core] plain");
}

TEST_F(param_fixture, level_parameters_apply_when_the_log_file_is_set) {
    struct level_case {
        const char* console_value;
        const char* file_value;
        level_type console, file;
    };
    const level_case cases[] = {
        {"warning", "warning", warning, warning},
        {"alert", "critical", info, info}, // only error..trace are taken
        {"error", "trace", error, trace},
        {"WARNING", "bogus", info, info}, // names are exact
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.console_value);
        // The manager belongs to the root and serves all rows, so each row sets the levels back to
        // info. Otherwise a refused word would leave the level of the row before.
        lm->set_console_output_level(info);
        lm->set_file_output_level(info);
        lm->set_syslog_output_level(info);
        pm->set_string(zt::core_param::log_console_output_level, c.console_value);
        pm->set_string(zt::core_param::log_file_output_level, c.file_value);
        bool set = false;
        // Naming the log file is what reads the level parameters, so the warnings about them are
        // printed during this call.
        const std::string out = capture_console([&] { set = lm->set_log_file(dir / "logs/l"); });
        ASSERT_TRUE(set);
        EXPECT_EQ(lm->get_console_output_level(), c.console);
        EXPECT_EQ(lm->get_file_output_level(), c.file);
        EXPECT_EQ(lm->get_syslog_output_level(), info);
        // A word that is not taken is named; the level stays as it was.
        for (const auto& [parameter, value, level] :
             {std::tuple{"log_console_output_level", c.console_value, c.console},
              std::tuple{"log_file_output_level", c.file_value, c.file}}) {
            const std::string warning = std::string("{WARNG}|[core] Parameter <") + parameter + "> = <" + value +
                                        "> is not a log level (error, warning, notice, info, debug, trace): the "
                                        "level stays <info>.";
            // A level still at info though the parameter says something else means that the word
            // was refused, and just then the warning must appear. The value is made a std::string
            // because comparing two char pointers would compare addresses.
            EXPECT_EQ(out.find(warning) != std::string::npos, level == info && std::string(value) != "info") << out;
        }
    }
}

TEST(log_manager_root, entry_points_are_safe_without_a_root) {
    // The precondition of the test: no root may be left over from another one.
    ASSERT_EQ(zt::global_root::s_instance.load(), nullptr);
    int calls = 0;
    print_log(error, core, 0, "f", 1, [&] {
        ++calls;
        return "x";
    });
    // The free functions reach the manager through the root. Without one they return false or do
    // nothing, and the text function is not called even for an error line.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(filter_log(error, core, 0));
    EXPECT_FALSE(takes_line(error, core, 0));
}

} // namespace
