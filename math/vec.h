#pragma once
// Dense numeric vector (float, double): a plain value type over one contiguous array.
// Sums accumulate in T, in increasing index order, from 0. Element accessors do not check indexes.
// Not synchronised: one thread at a time per vector.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/zt_vector.h"
#include "math/num_limits.h"

namespace zt::math {

// Writes a number with "%.<precision>g" into buf, keeping at most 27 characters; empty on error.
// A negative precision means the default of 6; precisions past 1100 print like 1100 (exact digits).
void format_number(char (&buf)[28], int precision, double value);
// Appends text to a piece of at most 27 characters, cutting what does not fit.
void append_cut(char (&buf)[28], const char* text);

template <typename T>
class vec_t {
public:
    static constexpr T zero = T(0);
    std::vector<T> data;

    vec_t() = default;
    vec_t(uint64_t count, T value) : data(count, value) {}

    uint64_t get_item_count() const { return data.size(); }
    bool is_empty() const { return data.empty(); }
    const T* get_data() const { return data.data(); }
    const T& get(uint64_t i) const { return data[i]; }
    void set(uint64_t i, T v) { data[i] = v; }
    void add_one(uint64_t i, T v) { data[i] += v; }
    void mul_one(uint64_t i, T v) { data[i] *= v; }
    void mul_item_value(uint64_t i, T v) { data[i] *= v; }

    void reset(bool release) {
        data.clear();
        if (release) data.shrink_to_fit();
    }
    void assign(uint64_t count, T value) { data.assign(count, value); }
    void assign_from(const vec_t& o) { data = o.data; }
    void set_data(const zt::zt_vector<T>& v) { data.assign(v.begin(), v.end()); }
    bool fill_from(const vec_t& o) {
        if (o.data.size() > data.size()) return false;
        for (size_t i = 0; i < o.data.size(); ++i) data[i] = o.data[i];
        return true;
    }
    void fill_all_zeros() { set_value_to_all(T(0)); }
    void fill_all_ones() { set_value_to_all(T(1)); }
    void set_value_to_all(T v) { each([v](T& x) { x = v; }); }
    void resize(uint64_t count, T value) { data.resize(count, value); }
    void expand(uint64_t count, T value) { data.insert(data.end(), count, value); }
    void insert_to_end(const vec_t& o) { data.insert(data.end(), o.data.begin(), o.data.end()); }
    // The range [first, first + count) must lie inside the vector.
    vec_t get_part(uint64_t first, uint64_t count) const {
        vec_t r;
        if (count != 0) r.data.assign(data.begin() + first, data.begin() + first + count);
        return r;
    }

    // Two empty vectors are not equal.
    bool is_equal(const vec_t& o) const {
        if (data.empty() || o.data.empty() || data.size() != o.data.size()) return false;
        for (size_t i = 0; i < data.size(); ++i)
            if (!is_near(data[i], o.data[i])) return false;
        return true;
    }
    bool is_all_zero() const {
        for (T x : data)
            if (!is_zero(x)) return false;
        return true;
    }
    // Compares the squared length with 1.
    bool is_normalized() const { return !data.empty() && is_one(length_sq()); }
    uint64_t calc_nonzero_item_count() const {
        uint64_t n = 0;
        for (T x : data) n += is_zero(x) ? 0 : 1;
        return n;
    }
    T sum_items() const {
        T s = T(0);
        for (T x : data)
            if (!is_zero(x)) s += x;
        return s;
    }
    T length_sq() const {
        T s = T(0);
        for (T x : data) s += x * x;
        return s;
    }
    T length() const { return data.empty() ? T(0) : std::sqrt(length_sq()); }
    // Over the common length; indexes where either item is zero are skipped.
    T dot(const vec_t& o) const {
        const size_t n = std::min(data.size(), o.data.size());
        T s = T(0);
        for (size_t i = 0; i < n; ++i) {
            const T a = data[i], b = o.data[i];
            if (is_zero(a) || is_zero(b)) continue;
            s += a * b;
        }
        return s;
    }
    // First smallest item; NaN never wins; index no_index when nothing beats the greatest finite T.
    T find_min(uint64_t& index) const { return find(index, true); }
    T find_max(uint64_t& index) const { return find(index, false); }

