// Sparse classes: the cell records sp_cell_* and mat_cell_*, the sparse vectors sp_vec_* and the
// column-block sparse matrices sp_mat_*, for float and double.
#include "core/static_string.h"
#include "math/math_log.h"
#include "math/sparse_matrix.h"
#include "math/sparse_vector.h"
#include "math/vec.h"
#include "python/registration.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace zt::pyb {
namespace {

// Cell indexes are 32-bit: a larger index would be cut while the full size grew past it.
constexpr uint64_t cell_index_limit = uint64_t(1) << 32;

// Runs before the native set_cell in both __setitem__ and set_cell. 4294967295 passes and
// 4294967296 throws; pybind11 turns std::out_of_range into a Python IndexError.
void check_cell_index(uint64_t i) {
    if (i < cell_index_limit) return;
    char buf[128];
    // The longest 64-bit number has 20 digits, so the message fits the buffer with room to spare.
    // The exception copies the text, which lets the buffer be local.
    std::snprintf(buf, sizeof buf, "cell index %llu does not fit into 32 bits", static_cast<unsigned long long>(i));
    throw std::out_of_range(buf);
}

// The message format uses the signed %zd, hence the cast. An index of 2^63 or more shows up as a
// negative number in the log: the largest uint64_t prints as -1.
inline int64_t zd(uint64_t v) { return static_cast<int64_t>(v); }

// Logs a row or column index outside the matrix, as the matrix's own row and column operations do;
// what is "Row" or "Column". Returns false.
bool refuse_line(const char* function, int line, const char* what, uint64_t i, uint64_t n) {
    // The message is composed inside a callable, so the formatting work is done only if log_error
    // invokes it. The first letter of what selects the plural, so callers must pass "Row" or
    // "Column" with a capital letter.
    zt::math::log_error(function, line, [what, i, n] {
        return zt::ssb("%s <%zd> is outside the matrix of %zd %s.", what, zd(i), zd(n),
                       what[0] == 'R' ? "rows" : "columns")
            .c_str();
    });
    // The fixed false lets callers use this function as the other branch of a conditional
    // expression that yields a bool.
    return false;
}

// Element i of a sparse vector: 0 for an index without a cell or outside the vector.
template <class T> double element(const zt::math::sparse_vector_t<T>& v, uint64_t i) {
    // The result of get_cell is not looked at: x starts as 0 and keeps that value when there is no
    // cell to read. Widening a float to double is exact but shows the float's rounding, so a
    // stored 0.1 comes back as 0.10000000149011612 from a float vector.
    T x = T(0);
    v.get_cell(i, x);
    return static_cast<double>(x);
}

// Walks elements 0 .. len(v) - 1, reading the length afresh at every step.
template <class T> struct sp_vec_iterator {
    // A plain pointer that owns nothing: the vector has to outlive the iterator, which the
    // keep_alive on __iter__ takes care of.
    const zt::math::sparse_vector_t<T>* v;
    uint64_t i;

    // Because the length is not cached, a vector that shrinks during a Python loop ends the loop
    // early, and one that grows extends it.
    bool done() const { return i >= v->get_full_size(); }
    double operator*() const { return element(*v, i); }
    sp_vec_iterator& operator++() {
        ++i;
        return *this;
    }
    // Only the finished state is compared, not the position, so any two unfinished iterators count
    // as equal. That suffices for py::make_iterator, which compares the running iterator with the
    // end alone. For length 3, positions 0, 1 and 2 differ from the end and position 3 equals it;
    // an empty vector is finished at once.
    bool operator==(const sp_vec_iterator& o) const { return done() == o.done(); }
    bool operator!=(const sp_vec_iterator& o) const { return !(*this == o); }
};

// Whether one of the len(v) elements equals x; indexes without a cell hold 0.
template <class T> bool contains(const zt::math::sparse_vector_t<T>& v, double x) {
    // Fewer cells than elements means that at least one index has no cell and therefore reads as
    // 0. When all indexes have cells, the loop below still finds a zero that was stored
    // explicitly.
    if (x == 0.0 && v.get_cell_count() < v.get_full_size()) return true;
    // Stored values are widened to double before the comparison. In a float vector 0.5 is found,
    // but 0.1 is not, since the float nearest to 0.1 is a different number. NaN is not found
    // either, as it equals nothing.
    for (const auto& c : v.get_cells())
        if (static_cast<double>(c.value) == x) return true;
    return false;
}

// The suffix must differ for each T, because it is the only part of the Python class name that
// separates the float class from the double one.
template <class T> void declare_sp_cell(py::module_& m, const char* suffix) {
    using C = zt::math::sparse_cell_t<T>;
    const std::string name = std::string("sp_cell_") + suffix;
    py::class_<C, std::shared_ptr<C>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<uint64_t, T>())
        .def_readwrite("idx", &C::idx)
        .def_readwrite("value", &C::value);
}

