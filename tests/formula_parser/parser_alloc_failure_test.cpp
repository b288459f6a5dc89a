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
#include <cstring>
#include <future>
#include <new>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "encoder/parser/formula_parse.h"
#include "encoder/parser/parser_locks.h"
#include "encoder/parser/runtime_binding.h"
// A table entry whose insertion failed is left by the runtime, which keeps no hold on it: under
// the leak checker, that leak of an injected failure is the runtime's own. The checker's
// suppressions match any frame of a leak's recorded stack, so whatever frames they keep, a leak of
// the system's code that a named runtime function calls (a lock function, an error listener), or of
// an allocator under it, can be hidden. So no suppression is used: the blocks that the runtime's
// functions which leave such an entry (a prediction's start state, a parser's and a lexer's new DFA
// state) allocated themselves during a parse with an injected failure, and that are still allocated
// after it, are that parse's leak of the runtime, and each is excluded from the check by its
// address. A block is excluded only when one of those functions called operator new for it.
#define TVX_ALLOCATION_RECORD 1
#include "tests/replaced_allocation.h"

#if defined(TVX_LEAK_CHECKER)
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

// The n-th allocation that the armed thread makes while it holds one of the runtime's prediction
// table locks fails, once; other threads are never hit.
thread_local long t_countdown = -1;
thread_local long t_count = 0;

// The code of the runtime's functions that allocate an entry an injected failure leaves behind.
struct code_range {
    uintptr_t begin = 0;
    uintptr_t end = 0;
};
const char* const c_leaving_functions[] = {
    "_ZN6antlr43atn18ParserATNSimulator15adaptivePredictEPNS_11TokenStreamEmPNS_17ParserRuleContextE",
    "_ZN6antlr43atn18ParserATNSimulator18computeTargetStateERNS_3dfa3DFAEPNS2_8DFAStateEm",
    "_ZN6antlr43atn17LexerATNSimulator11addDFAStateEPNS0_12ATNConfigSetE",
};
constexpr int c_leaving_count = sizeof(c_leaving_functions) / sizeof(c_leaving_functions[0]);
code_range g_leaving[c_leaving_count];

// The blocks those functions allocated during the armed thread's parse and have not freed: a fixed
// table, since the record is kept inside the allocation functions.
thread_local bool t_recording = false;
constexpr int c_record_capacity = 1 << 14;
void* g_recorded[c_record_capacity];
int g_recorded_count = 0;
bool g_record_full = false;

bool from_leaving_function(uintptr_t caller) noexcept {
    for (const code_range& r : g_leaving) {
        if (caller >= r.begin && caller < r.end) return true;
    }
    return false;
}

} // namespace

void allocation_made(void* block, void* caller) noexcept {
    if (!t_recording || !from_leaving_function(reinterpret_cast<uintptr_t>(caller))) return;
    if (g_recorded_count == c_record_capacity) {
        g_record_full = true;
        return;
    }
    g_recorded[g_recorded_count++] = block;
}

void allocation_freed(void* block) noexcept {
    if (!t_recording) return;
    for (int i = g_recorded_count - 1; i >= 0; --i) {
        if (g_recorded[i] != block) continue;
        g_recorded[i] = g_recorded[--g_recorded_count];
        return;
    }
}

