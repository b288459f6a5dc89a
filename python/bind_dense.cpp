// Dense vector and matrix classes vec_float, vec_double, mat_float, mat_double with numpy export.
// Element access is range-checked here (IndexError) because the native accessors are not.
#include "core/zt_vector.h"
#include "math/mat.h"
#include "math/vec.h"
#include "python/numpy_export.h"
#include "python/registration.h"

#include <pybind11/numpy.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace zt::pyb {
namespace {

// The same text the framework vectors raise for an index past the end.
[[noreturn]] void throw_range(uint64_t i, uint64_t n) {
    // The fixed text plus two numbers of at most 20 digits each stays well below 160 characters.
    // pybind11 turns the std::out_of_range thrown here into a Python IndexError.
    char buf[160];
    std::snprintf(buf, sizeof buf, "vector::_M_range_check: __n (which is %llu) >= this->size() (which is %llu)",
                  static_cast<unsigned long long>(i), static_cast<unsigned long long>(n));
    throw std::out_of_range(buf);
}

// Both values are unsigned, so one comparison is enough, and a count of zero rejects every index.
inline void check_index(uint64_t i, uint64_t n) {
    if (i >= n) throw_range(i, n);
}

// r must be below n (a row or column count).
void check_line(const char* what, uint64_t r, uint64_t n) {
    // The word in what is used twice, the second time with an s appended, so it has to be a noun
    // with a regular plural: row 7 of a four-row matrix reports "row 7 is outside the matrix of 4
    // rows".
    if (r < n) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %llu is outside the matrix of %llu %ss", what, static_cast<unsigned long long>(r),
                  static_cast<unsigned long long>(n), what);
    throw std::out_of_range(buf);
}

// Row and column are tested separately. In a row-wise layout a test of the flat position alone
// would accept cell (0, 5) of a 3 by 4 matrix, because 5 is below 12, and reach into the next row.
template <class M> void check_cell(const M& m, uint64_t r, uint64_t c) {
    if (r < m.get_rows() && c < m.get_cols()) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "cell (%llu, %llu) is outside the matrix of %llu rows and %llu columns",
                  static_cast<unsigned long long>(r), static_cast<unsigned long long>(c),
                  static_cast<unsigned long long>(m.get_rows()), static_cast<unsigned long long>(m.get_cols()));
    throw std::out_of_range(buf);
}

// An item operation (i, x) of a vector behind a range test.
template <class V, class T> auto checked_item(void (V::*op)(uint64_t, T)) {
    // The member pointer is captured by value, so the returned callable stays valid after this
    // function ends. T is deduced from the member's signature, which makes pybind11 convert the
    // Python argument to the native parameter type. The index is tested before the operation runs,
    // so a rejected call leaves the vector unchanged.
    return [op](V& v, uint64_t i, T x) {
        check_index(i, v.get_item_count());
        (v.*op)(i, x);
    };
}

// A cell operation (r, c, x) of a matrix behind a range test.
template <class M, class T> auto checked_cell(void (M::*op)(uint64_t, uint64_t, T)) {
    // The same wrapping as checked_item with two coordinates: both must be inside the matrix
    // before the native member is called, and a rejected call changes nothing.
    return [op](M& a, uint64_t r, uint64_t c, T x) {
        check_cell(a, r, c);
        (a.*op)(r, c, x);
    };
}

// First item as a Python float, None without items.
template <class T> py::object first_item(const T* data, uint64_t count) {
    // Both tests come before the read, since an empty container has no data[0]. A Python float is
    // a double, so widening a float item loses nothing.
    if (data == nullptr || count == 0) return py::none();
    return py::float_(static_cast<double>(data[0]));
}

// Walks a vector by position and re-reads its length at every step, so a vector that shrinks while
// an iterator is alive ends the iteration instead of being read past its end.
template <class T> struct vec_iterator {
    // A plain pointer that does not own the vector. The keep_alive on __iter__ is what keeps the
    // vector in existence while Python still holds the iterator.
    const zt::math::vec_t<T>* v;
    uint64_t i;

    // True at or past the current end. A vector of three items that shrinks to one while i is 2
    // gives 2 >= 1, so the walk stops there.
    bool done() const { return i >= v->get_item_count(); }
    // Must be used only while done() is false. The data pointer is fetched again on each read, so
    // storage that moved between two steps does not leave a stale address here.
    double operator*() const { return static_cast<double>(v->data[i]); }
    vec_iterator& operator++() {
        ++i;
        return *this;
    }
    // Compares only whether both sides are finished, not their positions. The end iterator starts
    // at the largest uint64_t and so counts as done for any length. Over three items, i = 2
    // differs from the end and i = 3 equals it. Comparing positions would never match that end
    // value. Two unfinished iterators therefore compare equal, so this operator serves only for
    // tests against the end.
    bool operator==(const vec_iterator& o) const { return done() == o.done(); }
    bool operator!=(const vec_iterator& o) const { return !(*this == o); }
};

