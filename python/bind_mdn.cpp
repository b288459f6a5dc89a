// mdn_shape, create_ushape/create_uinfo and the n-dimensional array classes with numpy export.
#include "math/mdn_array.h"
#include "math/mdn_shape.h"
#include "python/numpy_export.h"
#include "python/registration.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>

namespace py = pybind11;
using zt::math::indexes_t;
using zt::math::mdn_shape;
using zt::math::ushape_t;

namespace zt::pyb {
namespace {

// pybind11 passes None to a const char* parameter as a null pointer. Mapping it to "" lets a
// Python caller give None for no separator, and the shape's text methods get a real string.
const char* sep_or_empty(const char* sep) { return sep == nullptr ? "" : sep; }

// numpy shape of an array: the extents up to the last one above 1 (inner extents of 1 are kept);
// all extents 1 give a zero-dimensional array.
std::vector<int32_t> export_extents(const mdn_shape& s) {
    const zt::zt_vector<int> info = s.get_shape_info();
    // Copied element by element, because zt_vector is another type than the std::vector handed to
    // to_ndarray.
    return std::vector<int32_t>(info.begin(), info.end());
}

// Registers one Python class per element type T. Methods are bound by plain address, so giving one
// of them an overload in mdn_array_t makes its line here ambiguous until a cast picks one.
// get_data and get_shape hand out copies: changing the returned list or shape leaves the array as
// it was.
template <class T> void declare_mdn_array(py::module_& m, const char* suffix) {
    using A = zt::math::mdn_array_t<T>;
    const std::string name = std::string("mdn_array_") + suffix;
    py::class_<A, std::shared_ptr<A>>(m, name.c_str())
        .def(py::init<const mdn_shape&>())
        .def("__len__", &A::get_item_count)
        .def("__str__", [](const A& a) { return std::string(a.to_string()); })
        .def("to_string", [](const A& a) { return std::string(a.to_string()); })
        .def("get_shape", [](const A& a) { return std::make_shared<mdn_shape>(a.get_shape()); })
        .def("get_data", [](const A& a) { return std::vector<T>(a.get_data()); })
        .def("get_dimension", &A::get_dimension)
        .def("get_item_size", &A::get_item_size)
        .def("get_item_count", &A::get_item_count)
        .def("get_full_size", &A::get_full_size)
        .def("clear", &A::clear)
        .def("set_all", &A::set_all)
        .def("set", &A::set)
        .def("set_by_index", &A::set_by_index)
        .def("set_by_pos", &A::set_by_pos)
        .def("get", &A::get)
        .def("get_by_index", &A::get_by_index)
        .def("get_by_pos", &A::get_by_pos)
        .def("is_equal", &A::is_equal)
        .def("swap", &A::swap)
        .def("copy_from", &A::copy_from)
        .def("add", &A::add)
        .def("sub", &A::sub)
        .def("mul", &A::mul)
        .def("get_ndarray", [](const A& a) {
            const std::vector<T>& d = a.get_data();
            // Dropping trailing extents of 1 keeps the product equal to the element count: 2, 1,
            // 3, 1, 1, 1 is exported as (2, 1, 3), still 6 elements, and the empty shape stands
            // for exactly one.
            return to_ndarray<T>(d.empty() ? nullptr : d.data(), d.size(), export_extents(a.get_shape()));
        });
}

} // namespace

// mdn_shape is registered before the arrays, so the signatures pybind11 generates for them show
// its Python name and not the C++ type.
void bind_mdn(py::module_& m) {
    // pybind11 tries the constructors in order: one ushape_t value first, then one to six separate
    // extents, where mdn_shape(2, 3) means 2, 3, 1, 1, 1, 1.
    py::class_<mdn_shape, std::shared_ptr<mdn_shape>>(m, "mdn_shape")
        .def(py::init<const ushape_t&>())
        .def(py::init<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>(), py::arg("a"), py::arg("b") = 1,
             py::arg("c") = 1, py::arg("d") = 1, py::arg("e") = 1, py::arg("f") = 1)
        .def("__str__", [](const mdn_shape& s) { return std::string(s.get_shape_info_str(", ")); })
        .def("__repr__", [](const mdn_shape& s) { return std::string(s.get_shape_info_str(", ")); })
        .def("is_equal", &mdn_shape::is_equal)
        .def("get_dimension", &mdn_shape::get_dimension)
        .def("get_max_dimension", &mdn_shape::get_max_dimension)
        .def("get_item_count", &mdn_shape::get_item_count)
        .def("get_dim", &mdn_shape::get_dim)
        .def("check_dim", &mdn_shape::check_dim)
        .def("get_pos",
             [](const mdn_shape& s, uint64_t, const indexes_t& idx) {
                 // The caller's first argument must convert to an integer but is otherwise
                 // ignored. Only the returned value reaches Python; p is dropped.
                 uint64_t p = 0;
                 return s.get_pos(p, idx);
             })
        .def("get_indexes",
             [](const mdn_shape& s, const indexes_t&, uint64_t pos) {
                 // The caller's indexes are ignored here too, though they must convert to
                 // indexes_t: the call works on a zeroed local.
                 indexes_t idx{};
                 return s.get_indexes(idx, pos);
             })
        .def("get_indexes_info", &mdn_shape::get_indexes_info)
        .def("get_indexes_str",
             [](const mdn_shape& s, uint64_t pos, const char* sep) {
                 return std::string(s.get_indexes_str(pos, sep_or_empty(sep)));
             })
        .def("get_ushape", &mdn_shape::get_ushape)
        .def("get_strides", &mdn_shape::get_strides)
        .def("get_shape_info", &mdn_shape::get_shape_info)
        .def("get_strides_info", &mdn_shape::get_strides_info)
        .def("get_shape_info_str",
             [](const mdn_shape& s, const char* sep) { return std::string(s.get_shape_info_str(sep_or_empty(sep))); })
        .def("get_strides_info_str", [](const mdn_shape& s, const char* sep) {
            return std::string(s.get_strides_info_str(sep_or_empty(sep)));
        });
    m.def("create_ushape", &zt::math::create_ushape);
    m.def("create_uinfo", &zt::math::create_uinfo);

    // signed char and not char: pybind11 turns char into a one-character str, but signed char into
    // an int.
    declare_mdn_array<signed char>(m, "s8");
    declare_mdn_array<int>(m, "int");
    // Python floats are doubles, so a value stored here is rounded: 0.1 comes back from get_data
    // as about 0.100000001.
    declare_mdn_array<float>(m, "float");
    declare_mdn_array<double>(m, "double");
}

} // namespace zt::pyb
