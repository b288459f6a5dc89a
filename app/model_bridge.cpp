// Calls into the witness, LP storage and formula encoder types. Types not yet part of the library
// (LP storage, formula encoder) cannot have objects, so their answers are the ones for an absent
// object (empty storage, nothing applied, no encoder, no encoder parameters).
#include "app/model_bridge.h"

#include "model/witness_data.h"
#include "model/witness_interpreter.h"

namespace zt::frame_detail {

bool witness_is_empty(const wit::witness_data& witness) {
    return witness.is_empty();
}

uint64_t witness_variable_count(const wit::witness_data& witness) {
    return witness.get_variable_count();
}

bool interpreter_apply_sat(wit::witness_interpreter& interpreter, const std::shared_ptr<wit::witness_data>& witness) {
    return interpreter.apply_sat_witness(witness);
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
