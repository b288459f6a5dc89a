// Parses with one allocation failure injected at a time, at every allocation the parse makes
// while it holds one of the runtime's prediction-table locks: the failure ends that parse (std::bad_alloc or a tree), its thread holds none of the runtime's
// prediction-table locks afterwards, and a parse on another thread still ends. Before the parse
// released them, a failure inside the runtime's table insertion left a lock held, and the next
// parse of the process waited for it for ever. The global allocation functions are replaced here,
// so this is a test binary of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TVX_LEAK_CHECKER 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <new>
#include <string>
#include <vector>

#include "encoder/parser/formula_parse.h"
#include "encoder/parser/parser_locks.h"
#include "encoder/parser/runtime_binding.h"
#include "tests/replaced_allocation.h"

namespace {

// The n-th allocation that the armed thread makes while it holds one of the runtime's prediction
// table locks fails, once; other threads are never hit.
thread_local long t_countdown = -1;
thread_local long t_count = 0;

} // namespace

// A table entry whose insertion failed is left by the runtime, which keeps no hold on it: under
// the leak checker, that leak of an injected failure is the runtime's own. A suppression matches
// any frame of a leak's stack, so one naming the runtime's library, or a runtime function that calls
// the system's code (the lock ledger, the error listener, the lexer base), would hide that code's
// leaks too. So the suppressions name the runtime's functions that allocate such an entry (a
// prediction's start state, a parser's and a lexer's new DFA state), and this binary records of an
// allocation's stack the allocator's two frames and the function that allocates, nothing under it:
// a block is suppressed only when one of those functions allocated it itself.
extern "C" const char* __asan_default_options() { return "malloc_context_size=3"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:antlr4::atn::ParserATNSimulator::adaptivePredict\n"
           "leak:antlr4::atn::ParserATNSimulator::computeTargetState\n"
           "leak:antlr4::atn::LexerATNSimulator::addDFAState\n";
}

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

void stand_in_lock_call() {}

// The binding of the runtime's lock calls is all or nothing: one whose symbols are not all
// imported writes none, and one that finds a slot holding another object's definition (here the
// guard's own, which this program holds, as a second copy of the module would find the first's)
// leaves every slot as it is. The guard's calls stay in use after both. In a child under an alarm,
// since a stand-in written into a slot breaks the process's locks.
TEST(parser_alloc_failure, a_binding_that_cannot_be_whole_writes_no_slot) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(20);
        void* const stand_in = reinterpret_cast<void*>(&stand_in_lock_call);
        const char* const read_lock = "_ZN8antlrcpp27SingleWriteMultipleReadLock8readLockEv";
        const char* const marker = "_ZN6antlr43atn12ATNSimulator10_stateLockE";
        const antlr_pp::import_binding partly_imported[] = {{read_lock, stand_in}, {"tvx_no_such_import", stand_in}};
        const antlr_pp::import_binding over_another[] = {{read_lock, stand_in}};
        if (antlr_pp::bind_imports(marker, &antlr_pp::runtime_state_lock(), partly_imported, 2) !=
            antlr_pp::imports_without_slot)
            _exit(2);
        if (antlr_pp::bind_imports(marker, &antlr_pp::runtime_state_lock(), over_another, 1) !=
            antlr_pp::imports_bound_elsewhere)
            _exit(3);
        const unsigned long calls = antlr_pp::parser_lock_calls();
        if (!parse_once(-1) || antlr_pp::parser_lock_calls() == calls) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed: signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: a partial binding was made, 3: another's binding was overwritten, "
                                         "4: the guard's calls are no longer in use";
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

// The suppressions above, under the leak checker: the runtime's own leak of an injected failure is
// suppressed, and a leak of the system's code that the runtime calls is reported. Leaks are planted
// in error listeners, which the runtime calls from its error dispatch, of the parser and of the
// lexer; their blocks are kept only disguised (the checker finds no pointer to them), so the check
// made here finds them, and they are freed afterwards, before the check at the process's end.
#if defined(TVX_LEAK_CHECKER)
constexpr uintptr_t c_disguise = 0x5a5a5a5a5a5a5a5aull;
// A size no other block of a parse has, so that the report shows the planted block.
constexpr size_t c_planted_size = 4321;
std::vector<uintptr_t> g_planted;

struct leaking_listener : antlr4::BaseErrorListener {
    void syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t, size_t, const std::string&,
                     std::exception_ptr) override {
        g_planted.push_back(reinterpret_cast<uintptr_t>(new char[c_planted_size]) ^ c_disguise);
    }
};

// Runs the leak checker now: whether it found a leak, and what it wrote.
bool leak_found(std::string& report) {
    testing::internal::CaptureStderr();
    const bool found = __lsan_do_recoverable_leak_check() != 0;
    report = testing::internal::GetCapturedStderr();
    return found;
}

void free_planted() {
    for (const uintptr_t p : g_planted) delete[] reinterpret_cast<char*>(p ^ c_disguise);
    g_planted.clear();
}
#endif

TEST(parser_alloc_failure, the_leak_suppressions_hide_the_runtimes_leak_and_no_leak_of_the_systems_code) {
#if !defined(TVX_LEAK_CHECKER)
    GTEST_SKIP() << "the leak checker comes with the AddressSanitizer build";
#else
    std::string report;
    // The runtime's own leak: failures injected at the first allocations a parse makes under the
    // runtime's table locks leave table entries behind, and the suppressions hide them.
    for (long n = 0; n < 64; ++n) parse_once(n);
    ASSERT_FALSE(leak_found(report)) << report;

    // Leaks of the system's code under the runtime's frames: each is reported.
    const struct {
        const char* where;
        const char* text;
        bool lexer;
    } planted[] = {
        {"an error listener of the parser", "bx.or_s([~x[i], y[2]]\n", false},
        {"an error listener of the lexer", "bx.or_s([~x[i], y[2]]) \x01\n", true},
    };
    for (const auto& c : planted) {
        SCOPED_TRACE(c.where);
        leaking_listener listener;
        {
            antlr_pp::formula_parse p(c.text, antlr_pp::parse_mode::ll_only);
            if (c.lexer) {
                p.lexer().addErrorListener(&listener);
            } else {
                p.parser().addErrorListener(&listener);
            }
            p.file_input();
        }
        ASSERT_FALSE(g_planted.empty()) << "the runtime did not call the listener";
        const bool found = leak_found(report);
        free_planted();
        EXPECT_TRUE(found) << report;
        EXPECT_NE(report.find("Direct leak of " + std::to_string(c_planted_size) + " byte"), std::string::npos)
            << report;
        ASSERT_FALSE(leak_found(report)) << report;
    }
#endif
}

} // namespace
