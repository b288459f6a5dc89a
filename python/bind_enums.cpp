// The seven top-level enumerations. None is exported into the module namespace and none has
// arithmetic, so a value compares equal only to values of its own enumeration.
#include "app/result_status.h"
#include "core/root.h"
#include "model/cnf_storage.h"
#include "model/lp_records.h"
#include "python/bind_main.h"
#include "python/registration.h"

#include <cstdio>
#include <stdexcept>

namespace py = pybind11;

namespace zt::pyb {

// Guard for code that relies on the global root. It looks at the pointer only at the moment of the
// call, so it has to run before each use and not once at import. Python sees the exception as a
// RuntimeError.
void require_root() {
    if (global_root::s_instance == nullptr) throw std::runtime_error("talvex: no manager exists");
}

void check_index(uint64_t i, uint64_t n) {
    // An index below the count returns at once, so the message is built only on failure. With n =
    // 0 each index fails. Python receives an IndexError.
    if (i < n) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "vector::_M_range_check: __n (which is %llu) >= this->size() (which is %llu)",
                  static_cast<unsigned long long>(i), static_cast<unsigned long long>(n));
    throw std::out_of_range(buf);
}

// Should run before functions that use these enumerations as default arguments are bound, because
// pybind11 converts defaults at definition time. Values are reached through their type, as in
// result_status.sat.
void bind_enums(py::module_& m) {
    // The numbers come from the C++ enumerators, while the strings are the names Python scripts
    // depend on.
    py::enum_<result_status>(m, "result_status")
        .value("unknown", result_status::unknown)
        .value("sat", result_status::sat)
        .value("unsat", result_status::unsat)
        .value("unsat_core", result_status::unsat_core)
        .value("optimum", result_status::optimum)
        .value("error", result_status::error)
        .value("timeout", result_status::timeout)
        .value("abort", result_status::abort);
    // Python sees log_level_type although the C++ type is log_level. Its "unknown" and "error"
    // also occur in result_status, so exporting both into the module would make one overwrite the
    // other.
    py::enum_<log_level>(m, "log_level_type")
        .value("unknown", log_level::unknown)
        .value("alert", log_level::alert)
        .value("critical", log_level::critical)
        .value("error", log_level::error)
        .value("warning", log_level::warning)
        .value("notice", log_level::notice)
        .value("info", log_level::info)
        .value("debug", log_level::debug)
        .value("trace", log_level::trace)
        .value("console_only", log_level::console_only)
        .value("file_only", log_level::file_only);
    // The C++ namespaces sat and lp do not appear in Python; these types sit directly in the
    // module, so their names must be unique across namespaces.
    py::enum_<sat::input_sat_format>(m, "input_sat_format")
        .value("cnf", sat::input_sat_format::cnf)
        .value("wcnf", sat::input_sat_format::wcnf);
    py::enum_<algorithm_type>(m, "algorithm_type")
        .value("vaza", algorithm_type::vaza)
        .value("dade", algorithm_type::dade)
        .value("rure", algorithm_type::rure)
        .value("zavi", algorithm_type::zavi)
        .value("keld", algorithm_type::keld)
        .value("vevo", algorithm_type::vevo)
        .value("scip", algorithm_type::scip);
    // "objective" and "unknown" are ordinary values of this type, so a script that handles only
    // the three relations does not cover every value.
    py::enum_<lp::ineq_type>(m, "ineq_type")
        .value("equality", lp::ineq_type::equality)
        .value("less_equal", lp::ineq_type::less_equal)
        .value("greater_equal", lp::ineq_type::greater_equal)
        .value("objective", lp::ineq_type::objective)
        .value("unknown", lp::ineq_type::unknown);
    py::enum_<lp::var_type>(m, "var_type")
        .value("floating", lp::var_type::floating)
        .value("binary", lp::var_type::binary)
        .value("integer", lp::var_type::integer)
        .value("semi", lp::var_type::semi)
        .value("semi_integer", lp::var_type::semi_integer);
    py::enum_<lp::var_scope_type>(m, "var_scope_type")
        .value("positive", lp::var_scope_type::positive)
        .value("negative", lp::var_scope_type::negative)
        .value("free", lp::var_scope_type::free)
        .value("fixed", lp::var_scope_type::fixed)
        .value("boxed", lp::var_scope_type::boxed);
}

} // namespace zt::pyb