// Registers one instantiation of the vector class under "vec_" plus the suffix. The caller must
// pair T with the matching suffix, and each T can be registered only once, because pybind11
// refuses a type that is already registered.
template <class T> void declare_vec(py::module_& m, const char* suffix) {
    using V = zt::math::vec_t<T>;
    const std::string name = std::string("vec_") + suffix;
    // With a shared_ptr holder, Python and native code can own the same object together, so it
    // lives until the last owner on either side lets go.
    py::class_<V, std::shared_ptr<V>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<uint64_t, T>())
        .def("__len__", &V::get_item_count)
        .def("__str__", [](const V& v) { return v.to_string(" ", 3); })
        .def("__repr__", [](const V& v) { return v.to_string(" ", 3); })
        .def("__getitem__",
             [](const V& v, int32_t i) {
                 // A negative index is reported as its unsigned value, as the framework vectors do.
                 const uint64_t u = static_cast<uint64_t>(static_cast<int64_t>(i));
                 // Going through int64_t keeps the sign before the conversion to unsigned, so -1
                 // becomes 18446744073709551615 and fails the range test. Negative indices do not
                 // count from the end as they do in Python lists.
                 check_index(u, v.get_item_count());
                 return v.get(u);
             })
        .def("__setitem__", checked_item(&V::set))
        .def(
            "__iter__",
            [](const V& v) { return py::make_iterator(vec_iterator<T>{&v, 0}, vec_iterator<T>{&v, ~uint64_t(0)}); },
            py::keep_alive<0, 1>())
        .def("__add__", &V::add_new)
        .def("__sub__", &V::sub_new)
        .def("__mul__", &V::mul_by_item_new)
        .def("to_string", [](const V& v, const std::string& sep, int digits) { return v.to_string(sep.c_str(), digits); })
        .def("get_data", [](const V& v) { return first_item(v.get_data(), v.get_item_count()); })
        .def("reset", &V::reset)
        .def("assign", &V::assign)
        .def("resize", &V::resize)
        .def("expand", &V::expand)
        .def("insert_to_end", &V::insert_to_end)
        .def("get_item_count", &V::get_item_count)
        .def("is_empty", &V::is_empty)
        .def("get",
             [](const V& v, uint64_t i) {
                 // The parameter is unsigned here, unlike in __getitem__, so pybind11 rejects a
                 // negative index while converting the arguments and this test never sees it.
                 check_index(i, v.get_item_count());
                 return v.get(i);
             })
        .def("set", checked_item(&V::set))
        .def("mul_item_value", checked_item(&V::mul_item_value))
        .def("add_one", checked_item(&V::add_one))
        .def("mul_one", checked_item(&V::mul_one))
        .def("assign_from", &V::assign_from)
        .def("set_data", &V::set_data)
        .def("fill_from", &V::fill_from)
        .def("get_part",
             [](const V& v, uint64_t start, uint64_t count) {
                 // An empty part is let through for any start. Otherwise start is tested first, so
                 // n - start cannot wrap, and comparing count with the remainder avoids the sum
                 // start + count, which could overflow. With n = 5, start = 3 and count = 4, only
                 // two items remain and the error names index 5.
                 const uint64_t n = v.get_item_count();
                 if (count != 0 && (start >= n || count > n - start)) {
                     // Names the first position the range needs that the vector lacks.
                     throw_range(start >= n ? start : n, n);
                 }
                 return v.get_part(start, count);
             })
        .def("is_equal", &V::is_equal)
        .def("fill_all_zeros", &V::fill_all_zeros)
        .def("fill_all_ones", &V::fill_all_ones)
        .def("set_value_to_all", &V::set_value_to_all)
        .def("is_all_zero", &V::is_all_zero)
        .def("sum_items", &V::sum_items)
        .def("length_sq", &V::length_sq)
        .def("length", &V::length)
        .def("dot", &V::dot)
        .def("get_nonzero_item_count", &V::calc_nonzero_item_count)
        .def("add_num", &V::add_num)
        .def("add_num_new", &V::add_num_new)
        .def("sub_num", &V::sub_num)
        .def("sub_num_new", &V::sub_num_new)
        .def("mul_num", &V::mul_num)
        .def("mul_num_new", &V::mul_num_new)
        .def("div_num", &V::div_num)
        .def("div_num_new", &V::div_num_new)
        .def("minus", &V::minus)
        .def("minus_new", &V::minus_new)
        .def("add", &V::add)
        .def("sub", &V::sub)
        .def("mul_by_item", &V::mul_by_item)
        .def("div_by_item", &V::div_by_item)
        .def("add_new", &V::add_new)
        .def("sub_new", &V::sub_new)
        .def("mul_by_item_new", &V::mul_by_item_new)
        .def("div_by_item_new", &V::div_by_item_new)
        .def("normalize", &V::normalize)
        .def("is_normalized", &V::is_normalized)
        .def("find_min",
             [](const V& v, uint64_t pos) {
                 // The search works on a local copy of the start position. Whatever it leaves in p
                 // is dropped, and Python receives only the return value.
                 uint64_t p = pos;
                 return v.find_min(p);
             })
        .def("find_max",
             [](const V& v, uint64_t pos) {
                 uint64_t p = pos;
                 return v.find_max(p);
             })
        .def("get_ndarray", [](const V& v) {
            // The shape has a single extent equal to the item count, so the array is
            // one-dimensional.
            return to_ndarray<T>(v.get_data(), v.get_item_count(), {static_cast<int32_t>(v.get_item_count())});
        });
}

