#pragma once
// Binary max-heap of variable scores (stable-mode decision order). `stack` holds variables in heap
// order (root at 0), `pos` each variable's index in it (INVALID_IDX when absent), `score` each
// variable's score. Ties never move an element past an equal one. All operations are logarithmic
// except the linear resize, enlarge and rescale. One instance, one thread.
#include <cstdint>
#include <vector>

#include "engines/rure/types.h"

namespace rure {

class heap_t {
public:
    heap_t() = default;
    ~heap_t() { release_heap(); }

    void release_heap();
    // Grows pos and score to `size` entries (never shrinks); new entries 0.
    void resize_heap(uint32_t size);
    // pos of [vars, new_vars) becomes absent (scores 0 when tainted); vars = new_vars. Grows the
    // arrays when new_vars exceeds them.
    void enlarge_heap(uint32_t new_vars);
    void push_heap(uint32_t idx);
    void rescale_heap(double factor);
    void check_heap() const;

    // Sets the score of idx to s and restores the order (activation and bumping).
    void update(uint32_t idx, double s);
    // Removes a variable that is in the heap.
    void remove(uint32_t idx);
    // Removes the top element.
    void pop_top();

    bool empty() const { return stack.empty(); }
    uint32_t top() const { return stack.front(); }
    bool contains(uint32_t idx) const { return idx < vars && pos[idx] != INVALID_IDX; }
    double max_score() const;

    bool tainted = false;
    int32_t check_level = 0;
    uint32_t vars = 0;
    std::vector<uint32_t> stack;
    std::vector<double> score;
    std::vector<uint32_t> pos;

private:
    void sift_up(uint32_t idx);
    void sift_down(uint32_t idx);
};

} // namespace rure
