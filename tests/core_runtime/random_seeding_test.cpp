#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/base_random.h"

namespace {

using zt::random_generator;

TEST(random_generator, generators_built_together_draw_different_streams) {
    // Built on several threads at once, many fall within the same microsecond of the seeding clock.
    constexpr int threads = 8, per_thread = 200;
    std::vector<int64_t> draws(threads * per_thread);
    std::vector<std::thread> builders;
    for (int t = 0; t < threads; ++t)
        builders.emplace_back([&draws, t] {
            for (int i = 0; i < per_thread; ++i) draws[t * per_thread + i] = random_generator().generate_s64();
        });
    for (auto& b : builders) b.join();
    EXPECT_EQ(std::set<int64_t>(draws.begin(), draws.end()).size(), draws.size());
}

} // namespace
