// The formula_encoder class: named variable arrays and constraint texts to a weighted clause
// storage and a variable mapping. Arguments are positional; generate_cnf runs without the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "encoder/formula_encoder.h"
#include "model/cnf_storage.h"
#include "model/var_mapping.h"
#include "python/registration.h"

namespace py = pybind11;

namespace zt::pyb {

void pybind_submodule_zt_encoder(py::module_& m) {
    using enc::formula_encoder;
    using ints = zt::zt_vector<int>;
    py::class_<formula_encoder, std::shared_ptr<formula_encoder>>(m, "formula_encoder")
        .def(py::init<>())
        .def("set_force_wcnf_mode", &formula_encoder::set_force_wcnf_mode)
        .def("get_model_name", &formula_encoder::get_model_name)
        .def("get_cnf_storage", &formula_encoder::get_cnf_storage)
        .def("set_witness", &formula_encoder::set_witness)
        .def("set_another_witness", &formula_encoder::set_another_witness)
        .def("create_variables", &formula_encoder::create_variables)
        .def("create_variables",
             [](formula_encoder& self, const std::string& name, const std::vector<int>& dims) {
                 self.create_variables(name, ints(dims.begin(), dims.end()));
             })
        .def("get_business_vars_count", &formula_encoder::get_business_vars_count)
        .def("append_hard_constraint_str_to_file", &formula_encoder::append_hard_constraint_str_to_file)
        .def("append_soft_constraint_str_to_file", &formula_encoder::append_soft_constraint_str_to_file)
        .def("add_to_file_constraint", &formula_encoder::add_to_file_constraint)
        .def("add_constraint", &formula_encoder::add_constraint)
        .def("add_target", &formula_encoder::add_target)
        .def("add_soft_constraint", &formula_encoder::add_soft_constraint)
        .def("generate_cnf", &formula_encoder::generate_cnf, py::call_guard<py::gil_scoped_release>())
        .def("check_another_witness", &formula_encoder::check_another_witness)
        .def("run_print", &formula_encoder::run_print)
        .def("reset", &formula_encoder::reset)
        .def("save_metrics_json", [](formula_encoder& self, const std::string& path) { self.save_metrics_json(path); })
        .def("save_metrics_csv", [](formula_encoder& self, const std::string& path) { self.save_metrics_csv(path); })
        .def("get_var_mapping", &formula_encoder::get_var_mapping);
}

} // namespace zt::pyb
