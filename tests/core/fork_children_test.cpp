// Children forked while another thread works in a service: each child uses the service itself and
// ends, though the thread that was inside it at the fork does not exist there. One case per service
// that holds threads or locks across the fork; every child runs under an alarm, so a child that
// waits for the parent's thread fails the case instead of hanging it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/base_time.h"
#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/thread_manager.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

// A service, a thread that keeps working in it, and what a child does with it.
struct fork_case {
    const char* name;
    // Sets the service up and starts the busy thread; returns the call that stops and joins it.
    std::function<std::function<void()>(const core_test::temp_dir&)> start_busy;
    std::function<bool()> child_work;
};

std::unique_ptr<zt::logs::log_manager> s_log;
std::unique_ptr<zt::threads::thread_manager> s_threads;
std::FILE* s_stream = nullptr;

const fork_case c_cases[] = {
    {"log_manager",
     [](const core_test::temp_dir& dir) {
         s_log = std::make_unique<zt::logs::log_manager>();
         s_log->init();
         s_log->enable_console_output(false);
         s_log->set_log_file(dir / "t");
         auto stop = std::make_shared<std::atomic<bool>>(false);
         auto busy = std::make_shared<std::thread>([stop] {
             while (!stop->load()) {
                 s_log->print_log(zt::logs::info, zt::logs::core, 0, "busy", __LINE__, [] { return "a line"; });
                 s_log->flush_log_file();
             }
         });
         return std::function<void()>([stop, busy] {
             stop->store(true);
             busy->join();
             s_log->destroy();
             s_log.reset();
         });
     },
     [] {
         s_log->print_log(zt::logs::info, zt::logs::core, 0, "child", __LINE__, [] { return "the child's line"; });
         return s_log->flush_log_file();
     }},
    {"local_time",
     [](const core_test::temp_dir&) {
         // the C library's local-time conversion, which every log line's date goes through
         auto stop = std::make_shared<std::atomic<bool>>(false);
         auto busy = std::make_shared<std::thread>([stop] {
             zt::date_and_time now;
             while (!stop->load()) zt::get_cur_date_time(now);
         });
         return std::function<void()>([stop, busy] {
             stop->store(true);
             busy->join();
         });
     },
     [] {
         zt::date_and_time now;
         return zt::get_cur_date_time(now) && now.year >= 2000;
     }},
    {"message_rings",
     [](const core_test::temp_dir&) {
         // a thread without a ring of its own formats into this file's ring, under its lock
         auto stop = std::make_shared<std::atomic<bool>>(false);
         auto busy = std::make_shared<std::thread>([stop] {
             for (int i = 0; !stop->load(); ++i) (void)zt::ssb("busy %d", i);
         });
         return std::function<void()>([stop, busy] {
             stop->store(true);
             busy->join();
         });
     },
     [] { return std::strcmp(zt::ssb("the child's %s", "message").c_str(), "the child's message") == 0; }},
    {"thread_manager_pool",
     [](const core_test::temp_dir&) {
         s_threads = std::make_unique<zt::threads::thread_manager>();
         auto stop = std::make_shared<std::atomic<bool>>(false);
         // the pool's workers take tasks (or wait for them) on their own threads
         auto busy = std::make_shared<std::thread>([stop] {
             zt::threads::i_zthread_pool* pool = s_threads->pool();
             pool->init(3, "");
             pool->start();
             while (!stop->load()) {
                 for (int i = 0; i < 8; ++i) pool->add_task("t" + std::to_string(i), [] {});
                 pool->wait_all();
             }
         });
         return std::function<void()>([stop, busy] {
             stop->store(true);
             busy->join();
             s_threads.reset();
         });
     },
     [] {
         zt::threads::i_zthread_pool* pool = s_threads->pool();
         std::atomic<int> done{0};
         pool->init(2, "");
         if (pool->start() != 2) return false;
         for (int i = 0; i < 4; ++i) pool->add_task("c" + std::to_string(i), [&done] { ++done; });
         pool->wait_all();
         pool->destroy();
         return done.load() == 4;
     }},
    {"pipe_stream_of_a_run",
     [](const core_test::temp_dir& dir) {
         // A run writes its file into a FIFO whose reader holds it open and reads nothing: the
         // writing thread waits inside the stream's write, holding its locks, its buffer full.
         auto fifo = std::make_shared<std::string>(dir / "q.sol");
         ::mkfifo(fifo->c_str(), 0600);
         auto reader = std::make_shared<int>(::open(fifo->c_str(), O_RDONLY | O_NONBLOCK));
         auto stop = std::make_shared<std::atomic<bool>>(false);
         auto state = std::make_shared<zt::run_stop_state>();
         auto busy = std::make_shared<std::thread>([stop, fifo, state] {
             const zt::run_stop_scope run(state);
             const int fd = zt::fs::open_for_writing(*fifo, true);
             s_stream = fd >= 0 ? zt::fs::open_pipe_stream(fd, *fifo, true) : nullptr;
             const std::string piece(4096, 'p');
             while (s_stream != nullptr && !stop->load())
                 if (std::fwrite(piece.data(), 1, piece.size(), s_stream) != piece.size()) break;
         });
         // The stream is full and its writer waits.
         std::this_thread::sleep_for(300ms);
         return std::function<void()>([stop, busy, reader, state] {
             // Asked to stop, its run is at its end: the write no longer waits; a second request
             // gives the delivery up.
             stop->store(true);
             state->request();
             busy->join();
             state->request();
             if (s_stream != nullptr) std::fclose(s_stream);
             s_stream = nullptr;
             ::close(*reader);
         });
     },
     [] {
         // The child's end flushes every stream without their stdio locks (the parent's thread
         // held this one's), this one too: its text left in its buffer goes to its cookie.
         if (s_stream != nullptr) (void)::fflush_unlocked(s_stream);
         return true;
     }},
};

