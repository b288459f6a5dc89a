#pragma once
// The keld. parameter table (ids 301-321), registered in one merge by the KELD engine handle.
#include "core/param_manager.h"

namespace zt::keld {

class keld_param {
public:
    static void init_map(zt::store::i_param_manager& manager);
};

// Full title of the KELD engine.
inline constexpr const char* c_keld_full_name = "KELD - dual simplex LP engine of talvex";

} // namespace zt::keld
