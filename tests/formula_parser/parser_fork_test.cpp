// A child forked while another thread is inside the parser's shared state parses its own texts: one
// case per thing a parse of the parent's thread may hold at the fork (each of the runtime's two
// table locks, for writing and for reading; the lock of the shared ATN's follow-token cache; the
// guard of the shared tables' first build). The thread holds it for a moment and then lets it go,
// as a parse does; the main thread forks while it holds it, and the child, under an alarm, parses
// texts that add to the tables. Before the fork handlers, a child waited for ever for what the
// parent's thread held. The global allocation functions are replaced here, so this is a test
// binary of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "encoder/parser/formula_parse.h"
#include "encoder/parser/parser_locks.h"
#include "tests/replaced_allocation.h"

namespace {

using namespace std::chrono_literals;

// The allocation at which the armed thread stops for a moment (its count since arming), once; it
// sets the flag when it stops.
thread_local long t_pause_at = -1;
// Set by the parent once it has forked.
std::atomic<bool> s_forked{false};
thread_local std::atomic<bool>* t_paused = nullptr;

} // namespace

bool allocation_fails() noexcept {
    if (t_pause_at >= 0 && t_pause_at-- == 0) {
        t_paused->store(true);
        std::this_thread::sleep_for(300ms);
    }
    return false;
}

namespace {

using antlr_pp::runtime_edge_lock;
using antlr_pp::runtime_state_lock;

std::mutex& shared_parser_cache_lock() {
    static antlr_pp::formula_parse parse{std::string()};
    return antlr_pp::atn_cache_lock(parse.parser().getATN());
}

// Texts of forms the parent never parsed, by shared and by private tables: each adds to the tables.
// A text with an error is parsed again by the shared tables' LL stage, whose error strategy reads
// the shared ATN's follow-token cache.
bool child_parses() {
    const struct {
        const char* text;
        bool valid;
    } texts[] = {{"bx.or_s([x(i, 0), ~y[2]])\n", true},
                 {"FormulaPB(Sum(x[i] for i in range(0, 4)), pb.LEQ, 2)", true},
                 {"if a:\n    b = [k for k in r]\nelse:\n    c\n", true},
                 {"x = = 3 $\n", false}};
    for (const auto& t : texts) {
        antlr_pp::formula_parse shared(t.text);
        if ((shared.file_input() != nullptr && shared.syntax_errors() == 0) != t.valid) return false;
        antlr_pp::formula_parse own(t.text, antlr_pp::parse_mode::ll_only);
        if ((own.file_input() != nullptr && own.syntax_errors() == 0) != t.valid) return false;
    }
    return true;
}

// What the parent's thread holds at the fork: it takes it, says so, keeps it 300 ms, lets it go.
struct hold_case {
    const char* name;
    std::function<void(std::atomic<bool>& held)> hold;
};

void hold_for_a_moment(std::atomic<bool>& held, const std::function<void()>& take, const std::function<void()>& give) {
    take();
    held.store(true);
    std::this_thread::sleep_for(300ms);
    give();
}

const hold_case c_holds[] = {
    {"state_table_written",
     [](std::atomic<bool>& held) {
         hold_for_a_moment(held, [] { runtime_state_lock().writeLock(); },
                           [] { runtime_state_lock().writeUnlock(); });
     }},
    {"edge_table_written",
     [](std::atomic<bool>& held) {
         hold_for_a_moment(held, [] { runtime_edge_lock().writeLock(); },
                           [] { runtime_edge_lock().writeUnlock(); });
     }},
    {"state_table_read",
     [](std::atomic<bool>& held) {
         hold_for_a_moment(held, [] { runtime_state_lock().readLock(); },
                           [] { runtime_state_lock().readUnlock(); });
     }},
    {"edge_table_read",
     [](std::atomic<bool>& held) {
         hold_for_a_moment(held, [] { runtime_edge_lock().readLock(); },
                           [] { runtime_edge_lock().readUnlock(); });
     }},
    {"follow_token_cache",
     [](std::atomic<bool>& held) {
         std::mutex& cache = shared_parser_cache_lock();
         hold_for_a_moment(held, [&cache] { cache.lock(); }, [&cache] { cache.unlock(); });
     }},
    // The first parse of the process builds the shared tables; its thread stops inside the build.
    // Once the tables are built it waits for the fork before it parses on: under ASan, whose
    // allocator lock is not held across fork, a child forked while that thread allocates may wait
    // for the lock for ever (the build's guard is what the case is about).
    {"shared_tables_built",
     [](std::atomic<bool>& held) {
         t_paused = &held;
         t_pause_at = 200;
         antlr_pp::formula_parse first("x = 1\n");
         t_pause_at = -1;
         for (int i = 0; i < 300000 && !s_forked.load(); ++i) std::this_thread::sleep_for(1ms);  // hang guard
         (void)first.file_input();
     }},
};

void PrintTo(const hold_case& c, std::ostream* out) { *out << c.name; }

class parser_fork : public testing::TestWithParam<hold_case> {};

TEST_P(parser_fork, a_child_forked_while_a_parse_holds_the_shared_state_parses) {
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    // Detached: the child, which has no such thread, does not end with a thread of its own unjoined.
    std::thread([&held, &done] {
        GetParam().hold(held);
        done.store(true);
    }).detach();
    while (!held.load()) std::this_thread::sleep_for(1ms);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(300);  // hang guard
        _exit(child_parses() ? 0 : 1);
    }
    s_forked.store(true);
    while (!done.load()) std::this_thread::sleep_for(1ms);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "the child waited for what the parent's thread held (ended by the alarm)"
                                : "the child's parse failed");
    // The parent parses on as before.
    EXPECT_TRUE(child_parses());
}

INSTANTIATE_TEST_SUITE_P(holds, parser_fork, testing::ValuesIn(c_holds),
                         [](const testing::TestParamInfo<hold_case>& info) { return std::string(info.param.name); });

} // namespace
