// Messages formatted while the address space is used up: a file whose ring cannot be allocated at
// its first message still gets every text back whole, and gets its own ring once memory is there.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

TEST(message_ring_memory, files_whose_ring_cannot_be_allocated_still_get_their_messages) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(limited_child());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
