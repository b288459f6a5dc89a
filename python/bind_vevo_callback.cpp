// The submodule vevo.cb: the callback type enumeration and the two records HiGHS hands to a user
// callback. Vector fields read as read-only copies: a view into the record would outlive the
// vectors HiGHS refills and frees.
#include "python/vevo_solver.h"

namespace zt::pyb::vevo {

namespace {

// The getter of a vector field: a new read-only numpy array holding a copy of the vector.
template <class R, class T>
auto make_readonly_ptr(std::vector<T> R::*member) {
    // The lambda captures just the pointer to member, so one template serves vectors of any
    // element type: a std::vector<double> field yields a float64 array. The copy is made anew on
    // each read, so two reads of the same attribute give two separate arrays.
    return [member](const R& r) {
        py::array_t<T> a = copy_array(r.*member);
        // The flag is cleared after the values are in. An assignment such as out.mip_solution[0] =
        // 1 then raises in Python instead of changing a copy that HiGHS never sees.
        a.attr("flags").attr("writeable") = false;
        return a;
    };
}

// Turns a null highs pointer into a Python ValueError whose text starts with the method's name. It
// has to run before any call that works through that pointer.
void require_solver(const HighsCallbackInput& in, const char* method) {
    if (in.highs == nullptr) throw py::value_error(std::string(method) + ": the callback input belongs to no solver");
}

} // namespace

// Fills the submodule cb. The enumeration's export_values also puts its values directly into cb,
// so both cb.kCallbackMipSolution and cb.VevoCallbackType.kCallbackMipSolution work.
void bind_vevo_callback(py::module_& m) {
    // module_local keeps the registration private to this extension. Without it, another extension
    // that binds the same HiGHS type in one process would clash with this one when it is loaded.
    py::enum_<HighsCallbackType>(m, "VevoCallbackType", py::module_local())
        .value("kCallbackMin", kCallbackMin)
        .value("kCallbackLogging", kCallbackLogging)
        .value("kCallbackSimplexInterrupt", kCallbackSimplexInterrupt)
        .value("kCallbackIpmInterrupt", kCallbackIpmInterrupt)
        .value("kCallbackMipSolution", kCallbackMipSolution)
        .value("kCallbackMipImprovingSolution", kCallbackMipImprovingSolution)
        .value("kCallbackMipLogging", kCallbackMipLogging)
        .value("kCallbackMipInterrupt", kCallbackMipInterrupt)
        .value("kCallbackMipGetCutPool", kCallbackMipGetCutPool)
        .value("kCallbackMipDefineLazyConstraints", kCallbackMipDefineLazyConstraints)
        .value("kCallbackMipUserSolution", kCallbackMipUserSolution)
        .value("kCallbackMax", kCallbackMax)
        .value("kNumCallbackType", kNumCallbackType)
        .export_values();

    using O = HighsCallbackOutput;
    // Scalar fields are read and written in the record itself. Vector fields have a getter and no
    // setter, so assigning to one raises AttributeError.
    py::class_<O>(m, "VevoCallbackOutput", py::module_local())
        .def(py::init<>())
        .def_readwrite("log_type", &O::log_type)
        .def_readwrite("running_time", &O::running_time)
        .def_readwrite("simplex_iteration_count", &O::simplex_iteration_count)
        .def_readwrite("ipm_iteration_count", &O::ipm_iteration_count)
        .def_readwrite("pdlp_iteration_count", &O::pdlp_iteration_count)
        .def_readwrite("objective_function_value", &O::objective_function_value)
        .def_readwrite("mip_node_count", &O::mip_node_count)
        .def_readwrite("mip_primal_bound", &O::mip_primal_bound)
        .def_readwrite("mip_dual_bound", &O::mip_dual_bound)
        .def_readwrite("mip_gap", &O::mip_gap)
        .def_property_readonly("mip_solution", make_readonly_ptr(&O::mip_solution))
        .def_readwrite("cutpool_num_col", &O::cutpool_num_col)
        .def_readwrite("cutpool_num_cut", &O::cutpool_num_cut)
        .def_property_readonly("cutpool_start", make_readonly_ptr(&O::cutpool_start))
        .def_property_readonly("cutpool_index", make_readonly_ptr(&O::cutpool_index))
        .def_property_readonly("cutpool_value", make_readonly_ptr(&O::cutpool_value))
        .def_property_readonly("cutpool_lower", make_readonly_ptr(&O::cutpool_lower))
        .def_property_readonly("cutpool_upper", make_readonly_ptr(&O::cutpool_upper));

    using I = HighsCallbackInput;
    // user_solution cannot be assigned; values go in through setSolution. Its two overloads share
    // one name and pybind11 tries them in the order registered here, so keep that order when
    // adding another.
    py::class_<I>(m, "VevoCallbackInput", py::module_local())
        .def(py::init<>())
        .def_readwrite("user_interrupt", &I::user_interrupt)
        .def_readwrite("user_has_solution", &I::user_has_solution)
        .def_property_readonly("user_solution", make_readonly_ptr(&I::user_solution))
        .def("setSolution", &hg_setcbSolution)
        .def("setSolution", &hg_setcbSparseSolution)
        .def("repairSolution", [](I& in) {
            // The check comes first because Python can build an input with the default
            // constructor, outside any callback.
            require_solver(in, "repairSolution");
            return in.repairSolution();
        });
}

} // namespace zt::pyb::vevo
