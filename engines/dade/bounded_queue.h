/*
 * Averages the most recent values in a ring buffer without a loop, by keeping their sum up to
 * date. While the ring fills, the count rises; once it is full, a push replaces the oldest value,
 * and the read and write positions move together.
 */
#pragma once
// Fixed-capacity FIFO of unsigned values with a running sum, for the moving averages of the
// restart policy. Push and average are O(1).
#include "core/zt_vector.h"

#include <cstdint>

namespace dade {

class bounded_queue {
public:
    void init_size(uint32_t size) {
        elems_.assign(size, 0);
        max_size_ = size;
        first_ = last_ = 0;
        count_ = 0;
        exp_factor_ = 2.0 / (static_cast<double>(size) + 1.0);
    }
    void push(uint32_t x) {
        if (max_size_ == 0) return;
        if (count_ == max_size_) {
            // The oldest value must leave the sum before its slot is overwritten: with capacity 3,
            // pushing 4, 5, 6, 7 takes the sum from 15 to 11 to 18.
            sum_ -= elems_[first_];
            if (++first_ == max_size_) first_ = 0;
        } else {
            ++count_;
        }
        sum_ += x;
        elems_[last_] = x;
        if (++last_ == max_size_) {
            last_ = 0;
            first_ = 0;
        }
    }
    bool isvalid() const { return max_size_ > 0 && count_ == max_size_; }
    // Rounds down, and divides by the values held so far, not by the capacity.
    uint32_t getavg() const { return count_ == 0 ? 0u : static_cast<uint32_t>(sum_ / count_); }
    void fastclear() {
        first_ = last_ = 0;
        count_ = 0;
        sum_ = 0;
    }
    uint32_t size() const { return count_; }
    uint32_t capacity() const { return max_size_; }
    uint64_t sum() const { return sum_; }

private:
    zt::zt_vector<uint32_t> elems_;
    uint32_t first_ = 0;
    uint32_t last_ = 0;
    uint64_t sum_ = 0;
    uint32_t count_ = 0;
    uint32_t max_size_ = 0;
    double exp_factor_ = 0.0;
};

} // namespace dade