namespace {

#if defined(TVX_LEAK_CHECKER)
// Where the runtime's functions are: their dynamic symbols and the sizes the symbol table gives.
bool find_leaving_functions() {
    for (int i = 0; i < c_leaving_count; ++i) {
        void* const f = dlsym(RTLD_DEFAULT, c_leaving_functions[i]);
        Dl_info info;
        void* entry = nullptr;
        if (f == nullptr || dladdr1(f, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return false;
        const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
        if (symbol->st_size == 0) return false;
        g_leaving[i].begin = reinterpret_cast<uintptr_t>(f);
        g_leaving[i].end = g_leaving[i].begin + symbol->st_size;
    }
    return true;
}
const bool s_leaving_found = find_leaving_functions();
#endif

// Records the runtime's own blocks during a parse with an injected failure; at its end, excludes
// from the leak check the recorded ones it left.
struct runtime_leak_record {
    runtime_leak_record() {
        g_recorded_count = 0;
        t_recording = true;
    }
    ~runtime_leak_record() {
        t_recording = false;
#if defined(TVX_LEAK_CHECKER)
        for (int i = 0; i < g_recorded_count; ++i) __lsan_ignore_object(g_recorded[i]);
#endif
        g_recorded_count = 0;
    }
};

} // namespace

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
        std::optional<runtime_leak_record> record;
        if (fail_at >= 0) record.emplace();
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

// The exclusions above, under the leak checker: the runtime's own leak of an injected failure is
// excluded, and a leak of the system's code that the runtime calls is reported. Leaks are planted
// in error listeners, which the runtime calls from its error dispatch, of the parser and of the
// lexer, and in the write lock, which the runtime's functions that leave an entry behind call
// themselves (a block taken with malloc there has the lock function and that runtime function for
// its first frames); their blocks are kept only disguised (the checker finds no pointer to them),
// so the check made here finds them, and they are freed afterwards, before the check at the
// process's end.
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

std::vector<uintptr_t> g_planted_raw;

void free_planted() {
    for (const uintptr_t p : g_planted) delete[] reinterpret_cast<char*>(p ^ c_disguise);
    for (const uintptr_t p : g_planted_raw) std::free(reinterpret_cast<void*>(p ^ c_disguise));
    g_planted.clear();
    g_planted_raw.clear();
}

// The planted blocks the report names: the objects of its direct leaks of the planted size.
size_t planted_blocks_reported(const std::string& report) {
    size_t blocks = 0;
    const std::regex leak("Direct leak of ([0-9]+) byte\\(s\\) in ([0-9]+) object");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), leak); it != std::sregex_iterator(); ++it) {
        const size_t bytes = std::stoul((*it)[1]);
        const size_t objects = std::stoul((*it)[2]);
        if (bytes == objects * c_planted_size) blocks += objects;
    }
    return blocks;
}

// The runtime's write lock as this test's: a leak, then the system's lock.
void planting_write_lock(antlrcpp::SingleWriteMultipleReadLock* lock) {
    g_planted_raw.push_back(reinterpret_cast<uintptr_t>(std::malloc(c_planted_size)) ^ c_disguise);
    lock->writeLock();
}

// Points the runtime's calls of the write lock at `target`, over the guard's own binding, which
// this program holds: the slots written.
int bind_write_lock(void* target) {
    const antlr_pp::import_binding binding[] = {{"_ZN8antlrcpp27SingleWriteMultipleReadLock9writeLockEv", target}};
    return antlr_pp::bind_imports("_ZN6antlr43atn12ATNSimulator10_stateLockE", &antlr_pp::runtime_state_lock(), binding,
                                  1, true);
}

void* system_write_lock() {
    const auto member = &antlrcpp::SingleWriteMultipleReadLock::writeLock;
    void* address = nullptr;
    std::memcpy(&address, &member, sizeof(address));
    return address;
}
#endif

TEST(parser_alloc_failure, the_leak_check_excludes_the_runtimes_leak_and_no_leak_of_the_systems_code) {
#if !defined(TVX_LEAK_CHECKER)
    GTEST_SKIP() << "the leak checker comes with the AddressSanitizer build";
#else
    ASSERT_TRUE(s_leaving_found) << "the runtime's functions that leave an entry behind were not found";
    std::string report;
    // The runtime's own leak: failures injected at the first allocations a parse makes under the
    // runtime's table locks leave table entries behind, and they are excluded.
    for (long n = 0; n < 64; ++n) parse_once(n);
    ASSERT_FALSE(g_record_full);
    ASSERT_FALSE(leak_found(report)) << report;

    // A leak in the lock function that the runtime's functions call: every planted block is
    // reported, those planted under a runtime function that leaves an entry behind too.
    ASSERT_GT(bind_write_lock(reinterpret_cast<void*>(&planting_write_lock)), 0);
    {
        antlr_pp::formula_parse p(c_text, antlr_pp::parse_mode::ll_only);
        p.file_input();
    }
    ASSERT_GT(bind_write_lock(system_write_lock()), 0);
    {
        SCOPED_TRACE("the write lock");
        const size_t planted = g_planted_raw.size();
        ASSERT_GT(planted, 0u) << "the runtime took no write lock";
        const bool found = leak_found(report);
        free_planted();
        EXPECT_TRUE(found) << report;
        EXPECT_EQ(planted_blocks_reported(report), planted) << report;
        ASSERT_FALSE(leak_found(report)) << report;
    }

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
