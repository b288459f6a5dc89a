// The log file while the address space is used up: lines logged meanwhile wait in memory and reach
// the file, in order, once memory is back; the lines that could not be kept are counted there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/log_manager.h"
#include "core/static_string.h"
#include "tests/core/address_space.h"
#include "tests/core/test_support.h"

namespace {

using namespace zt::logs;

TEST(log_manager_memory, lines_logged_while_memory_runs_out_reach_the_file_once_it_is_back) {
    core_test::temp_dir dir;
    const std::string base = dir / "logs/x";
    constexpr int count = 60;
    core_test::expect_child_passes([&] {
        log_manager lm;
        lm.enable_console_output(false);
        if (!lm.set_log_file(base)) return 2;
        lm.print_log(info, core, 0, "fn", 1, [] { return "before"; });
        core_test::address_space_limit limit(64 << 10);
        if (!limit.set) return 3;
        core_test::heap_hog memory;
        const bool emptied = memory.take_all();
        // Flushes at the 26th and 52nd line find no memory to open the file; the buffer reserved
        // for 50 lines cannot grow beyond them.
        for (int i = 0; i < count; ++i)
            lm.print_log(info, core, 0, "fn", 1, [i] { return zt::ssb("under the limit %d", i).c_str(); });
        if (!limit.lift()) return 4;
        memory.free_all();
        if (!emptied) return 5; // nothing would be checked
        if (!lm.get_file_output_status()) return 6;
        if (!lm.flush_log_file()) return 7;
        return 0;
    });
    // "before", the lines kept in order, then the count of the others.
    const std::string text = core_test::read_file(base + ".log");
    std::vector<std::string> lines;
    for (size_t at = 0, nl; at < text.size(); at = nl + 1) {
        nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
    }
    ASSERT_GE(lines.size(), 3u) << text;
    EXPECT_NE(lines.front().find("|[core] before"), std::string::npos) << text;
    const size_t kept = lines.size() - 2;
    for (size_t i = 0; i < kept; ++i)
        EXPECT_NE(lines[i + 1].find("|[core] under the limit " + std::to_string(i)), std::string::npos)
            << lines[i + 1];
    EXPECT_NE(lines.back().find("{WARNG} |[core] " + std::to_string(count - kept) +
                                " log lines were lost: there was no memory to keep them for the log file."),
              std::string::npos)
        << text;
}

} // namespace
