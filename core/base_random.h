#pragma once
// Framework pseudo-random numbers: MT19937 with exact-bound uniform picks and weighted index draws.
// A generator belongs to one thread at a time; even the const draws advance the shared engine state.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/zt_vector.h"

namespace zt {

class random_generator_impl;

class random_generator {
public:
    // Seeded from the wall clock mixed with a process-wide counter, so generators built in the
    // same microsecond still draw different streams; call set_seed for reproducible runs.
    random_generator();
    ~random_generator();

    void set_seed(uint32_t seed);

    int generate_int() const;       // uniform over the whole int range
    bool generate_bool() const;     // true for a draw of 1 from {0, 1}
    int64_t generate_s64() const;   // uniform over the whole 64-bit range
    double generate_double() const; // uniform in [0, 1)

    // Both ends included; reversed bounds give 0 without consuming engine output.
    int pick_int(int lo, int hi) const;
    int64_t pick_s64(int64_t lo, int64_t hi) const;
    size_t pick_vector_index(size_t n) const;           // [0, n-1]; 0 when n < 2
    double pick_double(double lo, double hi) const;     // lo + u*(hi-lo); 0.0 when lo > hi

    // Index i with probability weight[i] / sum; 0 for fewer than two weights, or when the weights
    // are not a usable distribution (a negative or non-finite weight, or no positive sum).
    int discrete_int(const zt_vector<double>& weights);
    int discrete_int(const zt_vector<int>& weights);
    int discrete_int(const zt_vector<unsigned int>& weights);

private:
    std::shared_ptr<random_generator_impl> impl_;
};

} // namespace zt
