#pragma once
// Address-space limits in a forked child: the mapped size, a heap emptied to its last byte, and a
// child whose exit code names the first check that failed. A sanitizer's shadow memory does not fit
// under such a limit, so tests using this carry the ctest label nosan.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace core_test {

// Address space the process maps now, in bytes.
inline size_t mapped_bytes() {
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Takes every byte the heap can still give (blocks linked through their first word); free_all
// gives them back.
struct heap_hog {
    void* head = nullptr;
    // True when the heap is empty afterwards (a 16-byte block cannot be had): else nothing that
    // runs meanwhile is short of memory.
    bool take_all() {
        for (size_t size = size_t(1) << 20; size >= 16; size /= 2)
            while (void* block = std::malloc(size)) {
                *static_cast<void**>(block) = head;
                head = block;
            }
        void* probe = std::malloc(16);
        std::free(probe);
        return probe == nullptr;
    }
    void free_all() {
        while (head != nullptr) {
            void* next = *static_cast<void**>(head);
            std::free(head);
            head = next;
        }
    }
};

// Allows `room` bytes beyond what is mapped now until lift() (false when the limit cannot be set).
struct address_space_limit {
    rlimit old{};
    bool set = false;
    explicit address_space_limit(size_t room) {
        if (getrlimit(RLIMIT_AS, &old) != 0) return;
        rlimit tight = old;
        tight.rlim_cur = mapped_bytes() + room;
        set = setrlimit(RLIMIT_AS, &tight) == 0;
    }
    bool lift() { return set && setrlimit(RLIMIT_AS, &old) == 0; }
};

// Runs `child` in a forked process and expects it to exit with 0 (99: an exception escaped).
inline void expect_child_passes(const std::function<int()>& child) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 99;
        try {
            code = child();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

} // namespace core_test
