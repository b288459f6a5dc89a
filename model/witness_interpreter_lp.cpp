// LP half of the witness interpreter: solutions mapped back onto the variable blocks of a storage.
#include "core/static_string.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "model/model_log.h"
#include "model/witness_interpreter.h"

namespace zt::wit {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

// Only columns are needed to map a solution back, so a feasibility model (no objective) or a
// bounds-only model (no rows or cells) still answers.
bool has_columns(const std::shared_ptr<zt::lp::lp_storage>& storage) {
    return storage && storage->get_col_count() > 0;
}

bool has_values(const std::shared_ptr<zt::lp::lp_solution>& solution) {
    return solution && solution->get_x_size() > 0;
}

} // namespace

// Stores the pair only after every check has passed, so a refused call leaves the earlier storage
// and solution in place. Both are shared, not copied, and must stay unchanged for as long as
// values are read through them.
bool witness_interpreter::apply_lp_solution(const std::shared_ptr<zt::lp::lp_storage>& storage,
                                            const std::shared_ptr<zt::lp::lp_solution>& solution) {
    if (!has_columns(storage)) {
        log_core(level_type::warning, "apply_lp_solution", __LINE__,
                 [] { return zt::ssb("LP storage is empty", "").c_str(); });
        return false;
    }
    if (!has_values(solution)) {
        log_core(level_type::warning, "apply_lp_solution", __LINE__,
                 [] { return zt::ssb("LP solution is empty", "").c_str(); });
        return false;
    }
    // Extra values are accepted, missing ones are not: with 3 columns, 5 values pass and 2 are
    // refused.
    if (solution->get_x_size() < storage->get_col_count()) {
        log_core(level_type::error, "apply_lp_solution", __LINE__, [&] {
            return zt::ssb("LP solution data(X) is too small: Input LP storage has <%zd> vars, LP solution has <%zd> "
                           "vars.",
                           static_cast<int64_t>(storage->get_col_count()), static_cast<int64_t>(solution->get_x_size()))
                .c_str();
        });
        return false;
    }
    storage_ = storage;
    solution_ = solution;
    return true;
}

// Finds the block by name, then copies its slice of the solution into a new array. It needs no
// mapping tables and no SAT witness, only a pair kept by apply_lp_solution.
std::shared_ptr<witness_interpreter::lp_array> witness_interpreter::get_lp_var_values(const std::string& name) const {
    // Also catches a call made before any apply, or after forget_applied or reset_data, when both
    // pointers are null.
    if (!has_columns(storage_)) {
        log_core(level_type::warning, "get_lp_var_values", __LINE__,
                 [] { return zt::ssb("LP storage is empty (%s)", "get_lp_var_values").c_str(); });
        return nullptr;
    }
    if (!has_values(solution_)) {
        log_core(level_type::warning, "get_lp_var_values", __LINE__,
                 [] { return zt::ssb("LP solution is empty (%s)", "get_lp_var_values").c_str(); });
        return nullptr;
    }
    // The block of the name as given: a name cut to a block's kept name finds no other block.
    const zt::lp::variable_block_info* block = storage_->find_var_block(name);
    if (block == nullptr || !block->is_valid()) {
        log_core(level_type::warning, "get_lp_var_values", __LINE__,
                 [&] { return zt::ssb("Variable block for <%s> is missing.", name).c_str(); });
        return nullptr;
    }
    const uint64_t shift = block->get_initial_shift();
    const uint64_t count = block->get_item_count();
    // The apply step compared only the column count, so the block's own end is checked before
    // reading. A block with shift 4 and 3 items reads values 4, 5 and 6 and needs at least 7 in
    // the solution.
    if (solution_->get_x_size() < shift + count) {
        log_core(level_type::error, "get_lp_var_values", __LINE__, [&] {
            return zt::ssb("Variable block size(%zd) exceeds the number of solution variables (%zd)",
                           static_cast<int64_t>(shift + count), static_cast<int64_t>(solution_->get_x_size()))
                .c_str();
        });
        return nullptr;
    }
    auto values = std::make_shared<lp_array>(block->get_shape());
    // Item k of the block goes to linear position k of the array, so the block's columns must
    // follow the array's position order.
    for (uint64_t k = 0; k < count; ++k) values->set_by_pos(solution_->get_x(shift + k), k);
    return values;
}

} // namespace zt::wit
