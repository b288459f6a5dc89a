#pragma once
// Registration functions called by the module entry, one per (sub)module.
#include <pybind11/pybind11.h>

namespace zt::py {
void pybind_submodule_zt(pybind11::module_& m);
void pybind_submodule_bxpr(pybind11::module_& m);
void pybind_submodule_vevo(pybind11::module_& m);
void pybind_submodule_pbct(pybind11::module_& m);
} // namespace zt::py
