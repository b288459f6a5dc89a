#pragma once
// Binary heap of unsigned elements (variables or literal codes) ordered by a comparator object,
// with a position per element; the inprocessing rounds use it for their schedules. less(a, b) is
// true when a goes below b, so the top is the element no other goes above.
#include "engines/vaza/heap.h"

#include <vector>

namespace vaza {

template <class Less> class heap {
public:
    explicit heap(const Less& l) : less(l) {}
    bool empty() const { return array.empty(); }
    size_t size() const { return array.size(); }
    bool contains(unsigned e) const { return e < pos.size() && pos[e] != invalid_heap_position; }
    unsigned front() const { return array.front(); }

    // Append, sift up, sift down.
    void push_back(unsigned e) {
        if (pos.size() <= e) pos.resize(static_cast<size_t>(e) + 1, invalid_heap_position);
        pos[e] = static_cast<unsigned>(array.size());
        array.push_back(e);
        up(e);
        down(e);
    }
    // Removes the top; the last element moves to the top and sifts down.
    void pop_front() {
        const unsigned top = array.front(), last = array.back();
        array.pop_back();
        pos[top] = invalid_heap_position;
        if (last == top) return;
        pos[last] = 0;
        array[0] = last;
        down(last);
    }
    // After a key change of e (nothing when e is not in the heap).
    void update(unsigned e) {
        if (!contains(e)) return;
        up(e);
        down(e);
    }
    void up(unsigned e) {
        unsigned i = pos[e];
        while (i > 0) {
            const unsigned p = (i - 1) / 2;
            const unsigned u = array[p];
            if (!less(u, e)) break;
            array[i] = u;
            pos[u] = i;
            i = p;
        }
        array[i] = e;
        pos[e] = i;
    }
    void down(unsigned e) {
        unsigned i = pos[e];
        const unsigned n = static_cast<unsigned>(array.size());
        for (;;) {
            unsigned c = 2 * i + 1;
            if (c >= n) break;
            if (c + 1 < n && less(array[c], array[c + 1])) ++c;
            const unsigned u = array[c];
            if (!less(e, u)) break;
            array[i] = u;
            pos[u] = i;
            i = c;
        }
        array[i] = e;
        pos[e] = i;
    }
    // Empties the heap and frees its vectors.
    void release() {
        std::vector<unsigned>().swap(array);
        std::vector<unsigned>().swap(pos);
    }
    void shrink() {
        array.shrink_to_fit();
        pos.shrink_to_fit();
    }

    std::vector<unsigned> array;
    std::vector<unsigned> pos;
    Less less;
};

} // namespace vaza
