// Messages formatted while the address space is used up: a file whose ring cannot be allocated at
// its first message still gets every text back whole, and gets its own ring once memory is there;
// threads whose first message finds no memory at all format it and end normally.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/static_string.h"
#include "tests/core/address_space.h"

namespace core_test {
// Slot of the ring of another source file (see ssb_other_file.cpp), unused before the child runs.
const zt::static_string_t<2042>& ssb_in_other_file(int n);
} // namespace core_test

namespace {

bool holds(const zt::static_string_t<2042>& slot, const std::string& text) {
    return slot.c_str() == text;
}

// The child's checks; its exit code names the first that failed.
int limited_child() {
    // Room for small allocations, none for a ring of 250 slots.
    core_test::address_space_limit limit(64 << 10);
    if (!limit.set) return 3;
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
    if (!limit.lift()) return 8;
    const auto* kept = &core_test::ssb_in_other_file(7);
    for (int i = 0; i < 300; ++i) zt::ssb("mine %d", i);
    if (!holds(*kept, "other 7")) return 9;
    return 0;
}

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
    core_test::address_space_limit limit(64 << 10);
    if (!limit.set) return 3;
    core_test::heap_hog memory;
    const bool emptied = memory.take_all();
    go = true;
    for (std::thread& t : threads) t.join();
    if (!limit.lift()) return 5;
    memory.free_all();
    if (!emptied) return 6; // nothing would be checked
    if (wrong.load() != 0) return 7;
    if (with_own_ring.load() != 1) return 8;
    return 0;
}

TEST(message_ring_memory, files_whose_ring_cannot_be_allocated_still_get_their_messages) {
    core_test::expect_child_passes(limited_child);
}

TEST(message_ring_memory, threads_whose_first_message_finds_no_memory_format_it_and_go_on) {
    core_test::expect_child_passes(threads_child);
}

} // namespace
