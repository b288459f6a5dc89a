#include "encoder/formula_encoder.h"

#include "core/log_manager.h"
#include "core/static_string.h"

namespace zt::enc {

bool formula_encoder::init_encoder(const std::string& name) {
    name_ = name;
    logs::print_log(logs::level_type::warning, logs::module_type::encd, 0, "init_encoder", __LINE__, [] {
        return ssb("formula encoder failed to initialize.", "").c_str();
    });
    logs::print_log(logs::level_type::error, logs::module_type::encd, 0, "init_encoder", __LINE__, [] {
        return ssb("The formula language compiler is not part of this build.", "").c_str();
    });
    return false;
}

} // namespace zt::enc