    vec_t& add_num(T v) { return each([v](T& x) { x += v; }); }
    vec_t& sub_num(T v) { return each([v](T& x) { x -= v; }); }
    vec_t& mul_num(T v) { return each([v](T& x) { x *= v; }); }
    // Multiplies by the reciprocal computed once; a zero divisor changes nothing.
    vec_t& div_num(T v) {
        if (is_zero(v)) return *this;
        const T r = T(1) / v;
        return mul_num(r);
    }
    vec_t& minus() { return each([](T& x) { x = -x; }); }
    // Left unchanged when the squared length is zero or already within eps of 1.
    vec_t& normalize() {
        if (data.empty()) return *this;
        const T s = length_sq();
        if (is_zero(s) || is_one(s)) return *this;
        const T f = T(1) / std::sqrt(s);
        for (T& x : data) x *= f;
        return *this;
    }
    vec_t& add(const vec_t& o) {
        const size_t n = std::min(data.size(), o.data.size());
        for (size_t i = 0; i < n; ++i) data[i] += o.data[i];
        return *this;
    }
    vec_t& sub(const vec_t& o) {
        const size_t n = std::min(data.size(), o.data.size());
        for (size_t i = 0; i < n; ++i) data[i] -= o.data[i];
        return *this;
    }
    vec_t& mul_by_item(const vec_t& o) {
        const size_t n = std::min(data.size(), o.data.size());
        for (size_t i = 0; i < n; ++i) data[i] *= o.data[i];
        return *this;
    }
    vec_t& div_by_item(const vec_t& o) {
        const size_t n = std::min(data.size(), o.data.size());
        for (size_t i = 0; i < n; ++i) data[i] /= o.data[i];
        return *this;
    }

    vec_t add_num_new(T v) const { return vec_t(*this).add_num(v); }
    vec_t sub_num_new(T v) const { return vec_t(*this).sub_num(v); }
    vec_t mul_num_new(T v) const { return vec_t(*this).mul_num(v); }
    vec_t div_num_new(T v) const { return vec_t(*this).div_num(v); }
    vec_t minus_new() const { return vec_t(*this).minus(); }
    // The results have the smaller of the two lengths.
    vec_t add_new(const vec_t& o) const { return common_part(o).add(o); }
    vec_t sub_new(const vec_t& o) const { return common_part(o).sub(o); }
    vec_t mul_by_item_new(const vec_t& o) const { return common_part(o).mul_by_item(o); }
    vec_t div_by_item_new(const vec_t& o) const { return common_part(o).div_by_item(o); }

    // Items with "%.<precision>g", the separator between them (not after the last); every
    // piece, separator included, is cut to 27 characters. An empty vector gives "".
    std::string to_string(const char* separator, int precision) const {
        std::string r;
        if (data.empty()) return r;
        r.reserve(data.size() * 3);
        char piece[28];
        for (size_t i = 0; i + 1 < data.size(); ++i) {
            format_number(piece, precision, double(data[i]));
            append_cut(piece, separator);
            r += piece;
        }
        format_number(piece, precision, double(data.back()));
        r += piece;
        return r;
    }

private:
    template <typename F>
    vec_t& each(F f) {
        for_all(data, f);
        return *this;
    }
    T find(uint64_t& index, bool smallest) const {
        T best;
        index = find_extreme(data, smallest, best, [](T x) { return x; });
        return best;
    }
    vec_t common_part(const vec_t& o) const {
        vec_t r;
        r.data.assign(data.begin(), data.begin() + std::min(data.size(), o.data.size()));
        return r;
    }
};

extern template class vec_t<float>;
extern template class vec_t<double>;

}  // namespace zt::math
