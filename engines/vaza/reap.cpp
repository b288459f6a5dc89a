#include "engines/vaza/reap.h"

#include "core/static_string.h"
#include "engines/vaza/vaza_log.h"

#include <cassert>

namespace vaza {

namespace {
unsigned bucket_of(unsigned diff) { return diff == 0 ? 0u : 32u - static_cast<unsigned>(__builtin_clz(diff)); }
} // namespace

Reap::Reap() = default;

void Reap::init() {
    for (auto& b : buckets_) b.resize(1, 0); // an empty bucket gets the key 0, a longer one keeps its first
    min_bucket_ = 32;
}

void Reap::release() {
    num_elements_ = 0;
    last_deleted_ = 0;
    min_bucket_ = 32;
    max_bucket_ = 0;
}

void Reap::push(unsigned e) {
    const unsigned i = bucket_of(e ^ last_deleted_);
    buckets_[i].push_back(e);
    if (i < min_bucket_) min_bucket_ = i;
    if (i > max_bucket_) max_bucket_ = i;
    ++num_elements_;
}

unsigned Reap::pop() {
    assert(num_elements_ > 0);
    unsigned i = min_bucket_;
    while (buckets_[i].empty()) min_bucket_ = ++i;
    unsigned res;
    if (i > 0) {
        // Take the first smallest value and spread the rest of the bucket around it; the bucket is
        // taken out first, so that a key that belongs to it again cannot extend the walk.
        spread_.swap(buckets_[i]);
        std::vector<unsigned>& b = spread_;
        res = 0xFFFFFFFFu;
        size_t at = 0;
        for (size_t k = 0; k < b.size(); ++k)
            if (b[k] < res) {
                res = b[k];
                at = k;
            }
        for (size_t k = 0; k < b.size(); ++k) {
            if (k == at) continue;
            const unsigned j = bucket_of(b[k] ^ res);
            buckets_[j].push_back(b[k]);
            if (j < min_bucket_) min_bucket_ = j;
        }
        b.clear();
        if (i == max_bucket_) max_bucket_ = i - 1;
        if (i == min_bucket_) min_bucket_ = i + 1 < 32 ? i + 1 : 32;
    } else {
        res = last_deleted_;
        buckets_[0].pop_back();
        if (buckets_[0].empty()) min_bucket_ = 1;
    }
    --num_elements_;
    if (res < last_deleted_) {
        const unsigned previous = last_deleted_;
        log_line(log_warning, "pop", __LINE__, [previous, res] {
            return zt::ssb("Reap pop: last_deleted (%d) > res (%d)", static_cast<int>(previous),
                           static_cast<int>(res))
                .c_str();
        });
    }
    last_deleted_ = res;
    return res;
}

void Reap::clear() {
    for (auto& b : buckets_) b.clear();
    release();
}

} // namespace vaza
