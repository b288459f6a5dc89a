#include "engines/lp/keld/keld_algorithm.h"

#include "app/engine_placeholders.h"
#include "core/root.h"
#include "engines/lp/keld/keld_param.h"

namespace zt::keld {

keld_algorithm::keld_algorithm() {
    impl_ = std::make_shared<zt::engine_placeholder_impl>(zt::get_engine_placeholder_info(zt::algorithm_type::keld));
    zt::global_root* root = zt::global_root::s_instance;
    if (zt::store::i_param_manager* params = root != nullptr ? root->param_manager() : nullptr)
        keld_param::init_map(*params);
}

bool keld_algorithm::is_enabled() const {
    return is_enable();
}

bool keld_algorithm::is_enable() {
    return zt::engine_placeholder_enabled(zt::algorithm_type::keld);
}

} // namespace zt::keld
