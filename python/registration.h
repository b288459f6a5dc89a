#pragma once
// Registration functions of the module, called by the module entry in a fixed order. Each group of
// classes lives in its own bind_<area>.cpp.
#include <pybind11/pybind11.h>

namespace zt::pyb {

// Submodules.
void pybind_submodule_zt(pybind11::module_& m);
void pybind_submodule_bxpr(pybind11::module_& m);
void pybind_submodule_vevo(pybind11::module_& m);
void pybind_submodule_pbct(pybind11::module_& m);

// Top-level groups, in the order pybind_submodule_zt calls them.
void bind_enums(pybind11::module_& m);              // the seven top-level enumerations
void bind_mdn(pybind11::module_& m);                // mdn_shape, create_ushape/create_uinfo, mdn_array_*
void bind_static_strings(pybind11::module_& m);     // num_string, name_string, us_string
void bind_dense(pybind11::module_& m);              // vec_*, mat_*
void bind_sparse(pybind11::module_& m);             // sp_cell_*, mat_cell_*, sp_vec_*, sp_mat_*
void bind_zt_vectors(pybind11::module_& m);         // s8_vector ... double_vector
void bind_lp_records(pybind11::module_& m);         // row_info, column_info, variable_block_info, linear_expression
void bind_sat_storage(pybind11::module_& m);        // propagator_data ... witness_interpreter
void bind_lp_storage(pybind11::module_& m);         // lp_solution, lp_storage, lp_model
void bind_manager(pybind11::module_& m);            // manager, infin, no_index, log functions
void pybind_submodule_zt_encoder(pybind11::module_& m); // formula_encoder

} // namespace zt::pyb