class fork_children : public testing::TestWithParam<fork_case> {};

TEST_P(fork_children, a_child_forked_while_a_thread_works_in_the_service_uses_it_and_ends) {
    core_test::temp_dir dir;
    const std::function<void()> stop_busy = GetParam().start_busy(dir);
    std::this_thread::sleep_for(20ms);
    int ended = 0;
    for (int trial = 0; trial < 20; ++trial) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(300);  // hang guard
            _exit(GetParam().child_work() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "trial " << trial << (WIFSIGNALED(status) ? ": the child hung (ended by the alarm)" : ": failed");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ended;
    }
    stop_busy();
    EXPECT_EQ(ended, 20);
}

INSTANTIATE_TEST_SUITE_P(services, fork_children, testing::ValuesIn(c_cases),
                         [](const testing::TestParamInfo<fork_case>& info) { return std::string(info.param.name); });

// A ring's first message lists it for the child's fork handler, which makes the lock of every
// listed ring afresh. Children forked while two threads give fresh rings their first use (one
// lists them, the other lists them and takes their locks, as a message does): in each child every
// ring marked listed is in the list and its lock is free. The process is pinned to one CPU, so a
// fork finds the threads wherever they were preempted, the moment between a ring's mark and its
// link included.
TEST(fork_children, a_child_forked_during_the_first_use_of_rings_finds_every_listed_ring_free) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &before)) continue;
        CPU_SET(cpu, &one);
        break;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    constexpr int ring_count = 1 << 16;
    constexpr int rounds = 100;
    int clean = 0;
    for (int round = 0; round < rounds; ++round) {
        zt::static_string_store* const head = zt::detail::listed_stores.load();
        auto rings = std::make_unique<zt::static_string_store[]>(ring_count);
        std::thread lister([&] {
            for (int i = 0; i < ring_count; ++i) zt::detail::list_store(rings[i]);
        });
        std::thread user([&] {
            for (int i = 0; i < ring_count; ++i) {
                zt::detail::list_store(rings[i]);
                std::lock_guard<std::mutex> guard(rings[i].lock);
            }
        });
        // A timer's wake-up preempts the threads at whatever instruction they are at.
        std::this_thread::sleep_for(std::chrono::microseconds(50 + 97 * round % 700));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(300);  // hang guard
            std::unordered_set<const zt::static_string_store*> linked;
            for (const zt::static_string_store* s = zt::detail::listed_stores.load(); s != nullptr; s = s->next_listed)
                linked.insert(s);
            for (int i = 0; i < ring_count; ++i) {
                if (!rings[i].listed.load()) continue;
                if (linked.count(&rings[i]) == 0) _exit(2);
                if (!rings[i].lock.try_lock()) _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << (WIFEXITED(status) && WEXITSTATUS(status) == 2 ? ": a listed ring is not linked"
                                     : WIFEXITED(status) && WEXITSTATUS(status) == 3 ? ": a listed ring's lock is held"
                                                                                      : ": failed");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++clean;
        lister.join();
        user.join();
        // The rings leave the list with their storage.
        zt::detail::listed_stores.store(head);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(clean, rounds);
}

} // namespace
