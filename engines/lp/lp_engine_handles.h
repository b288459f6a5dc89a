#pragma once
// Constructors of the LP engine handles for the engine registry, so the frame needs no HiGHS header.
#include <memory>

#include "app/algorithm_base.h"

namespace linhg {
std::shared_ptr<zt::algorithm_base> make_vevo_algorithm();
} // namespace linhg

namespace scipa {
std::shared_ptr<zt::algorithm_base> make_scip_algorithm();
} // namespace scipa
