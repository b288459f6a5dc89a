// A child forked while its thread is in the middle of a parallel computation of HiGHS's task
// executor (as a solve is when its callback forks): the child has that thread alone. The computation
// goes on there with the thread's own tasks, a task that a worker of the parent had taken is given up
// with HighsTaskLostAtFork instead of being waited for for ever, and the thread's next parallel
// start gets an executor with threads of the child. Every child runs under an alarm, so a child that
// waits for the parent's workers fails the case instead of hanging it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "Highs.h"
#include "parallel/HighsParallel.h"

namespace {

using namespace std::chrono_literals;

// What the child checks, as bits of its exit code (0: all held).
int child_checks(const highs::parallel::TaskGroup& taken_by_a_worker) {
    int failed = 0;
    // The thread's own tasks run on it: nothing is handed to the parent's workers.
    std::atomic<int> sum{0};
    highs::parallel::for_each(0, 64, [&](HighsInt start, HighsInt end) { sum += static_cast<int>(end - start); }, 1);
    if (sum != 64) failed |= 1;
    try {
        taken_by_a_worker.sync();
        failed |= 2;
    } catch (const HighsTaskLostAtFork&) {
    }
    // The next start has an executor of the child's own threads, which take chunks.
    highs::parallel::initialize_scheduler(4);
    std::this_thread::sleep_for(50ms);
    const std::thread::id me = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    highs::parallel::for_each(
        0, 64,
        [&](HighsInt, HighsInt) {
            if (std::this_thread::get_id() != me) ++elsewhere;
            std::this_thread::sleep_for(1ms);
        },
        1);
    if (elsewhere == 0) failed |= 4;
    if (highs::parallel::num_threads() != 4) failed |= 8;
    Highs::resetGlobalScheduler(true);
    return failed;
}

TEST(highs_fork, a_child_forked_in_a_parallel_computation_goes_on_alone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ASan's allocator lock is not held across fork: a child forked beside HiGHS's worker threads "
                    "may wait for it for ever";
#elif defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "TSan ends a child that starts threads after a fork beside other threads, and the child "
                    "here starts the threads of its new executor";
#endif
    // The executor belongs to the thread that makes it: a thread of the test's own makes and ends it.
    int status = -1;
    bool worker_took_it = false;
    std::thread owner([&] {
        highs::parallel::initialize_scheduler(2);
        std::this_thread::sleep_for(50ms);
        {
            std::atomic<bool> taken{false};
            std::atomic<bool> release{false};
            const highs::parallel::TaskGroup group;
            group.spawn([&] {
                taken = true;
                while (!release) std::this_thread::sleep_for(1ms);
            });
            for (int k = 0; k < 300000 && !taken; ++k) std::this_thread::sleep_for(1ms);  // hang guard: 5 min
            worker_took_it = taken;
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(300);  // hang guard
                _exit(child_checks(group));
            }
            release = true;
            group.sync();
            if (pid > 0) waitpid(pid, &status, 0);
        }
        Highs::resetGlobalScheduler(true);
    });
    owner.join();
    ASSERT_TRUE(worker_took_it) << "the worker never took the task";
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? "the child ended by signal " : "the child: ")
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): 1 own tasks, 2 lost task, 4 new threads, 8 count";
}

} // namespace
