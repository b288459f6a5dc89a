// Framework vector classes s8_vector ... double_vector.
#include "core/zt_vector.h"
#include "python/registration.h"

#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace zt::pyb {
namespace {

template <class T> void declare_zt_vector(py::module_& m, const char* suffix) {
    using V = zt::zt_vector<T>;
    const std::string name = std::string(suffix) + "_vector";
    py::class_<V>(m, name.c_str())
        .def(py::init<>())
        .def(py::init([](const std::vector<T>& items) { return V(items); }))
        .def(py::init([](uint64_t count, T value) {
            V v;
            v.assign(static_cast<size_t>(count), value);
            return v;
        }))
        .def("__getitem__", [](const V& v, uint32_t i) { return v.at(i); })
        .def("__setitem__", [](V& v, uint32_t i, T value) { v.at(i) = value; })
        .def("__len__", [](const V& v) { return v.size(); })
        .def("__str__", [](const V& v) { return v.to_string(" "); })
        .def("__repr__", [](const V& v) { return v.to_string(" "); })
        .def("assign_from", [](V& v, const V& other) { v.assign_from(other); })
        .def("assign_from", [](V& v, const std::vector<T>& other) { v.assign_from(other); })
        .def("insert_to_end", [](V& v, const std::vector<T>& other) { v.insert_to_end(other); })
        .def(
            "__eq__", [](const V& a, const V& b) { return static_cast<const std::vector<T>&>(a) == b; },
            py::is_operator())
        .def("release", &V::release)
        .def("back_pop",
             [](V& v) {
                 if (v.empty()) throw py::index_error("back_pop from an empty vector");
                 return v.back_pop();
             })
        .def("shrink_back",
             [](V& v, uint64_t n) {
                 if (n > v.size())
                     throw py::value_error("shrink_back: " + std::to_string(n) + " is more than the length " +
                                           std::to_string(v.size()));
                 v.shrink_back(n);
             })
        .def("sort", &V::sort)
        .def("fill", [](V& v, T value) { v.fill(value); })
        .def("is_present", [](const V& v, T value) { return v.is_present(value); })
        .def("to_string", [](const V& v, const std::string& sep) { return v.to_string(sep.c_str()); });
}

} // namespace

void bind_zt_vectors(py::module_& m) {
    declare_zt_vector<signed char>(m, "s8");
    declare_zt_vector<unsigned char>(m, "u8");
    declare_zt_vector<int>(m, "int");
    declare_zt_vector<unsigned int>(m, "u32");
    declare_zt_vector<long>(m, "s64");
    declare_zt_vector<unsigned long>(m, "u64");
    declare_zt_vector<float>(m, "float");
    declare_zt_vector<double>(m, "double");
}

} // namespace zt::pyb