// Built like declare_sp_cell, for a cell that carries a row and a column. Indexes assigned through
// these fields do not pass check_cell_index.
template <class T> void declare_mat_cell(py::module_& m, const char* suffix) {
    using C = zt::math::matrix_cell_t<T>;
    const std::string name = std::string("mat_cell_") + suffix;
    py::class_<C, std::shared_ptr<C>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<uint64_t, uint64_t, T>())
        .def_readwrite("row", &C::row)
        .def_readwrite("col", &C::col)
        .def_readwrite("value", &C::value);
}

// Operations whose native signature suits Python are bound directly; lambdas add index limits,
// supply variables for output parameters or copy text into a std::string. The + and - operators
// are bound to the same functions as add_new and sub_new, so a change to those alters the
// operators too.
template <class T> void declare_sp_vec(py::module_& m, const char* suffix) {
    using S = zt::math::sparse_vector_t<T>;
    using V = zt::math::vec_t<T>;
    const std::string name = std::string("sp_vec_") + suffix;
    // The two one-argument constructors are tried in this order: a sparse vector is copied, and a
    // dense vec_t of the same element type is converted.
    py::class_<S, std::shared_ptr<S>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<const S&>())
        .def(py::init<const V&>())
        .def("__len__", &S::get_full_size)
        .def("__str__", [](const S& v) { return std::string(v.to_string()); })
        .def("__repr__", [](const S& v) { return std::string(v.to_string()); })
        .def("to_string", [](const S& v) { return std::string(v.to_string()); })
        .def("__getitem__",
             [](const S& v, int32_t i) { return i < 0 ? 0.0 : element(v, static_cast<uint64_t>(i)); })
        .def("__setitem__",
             [](S& v, uint64_t i, T x) {
                 // The index is unsigned here, so pybind11 refuses a negative one with a TypeError
                 // before this line. Reading differs: __getitem__ takes a signed index and answers
                 // 0.0 for a negative one instead of counting from the end.
                 check_cell_index(i);
                 // The last argument is the grow flag, fixed to true for item assignment; the
                 // set_cell method leaves that choice to the caller.
                 v.set_cell(i, x, true);
             })
        .def(
            "__iter__",
            [](const S& v) {
                // __getitem__ returns 0.0 past the end instead of raising IndexError, so Python's
                // fallback iteration by index would not stop at the length; this explicit iterator
                // does. The end position is the largest uint64_t, which is at or beyond any length
                // and so counts as finished whatever the vector's size. keep_alive ties the vector
                // to the iterator, which holds only a pointer to it.
                return py::make_iterator(sp_vec_iterator<T>{&v, 0}, sp_vec_iterator<T>{&v, ~uint64_t(0)});
            },
            py::keep_alive<0, 1>())
        .def("__contains__",
             [](const S& v, const py::object& x) {
                 // Anything that is not a number equals no element.
                 py::detail::make_caster<double> number;
                 // A failed load returns false without raising, so a test such as "abc" in v gives
                 // False. Passing true lets ints and objects with __float__ count as numbers.
                 return number.load(x, true) && contains(v, static_cast<double>(number));
             })
        .def("__add__", &S::add_new)
        .def("__sub__", &S::sub_new)
        .def("data_with_index_to_string",
             [](const S& v, std::string text) { v.data_with_index_to_string(text); })
        .def("full_data_to_string", [](const S& v, std::string text) { v.full_data_to_string(text); })
        .def("reserve_cells", &S::reserve_cells)
        .def("get_cell_count", &S::get_cell_count)
        .def("get_full_size", &S::get_full_size)
        .def("set_full_size", &S::set_full_size)
        .def("assign_from", &S::assign_from)
        .def("set_data", &S::set_data)
        .def("is_empty", &S::is_empty)
        .def("get_nonzero_cell_count", &S::get_nonzero_cell_count)
        .def("get_full_sp_vector", &S::get_full_vector)
        .def("sum_items", &S::sum_items)
        .def("length_sq", &S::length_sq)
        .def("length", &S::length)
        .def("dot", &S::dot)
        .def("dot_dense", &S::dot_dense)
        .def("is_equal", &S::is_equal)
        .def("get_cell",
             [](const S& v, uint64_t i, T placeholder) {
                 // The native call wants a variable to write the value into. Python receives only
                 // the call's own result, not the value; v[i] is the way to read that.
                 T x = placeholder;
                 return v.get_cell(i, x);
             })
        .def("set_cell",
             [](S& v, uint64_t i, T x, bool grow) {
                 // The same limit as in __setitem__, but the caller chooses whether the vector may
                 // grow and gets the native result back.
                 check_cell_index(i);
                 return v.set_cell(i, x, grow);
             })
        .def("delete_cell", &S::delete_cell)
        .def("mul_cell_value", &S::mul_cell_value)
        .def("clear", &S::clear)
        .def("mul_num", &S::mul_num)
        .def("mul_num_new", &S::mul_num_new)
        .def("div_num", &S::div_num)
        .def("div_num_new", &S::div_num_new)
        .def("minus", &S::minus)
        .def("minus_new", &S::minus_new)
        .def("add", &S::add)
        .def("add_new", &S::add_new)
        .def("sub", &S::sub)
        .def("sub_new", &S::sub_new)
        .def("add_new_dense", &S::add_new_dense)
        .def("sub_new_dense", &S::sub_new_dense)
        .def("mul_by_item_new", &S::mul_by_item_new)
        .def("mul_by_item_new_dense", &S::mul_by_item_new_dense)
        .def("find_min",
             [](const S& v, uint64_t index) {
                 // The local copy gives the native call a variable it may write to. The caller's
                 // int is not changed, and only the return value of find_min goes back.
                 uint64_t i = index;
                 return v.find_min(i);
             })
        .def("find_max", [](const S& v, uint64_t index) {
            uint64_t i = index;
            return v.find_max(i);
        });
}

