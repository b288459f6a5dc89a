// The formula_encoder class. This build has no formula-language compiler: every method logs that
// the encoder is not available and returns False.
#include "core/log_manager.h"
#include "core/static_string.h"
#include "encoder/formula_encoder.h"
#include "python/registration.h"

#include <memory>

namespace py = pybind11;

namespace zt::pyb {

void pybind_submodule_zt_encoder(py::module_& m) {
    py::class_<zt::enc::formula_encoder, std::shared_ptr<zt::enc::formula_encoder>> cls(m, "formula_encoder");
    cls.def(py::init<>());
    static const char* const methods[] = {
        "set_force_wcnf_mode", "get_model_name", "get_cnf_storage", "set_witness", "set_another_witness",
        "create_variables", "get_business_vars_count", "append_hard_constraint_str_to_file",
        "append_soft_constraint_str_to_file", "add_to_file_constraint", "add_constraint", "add_target",
        "add_soft_constraint", "generate_cnf", "check_another_witness", "run_print", "reset", "save_metrics_json",
        "save_metrics_csv", "get_var_mapping"};
    for (const char* name : methods) {
        cls.def(name, [name](zt::enc::formula_encoder&, py::args) {
            logs::print_log(logs::error, logs::encd, 0, name, __LINE__, [name] {
                return ssb("Formula encoder is not available in this build: <%s> does nothing.", name).c_str();
            });
            return false;
        });
    }
}

} // namespace zt::pyb
