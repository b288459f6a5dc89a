// Parses with one allocation failure injected at a time, at every allocation the parse makes
// while it holds one of the runtime's prediction-table locks: the failure ends that parse (std::bad_alloc or a tree), its thread holds none of the runtime's
// prediction-table locks afterwards, and a parse on another thread still ends. Before the parse
// released them, a failure inside the runtime's table insertion left a lock held, and the next
// parse of the process waited for it for ever. The global allocation functions are replaced here,
// so this is a test binary of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <new>
#include <string>

#include "encoder/parser/formula_parse.h"
#include "encoder/parser/parser_locks.h"
#include "tests/replaced_allocation.h"

namespace {

// The n-th allocation that the armed thread makes while it holds one of the runtime's prediction
// table locks fails, once; other threads are never hit.
thread_local long t_countdown = -1;
thread_local long t_count = 0;

} // namespace

// A table entry whose insertion failed is left by the runtime, which keeps no hold on it: under
// the leak checker, that leak of an injected failure is the runtime's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libantlr4-runtime.so\n"; }

bool allocation_fails() noexcept {
    if (antlr_pp::parser_locks_held() == 0) return false;
    ++t_count;
    return t_countdown >= 0 && t_countdown-- == 0;
}

namespace {

const char* const c_text = "bx.or_s([~x[i], y[2]])\n";

// A parse by recognizers with tables of their own: every parse adds states and edges to its
// tables, under the runtime's locks, so failures land inside its locked insertions too.
bool parse_once(long fail_at) {
    t_countdown = fail_at;
    bool parsed = false;
    try {
        antlr_pp::formula_parse p(c_text, antlr_pp::parse_mode::ll_only);
        parsed = p.file_input() != nullptr;
    } catch (const std::bad_alloc&) {
    }
    t_countdown = -1;
    return parsed;
}

// A parse on another thread ends within the wait (over the shared tables, as the encoder's are).
bool another_thread_parses() {
    auto parse = std::async(std::launch::async, [] {
        antlr_pp::formula_parse p(c_text);
        return p.file_input() != nullptr;
    });
    if (parse.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // The parse waits for a lock that nothing will release: end here rather than hang.
        std::fprintf(stderr, "a parse on another thread still waits after 20 s\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    return parse.get();
}

TEST(parser_alloc_failure, a_failure_at_any_allocation_of_a_parse_leaves_no_lock_held) {
    // The runtime's four lock calls were pointed at the definitions that keep the ledger, however
    // the process loaded the runtime (ctest runs this binary with the runtime preloaded too).
    ASSERT_EQ(antlr_pp::runtime_lock_calls_bound(), 4);
    const unsigned long calls = antlr_pp::parser_lock_calls();
    const long before = t_count;
    ASSERT_TRUE(parse_once(-1));
    // Allocations made under the runtime's locks.
    const long allocations = t_count - before;
    ASSERT_GT(antlr_pp::parser_lock_calls(), calls) << "the runtime's own lock calls are in use";
    ASSERT_GT(allocations, 10) << "no allocation was made under the runtime's locks";
    // Every allocation among the first ones, then about 300 spread over the rest.
    const long stride = std::max(1L, allocations / 300);
    int failed = 0;
    for (long n = 0; n < allocations; n += n < 64 ? 1 : stride) {
        if (!parse_once(n)) ++failed;
        ASSERT_EQ(antlr_pp::parser_locks_held(), 0) << "failure at allocation " << n;
        ASSERT_TRUE(another_thread_parses()) << "failure at allocation " << n;
    }
    EXPECT_GT(failed, 0);
    EXPECT_TRUE(parse_once(-1));
}

// The ledger itself: write locks taken and left by an exception are released at the parse's end,
// one released normally is off the ledger, and read locks are the runtime's own to release.
TEST(parser_alloc_failure, the_release_gives_back_what_the_thread_holds_and_only_that) {
    antlrcpp::SingleWriteMultipleReadLock a;
    antlrcpp::SingleWriteMultipleReadLock b;
    antlrcpp::SingleWriteMultipleReadLock c;
    a.writeLock();
    b.writeLock();
    c.writeLock();
    c.writeUnlock();
    c.readLock();
    EXPECT_EQ(antlr_pp::parser_locks_held(), 2);
    EXPECT_EQ(antlr_pp::release_parser_locks(), 2);
    EXPECT_EQ(antlr_pp::parser_locks_held(), 0);
    // a and b are free, c is read: another thread writes a, reads b and c, and waits to write c
    // until this thread's read ends.
    auto other = std::async(std::launch::async, [&] {
        a.writeLock();
        a.writeUnlock();
        b.readLock();
        b.readUnlock();
        c.readLock();
        c.readUnlock();
        return antlr_pp::parser_locks_held();
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(other.get(), 0);
    auto writer = std::async(std::launch::async, [&] {
        c.writeLock();
        c.writeUnlock();
    });
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    c.readUnlock();
    EXPECT_EQ(writer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(antlr_pp::release_parser_locks(), 0);
}

} // namespace
