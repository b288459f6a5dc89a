/*
 * Exercises the named threads that thread_manager keeps and the sizing of its shared pool, through
 * the public interface. A thread goes through create, start and wait: creation can start it at
 * once or leave it idle, and waiting for its end also frees its name. The fixture's console_of
 * returns what a call printed, so log lines are checked together with return values. Thread
 * functions report through atomics in the test body, which reads the final counts after waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/thread_manager.h"
#include "runtime_test_root.h"

namespace {

using zt::threads::thread_manager;

class thread_manager_test : public zt::testing_support::runtime_root_test {};

TEST(thread_manager_sizes, pool_worker_count_from_cores) {
    // The rows follow max(2, cores - 1): 8 cores give 7 workers, 3 give 2, and 1 or 2 are lifted
    // to the floor of 2. The 0 row matters because hardware_concurrency() may return 0 when the
    // count is unknown, and 0 - 1 would wrap in unsigned arithmetic.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {8, 7}, {64, 63}};
    for (auto [cores, workers] : cases) {
        SCOPED_TRACE(cores);
        EXPECT_EQ(thread_manager::pool_worker_count(cores), workers);
    }
}

TEST_F(thread_manager_test, init_configures_the_shared_pool) {
    thread_manager tm;
    ASSERT_TRUE(tm.init());
    EXPECT_EQ(tm.pool()->get_worker_count(), thread_manager::pool_worker_count(std::thread::hardware_concurrency()));
    tm.destroy();
    // The pool object stays reachable after destroy(); it has just lost its workers.
    EXPECT_EQ(tm.pool()->get_worker_count(), 0u);
}

TEST_F(thread_manager_test, named_threads_are_found_started_and_awaited) {
    thread_manager tm;
    std::atomic<int> runs{0};
    std::atomic<bool> stop{false};
    // Counts its run once, then stays alive until stop is set, so that the second start and the
    // second create below meet a running thread.
    auto work = [&] {
        runs.fetch_add(1);
        while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    zt::threads::zthread* t = tm.create_thread("worker", false, work);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tm.get_thread_by_name("worker", false), t);
    // Gives a wrongly started thread time to raise runs. If the thread is idle as it should be,
    // the length of the pause cannot make the check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(runs.load(), 0);   // not started yet

    EXPECT_TRUE(tm.start_thread("worker"));
    EXPECT_TRUE(tm.start_thread("worker"));   // no second thread
    std::string out = console_of([&] {
        // A taken name returns the existing thread and drops the new function. The steps 1, 100
        // and 10 differ so that the totals tell which functions ran.
        EXPECT_EQ(tm.create_thread("worker", true, [&] { runs.fetch_add(100); }), t);
    });
    EXPECT_NE(out.find("Thread <worker> already exists!"), std::string::npos);

    // Must come before the wait: the function ends only when it sees the flag, so waiting first
    // would block forever.
    stop = true;
    EXPECT_TRUE(tm.waiting_thread_end("worker", false));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(tm.get_thread_by_name("worker", true), nullptr);

    // The name is free again.
    ASSERT_NE(tm.create_thread("worker", true, [&] { runs.fetch_add(10); }), nullptr);
    EXPECT_TRUE(tm.waiting_thread_end("worker", true));
    EXPECT_EQ(runs.load(), 11);
}

TEST_F(thread_manager_test, refused_names_and_missing_threads) {
    thread_manager tm;
    struct item {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    const std::vector<item> cases = {
        {"create empty", [&] { EXPECT_EQ(tm.create_thread("", true, [] {}), nullptr); }, {"Thread name is empty!"}},
        {"lookup empty quiet", [&] { EXPECT_EQ(tm.get_thread_by_name("", true), nullptr); }, {"Thread name is empty!"}},
        {"lookup missing", [&] { EXPECT_EQ(tm.get_thread_by_name("nope", false), nullptr); },
         {"Thread with name <nope> not found!"}},
        {"start missing", [&] { EXPECT_FALSE(tm.start_thread("nope")); },
         {"Thread with name <nope> not found and cannot be started!"}},
        {"wait missing", [&] { EXPECT_FALSE(tm.waiting_thread_end("nope", false)); },
         {"Thread with name <nope> not found!", "Thread <nope> does not exist and cannot be stopped!"}},
        {"wait empty", [&] { EXPECT_FALSE(tm.waiting_thread_end("", false)); },
         {"Thread name is empty!", "Thread <> does not exist and cannot be stopped!"}},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = console_of(c.call);
        for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << out;
        // Each expected message accounts for one newline, so extra or repeated output fails too.
        // "wait missing" must give exactly two lines.
        EXPECT_EQ(count_of(out, "\n"), c.lines.size()) << out;
    }
    // The true argument silences the not-found messages. An empty name is reported even then, as
    // the "lookup empty quiet" row shows.
    const std::string quiet = console_of([&] {
        EXPECT_FALSE(tm.waiting_thread_end("nope", true));
        EXPECT_EQ(tm.get_thread_by_name("nope", true), nullptr);
    });
    EXPECT_EQ(quiet, "");

    // A thread without a function never starts; a never-started thread ends at once.
    ASSERT_NE(tm.create_thread("idle", true, std::function<void()>()), nullptr);
    EXPECT_EQ(console_of([&] { EXPECT_FALSE(tm.start_thread("idle")); }), "");
    EXPECT_TRUE(tm.waiting_thread_end("idle", false));
}

TEST_F(thread_manager_test, destroy_waits_for_threads_left_running) {
    thread_manager tm;
    EXPECT_EQ(console_of([&] { tm.destroy(); }), "");
    std::atomic<int> done{0};
    for (const char* name : {"left_a", "left_b"})
        tm.create_thread(name, true, [&] {
            // Keeps both threads busy long enough for destroy() to find them running and list
            // them.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            done.fetch_add(1);
        });
    const std::string out = console_of([&] { tm.destroy(); });
    EXPECT_EQ(done.load(), 2);
    EXPECT_NE(out.find("Not all threads were stopped  (turned off)!   2 threads are still running:"), std::string::npos);
    EXPECT_NE(out.find("... waiting for completion of thread <left_a>"), std::string::npos);
    EXPECT_NE(out.find("... waiting for completion of thread <left_b>"), std::string::npos);
    EXPECT_NE(out.find("All threads are finished."), std::string::npos);
    EXPECT_EQ(tm.get_thread_by_name("left_a", true), nullptr);
}

TEST_F(thread_manager_test, threads_created_and_awaited_from_several_threads) {
    thread_manager tm;
    std::atomic<int> done{0};
    std::vector<std::thread> owners;
    for (int o = 0; o < 4; ++o) {
        // o is captured by value because the loop goes on changing it while the owners run; tm and
        // done are shared by reference and stay alive past the joins.
        owners.emplace_back([&, o] {
            for (int i = 0; i < 20; ++i) {
                // Names such as t_2_7 are unique, so the owners compete for the manager but not
                // for a name.
                const std::string name = "t_" + std::to_string(o) + "_" + std::to_string(i);
                ASSERT_NE(tm.create_thread(name, true, [&] { done.fetch_add(1); }), nullptr);
                ASSERT_TRUE(tm.waiting_thread_end(name, false));
            }
        });
    }
    for (auto& t : owners) t.join();
    EXPECT_EQ(done.load(), 80);
}

} // namespace
