// The seven engine handles, created in type order (which is also the order their parameter tables
// are registered in).
#include "app/base_factory.h"
#include "app/engine_placeholders.h"
#include "engines/dade/engine/dade_algorithm.h"
#include "engines/lp/keld/keld_algorithm.h"
#include "engines/lp/lp_engine_handles.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "engines/zavi/zavi_algorithm.h"
#include "engines/vaza/engine/vaza_algorithm.h"

namespace zt {

bool base_factory::create_algorithms() {
    bool ok = create_one_algorithm<vaza::vaza_algorithm>(algorithm_type::vaza, algorithms_);
    ok = create_one_algorithm<dade::dade_algorithm>(algorithm_type::dade, algorithms_) && ok;
    ok = create_one_algorithm<rure::rure_algorithm>(algorithm_type::rure, algorithms_) && ok;
    ok = create_one_algorithm<omsat::zavi_algorithm>(algorithm_type::zavi, algorithms_) && ok;
    ok = create_one_algorithm<keld::keld_algorithm>(algorithm_type::keld, algorithms_) && ok;
    algorithms_[algorithm_type::vevo] = linhg::make_vevo_algorithm();
    algorithms_[algorithm_type::scip] = scipa::make_scip_algorithm();
    return ok;
}

} // namespace zt
