/*
 * Restores the heap order after each change of score or membership with two sift loops. A pushed
 * variable is appended and sifted up, a rescored one moves in the direction of its change, and a
 * removed one is replaced by the last element, which then finds its place. Throughout,
 * stack[pos[v]] == v must hold for variables in the heap. Scores outlive removal, so a variable
 * pushed again is placed by its stored score.
 */
#include "engines/rure/heap.h"

#include "core/static_string.h"
#include "engines/rure/logging.h"

namespace rure {

void heap_t::release_heap() {
    stack.clear();
    stack.shrink_to_fit();
    pos.clear();
    score.clear();
    tainted = false;
    check_level = 0;
    vars = 0;
}

// New positions are 0, not absent, and vars stays as it is. enlarge_heap writes INVALID_IDX when
// vars grows over these entries; until then idx < vars has to be tested before pos is read.
void heap_t::resize_heap(uint32_t size) {
    if (score.size() >= size) return;
    pos.resize(size, 0);
    score.resize(size, 0.0);
    score.shrink_to_fit();
    check_heap();
}

void heap_t::enlarge_heap(uint32_t new_vars) {
    if (new_vars > score.size()) {
        pos.resize(new_vars, 0);
        score.resize(new_vars, 0.0);
    }
    for (uint32_t i = vars; i < new_vars; ++i) {
        pos[i] = INVALID_IDX;
        if (tainted) score[i] = 0.0;
    }
    if (new_vars > vars) vars = new_vars;
}

void heap_t::push_heap(uint32_t idx) {
    if (idx < vars && pos[idx] != INVALID_IDX) return;
    if (idx >= vars) enlarge_heap(idx + 1);
    pos[idx] = static_cast<uint32_t>(stack.size());
    stack.push_back(idx);
    sift_up(idx);
}

// Nothing is sifted, so the factor must keep the order of the scores, as a positive one does.
void heap_t::rescale_heap(double factor) {
    for (uint32_t i = 0; i < vars; ++i) score[i] *= factor;
    check_heap();
}

void heap_t::check_heap() const {
    if (check_level < 2 || stack.empty()) return;
    for (uint32_t i = 0; i < stack.size(); ++i) {
        const uint32_t child = 2 * pos[stack[i]] + 1;
        if (child == INVALID_IDX) {
            rlog(l_error, "check_heap", __LINE__,
                 [child] { return zt::ssb("child pos (%d) >= max vars (%d)", int(child), -1).c_str(); });
            return;
        }
    }
}

void heap_t::sift_up(uint32_t idx) {
    const double s = score[idx];
    uint32_t i = pos[idx];
    // Parents with a smaller score slide down into the gap, and idx itself is written once, after
    // the loop.
    while (i > 0) {
        const uint32_t parent_pos = (i - 1) / 2;
        const uint32_t parent = stack[parent_pos];
        if (s <= score[parent]) break;
        stack[i] = parent;
        pos[parent] = i;
        i = parent_pos;
    }
    stack[i] = idx;
    pos[idx] = i;
}

void heap_t::sift_down(uint32_t idx) {
    const double s = score[idx];
    const uint32_t n = static_cast<uint32_t>(stack.size());
    uint32_t i = pos[idx];
    for (;;) {
        uint32_t child_pos = 2 * i + 1;
        if (child_pos >= n) break;
        uint32_t child = stack[child_pos];
        if (child_pos + 1 < n) {
            const uint32_t right = stack[child_pos + 1];
            // On equal scores the left child is taken.
            if (score[right] > score[child]) {
                child = right;
                ++child_pos;
            }
        }
        if (s >= score[child]) break;
        stack[i] = child;
        pos[child] = i;
        i = child_pos;
    }
    stack[i] = idx;
    pos[idx] = i;
}

// Also works for a variable outside the heap, whose score is just stored. A score of 0 for an
// unknown variable changes nothing, so the arrays are not enlarged for it.
void heap_t::update(uint32_t idx, double s) {
    double old = 0.0;
    if (idx < vars) {
        old = score[idx];
        if (s == old) return;
    } else {
        if (s == 0.0) return;
        enlarge_heap(idx + 1);
    }
    score[idx] = s;
    tainted = true;
    if (pos[idx] != INVALID_IDX) {
        if (s > old) sift_up(idx);
        else sift_down(idx);
    }
    check_heap();
}

void heap_t::remove(uint32_t idx) {
    const uint32_t last = stack.back();
    stack.pop_back();
    const uint32_t at = pos[idx];
    // If idx is itself the last element, this line already completes the removal.
    pos[last] = INVALID_IDX;
    if (last != idx) {
        pos[idx] = INVALID_IDX;
        stack[at] = last;
        pos[last] = at;
        // The last element may come from another subtree and be larger than its new parent or
        // smaller than a new child. Both directions are tried, and at most one moves it.
        sift_up(last);
        sift_down(last);
    }
    check_heap();
}

void heap_t::pop_top() {
    const uint32_t top_var = stack.front();
    const uint32_t last = stack.back();
    stack.pop_back();
    pos[last] = INVALID_IDX;
    if (last != top_var) {
        pos[top_var] = INVALID_IDX;
        stack[0] = last;
        pos[last] = 0;
        // At the root there is no parent to compare with, so sifting down is enough.
        sift_down(last);
    }
    check_heap();
}

double heap_t::max_score() const {
    // As long as update has stored no score, all of them are 0 and the scan can be spared.
    if (!tainted) return 0.0;
    double m = 0.0;
    for (uint32_t i = 0; i < vars; ++i)
        if (score[i] > m) m = score[i];
    return m;
}

} // namespace rure
