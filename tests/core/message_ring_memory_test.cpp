// Messages formatted while the address space is used up: a file whose ring cannot be allocated at
// its first message still gets every text back whole, and gets its own ring once memory is there;
// threads whose first message finds no memory at all format it and end normally.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/static_string.h"

namespace core_test {
// Slot of the ring of another source file (see ssb_other_file.cpp), unused before the child runs.
const zt::static_string_t<2042>& ssb_in_other_file(int n);
} // namespace core_test

namespace {

// Address space the process maps now, in bytes.
size_t mapped_bytes() {
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

bool holds(const zt::static_string_t<2042>& slot, const std::string& text) {
    return slot.c_str() == text;
}

// The child's checks; its exit code names the first that failed.
int limited_child() {
    rlimit old{};
    if (getrlimit(RLIMIT_AS, &old) != 0) return 2;
    // Room for small allocations, none for a ring of 250 slots.
    rlimit tight = old;
    tight.rlim_cur = mapped_bytes() + (64 << 10);
    if (setrlimit(RLIMIT_AS, &tight) != 0) return 3;
    void* probe = std::malloc(sizeof(zt::message_ring_slots));
    if (probe != nullptr) return 4; // the limit does not bite: nothing would be checked
    // Both files' first messages: neither ring can be allocated, so both go to the spare ring.
    const auto* theirs = &core_test::ssb_in_other_file(0);
    const auto* mine = &zt::ssb("mine %d", 0);
    if (!holds(*theirs, "other 0") || !holds(*mine, "mine 0") || theirs == mine) return 5;
    for (int i = 1; i < 600; ++i)
        if (!holds(core_test::ssb_in_other_file(i), "other " + std::to_string(i))) return 6;
    const std::string long_text(3000, 'q');
    if (!holds(zt::ssb("%s", long_text), long_text.substr(0, 2042))) return 7;
    // With the limit lifted, the next message allocates the file's own ring: its slot then keeps its
    // text while this file formats 300 messages.
    if (setrlimit(RLIMIT_AS, &old) != 0) return 8;
    const auto* kept = &core_test::ssb_in_other_file(7);
    for (int i = 0; i < 300; ++i) zt::ssb("mine %d", i);
    if (!holds(*kept, "other 7")) return 9;
    return 0;
}

// Takes every byte the heap can still give (blocks linked through their first word) and returns
// the chain; free_all gives them back.
struct hog {
    void* head = nullptr;
    void take_all() {
        for (size_t size = size_t(1) << 20; size >= 16; size /= 2)
            while (void* block = std::malloc(size)) {
                *static_cast<void**>(block) = head;
                head = block;
            }
    }
    void free_all() {
        while (head != nullptr) {
            void* next = *static_cast<void**>(head);
            std::free(head);
            head = next;
        }
    }
};

// Threads that start while memory is there and format their first messages in rings of their own
// once none is left: one takes the ring an ended thread gave back, the others fall back to the
// file's ring. Every text comes back whole and the process goes on.
int threads_child() {
    // Every thread allocates from the one heap the hog empties.
    if (mallopt(M_ARENA_MAX, 1) != 1) return 2;
    std::thread([] {
        zt::use_thread_message_ring();
        zt::ssb("early %d", 1);
    }).join();
    constexpr int count = 4;
    constexpr int messages = 50; // 200 in all: no slot of a shared ring is written twice
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::atomic<int> with_own_ring{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            zt::use_thread_message_ring();
            for (int i = 0; i < messages; ++i) {
                char expected[64];
                std::snprintf(expected, sizeof(expected), "thread %d message %d", t, i);
                if (std::strcmp(zt::ssb("thread %d message %d", t, i).c_str(), expected) != 0) ++wrong;
            }
            if (zt::detail::t_own_ring != nullptr) ++with_own_ring;
            // A thread that ended would hand its ring on: all stay until all have formatted.
            ++done;
            while (done.load() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    rlimit old{};
    if (getrlimit(RLIMIT_AS, &old) != 0) return 3;
    rlimit tight = old;
    tight.rlim_cur = mapped_bytes() + (64 << 10);
    if (setrlimit(RLIMIT_AS, &tight) != 0) return 4;
    hog memory;
    memory.take_all();
    void* probe = std::malloc(16);
    std::free(probe);
    go = true;
    for (std::thread& t : threads) t.join();
    if (setrlimit(RLIMIT_AS, &old) != 0) return 5;
    memory.free_all();
    if (probe != nullptr) return 6; // the heap was not emptied: nothing would be checked
    if (wrong.load() != 0) return 7;
    if (with_own_ring.load() != 1) return 8;
    return 0;
}

// Runs `child` in a forked process and expects it to exit with 0.
void expect_child_passes(int (*child)()) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(child());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(message_ring_memory, files_whose_ring_cannot_be_allocated_still_get_their_messages) {
    expect_child_passes(limited_child);
}

TEST(message_ring_memory, threads_whose_first_message_finds_no_memory_format_it_and_go_on) {
    expect_child_passes(threads_child);
}

} // namespace
