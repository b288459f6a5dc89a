/*
 * Keeps variables in an array-backed binary tree and, beside it, a map from variable to slot, so a
 * variable whose rank changed is found without a search. The percolate helpers write both arrays
 * on every move, which keeps them in step. The heap does not notice a change in what the
 * comparator reads: the owner must report it through increase or decrease before relying on the
 * order again.
 */
#pragma once
// Binary max-heap of variable indices under a comparator (lt(x, y): x goes before y), with the
// position of each variable (-1 when absent). O(log n) insert, remove-top and increase.
#include "core/zt_vector.h"

#include <cstdint>

namespace dade {

template <typename Comp>
class Heap {
public:
    explicit Heap(const Comp& c) : lt_(c) {}
    // The array order is taken over as it stands, so c must rank the variables as other's
    // comparator does.
    Heap(const Heap& other, const Comp& c) : heap_(other.heap_), indices_(other.indices_), lt_(c) {}

    size_t size() const { return heap_.size(); }
    bool empty() const { return heap_.empty(); }
    bool inHeap(int v) const { return v < static_cast<int>(indices_.size()) && indices_[v] >= 0; }
    int operator[](size_t i) const { return heap_[i]; }

    void reserve(size_t n) { indices_.reserve(n); }
    // v must be absent, since indices_ holds one position per variable.
    void insert(int v) {
        if (v >= static_cast<int>(indices_.size())) indices_.resize(static_cast<size_t>(v) + 1, -1);
        indices_[v] = static_cast<int>(heap_.size());
        heap_.push_back(v);
        percolateUp(indices_[v]);
    }
    // v must be in the heap, and its rank may only have moved toward the top.
    void increase(int v) { percolateUp(indices_[v]); }
    void decrease(int v) { percolateDown(indices_[v]); }

    int removeMin() {
        const int x = heap_[0];
        heap_[0] = heap_.back();
        // Written before x gets -1: with a single element both writes hit the same variable, and
        // the -1 must win.
        indices_[heap_[0]] = 0;
        indices_[x] = -1;
        heap_.pop_back();
        if (heap_.size() > 1) percolateDown(0);
        return x;
    }

    // Rebuilds from the given variables, in their order, then heapifies.
    template <typename Vec>
    void build(const Vec& ns) {
        for (const int v : heap_) indices_[v] = -1;
        heap_.clear();
        for (size_t i = 0; i < ns.size(); ++i) {
            const int v = ns[i];
            if (v >= static_cast<int>(indices_.size())) indices_.resize(static_cast<size_t>(v) + 1, -1);
            indices_[v] = static_cast<int>(i);
            heap_.push_back(v);
        }
        // Slots after size/2 - 1 are leaves; with 5 entries only slots 1 and 0 are sifted.
        for (int i = static_cast<int>(heap_.size()) / 2 - 1; i >= 0; --i) percolateDown(i);
    }

    void clear() {
        for (const int v : heap_) indices_[v] = -1;
        heap_.clear();
    }

private:
    static int left(int i) { return i * 2 + 1; }
    static int right(int i) { return (i + 1) * 2; }
    static int parent(int i) { return (i - 1) >> 1; }

    void percolateUp(int i) {
        const int x = heap_[i];
        int p = parent(i);
        while (i != 0 && lt_(x, heap_[p])) {
            heap_[i] = heap_[p];
            indices_[heap_[p]] = i;
            i = p;
            p = parent(p);
        }
        heap_[i] = x;
        indices_[x] = i;
    }

    void percolateDown(int i) {
        const int x = heap_[i];
        const int n = static_cast<int>(heap_.size());
        while (left(i) < n) {
            // The child that goes first must rise, or it would end up below its sibling.
            const int child = (right(i) < n && lt_(heap_[right(i)], heap_[left(i)])) ? right(i) : left(i);
            if (!lt_(heap_[child], x)) break;
            heap_[i] = heap_[child];
            indices_[heap_[i]] = i;
            i = child;
        }
        heap_[i] = x;
        indices_[x] = i;
    }

    zt::zt_vector<int> heap_;
    zt::zt_vector<int> indices_;
    Comp lt_;
};

} // namespace dade
