#include "math/sparse_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "math/math_log.h"

namespace zt::math {

namespace {
constexpr uint64_t index_limit = uint64_t(1) << 32;

// Calls f(a, b) for the cells of both ascending lists that share an index, in index order.
template <typename Cells, typename F>
void for_common(const Cells& a, const Cells& b, F f) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].idx == b[j].idx) f(a[i++], b[j++]);
        else if (a[i].idx < b[j].idx) ++i;
        else ++j;
    }
}
}  // namespace

template <typename T>
sparse_vector_t<T>::sparse_vector_t(const vec_t<T>& dense) {
    set_data(dense);
}

template <typename T>
typename std::vector<sparse_cell_t<T>>::const_iterator sparse_vector_t<T>::lower(uint64_t index) const {
    return std::lower_bound(cells.begin(), cells.end(), index,
                            [](const cell_type& c, uint64_t i) { return c.idx < i; });
}

template <typename T>
typename std::vector<sparse_cell_t<T>>::iterator sparse_vector_t<T>::lower(uint64_t index) {
    return std::lower_bound(cells.begin(), cells.end(), index,
                            [](const cell_type& c, uint64_t i) { return c.idx < i; });
}

template <typename T>
void sparse_vector_t<T>::set_full_size(uint64_t length) {
    full_size = length;
    cells.erase(lower(length), cells.end());
}

template <typename T>
uint64_t sparse_vector_t<T>::get_nonzero_cell_count() const {
    uint64_t n = 0;
    for (const cell_type& c : cells) n += is_zero(c.value) ? 0 : 1;
    return n;
}

template <typename T>
void sparse_vector_t<T>::set_data(const vec_t<T>& dense) {
    cells.clear();
    full_size = dense.get_item_count();
    const uint64_t n = std::min<uint64_t>(full_size, index_limit);
    for (uint64_t i = 0; i < n; ++i)
        if (!is_zero(dense.data[i])) cells.emplace_back(i, dense.data[i]);
}

template <typename T>
bool sparse_vector_t<T>::get_cell(uint64_t index, T& value) const {
    value = T(0);
    if (index >= full_size) return false;
    const auto it = lower(index);
    if (it == cells.end() || it->idx != index) return false;
    value = it->value;
    return true;
}

template <typename T>
bool sparse_vector_t<T>::set_cell(uint64_t index, T value, bool grow) {
    if (index >= index_limit) {
        log_error("set_cell", __LINE__, [index] {
            return zt::ssb("Cell index <%zd> does not fit into 32 bits.", static_cast<int64_t>(index)).c_str();
        });
        return false;
    }
    if (grow && full_size < index + 1) full_size = index + 1;
    if (index >= full_size) return false;
    const auto it = lower(index);
    const bool present = it != cells.end() && it->idx == index;
    if (is_zero(value)) {
        if (!present) return false;
        cells.erase(it);
        return true;
    }
    if (present) it->value = value;
    else cells.insert(it, cell_type(index, value));
    return true;
}

template <typename T>
bool sparse_vector_t<T>::delete_cell(uint64_t index) {
    const auto it = lower(index);
    if (it == cells.end() || it->idx != index) return false;
    cells.erase(it);
    return true;
}

template <typename T>
bool sparse_vector_t<T>::mul_cell_value(uint64_t index, T factor) {
    if (index >= full_size) return false;
    const auto it = lower(index);
    if (it == cells.end() || it->idx != index) return false;
    const T p = factor * it->value;
    if (is_zero(p)) cells.erase(it);
    else it->value = p;
    return true;
}

template <typename T>
T sparse_vector_t<T>::sum_items() const {
    T s = T(0);
    for (const cell_type& c : cells) s += c.value;
    return s;
}

template <typename T>
T sparse_vector_t<T>::length_sq() const {
    T s = T(0);
    for (const cell_type& c : cells) s += c.value * c.value;
    return s;
}

template <typename T>
T sparse_vector_t<T>::length() const {
    return cells.empty() ? T(0) : std::sqrt(length_sq());
}

template <typename T>
T sparse_vector_t<T>::dot(const sparse_vector_t& o) const {
    T s = T(0);
    for_common(cells, o.cells, [&s](const cell_type& a, const cell_type& b) { s += a.value * b.value; });
    return s;
}

template <typename T>
T sparse_vector_t<T>::dot_dense(const vec_t<T>& dense) const {
    if (full_size != dense.get_item_count() || full_size == 0 || cells.empty()) return T(0);
    T s = T(0);
    for (const cell_type& c : cells) s += dense.data[c.idx] * c.value;
    return s;
}

template <typename T>
T sparse_vector_t<T>::find_min(uint64_t& index) const {
    T best;
    const uint64_t at = find_extreme(cells, true, best, [](const cell_type& c) { return c.value; });
    index = at == no_index ? no_index : cells[at].idx;
    return best;
}

template <typename T>
T sparse_vector_t<T>::find_max(uint64_t& index) const {
    T best;
    const uint64_t at = find_extreme(cells, false, best, [](const cell_type& c) { return c.value; });
    index = at == no_index ? no_index : cells[at].idx;
    return best;
}

template <typename T>
bool sparse_vector_t<T>::is_equal(const sparse_vector_t& o) const {
    if (full_size == 0 || full_size != o.full_size || cells.size() != o.cells.size()) return false;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].idx != o.cells[i].idx || !is_near(cells[i].value, o.cells[i].value)) return false;
    return true;
}

template <typename T>
bool sparse_vector_t<T>::get_full_vector(vec_t<T>& out) const {
    out.data.assign(full_size, vec_t<T>::zero);
    for (const cell_type& c : cells) out.data[c.idx] = c.value;
    return full_size > 0;
}

