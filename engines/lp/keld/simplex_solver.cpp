/*
 * Puts one dual simplex member behind a mode check and hands it each stage of an LP solve. init
 * copies the mode and the verify switch from the parameter manager, and solve, verify and
 * show_result test those copies, so init has to run first. With the mode still at 0, solve returns
 * unsat without calling the dual simplex. Loading does not look at the mode, so a model may load
 * and still not be solved.
 */
#include "engines/lp/keld/simplex_solver.h"

#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/keld_log.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

constexpr int c_dual_simplex_mode = 1;

} // namespace

bool simplex_solver::init_memory() {
    return true;
}

bool simplex_solver::init() {
    zt::global_root* root = zt::global_root::s_instance;
    if (zt::store::i_param_manager* p = root != nullptr ? root->param_manager() : nullptr) {
        verify_ = p->get_bool(310);
        simplex_mode_ = p->get_int(317);
    }
    // Both results are taken before they are combined, so the dual simplex is initialised whatever
    // init_memory returns.
    const bool memory = init_memory();
    const bool simplex = dual_simplex_.init();
    return memory && simplex;
}

bool simplex_solver::is_loadable(const std::shared_ptr<zt::lp::lp_storage>& storage) {
    return storage && storage->get_col_count() != 0 && !storage->get_objective().empty() &&
           (storage->get_row_count() == 0 || storage->get_cell_count() != 0);
}

bool simplex_solver::load_from_storage(std::shared_ptr<zt::lp::lp_storage>& storage) {
    if (is_loadable(storage)) return dual_simplex_.load_from_storage(storage);
    log_keld(level_type::warning, "load_from_storage", __LINE__,
             [] { return zt::ssb("Input storage is empty.", "").c_str(); });
    return false;
}

zt::result_status simplex_solver::solve() {
    section("solving");
    solving_timer_.start();
    const bool ok = simplex_mode_ == c_dual_simplex_mode && dual_simplex_.solve();
    solving_timer_.stop();
    return ok ? zt::result_status::sat : zt::result_status::unsat;
}

bool simplex_solver::verify() {
    // True here means only that no check was asked for; with the switch on, a mode other than 1
    // gives false.
    if (!verify_) return true;
    section("verify");
    return simplex_mode_ == c_dual_simplex_mode && dual_simplex_.solution_verification();
}

void simplex_solver::show_result() {
    if (simplex_mode_ == c_dual_simplex_mode) dual_simplex_.show_result();
}

void simplex_solver::section(const char* name) {
    log_keld(level_type::notice, "section", __LINE__, [name] {
        return zt::ssb("----- ------------------------------ [SECTION = %s] -----------------------------------", name)
            .c_str();
    });
}

} // namespace zt::keld
