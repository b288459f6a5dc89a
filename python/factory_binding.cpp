// Top-level content of the module, registered in its fixed order (a class named as another's base
// or argument type is always registered before it).
#include "python/registration.h"

namespace zt::pyb {

void pybind_submodule_zt(pybind11::module_& m) {
    bind_enums(m);
    bind_mdn(m);
    bind_static_strings(m);
    bind_dense(m);
    bind_sparse(m);
    bind_zt_vectors(m);
    bind_lp_records(m);
    bind_sat_storage(m);
    bind_lp_storage(m);
    bind_manager(m);
    pybind_submodule_zt_encoder(m);
}

} // namespace zt::pyb
