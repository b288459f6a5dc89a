#pragma once
// The frame's calls into the witness, LP storage and formula encoder types, gathered in one place so
// that the frame's own sources need only their forward declarations.
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace zt::wit {
class witness_data;
class witness_interpreter;
}
namespace zt::lp {
class lp_storage;
class lp_solution;
}
namespace zt::enc {
class formula_encoder;
}
namespace zt::store {
class i_param_manager;
}

namespace zt::frame_detail {

// True when the witness has no variables or no literals.
bool witness_is_empty(const wit::witness_data& witness);
uint64_t witness_variable_count(const wit::witness_data& witness);
// The interpreter gives no values until the next apply (a run that answers nothing leaves none).
void interpreter_forget_applied(wit::witness_interpreter& interpreter);
bool interpreter_apply_sat(wit::witness_interpreter& interpreter, const std::shared_ptr<wit::witness_data>& witness);

// True when the storage lacks rows, columns, matrix cells or objective coefficients.
bool lp_storage_is_empty(const lp::lp_storage& storage);
// True when the storage has no columns: the one thing a solution needs to be mapped back (a
// feasibility model without objective, or a bounds-only model, still has its solution applied).
bool lp_storage_has_no_columns(const lp::lp_storage& storage);
bool interpreter_apply_lp(wit::witness_interpreter& interpreter, const std::shared_ptr<lp::lp_storage>& storage,
                          const std::shared_ptr<lp::lp_solution>& solution);

// A new encoder that took its name and parameters, or null when it could not be set up.
std::shared_ptr<enc::formula_encoder> new_formula_encoder(const std::string& name);
void register_encoder_params(store::i_param_manager& manager);
// Waits for the encodings going on and keeps new ones from beginning while the lock is held.
std::unique_lock<std::shared_mutex> hold_out_encodings();

} // namespace zt::frame_detail
