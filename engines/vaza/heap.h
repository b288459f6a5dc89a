#pragma once
// Binary max-heap of variables ordered by score (higher first, equal scores: smaller index first).
// Positions per variable; invalid_heap_position marks a variable outside the heap.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vaza {

constexpr unsigned invalid_heap_position = ~0u;

class score_heap {
public:
    explicit score_heap(const std::vector<double>* scores) : scores_(scores) {}

    bool empty() const { return array_.empty(); }
    size_t size() const { return array_.size(); }
    bool contains(int v) const { return static_cast<size_t>(v) < pos_.size() && pos_[v] != invalid_heap_position; }
    int front() const { return array_.front(); }
    const std::vector<int>& elements() const { return array_; }

    // Grows the position table; new variables start outside the heap.
    void enlarge(size_t n) {
        if (pos_.size() < n) pos_.resize(n, invalid_heap_position);
    }
    void push_back(int v) {
        assert(!contains(v));
        pos_[v] = static_cast<unsigned>(array_.size());
        array_.push_back(v);
        up(v);
        down(v);
    }
    void pop_front() {
        assert(!empty());
        const int top = array_.front();
        const int last = array_.back();
        array_.pop_back();
        pos_[top] = invalid_heap_position;
        if (last == top) return;
        pos_[last] = 0;
        array_[0] = last;
        down(last);
    }
    // Restores the order after the score of v grew.
    void update(int v) {
        if (!contains(v)) return;
        up(v);
        down(v);
    }
    void clear() {
        for (const int v : array_) pos_[v] = invalid_heap_position;
        array_.clear();
    }
    void release() {
        clear();
        std::vector<int>().swap(array_);
    }
    // Position table of exactly n variables, all outside the heap (the heap must be empty).
    void shrink_positions(size_t n) {
        assert(array_.empty());
        pos_.assign(n, invalid_heap_position);
        pos_.shrink_to_fit();
    }
    // Re-indexes after compaction or shuffling: rebuilds from scratch over the given variables.
    void rebuild(const std::vector<int>& vars) {
        clear();
        for (const int v : vars) push_back(v);
    }

private:
    bool less(int a, int b) const { // true when a goes below b
        const double sa = (*scores_)[a], sb = (*scores_)[b];
        if (sa < sb) return true;
        if (sa > sb) return false;
        return a > b;
    }
    void up(int v) {
        unsigned i = pos_[v];
        while (i > 0) {
            const unsigned p = (i - 1) / 2;
            const int u = array_[p];
            if (!less(u, v)) break;
            array_[i] = u;
            pos_[u] = i;
            i = p;
        }
        array_[i] = v;
        pos_[v] = i;
    }
    void down(int v) {
        unsigned i = pos_[v];
        const unsigned n = static_cast<unsigned>(array_.size());
        for (;;) {
            unsigned c = 2 * i + 1;
            if (c >= n) break;
            if (c + 1 < n && less(array_[c], array_[c + 1])) ++c;
            const int u = array_[c];
            if (!less(v, u)) break;
            array_[i] = u;
            pos_[u] = i;
            i = c;
        }
        array_[i] = v;
        pos_[v] = i;
    }

    const std::vector<double>* scores_;
    std::vector<int> array_;
    std::vector<unsigned> pos_;
};

} // namespace vaza
