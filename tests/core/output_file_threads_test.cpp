#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/file_system.h"
#include "test_support.h"

namespace {

// Threads that write files at once, renamed over or copied in place (a second hard link), each
// get their own file whole, and no temporary is left: the process's list of writes under way
// serves them all.
TEST(output_file_threads, concurrent_writes_end_whole) {
    core_test::temp_dir dir;
    constexpr int threads = 8;
    constexpr int rounds = 25;
    for (int t = 0; t < threads; ++t) {
        const std::string first = dir / ("f" + std::to_string(t));
        core_test::write_file(first, "old");
        if (t % 2 == 1) { ASSERT_EQ(::link(first.c_str(), (dir / ("g" + std::to_string(t))).c_str()), 0); }
    }
    std::vector<std::thread> workers;
    std::vector<int> written(threads, 0);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                const std::string text = "thread " + std::to_string(t) + " round " + std::to_string(r);
                written[t] +=
                    zt::fs::service().write_str_to_file(dir / ("f" + std::to_string(t)), text) ? 1 : 0;
            }
        });
    }
    for (std::thread& w : workers) w.join();
    size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ++names;
    }
    EXPECT_EQ(names, static_cast<size_t>(threads + threads / 2));
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(written[t], rounds);
        const std::string last = "thread " + std::to_string(t) + " round " + std::to_string(rounds - 1);
        EXPECT_EQ(core_test::read_file(dir / ("f" + std::to_string(t))), last);
        if (t % 2 == 1) { EXPECT_EQ(core_test::read_file(dir / ("g" + std::to_string(t))), last); }
    }
}

} // namespace
