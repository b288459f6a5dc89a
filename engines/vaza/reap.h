#pragma once
// Radix heap of unsigned values: push any value not below the last popped one, pop the smallest.
// Meant for monotone use (a value below the last popped one is popped with a warning); buckets by
// the highest bit in which a value differs from the last popped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vaza {

class Reap {
public:
    Reap();
    void init();
    void release();
    void push(unsigned e);
    unsigned pop(); // precondition: not empty
    void clear();
    bool empty() const { return num_elements_ == 0; }
    size_t size() const { return num_elements_; }

private:
    size_t num_elements_ = 0;
    unsigned last_deleted_ = 0;
    unsigned min_bucket_ = 32;
    unsigned max_bucket_ = 0;
    std::vector<unsigned> buckets_[33];
    std::vector<unsigned> spread_; // the bucket being spread by pop, kept for its storage
};

} // namespace vaza
