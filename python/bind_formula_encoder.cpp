// The formula_encoder class: named variable arrays and constraint texts to a weighted clause
// storage and a variable mapping. Arguments are positional; generate_cnf runs without the GIL.
// An initialised encoder reaches the services of its manager (logs, parameters): every method
// raises RuntimeError once that manager is gone ("talvex: no manager exists" while none exists,
// "talvex: the manager that made this formula encoder is gone" under a later one); the manager's
// stop and deletion ask a generate_cnf running in another thread to stop and wait for it, and its
// init waits for it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/root.h"
#include "core/run_stop.h"
#include "encoder/encoding_runs.h"
#include "encoder/formula_encoder.h"
#include "model/cnf_storage.h"
#include "model/var_mapping.h"
#include "python/bind_main.h"
#include "python/interpreter_end.h"
#include "python/one_call.h"
#include "python/registration.h"
#include "python/stop_on_interrupt.h"

namespace py = pybind11;

namespace zt::pyb {

namespace {

using enc::formula_encoder;
using zt::call_gate;

// An initialised encoder reaches the services of the manager that made it; once that manager is
// gone it must not run, whatever manager came after it (whose parameters and logs are not the ones
// it was made with). An encoder that was never initialised refuses every call by itself.
void require_services(const formula_encoder& self) {
    if (!self.is_initialized()) return;
    require_root();
    if (global_root::s_instance.load()->serial() != self.root_serial())
        throw std::runtime_error("talvex: the manager that made this formula encoder is gone");
}

// A name longer than the encoder's names hold and a shape that cannot be numbered raise ValueError
// naming them, before anything is added.
void create_variables(formula_encoder& self, const std::string& name, const zt::zt_vector<int>& dims) {
    require_services(self);
    const std::string refusal = self.shape_refusal(name, dims);
    if (!refusal.empty()) throw py::value_error(refusal);
    self.create_variables(name, dims);
}

// A soft constraint weight: an int (any object with __index__ but a float), taken exactly. A
// negative one, or one above 2^63 - 1 that no soft clause can hold, raises ValueError naming it.
uint64_t soft_constraint_weight(const py::handle& value) {
    PyObject* o = value.ptr();
    if (PyFloat_Check(o) || !PyIndex_Check(o)) {
        throw py::type_error(std::string("talvex: a soft constraint weight must be an int, not ") +
                             Py_TYPE(o)->tp_name);
    }
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(o));
    if (!index) throw py::error_already_set();
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow == 0 && v == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow == 0 && v >= 0) return static_cast<uint64_t>(v);
    const bool negative = overflow != 0 ? overflow < 0 : v < 0;
    const char* rule =
        negative ? "a weight must not be negative" : "a weight above 9223372036854775807 cannot be held";
    throw py::value_error("talvex: the soft constraint weight " + std::string(py::str(index)) +
                          " is refused: " + rule);
}

// A member function bound as a method that first checks for the services.
template <class R, class... A>
auto live(R (formula_encoder::*f)(A...)) {
    return [f](formula_encoder& self, A... a) -> R {
        require_services(self);
        return (self.*f)(std::forward<A>(a)...);
    };
}
template <class R, class... A>
auto live(R (formula_encoder::*f)(A...) const) {
    return [f](const formula_encoder& self, A... a) -> R {
        require_services(self);
        return (self.*f)(std::forward<A>(a)...);
    };
}

// The rules of an encoder's calls: a refused call returns False (other results raise). In a forked
// child the encoder a parent's encoding left is used again after reset().
struct encoder_calls : one_call_rules {
    using object = formula_encoder;
    static constexpr const char* class_text = "formula_encoder";
    static constexpr logs::module_type module = logs::module_type::encd;
    static constexpr const char* renewal = "reset()";
    static call_gate& gate(formula_encoder& e) { return e.calls(); }
};

} // namespace

void pybind_submodule_zt_encoder(py::module_& m) {
    using ints = zt::zt_vector<int>;
    one_call_class<encoder_calls, formula_encoder, std::shared_ptr<formula_encoder>>(m, "formula_encoder")
        .constructor(py::init<>())
        .def("set_force_wcnf_mode", live(&formula_encoder::set_force_wcnf_mode))
        .query("get_model_name", live(&formula_encoder::get_model_name))
        .query("get_cnf_storage", live(&formula_encoder::get_cnf_storage))
        .def("set_witness", live(&formula_encoder::set_witness))
        .def("set_another_witness", live(&formula_encoder::set_another_witness))
        .def("create_variables", &create_variables)
        .def("create_variables",
             [](formula_encoder& self, const std::string& name, const std::vector<int>& dims) {
                 create_variables(self, name, ints(dims.begin(), dims.end()));
             })
        .query("get_business_vars_count", live(&formula_encoder::get_business_vars_count))
        .def("append_hard_constraint_str_to_file", live(&formula_encoder::append_hard_constraint_str_to_file))
        .def("append_soft_constraint_str_to_file", live(&formula_encoder::append_soft_constraint_str_to_file))
        .def("add_to_file_constraint", live(&formula_encoder::add_to_file_constraint))
        .def("add_constraint", live(&formula_encoder::add_constraint))
        .def("add_target", live(&formula_encoder::add_target))
        .def("add_soft_constraint",
             [](formula_encoder& self, const std::string& expression, const std::string& foralls,
                const py::object& weight, bool minimize) {
                 require_services(self);
                 self.add_soft_constraint(expression, foralls, soft_constraint_weight(weight), minimize);
             })
        .def("generate_cnf",
             [](formula_encoder& self) {
                 // Registered first: a stop or deletion that comes once the use is counted asks
                 // this run to stop.
                 enc::encoding_run run;
                 // Taken next: a run that meets the manager's stop or deletion going on begins
                 // after it, and then finds the services as they are left.
                 service_use use(service_need::run);
                 require_services(self);
                 // Ctrl-C stops the encoding, which then raises KeyboardInterrupt.
                 stop_on_interrupt interrupt(stop_on_interrupt::after_stop::raises);
                 bool generated = false;
                 {
                     gil_released nogil;
                     // Ends the use before the GIL is taken back: a stop or deletion may be waiting for it.
                     struct end_first {
                         service_use& use;
                         ~end_first() { use.end(); }
                     } ending{use};
                     const run_stop_scope stop(run.state());
                     generated = self.generate_cnf();
                 }
                 interrupt.end();
                 return generated;
             })
        .query("check_another_witness", live(&formula_encoder::check_another_witness))
        .query("run_print", live(&formula_encoder::run_print))
        .def_as(call_kind::renew, "reset", live(&formula_encoder::reset))
        .query("save_metrics_json", live(&formula_encoder::save_metrics_json))
        .query("save_metrics_csv", live(&formula_encoder::save_metrics_csv))
        .query("get_var_mapping", live(&formula_encoder::get_var_mapping));
}

} // namespace zt::pyb
