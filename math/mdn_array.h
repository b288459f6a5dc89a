#pragma once
// Flat row-major array of int, signed char, float or double over an mdn_shape. Shape, size and
// full_size are fixed at construction; only element values change. Invalid positions and index
// tuples make setters return false and getters return 0. Integer arithmetic wraps at the width of
// T. One writer at a time.
#include <cstdint>
#include <vector>

#include "math/mdn_shape.h"

namespace zt::math {

template <typename T>
class mdn_array_t {
public:
    explicit mdn_array_t(const mdn_shape& s)
        : data(s.get_item_count(), T(0)), shape(s), full_size(s.get_item_count() * sizeof(T)) {}

    const mdn_shape& get_shape() const { return shape; }
    const std::vector<T>& get_data() const { return data; }
    uint64_t get_dimension() const { return shape.get_dimension(); }
    uint64_t get_item_count() const { return shape.get_item_count(); }
    uint64_t get_item_size() const { return sizeof(T); }
    uint64_t get_full_size() const { return full_size; }

    void clear() { set_all(T(0)); }
    void set_all(T value) {
        for (T& x : data) x = value;
    }
    bool set(T value, const indexes_t& indexes) {
        uint64_t p;
        if (!shape.get_pos(p, indexes)) return false;
        data[p] = value;
        return true;
    }
    bool set_by_index(T value, uint32_t i0, uint32_t i1 = 0, uint32_t i2 = 0, uint32_t i3 = 0, uint32_t i4 = 0,
                      uint32_t i5 = 0, uint32_t i6 = 0, uint32_t i7 = 0, uint32_t i8 = 0) {
        return set(value, indexes_t{i0, i1, i2, i3, i4, i5, i6, i7, i8});
    }
    bool set_by_pos(T value, uint64_t position) {
        if (position >= data.size()) return false;
        data[position] = value;
        return true;
    }
    T get(const indexes_t& indexes) const {
        uint64_t p;
        return shape.get_pos(p, indexes) ? data[p] : T(0);
    }
    T get_by_index(uint32_t i0, uint32_t i1 = 0, uint32_t i2 = 0, uint32_t i3 = 0, uint32_t i4 = 0, uint32_t i5 = 0,
                   uint32_t i6 = 0, uint32_t i7 = 0, uint32_t i8 = 0) const {
        return get(indexes_t{i0, i1, i2, i3, i4, i5, i6, i7, i8});
    }
    T get_by_pos(uint64_t position) const { return position < data.size() ? data[position] : T(0); }

    void mul(T value);
    bool add(const mdn_array_t& other);
    bool sub(const mdn_array_t& other);
    bool copy_from(const mdn_array_t& other);
    bool swap(mdn_array_t& other);
    // Integers compare exactly; floating values with == (NaN never equal, +0 equals -0).
    bool is_equal(const mdn_array_t& other) const;
    // Summary of dimension, sizes, extents and strides; text from this file's ring.
    const char* to_string() const;

private:
    std::vector<T> data;
    mdn_shape shape;
    uint64_t full_size;

    // Same extents, dimension, item count and full size.
    bool is_compatible(const mdn_array_t& other) const {
        return shape.is_equal(other.shape) && full_size == other.full_size;
    }
};

extern template class mdn_array_t<int>;
extern template class mdn_array_t<signed char>;
extern template class mdn_array_t<float>;
extern template class mdn_array_t<double>;

}  // namespace zt::math
