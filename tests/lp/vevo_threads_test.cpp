// Two wrappers solving on two threads, each with its own HiGHS object; HiGHS's task threads.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engines/lp/vevo_wrapper.h"
#include "parallel/HighsParallel.h"
#include "lp_test_env.h"

namespace {

std::string instance(const char* name) { return std::string(TVX_HIGHS_INSTANCES) + "/" + name; }

TEST(vevo_threads, two_wrappers_solve_on_two_threads) {
    lp_test::env env;
    double objective[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([t, &objective] {
            linhg::vevo_wrapper reader;
            reader.get_solver()->setOptionValue("output_flag", false);
            if (!reader.load_model_from_file(instance(t ? "adlittle.mps" : "afiro.mps"))) return;
            linhg::vevo_wrapper w;
            w.get_solver()->setOptionValue("output_flag", false);
            w.set_thread_count(1);
            if (w.do_solve(reader.get_main_lp_model())) objective[t] = w.get_objective_value();
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_NEAR(objective[0] / -4.6475314286e+02, 1.0, 1e-6);
    EXPECT_NEAR(objective[1] / 2.2549496316e+05, 1.0, 1e-6);
}

} // namespace

namespace {

// Runs `parallel_for` over 32 chunks on a fresh executor of 4 threads, in a thread of its own (the
// executor belongs to the thread that creates it). The owner's own chunk waits until a worker has
// stolen one, so that some chunks always run on HiGHS's worker threads.
template <class F>
void on_a_fresh_executor(F&& body) {
    std::thread owner([&] {
        highs::parallel::initialize_scheduler(4);
        // Work is offered to workers that are waiting for it: give them the time to get there.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        body();
        Highs::resetGlobalScheduler(true);
    });
    owner.join();
}

} // namespace

TEST(highs_tasks, an_exception_of_a_task_on_a_worker_thread_reaches_the_owner_at_its_sync) {
    for (const bool throwing : {true, false}) {
        SCOPED_TRACE(throwing ? "a stolen chunk throws" : "no chunk throws");
        std::atomic<int> stolen{0};
        int caught = 0;
        bool later_run_clean = false;
        on_a_fresh_executor([&] {
            const std::thread::id owner = std::this_thread::get_id();
            const auto chunk = [&](HighsInt, HighsInt) {
                if (std::this_thread::get_id() != owner) {
                    ++stolen;
                    if (throwing) throw std::bad_alloc();
                    return;
                }
                for (int k = 0; k < 300000 && stolen.load() == 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // hang guard: 5 min
            };
            try {
                highs::parallel::for_each(0, 32, chunk, 1);
            } catch (const std::bad_alloc&) {
                ++caught;
            }
            // Nothing of the failure is left for the next parallel call of the same executor.
            std::atomic<int> sum{0};
            try {
                highs::parallel::for_each(0, 32, [&](HighsInt s, HighsInt e) { sum += e - s; }, 1);
                later_run_clean = sum.load() == 32;
            } catch (...) {
            }
        });
        EXPECT_GT(stolen.load(), 0);
        EXPECT_EQ(caught, throwing ? 1 : 0);
        EXPECT_TRUE(later_run_clean);
    }
}

// A thread's scheduler takes the count each call asks for while nothing uses it, and keeps its
// count while a solve of the thread goes on; the automatic count follows the process's cores.
TEST(highs_tasks, a_scheduler_of_another_count_is_made_anew_unless_a_solve_uses_it) {
    std::thread owner([] {
        EXPECT_TRUE(highs::parallel::initialize_scheduler_with_count(2));
        EXPECT_EQ(highs::parallel::num_threads(), 2);
        EXPECT_TRUE(highs::parallel::initialize_scheduler_with_count(4));
        EXPECT_EQ(highs::parallel::num_threads(), 4);
        std::atomic<int> sum{0};
        highs::parallel::for_each(0, 32, [&](HighsInt s, HighsInt e) { sum += e - s; }, 1);
        EXPECT_EQ(sum.load(), 32);
        {
            const HighsTaskExecutor::SolveGoingOn going_on;
            EXPECT_FALSE(highs::parallel::initialize_scheduler_with_count(3));
            EXPECT_EQ(highs::parallel::num_threads(), 4);
            EXPECT_TRUE(highs::parallel::initialize_scheduler_with_count(4));
        }
        EXPECT_TRUE(highs::parallel::initialize_scheduler_with_count(0));
        EXPECT_EQ(highs::parallel::num_threads(), HighsTaskExecutor::automaticThreadCount());
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
        EXPECT_EQ(HighsTaskExecutor::automaticThreadCount(), std::max(1, (CPU_COUNT(&set) + 1) / 2));
        Highs::resetGlobalScheduler(true);
    });
    owner.join();
}
