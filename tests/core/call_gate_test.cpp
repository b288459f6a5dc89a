// One call at a time on an object: a call that finds it idle holds it; another thread's call finds it
// busy at once, however many threads try; the holder's own calls, and those of a thread that serves
// it, are nested. (A forked child: call_gate_fork_test.cpp.)
#include "core/call_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using entry = zt::call_gate::entry;

const zt::call_name c_run("run");
const zt::call_name c_read("readModel");

TEST(call_gate, the_holder_nests_and_every_other_thread_finds_it_busy_with_its_name) {
    zt::call_gate gate;
    ASSERT_EQ(gate.enter(c_run).kind, entry::outer);
    const zt::call_gate::found nested = gate.enter(c_read);
    EXPECT_EQ(nested.kind, entry::nested);
    EXPECT_STREQ(nested.going_on, "run");

    std::atomic<int> busy{0};
    std::atomic<int> served{0};
    std::vector<std::thread> others;
    for (int t = 0; t < 8; ++t) {
        others.emplace_back([&, t] {
            for (int k = 0; k < 1000; ++k) {
                if (t % 2 == 0) {
                    const zt::call_gate::found f = gate.enter(c_read);
                    if (f.kind == entry::busy && std::strcmp(f.going_on, "run") == 0) ++busy;
                } else {
                    // A thread that works for the call going on (its callback) is inside it.
                    const zt::call_gate::serving serving(gate);
                    EXPECT_TRUE(zt::call_gate::serving_any());
                    if (gate.enter(c_read).kind == entry::nested) ++served;
                }
            }
            EXPECT_FALSE(zt::call_gate::serving_any());
        });
    }
    for (std::thread& t : others) t.join();
    EXPECT_EQ(busy.load(), 4000);
    EXPECT_EQ(served.load(), 4000);
    gate.leave();
    EXPECT_EQ(gate.enter(c_read).kind, entry::outer);
    gate.leave();
}

TEST(call_gate, threads_racing_for_an_idle_object_hold_it_one_at_a_time) {
    zt::call_gate gate;
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int k = 0; k < 20000; ++k) {
                if (gate.enter(c_run).kind != entry::outer) continue;
                const int now = ++inside;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++calls;
                --inside;
                gate.leave();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_GT(calls.load(), 0);
}

} // namespace
