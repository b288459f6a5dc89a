/*
 * Turns up to nine extents into an item count and row-major strides, and uses them to map index
 * tuples to positions and back. The constructor computes these once and the other methods only
 * read them. An item count of 0 marks a shape with a zero extent or a refused one, and both
 * mapping directions fail on it.
 */
#include "math/mdn_shape.h"

#include <cstdio>
#include <cstring>

#include "core/static_string.h"
#include "math/math_log.h"

namespace zt::math {

namespace {

// Last axis whose extent exceeds 1, plus 1; at least 1 (axis 0 is always in use).
uint64_t axes_in_use(const ushape_t& u) {
    // Inner extents of 1 stay counted: 2, 1, 3 followed by ones gives 3.
    for (uint64_t d = mdn_shape::max_dimension; d > 1; --d)
        if (u[d - 1] > 1) return d;
    return 1;
}

// Joins numbers, each written into at most 27 characters, into at most 155 characters.
class inner_text {
public:
    explicit inner_text(const char* separator) : sep(separator) {}
    void add(uint64_t v) {
        char num[28];
        if (std::snprintf(num, sizeof num, "%llu", static_cast<unsigned long long>(v)) < 0) num[0] = '\0';
        if (count++ > 0 && sep != nullptr) text.append(sep);
        text.append(num);
    }
    const char* bracketed() const { return zt::ssb("[%s]", text).c_str(); }

private:
    const char* sep;
    uint32_t count = 0;
    zt::static_string_t<155> text;
};

}  // namespace

ushape_t create_ushape(const zt::zt_vector<int>& extents, uint32_t fill) {
    ushape_t u;
    u.fill(fill);
    // With fill 1, the list 4, 0, 2 gives 4, 1, 2 and then ones; a list of ten entries is ignored
    // whole.
    if (extents.empty() || extents.size() > mdn_shape::max_dimension) return u;
    for (size_t i = 0; i < extents.size(); ++i)
        if (extents[i] > 0) u[i] = static_cast<uint32_t>(extents[i]);
    return u;
}

zt::zt_vector<int> create_uinfo(const ushape_t& ushape) {
    zt::zt_vector<int> r;
    const uint64_t n = axes_in_use(ushape);
    if (n == 1 && ushape[0] == 1) return r;
    for (uint64_t d = 0; d < n; ++d) r.push_back(static_cast<int>(ushape[d]));
    return r;
}

mdn_shape::mdn_shape() : dimension(1), item_count(1), strides{} {
    ushape.fill(1);
    strides[0] = 1;
}

mdn_shape::mdn_shape(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f)
    : mdn_shape(ushape_t{a, b, c, d, e, f, 1, 1, 1}) {}

// dimension is computed from the parameter because ushape, declared after it, is not yet set at
// that point.
mdn_shape::mdn_shape(const ushape_t& extents) : dimension(axes_in_use(extents)), item_count(1), ushape(extents), strides{} {
    bool has_zero = false, overflow = false;
    for (uint32_t x : ushape) {
        if (x == 0) has_zero = true;
        else if (__builtin_mul_overflow(item_count, uint64_t(x), &item_count)) overflow = true;
    }
    if (overflow) {
        // The builtin has left a wrapped product here; 0 makes get_pos and get_indexes refuse, and
        // the strides stay 0.
        item_count = 0;
        log_error("mdn_shape", __LINE__, [this] {
            inner_text t(", ");
            for (uint64_t d = 0; d < dimension; ++d) t.add(ushape[d]);
            return zt::ssb("Shape %s has more items than a 64-bit position can address.", t.bracketed()).c_str();
        });
        return;
    }
    if (has_zero) item_count = 0;
    uint64_t step = 1;
    // Extents 2, 3, 4 give strides 12, 4, 1. A zero extent makes the strides before it 0;
    // get_indexes does not divide by them, since its count check comes first.
    for (uint64_t d = dimension; d-- > 0;) {
        strides[d] = step;
        step *= ushape[d];
    }
}

bool mdn_shape::get_pos(uint64_t& position, const indexes_t& indexes) const {
    position = 0;
    // Covers all nine axes, so a nonzero index on an axis of extent 1 is refused even where the
    // sum below skips that axis.
    for (uint64_t d = 0; d < max_dimension; ++d)
        if (indexes[d] >= ushape[d]) return false;
    uint64_t p = 0;
    for (uint64_t d = 0; d < dimension; ++d) p += indexes[d] * strides[d];
    position = p;
    // A shape refused for overflow can pass the loop above, but its count of 0 fails here.
    return p < item_count;
}

bool mdn_shape::get_indexes(indexes_t& indexes, uint64_t position) const {
    indexes.fill(0);
    if (position >= item_count) return false;
    uint64_t r = position;
    for (uint64_t d = 0; d < dimension; ++d) {
        // With strides 12, 4, 1, position 23 gives 1 with rest 11, 2 with rest 3, then 3 with rest
        // 0.
        indexes[d] = static_cast<uint32_t>(r / strides[d]);
        r -= indexes[d] * strides[d];
    }
    return r == 0;
}

zt::zt_vector<int> mdn_shape::get_indexes_info(uint64_t position) const {
    zt::zt_vector<int> r;
    indexes_t t;
    if (!get_indexes(t, position)) return r;
    for (uint64_t d = 0; d < dimension; ++d) r.push_back(static_cast<int>(t[d]));
    return r;
}

const char* mdn_shape::get_indexes_str(uint64_t position, const char* separator) const {
    indexes_t t;
    if (!get_indexes(t, position)) return "";
    inner_text s(separator);
    for (uint64_t d = 0; d < dimension; ++d) s.add(t[d]);
    return s.bracketed();
}

zt::zt_vector<int> mdn_shape::get_shape_info() const { return create_uinfo(ushape); }

zt::zt_vector<int> mdn_shape::get_strides_info() const {
    zt::zt_vector<int> r;
    // Leaves out the last axis in use, whose stride is 1 unless the shape was refused;
    // get_strides_info_str prints that one too.
    for (uint64_t d = 0; d + 1 < dimension; ++d) r.push_back(static_cast<int>(strides[d]));
    return r;
}

const char* mdn_shape::get_shape_info_str(const char* separator) const {
    inner_text s(separator);
    for (uint64_t d = 0; d < dimension; ++d) s.add(ushape[d]);
    return s.bracketed();
}

const char* mdn_shape::get_strides_info_str(const char* separator) const {
    inner_text s(separator);
    for (uint64_t d = 0; d < dimension; ++d) s.add(strides[d]);
    return s.bracketed();
}

bool mdn_shape::is_equal(const mdn_shape& other) const {
    // Strides follow from the extents alone, so they need no comparison.
    return dimension == other.dimension && item_count == other.item_count && ushape == other.ushape;
}

}  // namespace zt::math
