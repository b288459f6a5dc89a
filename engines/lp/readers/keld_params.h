#pragma once
// Reads of the keld. parameters through the process-wide service root (false/0 without one).
#include "core/param_manager.h"
#include "core/root.h"

namespace zt::keld {

inline constexpr zt::store::param c_param_linear_parser_verbose_mode = 302;
inline constexpr zt::store::param c_param_mpsc_out_mps_file_saving = 303;
inline constexpr zt::store::param c_param_saving_statistics = 305;

inline bool keld_bool_param(zt::store::param id) {
    zt::global_root* root = zt::global_root::s_instance;
    zt::store::i_param_manager* params = root != nullptr ? root->param_manager() : nullptr;
    return params != nullptr && params->get_bool(id);
}

} // namespace zt::keld
