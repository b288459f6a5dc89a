// The gate between the calls that use the manager's services and the stop and deletion that tear
// them down: a teardown waits only for the uses going on when it began, however fast other threads
// begin new ones, and the stop does not wait for uses that need only the root's services.
#include "python/service_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using zt::pyb::service_gate;
using zt::pyb::service_need;
using clock_type = std::chrono::steady_clock;

namespace {

// Threads that begin and end uses back to back, with a short call in between, until told to end.
class busy_users {
public:
    busy_users(service_gate& gate, service_need need, int threads) {
        for (int t = 0; t < threads; ++t) {
            threads_.emplace_back([this, &gate, need] {
                while (!done_.load()) {
                    gate.begin_use(need);
                    uses_.fetch_add(1);
                    inside_.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    inside_.fetch_sub(1);
                    gate.end_use(need);
                }
            });
        }
        while (uses_.load() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~busy_users() {
        done_ = true;
        for (std::thread& t : threads_) t.join();
    }
    int uses() const { return uses_.load(); }
    int inside() const { return inside_.load(); }

private:
    std::atomic<bool> done_{false};
    std::atomic<int> uses_{0};
    std::atomic<int> inside_{0};
    std::vector<std::thread> threads_;
};

} // namespace

TEST(service_gate, a_teardown_waits_only_for_the_uses_going_on_when_it_began) {
    struct row {
        const char* what;
        service_need users;
        service_need scope;
    };
    const row rows[] = {{"stop beside runs", service_need::run, service_need::run},
                        {"deletion beside runs", service_need::run, service_need::root},
                        {"deletion beside solves", service_need::root, service_need::root}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        service_gate gate;
        busy_users users(gate, r.users, 3);
        gate.begin_teardown(r.scope);
        gate.wait_for_users(r.scope);  // returns though the users go on using (ctest's timeout: hung)
        // While the teardown goes on no use begins.
        const int uses = users.uses();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(users.inside(), 0);
        EXPECT_EQ(users.uses(), uses);
        gate.end_teardown(r.scope);
        while (users.uses() < uses + 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(service_gate, the_stop_does_not_wait_for_solves_and_the_deletion_does) {
    service_gate gate;
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> using_root{false};
    std::thread solve([&] {
        gate.begin_use(service_need::root);
        using_root = true;
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
        gate.end_use(service_need::root);
    });
    // A solve going on (once it has begun its use) and another beginning beside the stop.
    while (!using_root.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate.begin_teardown(service_need::run);
    gate.wait_for_users(service_need::run);
    gate.begin_use(service_need::root);
    gate.end_use(service_need::root);
    gate.end_teardown(service_need::run);
    EXPECT_FALSE(ended.load());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release = true;
    });
    gate.begin_teardown(service_need::root);
    gate.wait_for_users(service_need::root);
    EXPECT_TRUE(ended.load()) << "the deletion waits for the solve going on";
    gate.end_teardown(service_need::root);
    releaser.join();
    solve.join();
}

TEST(service_gate, a_use_within_a_use_begins_beside_a_waiting_teardown) {
    // A run that calls into Python, which begins a use of its own: the teardown waits for the run,
    // and the run's inner use must not wait for the teardown.
    service_gate gate;
    std::atomic<bool> holding{false};
    std::atomic<bool> teardown_waiting{false};
    std::atomic<bool> inner_done{false};
    std::thread run([&] {
        gate.begin_use(service_need::run);
        holding = true;
        while (!teardown_waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.begin_use(service_need::run);
        gate.end_use(service_need::run);
        inner_done = true;
        gate.end_use(service_need::run);
    });
    while (!holding.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate.begin_teardown(service_need::root);
    teardown_waiting = true;
    gate.wait_for_users(service_need::root);
    EXPECT_TRUE(inner_done.load());
    gate.end_teardown(service_need::root);
    run.join();
}

TEST(service_gate, a_use_paused_and_resumed_on_another_thread_stays_the_use_of_the_thread_that_began_it) {
    // A solve's use, paused by its callback on a worker thread while the callable deletes the
    // manager: the teardown does not wait for it, the resume waits for the teardown, and the counts
    // of the worker thread itself never move.
    service_gate gate;
    service_gate::held_counts* solving = nullptr;
    std::atomic<bool> began{false};
    std::atomic<bool> done{false};
    std::thread solve([&] {
        solving = &service_gate::this_thread_counts();
        gate.begin_use(service_need::root, *solving);
        began = true;
        while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gate.end_use(service_need::root, *solving);
    });
    while (!began.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    service_gate::held_counts& worker = service_gate::this_thread_counts();
    gate.end_use(service_need::root, *solving);
    EXPECT_EQ((*solving)[1].load(), 0);
    EXPECT_EQ(worker[1].load(), 0);
    gate.begin_teardown(service_need::root);
    gate.wait_for_users(service_need::root);  // returns at once: the paused use is not counted
    std::atomic<bool> resumed{false};
    std::thread resume([&] {
        gate.begin_use(service_need::root, *solving);
        resumed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(resumed.load()) << "the resume waits for the teardown";
    gate.end_teardown(service_need::root);
    resume.join();
    EXPECT_TRUE(resumed.load());
    EXPECT_EQ((*solving)[1].load(), 1);
    EXPECT_EQ(worker[1].load(), 0);
    done = true;
    solve.join();
}
