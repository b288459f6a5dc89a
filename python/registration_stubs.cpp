// Registration functions of the parts of the module that are not bound yet.
#include "python/registration.h"

namespace zt::py {
void pybind_submodule_zt(pybind11::module_&) {}
void pybind_submodule_bxpr(pybind11::module_&) {}
void pybind_submodule_vevo(pybind11::module_&) {}
void pybind_submodule_pbct(pybind11::module_&) {}
} // namespace zt::py
