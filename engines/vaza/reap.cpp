#include "engines/vaza/reap.h"

#include <cassert>

namespace vaza {

namespace {
unsigned bucket_of(unsigned diff) { return diff == 0 ? 0u : 32u - static_cast<unsigned>(__builtin_clz(diff)); }
} // namespace

Reap::Reap() { init(); }

void Reap::init() { clear(); }

void Reap::release() {
    for (auto& b : buckets_) std::vector<unsigned>().swap(b);
    init();
}

void Reap::push(unsigned e) {
    assert(last_deleted_ <= e);
    const unsigned i = bucket_of(e ^ last_deleted_);
    buckets_[i].push_back(e);
    if (i < min_bucket_) min_bucket_ = i;
    if (i > max_bucket_) max_bucket_ = i;
    ++num_elements_;
}

unsigned Reap::pop() {
    assert(num_elements_ > 0);
    unsigned i = min_bucket_;
    while (buckets_[i].empty()) ++i;
    unsigned res;
    if (i == 0) {
        res = last_deleted_;
        buckets_[0].pop_back();
    } else {
        // Redistribute the bucket around its smallest element.
        std::vector<unsigned>& b = buckets_[i];
        unsigned m = b[0];
        for (const unsigned x : b) m = x < m ? x : m;
        last_deleted_ = m;
        unsigned lo = 32, hi = 0;
        for (const unsigned x : b) {
            const unsigned j = bucket_of(x ^ m);
            assert(j < i);
            buckets_[j].push_back(x);
            lo = j < lo ? j : lo;
            hi = j > hi ? j : hi;
        }
        b.clear();
        res = m;
        buckets_[0].pop_back();
        i = lo;
        (void)hi;
    }
    --num_elements_;
    min_bucket_ = num_elements_ ? i : 32;
    if (num_elements_ == 0) max_bucket_ = 0;
    return res;
}

void Reap::clear() {
    for (auto& b : buckets_) b.clear();
    num_elements_ = 0;
    last_deleted_ = 0;
    min_bucket_ = 32;
    max_bucket_ = 0;
}

} // namespace vaza
