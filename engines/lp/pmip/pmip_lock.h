#pragma once
// The parallel MIP's lock order: scheduler, then tree, then set, then node table; the leaf locks
// (result counter, new-node list) are held alone. Builds with assertions check the order per
// thread; other builds lock plainly.
#include <cassert>
#include <mutex>

namespace zt::keld::pmip {

enum class lock_rank : int { scheduler = 1, tree = 2, set = 3, node_table = 4, leaf = 5 };

class ranked_lock {
public:
    ranked_lock(std::mutex& m, lock_rank rank) : lock_(m) {
#ifndef NDEBUG
        held_ranks& held = held_by_thread();
        assert((held.count == 0 || held.rank[held.count - 1] < static_cast<int>(rank)) &&
               "parallel MIP lock order broken");
        assert(held.count < held_ranks::capacity);
        held.rank[held.count++] = static_cast<int>(rank);
#else
        (void)rank;
#endif
    }
    ~ranked_lock() {
#ifndef NDEBUG
        --held_by_thread().count;
#endif
    }
    ranked_lock(const ranked_lock&) = delete;
    ranked_lock& operator=(const ranked_lock&) = delete;

private:
#ifndef NDEBUG
    // Plain data: a thread's first lock registers no destructor, which could fail for lack of memory.
    struct held_ranks {
        static constexpr int capacity = 16;
        int rank[capacity];
        int count;
    };
    static held_ranks& held_by_thread() {
        thread_local held_ranks held{};
        return held;
    }
#endif
    std::lock_guard<std::mutex> lock_;
};

} // namespace zt::keld::pmip
