// LP solution, LP storage and LP model classes. Per-index access is range-checked (IndexError)
// because the native accessors are not.
#include "model/lp_solution.h"
#include "python/bind_main.h"
#include "python/registration.h"

#include <memory>

namespace py = pybind11;

namespace zt::pyb {

void bind_lp_storage(py::module_& m) {
    using zt::lp::lp_solution;
    using zt::math::vec_t;
    py::class_<lp_solution, std::shared_ptr<lp_solution>>(m, "lp_solution")
        .def(py::init<>())
        .def("init", &lp_solution::init)
        .def("set", &lp_solution::set)
        .def("fill_from", &lp_solution::fill_from)
        .def("resize_x", &lp_solution::resize_x)
        .def("get_x_size", &lp_solution::get_x_size)
        .def("get_full_x", [](const lp_solution& s) { return vec_t<double>(s.get_full_x()); })
        .def("set_full_x", &lp_solution::set_full_x)
        .def("get_x",
             [](const lp_solution& s, uint64_t i) {
                 check_index(i, s.get_x_size());
                 return s.get_x(i);
             })
        .def("set_x",
             [](lp_solution& s, uint64_t i, double v) {
                 check_index(i, s.get_x_size());
                 s.set_x(i, v);
             })
        .def("add_x",
             [](lp_solution& s, uint64_t i, double v) {
                 check_index(i, s.get_x_size());
                 s.add_x(i, v);
             })
        .def("get_objective_value", &lp_solution::get_objective_value)
        .def("set_objective_value", &lp_solution::set_objective_value);
}

} // namespace zt::pyb