// The matrix counterpart of declare_vec, with the same pairing of T and suffix. Single cells go
// through check_cell, flat positions through check_index, and the row and column sums through
// check_line.
template <class T> void declare_mat(py::module_& m, const char* suffix) {
    using M = zt::math::mat_t<T>;
    const std::string name = std::string("mat_") + suffix;
    py::class_<M, std::shared_ptr<M>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<uint64_t, uint64_t, T>())
        .def("__len__", &M::get_item_count)
        .def("__add__", &M::add_new)
        .def("__sub__", &M::sub_new)
        .def("get_data", [](const M& a) { return first_item(a.get_data(), a.get_item_count()); })
        .def("reset", &M::reset)
        .def("init", &M::init)
        .def("get_rows", &M::get_rows)
        .def("get_cols", &M::get_cols)
        .def("get_index", &M::get_index)
        .def("get_row_col_from_index",
             [](const M& a, uint64_t i, uint64_t r, uint64_t c) {
                 // Python integers cannot be changed in place, so values written to rr and cc
                 // would not reach the caller. Only the return value does.
                 uint64_t rr = r, cc = c;
                 return a.get_row_col_from_index(i, rr, cc);
             })
        .def("get_item_count", &M::get_item_count)
        .def("is_empty", &M::is_empty)
        .def("is_square", &M::is_square)
        .def("get",
             [](const M& a, uint64_t r, uint64_t c) {
                 check_cell(a, r, c);
                 return a.get(r, c);
             })
        .def("get_idx",
             [](const M& a, uint64_t i) {
                 // A flat position is tested against the total cell count, not against rows or
                 // columns: a 2 by 3 matrix accepts 0 to 5.
                 check_index(i, a.get_item_count());
                 return a.get_idx(i);
             })
        .def("set", checked_cell(&M::set))
        .def("set_idx",
             [](M& a, uint64_t i, T x) {
                 // The same flat test as in get_idx, made before the write so that a bad position
                 // leaves the matrix unchanged.
                 check_index(i, a.get_item_count());
                 a.set_idx(i, x);
             })
        .def("assign_from", &M::assign_from)
        .def("mul_item_value", checked_cell(&M::mul_item_value))
        .def("is_same_size", &M::is_same_size)
        .def("is_equal", &M::is_equal)
        .def("is_all_zero", &M::is_all_zero)
        .def("fill_all_zeros", &M::fill_all_zeros)
        .def("fill_all_ones", &M::fill_all_ones)
        .def("set_value_to_all", &M::set_value_to_all)
        .def("get_nonzero_cell_count_in_column", &M::get_nonzero_cell_count_in_column)
        .def("get_nonzero_cell_count_in_row", &M::get_nonzero_cell_count_in_row)
        .def("create_identity", &M::create_identity)
        .def("is_identity", &M::is_identity)
        .def("sum_items", &M::sum_items)
        .def("sum_items_sq", &M::sum_items_sq)
        .def("ability_multiplicated", &M::ability_multiplicated)
        .def("mult", &M::mult)
        .def("mult_tr", &M::mult_tr)
        // Transposing into the matrix itself is refused (False) by the native operation.
        .def("get_transposed", &M::get_transposed)
        .def("add_num", &M::add_num)
        .def("add_num_new", &M::add_num_new)
        .def("sub_num", &M::sub_num)
        .def("sub_num_new", &M::sub_num_new)
        .def("mul_num", &M::mul_num)
        .def("mul_num_new", &M::mul_num_new)
        .def("div_num", &M::div_num)
        .def("div_num_new", &M::div_num_new)
        .def("add", &M::add)
        .def("add_ex", &M::add_ex)
        .def("sub", &M::sub)
        .def("sub_ex", &M::sub_ex)
        .def("mul_by_item", &M::mul_by_item)
        .def("mul_by_item_ex", &M::mul_by_item_ex)
        .def("div_by_item", &M::div_by_item)
        .def("div_by_item_ex", &M::div_by_item_ex)
        .def("add_new", &M::add_new)
        .def("sub_new", &M::sub_new)
        .def("mul_by_item_new", &M::mul_by_item_new)
        .def("div_by_item_new", &M::div_by_item_new)
        .def("resize", &M::resize)
        .def("find_min",
             [](const M& a, uint64_t r, uint64_t c) {
                 // The starting cell is copied and any update to the copies is discarded, as in
                 // the vector searches.
                 uint64_t rr = r, cc = c;
                 return a.find_min(rr, cc);
             })
        .def("find_max",
             [](const M& a, uint64_t r, uint64_t c) {
                 uint64_t rr = r, cc = c;
                 return a.find_max(rr, cc);
             })
        .def("set_values_row", &M::set_values_row)
        .def("add_values_row", &M::add_values_row)
        .def("sub_values_row", &M::sub_values_row)
        .def("mul_values_row", &M::mul_values_row)
        .def("div_values_row", &M::div_values_row)
        .def("set_values_col", &M::set_values_col)
        .def("add_values_col", &M::add_values_col)
        .def("sub_values_col", &M::sub_values_col)
        .def("mul_values_col", &M::mul_values_col)
        .def("div_values_col", &M::div_values_col)
        .def("add_value_row", &M::add_value_row)
        .def("sub_value_row", &M::sub_value_row)
        .def("mul_value_row", &M::mul_value_row)
        .def("div_value_row", &M::div_value_row)
        .def("add_value_col", &M::add_value_col)
        .def("sub_value_col", &M::sub_value_col)
        .def("mul_value_col", &M::mul_value_col)
        .def("div_value_col", &M::div_value_col)
        .def("get_row_data", &M::get_row_data)
        .def("get_column_data", &M::get_column_data)
        .def("calc_sum_of_row",
             [](const M& a, uint64_t r) {
                 // Tested against the row count and, in the column version, against the column
                 // count. In a 2 by 3 matrix index 2 is a valid column but not a valid row.
                 check_line("row", r, a.get_rows());
                 return a.calc_sum_of_row(r);
             })
        .def("calc_sum_of_column",
             [](const M& a, uint64_t c) {
                 check_line("column", c, a.get_cols());
                 return a.calc_sum_of_column(c);
             })
        .def("get_ndarray", [](const M& a) {
            // The extents are given as rows, then columns, so a 2 by 3 matrix is exported with
            // shape (2, 3).
            return to_ndarray<T>(a.get_data(), a.get_item_count(),
                                 {static_cast<int32_t>(a.get_rows()), static_cast<int32_t>(a.get_cols())});
        });
}

} // namespace

// Instantiates both templates for the two item types, giving four Python classes. A further item
// type needs its own pair of calls with a new suffix.
void bind_dense(py::module_& m) {
    declare_vec<float>(m, "float");
    declare_vec<double>(m, "double");
    declare_mat<float>(m, "float");
    declare_mat<double>(m, "double");
}

} // namespace zt::pyb
