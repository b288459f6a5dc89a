// Calls into the witness, LP storage and formula encoder types.
#include "app/model_bridge.h"

#include "encoder/encoder_param.h"
#include "encoder/encoding_runs.h"
#include "encoder/formula_encoder.h"
#include "model/lp_storage.h"
#include "model/witness_data.h"
#include "model/witness_interpreter.h"

namespace zt::frame_detail {

bool witness_is_empty(const wit::witness_data& witness) {
    return witness.is_empty();
}

uint64_t witness_variable_count(const wit::witness_data& witness) {
    return witness.get_variable_count();
}

void interpreter_forget_applied(wit::witness_interpreter& interpreter) {
    interpreter.forget_applied();
}

// Takes the shared pointer because that is what the interpreter is given; the result is the
// interpreter's own, which apply_sat_witness_data logs and returns.
bool interpreter_apply_sat(wit::witness_interpreter& interpreter, const std::shared_ptr<wit::witness_data>& witness) {
    return interpreter.apply_sat_witness(witness);
}

bool lp_storage_is_empty(const lp::lp_storage& storage) {
    return storage.is_empty();
}

bool lp_storage_has_no_columns(const lp::lp_storage& storage) {
    return storage.get_col_count() == 0;
}

bool interpreter_apply_lp(wit::witness_interpreter& interpreter, const std::shared_ptr<lp::lp_storage>& storage,
                          const std::shared_ptr<lp::lp_solution>& solution) {
    return interpreter.apply_lp_solution(storage, solution);
}

std::unique_lock<std::shared_mutex> hold_out_encodings() {
    // Locks the shared mutex exclusively and hands ownership to the caller. The returned object
    // must be kept for as long as encodings have to stay out, since destroying it unlocks at once.
    return std::unique_lock<std::shared_mutex>(enc::encoding_services_lock());
}

std::shared_ptr<enc::formula_encoder> new_formula_encoder(const std::string& name) {
    auto encoder = std::make_shared<enc::formula_encoder>();
    // Null replaces an encoder whose setup failed, so create_formula_encoder can test the pointer
    // alone and never stores a half-initialised one.
    return encoder->init_encoder(name) ? encoder : nullptr;
}

void register_encoder_params(store::i_param_manager& manager) {
    // Registers into the manager passed in, not into one looked up through the process-wide root.
    enc::encoder_param::init_map(manager);
}

} // namespace zt::frame_detail
