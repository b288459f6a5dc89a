#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/log_manager.h"
#include "core/static_string.h"
#include "test_support.h"

namespace {

using namespace zt::logs;

// Lines from several threads all reach the file whole, and each thread's lines keep their order.
TEST(log_manager_threads, concurrent_lines_reach_the_file_whole_and_in_order) {
    core_test::temp_dir dir;
    log_manager lm;
    lm.init();
    lm.enable_console_output(false);
    ASSERT_TRUE(lm.set_log_file(dir / "logs/t"));
    constexpr int threads = 4;
    constexpr int per_thread = 200;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&lm, t] {
            // Each thread formats into its own buffer: the message ring of this file is shared by
            // all threads, and a slot may be reused before a preempted thread's line is copied.
            std::string text;
            for (int i = 0; i < per_thread; ++i)
                lm.print_log(info, core, 0, "worker", i, [&] {
                    text = "thread " + std::to_string(t) + " line " + std::to_string(i);
                    return text.c_str();
                });
        });
    }
    // Switches flipped meanwhile by another thread must not disturb the lines.
    for (int k = 0; k < 100; ++k) lm.set_module_verbose(dade, k);
    for (auto& th : pool) th.join();
    lm.flush_log_file();
    lm.destroy();

    const std::string text = core_test::read_file(dir / "logs/t.log");
    const std::regex line_re(R"(\[[^\]]+\]\([^)]+\)\{INFOR\} \|\[core\] thread (\d) line (\d+))");
    std::map<int, int> next;
    size_t start = 0;
    int count = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        ASSERT_NE(nl, std::string::npos);
        const std::string line = text.substr(start, nl - start);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, line_re)) << line;
        const int t = std::stoi(m[1]);
        EXPECT_EQ(std::stoi(m[2]), next[t]++) << line;
        ++count;
        start = nl + 1;
    }
    EXPECT_EQ(count, threads * per_thread);
}

} // namespace
