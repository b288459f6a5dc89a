// Registration groups that are not bound yet.
#include "python/registration.h"

namespace zt::pyb {
void bind_enums(pybind11::module_&) {}
void bind_lp_records(pybind11::module_&) {}
void bind_sat_storage(pybind11::module_&) {}
void bind_lp_storage(pybind11::module_&) {}
void bind_manager(pybind11::module_&) {}
void pybind_submodule_vevo(pybind11::module_&) {}
} // namespace zt::pyb