// Most operations go directly to the native matrix, which handles their indexes itself. The two
// emptiness tests are the exception and check their index here first.
template <class T> void declare_sp_mat(py::module_& m, const char* suffix) {
    using A = zt::math::sparse_matrix_t<T>;
    const std::string name = std::string("sp_mat_") + suffix;
    py::class_<A, std::shared_ptr<A>>(m, name.c_str())
        .def(py::init<>())
        .def(py::init<const A&>())
        .def("__str__", [](const A& a) { return std::string(a.to_string()); })
        .def("__repr__", [](const A& a) { return std::string(a.to_string()); })
        .def("to_string", [](const A& a) { return std::string(a.to_string()); })
        .def("assign_from", &A::assign_from)
        .def("init", &A::init)
        .def("clear", &A::clear)
        .def("destroy", &A::destroy)
        .def("get_cols", &A::get_cols)
        .def("get_rows", &A::get_rows)
        .def("get_common_cell_count", &A::get_common_cell_count)
        .def("set_initial_cell_count", &A::set_initial_cell_count)
        .def("get_initial_cell_count", &A::get_initial_cell_count)
        .def("get_cell_count", &A::get_cell_count)
        .def("get_nonzero_cell_count_in_column", &A::get_nonzero_cell_count_in_column)
        .def("get_nonzero_cell_count_in_row", &A::get_nonzero_cell_count_in_row)
        // The column's cell list has no Python class: the call raises TypeError.
        .def("get_block", &A::get_block)
        .def("is_column_empty",
             [](const A& a, uint64_t col) {
                 // Valid columns run from 0 to get_cols() - 1, and the native test is reached only
                 // for those. An index outside is logged and answered with False, the same answer
                 // as for a column with cells, so the log is what tells the two apart.
                 return col < a.get_cols() ? a.is_column_empty(col)
                                           : refuse_line("is_column_empty", __LINE__, "Column", col, a.get_cols());
             })
        .def("is_row_empty",
             [](const A& a, uint64_t row) {
                 // The row counterpart of is_column_empty, checked against get_rows(), with the
                 // same False for an index outside the matrix.
                 return row < a.get_rows() ? a.is_row_empty(row)
                                           : refuse_line("is_row_empty", __LINE__, "Row", row, a.get_rows());
             })
        .def("get_row_data", &A::get_row_data)
        .def("get_column_data", &A::get_column_data)
        .def("get_cell",
             [](const A& a, T placeholder, uint64_t row, uint64_t col) {
                 // The placeholder comes first here, before row and column, whereas the vector's
                 // get_cell takes it last. As there, only the native result is returned and not
                 // the value; the get method is bound separately.
                 T x = placeholder;
                 return a.get_cell(x, row, col);
             })
        .def("set_cell", &A::set_cell)
        .def("get", &A::get)
        .def("set", &A::set)
        .def("mul_cell_value", &A::mul_cell_value)
        .def("update_column_count", &A::update_column_count)
        .def("update_row_count", &A::update_row_count)
        .def("calc_cell_count_by_columns", &A::calc_cell_count_by_columns)
        .def("calc_cell_count_by_rows", &A::calc_cell_count_by_rows)
        .def("clear_column", &A::clear_column)
        .def("delete_column", &A::delete_column)
        .def("clear_row", &A::clear_row)
        .def("delete_row", &A::delete_row)
        .def("swap_rows", &A::swap_rows)
        .def("swap_cols", &A::swap_cols)
        .def("mul_row_by_value", &A::mul_row_by_value)
        .def("mul_col_by_value", &A::mul_col_by_value)
        .def("mul_num", &A::mul_num)
        .def("mul_num_new", &A::mul_num_new)
        .def("add_with", &A::add_with)
        .def("add_new", &A::add_new)
        .def("sub_new", &A::sub_new)
        .def("mult", &A::mult)
        .def("ftran", &A::ftran)
        .def("btran", &A::btran)
        .def("dot_by_row", &A::dot_by_row)
        .def("dot_by_column", &A::dot_by_column)
        .def("rectangular_product", &A::rectangular_product)
        .def("load_cell", &A::load_cell)
        .def("rebuild_mesh_from_column_data", &A::rebuild_mesh_from_column_data)
        .def("create_identity", &A::create_identity)
        .def("sum_items", &A::sum_items)
        .def("sum_items_sq", &A::sum_items_sq)
        .def("row_to_string",
             [](const A& a, std::string text, uint64_t row, bool from_columns) {
                 // The text is taken by value, so the native call works on its own string. The
                 // caller's str is not changed and the method returns None.
                 a.row_to_string(text, row, from_columns);
             })
        .def("data_to_string", [](const A& a, std::string text, bool from_columns) { a.data_to_string(text, from_columns); })
        .def("storage_column_to_string", [](const A& a, std::string text) { a.storage_column_to_string(text); })
        .def("check_cell_counters", &A::check_cell_counters);
}

} // namespace

// Each template runs once per element type, giving separate Python classes for float and double
// with no conversion between them registered here. None of the classes is a base of another, so
// the order is free.
void bind_sparse(py::module_& m) {
    declare_sp_cell<float>(m, "float");
    declare_sp_cell<double>(m, "double");
    declare_mat_cell<float>(m, "float");
    declare_mat_cell<double>(m, "double");
    declare_sp_vec<float>(m, "float");
    declare_sp_vec<double>(m, "double");
    declare_sp_mat<float>(m, "float");
    declare_sp_mat<double>(m, "double");
}

} // namespace zt::pyb
