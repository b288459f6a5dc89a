/*
 * Builds the engine implementation behind its handle and registers the parameter table, which
 * needs a global root with a parameter manager; without one the table is skipped. Whether the
 * engine is enabled is read from parameter 301 at each call.
 */
#include "engines/lp/keld/keld_algorithm.h"

#include "core/root.h"
#include "engines/lp/keld/keld_algorithm_impl.h"
#include "engines/lp/keld/keld_param.h"
#include "engines/lp/readers/keld_params.h"

namespace zt::keld {

keld_algorithm::keld_algorithm() {
    impl_ = std::make_shared<keld_algorithm_impl>();
    zt::global_root* root = zt::global_root::s_instance;
    if (zt::store::i_param_manager* params = root != nullptr ? root->param_manager() : nullptr)
        keld_param::init_map(*params);
}

bool keld_algorithm::is_enabled() const {
    return is_enable();
}

bool keld_algorithm::is_enable() {
    return keld_bool_param(301);
}

std::shared_ptr<keld_algorithm_impl> keld_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<keld_algorithm_impl>(impl_);
}

} // namespace zt::keld
