// Registration groups that are not bound yet.
#include "python/registration.h"

namespace zt::pyb {
void pybind_submodule_vevo(pybind11::module_&) {}
} // namespace zt::pyb
