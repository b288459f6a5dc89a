#pragma once
// The KELD parameters the parallel MIP reads for every worker's HiGHS run: 319 keld.pmip_abs_gap
// and 320 keld.pmip_rel_gap (both 0 while the KELD table is not registered).
#include "core/param_manager.h"
#include "core/root.h"

namespace zt::keld::pmip {

inline double keld_double_param(zt::store::param id) {
    zt::global_root* root = zt::global_root::s_instance;
    zt::store::i_param_manager* params = root ? root->param_manager() : nullptr;
    if (params == nullptr || !params->is_value_exist(id, zt::store::value_type::vt_double)) return 0.0;
    return params->get_double(id);
}

inline double pmip_abs_gap() { return keld_double_param(319); }
inline double pmip_rel_gap() { return keld_double_param(320); }

} // namespace zt::keld::pmip