template <typename T>
void sparse_vector_t<T>::merge_sum(std::vector<cell_type>& out, const std::vector<cell_type>& a,
                                   const std::vector<cell_type>& b) {
    out.clear();
    out.reserve(a.size() + b.size());
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].idx < b[j].idx) {
            out.push_back(a[i++]);
        } else if (b[j].idx < a[i].idx) {
            out.push_back(b[j++]);
        } else {
            const T s = a[i].value + b[j].value;
            if (!is_zero(s)) out.emplace_back(a[i].idx, s);
            ++i;
            ++j;
        }
    }
    out.insert(out.end(), a.begin() + i, a.end());
    out.insert(out.end(), b.begin() + j, b.end());
}

// The in-place sum is the same merge as add_new, only with its own early returns.
template <typename T>
sparse_vector_t<T>& sparse_vector_t<T>::add(const sparse_vector_t& o) {
    if (full_size != o.full_size || full_size == 0 || o.cells.empty()) return *this;
    if (cells.empty()) {
        cells = o.cells;
        return *this;
    }
    std::vector<cell_type> merged;
    merge_sum(merged, cells, o.cells);
    cells.swap(merged);
    return *this;
}

template <typename T>
sparse_vector_t<T> sparse_vector_t<T>::negated() const {
    sparse_vector_t r(*this);
    r.minus();
    return r;
}

template <typename T>
sparse_vector_t<T>& sparse_vector_t<T>::sub(const sparse_vector_t& o) {
    return add(o.negated());
}

template <typename T>
sparse_vector_t<T>& sparse_vector_t<T>::mul_num(T k) {
    if (is_zero(k)) {
        cells.clear();
        return *this;
    }
    for (cell_type& c : cells) c.value *= k;
    return *this;
}

template <typename T>
sparse_vector_t<T>& sparse_vector_t<T>::div_num(T k) {
    if (is_zero(k)) return *this;
    const T r = T(1) / k;
    if (is_zero(r)) {
        cells.clear();
        return *this;
    }
    for (cell_type& c : cells) c.value *= r;
    return *this;
}

template <typename T>
sparse_vector_t<T>& sparse_vector_t<T>::minus() {
    for (cell_type& c : cells) c.value = -c.value;
    return *this;
}

template <typename T>
sparse_vector_t<T> sparse_vector_t<T>::add_new(const sparse_vector_t& o) const {
    if (full_size != o.full_size || o.cells.empty() || full_size == 0) return *this;
    if (cells.empty()) return o;
    sparse_vector_t r;
    r.full_size = full_size;
    std::vector<cell_type> merged;
    merge_sum(merged, cells, o.cells);
    r.cells.assign(merged.begin(), merged.end());
    return r;
}

template <typename T>
sparse_vector_t<T> sparse_vector_t<T>::sub_new(const sparse_vector_t& o) const {
    return add_new(o.negated());
}

template <typename T>
sparse_vector_t<T> sparse_vector_t<T>::mul_by_item_new(const sparse_vector_t& o) const {
    sparse_vector_t r;
    if (full_size != o.full_size || full_size == 0 || cells.empty() || o.cells.empty()) return r;
    r.full_size = full_size;
    for_common(cells, o.cells, [&r](const cell_type& a, const cell_type& b) {
        if (!is_zero(a.value) && !is_zero(b.value)) r.cells.emplace_back(a.idx, a.value * b.value);
    });
    return r;
}

template <typename T>
sparse_vector_t<T> sparse_vector_t<T>::mul_by_item_new_dense(const vec_t<T>& v) const {
    sparse_vector_t r;
    if (v.get_item_count() != full_size || cells.empty() || full_size == 0) return r;
    r.full_size = full_size;
    for (const cell_type& c : cells) {
        const T b = v.data[c.idx];
        if (!is_zero(c.value) && !is_zero(b)) r.cells.emplace_back(c.idx, c.value * b);
    }
    return r;
}

template <typename T>
bool sparse_vector_t<T>::add_new_dense(vec_t<T>& out, const vec_t<T>& v) const {
    if (v.get_item_count() != full_size) return false;
    out.data = v.data;
    for (const cell_type& c : cells) out.data[c.idx] += c.value;
    return true;
}

template <typename T>
bool sparse_vector_t<T>::sub_new_dense(vec_t<T>& out, const vec_t<T>& v) const {
    if (v.get_item_count() != full_size) return false;
    out.data = v.data;
    for (T& x : out.data) x = -x;
    for (const cell_type& c : cells) out.data[c.idx] += c.value;
    return true;
}

template <typename T>
const char* sparse_vector_t<T>::to_string() const {
    const double occupancy = full_size == 0 ? 0.0 : double(cells.size()) * 100.0 / double(full_size);
    return zt::ssb("cells=%zd; {common=%zd; occupancy=%.6f %%}", static_cast<int64_t>(cells.size()),
                   static_cast<int64_t>(full_size), occupancy)
        .c_str();
}

template <typename T>
void sparse_vector_t<T>::data_with_index_to_string(std::string& text) const {
    char piece[156];
    for (const cell_type& c : cells) {
        if (c.value == T(0)) continue;
        if (cform::snprintf(piece, sizeof piece, "[%zd] %8.3f, ", static_cast<int64_t>(c.idx), double(c.value)) < 0)
            continue;
        text += piece;
    }
}

template <typename T>
void sparse_vector_t<T>::full_data_to_string(std::string& text) const {
    vec_t<T> dense;
    get_full_vector(dense);
    text += dense.to_string(" ", 3);
}

template struct sparse_cell_t<float>;
template struct sparse_cell_t<double>;
template struct matrix_cell_t<float>;
template struct matrix_cell_t<double>;
template class sparse_vector_t<float>;
template class sparse_vector_t<double>;

}  // namespace zt::math
