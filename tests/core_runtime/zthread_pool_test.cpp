/*
 * Takes the worker pool through its life cycle: init() sets the number of workers, start() lets
 * them run, add_task() queues work before or after that, wait_all() blocks until a started pool
 * has worked it off, and destroy() ends the workers. The queue and the completed count belong to
 * the pool rather than to its workers, so both survive destroy() and a new init(). The tests read
 * what tasks have written after wait_all() or destroy().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/zthread_pool.h"
#include "runtime_test_root.h"

namespace {

using zt::threads::zthread_pool;

class zthread_pool_test : public zt::testing_support::runtime_root_test {};

// A gate that tasks wait on until the test opens it.
struct gate {
    std::atomic<bool> open{false};
    void wait() const {
        while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST_F(zthread_pool_test, init_configures_named_workers) {
    zthread_pool pool;
    const std::string out = console_of([&] { EXPECT_FALSE(pool.init(0, "")); });
    EXPECT_NE(out.find("zthread pool initialization failed (thread count = 0)."), std::string::npos);
    EXPECT_EQ(pool.get_worker_count(), 0u);

    ASSERT_TRUE(pool.init(3, ""));
    EXPECT_EQ(pool.get_worker_count(), 3u);
    EXPECT_FALSE(pool.init(0, "x"));   // a refused init keeps the workers
    EXPECT_EQ(pool.get_worker_count(), 3u);
    EXPECT_TRUE(pool.init(3, "other_"));   // same count: nothing re-created
    EXPECT_EQ(pool.get_worker_count(), 3u);

    ASSERT_TRUE(pool.init(2, "w"));
    EXPECT_EQ(pool.get_worker_count(), 2u);
    EXPECT_EQ(pool.start(), 2u);
    // 20 tasks of 200 microseconds on 2 workers need at least 2 ms, so wait_all() normally finds
    // work still open.
    for (int i = 0; i < 20; ++i) pool.add_task("t", [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    pool.wait_all();
    EXPECT_EQ(pool.get_completed_task_count(), 20u);
    EXPECT_EQ(pool.get_finished_task_count(), 0u);
}

TEST_F(zthread_pool_test, one_worker_runs_tasks_in_order) {
    zthread_pool pool;
    ASSERT_TRUE(pool.init(1, ""));
    // A plain vector is enough here: the single worker appends to it, and the test reads it only
    // before start() and after wait_all().
    std::vector<int> order;
    for (int i = 0; i < 10; ++i) pool.add_task("task_" + std::to_string(i), [&order, i] { order.push_back(i); });
    EXPECT_EQ(pool.get_task_count(), 10u);
    pool.wait_all();   // never started: returns at once, tasks stay queued
    EXPECT_EQ(pool.get_task_count(), 10u);
    EXPECT_TRUE(order.empty());

    pool.start();
    pool.wait_all();
    EXPECT_EQ(pool.get_completed_task_count(), 10u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(pool.get_task_count(), 0u);
}

TEST_F(zthread_pool_test, many_workers_complete_every_task) {
    zthread_pool pool;
    ASSERT_TRUE(pool.init(4, ""));
    pool.start();
    std::atomic<int> sum{0};
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= 100; ++i) pool.add_task("sum", [&sum, i] { sum.fetch_add(i); });
        pool.wait_all();
        // 1 + 2 + ... + 100 is 5050, and sum is not reset, so the rounds expect 5050, 10100 and
        // 15150. The workers are started once and must pick up new tasks after each wait.
        EXPECT_EQ(sum.load(), 5050 * (round + 1));
    }
    EXPECT_EQ(pool.get_completed_task_count(), 300u);
}

TEST_F(zthread_pool_test, destroy_waits_for_the_running_task_and_keeps_the_queue) {
    zthread_pool pool;
    ASSERT_TRUE(pool.init(1, ""));
    gate g;
    std::atomic<bool> first_started{false}, first_done{false};
    std::atomic<int> later{0};
    // Holds the only worker inside this task, so the three later ones are certain to be queued
    // still when destroy() is called.
    pool.add_task("first", [&] {
        first_started = true;
        g.wait();
        first_done = true;
    });
    for (int i = 0; i < 3; ++i) pool.add_task("later", [&] { later.fetch_add(1); });
    // The poll after start() is needed because destroy() could otherwise end the worker before it
    // took the first task, and first_done would stay false.
    pool.start();
    while (!first_started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // destroy() blocks on the held task, so the gate has to be opened from another thread; the
    // delay lets destroy() get into its wait first.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g.open = true;
    });
    pool.destroy();
    opener.join();
    EXPECT_TRUE(first_done.load());
    EXPECT_EQ(later.load(), 0);
    EXPECT_EQ(pool.get_task_count(), 3u);
    EXPECT_EQ(pool.get_worker_count(), 0u);

    // New workers run what was left; wait_all counts over the pool's whole life and returns.
    ASSERT_TRUE(pool.init(1, ""));
    pool.start();
    pool.wait_all();
    EXPECT_EQ(later.load(), 3);
    // The first task from before destroy() plus the three left in the queue.
    EXPECT_EQ(pool.get_completed_task_count(), 4u);
}

TEST_F(zthread_pool_test, recreated_workers_finish_new_rounds) {
    zthread_pool pool;
    std::atomic<int> done{0};
    for (uint32_t count : {2u, 3u, 3u, 1u}) {
        SCOPED_TRACE(count);
        // On the first pass there are no workers yet, so destroy() must accept an empty pool. The
        // repeated 3 checks that workers are built anew even when the count has not changed.
        pool.destroy();
        ASSERT_TRUE(pool.init(count, ""));
        pool.start();
        for (int i = 0; i < 25; ++i) pool.add_task("t", [&done] { done.fetch_add(1); });
        pool.wait_all();
        EXPECT_EQ(pool.get_task_count(), 0u);
    }
    EXPECT_EQ(done.load(), 100);
}

TEST_F(zthread_pool_test, failing_task_is_logged_and_the_pool_goes_on) {
    zthread_pool pool;
    ASSERT_TRUE(pool.init(2, ""));
    pool.start();
    std::atomic<int> ran{0};
    // wait_all() belongs inside the capture, since a worker thread writes the error line and it
    // must be out before the capture ends.
    const std::string out = console_of([&] {
        // The pool has to catch this: an exception that leaves a thread's function ends the whole
        // process. The task still counts as completed.
        pool.add_task("bad_task", [] { throw std::runtime_error("broken input"); });
        pool.add_task("empty_task", std::function<void()>());
        pool.add_task("good_task", [&ran] { ran.fetch_add(1); });
        pool.wait_all();
    });
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(pool.get_completed_task_count(), 2u);   // the empty task was never queued
    EXPECT_NE(out.find("bad_task"), std::string::npos);
    EXPECT_NE(out.find("broken input"), std::string::npos);
    EXPECT_NE(out.find("ERROR"), std::string::npos);
}

TEST_F(zthread_pool_test, destroy_right_after_start_does_not_hang) {
    // Repetition varies the moment at which destroy() meets workers that are just starting. Odd
    // rounds add a task that may or may not run; the test passes by returning.
    for (int i = 0; i < 50; ++i) {
        zthread_pool pool;
        ASSERT_TRUE(pool.init(3, ""));
        pool.start();
        if (i % 2) pool.add_task("t", [] {});
        pool.destroy();
    }
}

} // namespace
