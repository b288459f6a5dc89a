#pragma once
// Stable least-significant-digit radix sort by an unsigned 64-bit rank, 8-bit digits; digit
// positions on which all ranks agree are skipped. Allocates one scratch buffer per call.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vaza {

template <class I, class Rank> void rsort(I first, I last, Rank rank) {
    using T = typename std::iterator_traits<I>::value_type;
    const size_t n = static_cast<size_t>(last - first);
    if (n < 2) return;
    uint64_t all_and = ~uint64_t{0}, all_or = 0;
    for (I p = first; p != last; ++p) {
        const uint64_t r = rank(*p);
        all_and &= r;
        all_or |= r;
    }
    if (all_and == all_or) return;
    std::vector<T> scratch(n);
    T* a = &*first;
    T* b = scratch.data();
    bool in_scratch = false;
    size_t count[256];
    for (unsigned shift = 0; shift < 64; shift += 8) {
        const uint64_t mask = uint64_t{255} << shift;
        if ((all_and & mask) == (all_or & mask)) continue;
        for (size_t& c : count) c = 0;
        for (size_t i = 0; i < n; ++i) ++count[(rank(a[i]) >> shift) & 255];
        size_t sum = 0;
        for (size_t& c : count) {
            const size_t k = c;
            c = sum;
            sum += k;
        }
        for (size_t i = 0; i < n; ++i) b[count[(rank(a[i]) >> shift) & 255]++] = a[i];
        T* t = a;
        a = b;
        b = t;
        in_scratch = !in_scratch;
    }
    if (in_scratch)
        for (size_t i = 0; i < n; ++i) first[static_cast<std::ptrdiff_t>(i)] = a[i];
}

} // namespace vaza
