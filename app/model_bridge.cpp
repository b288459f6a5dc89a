// Calls into the witness, LP storage and formula encoder types. Those types are not part of the
// library yet: no object of them can exist, so every answer here is the one for an absent object
// (empty witness and storage, nothing applied, no encoder, no encoder parameters).
#include "app/model_bridge.h"

namespace zt::frame_detail {

bool witness_is_empty(const wit::witness_data&) {
    return true;
}

uint64_t witness_variable_count(const wit::witness_data&) {
    return 0;
}

bool interpreter_apply_sat(wit::witness_interpreter&, const std::shared_ptr<wit::witness_data>&) {
    return false;
}

bool lp_storage_is_empty(const lp::lp_storage&) {
    return true;
}

bool interpreter_apply_lp(wit::witness_interpreter&, const std::shared_ptr<lp::lp_storage>&,
                          const std::shared_ptr<lp::lp_solution>&) {
    return false;
}

std::shared_ptr<enc::formula_encoder> new_formula_encoder(const std::string&) {
    return nullptr;
}

void register_encoder_params(store::i_param_manager&) {}

} // namespace zt::frame_detail
