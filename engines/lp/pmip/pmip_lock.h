#pragma once
// The parallel MIP's lock order: scheduler, then tree, then set, then node table; the leaf locks
// (result counter, new-node list) are held alone. Builds with assertions check the order per
// thread; other builds lock plainly.
#include <cassert>
#include <mutex>
#include <vector>

namespace zt::keld::pmip {

enum class lock_rank : int { scheduler = 1, tree = 2, set = 3, node_table = 4, leaf = 5 };

class ranked_lock {
public:
    ranked_lock(std::mutex& m, lock_rank rank) : lock_(m) {
#ifndef NDEBUG
        std::vector<int>& held = held_ranks();
        assert((held.empty() || held.back() < static_cast<int>(rank)) && "parallel MIP lock order broken");
        held.push_back(static_cast<int>(rank));
#else
        (void)rank;
#endif
    }
    ~ranked_lock() {
#ifndef NDEBUG
        held_ranks().pop_back();
#endif
    }
    ranked_lock(const ranked_lock&) = delete;
    ranked_lock& operator=(const ranked_lock&) = delete;

private:
#ifndef NDEBUG
    static std::vector<int>& held_ranks() {
        thread_local std::vector<int> held;
        return held;
    }
#endif
    std::lock_guard<std::mutex> lock_;
};

} // namespace zt::keld::pmip
