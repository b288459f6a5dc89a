/*
 * Drives a two-phase dual simplex over a loaded LP model and leaves the linear algebra to
 * dual_model. init() creates source_model and reads the settings, and has to come first, since
 * loading, solving and verification return false without a model. load_from_storage() fills
 * source_model; solve() copies it into working_model, where phase one runs if the starting basis
 * fails check_feasible(), and then phase two. Both phases share one iteration loop,
 * run_phase_two(), which reports how it ended through its return value and the flags optimum,
 * unbound and unconfirmed. A finished solution is mapped back to the loaded variables and stored
 * in source_model, from where solution_verification() and show_result() read it.
 */
#include "engines/lp/keld/dual_simplex.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/keld_log.h"
#include "math/num_limits.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// Null when the global root does not exist, so the getters below also work in a process that never
// set one up.
zt::store::i_param_manager* params() {
    zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

// The fallback stands in only for an absent parameter manager; when there is one, its answer is
// returned as it is.
bool get_bool(zt::store::param id, bool fallback) {
    zt::store::i_param_manager* p = params();
    return p != nullptr ? p->get_bool(id) : fallback;
}

int get_int(zt::store::param id, int fallback) {
    zt::store::i_param_manager* p = params();
    return p != nullptr ? p->get_int(id) : fallback;
}

const char* bool_text(bool v) {
    return v ? "true" : "false";
}

// Half-width of the band around 0 in which the phase one objective counts as zero; run_phase_one()
// also hands it to confirm_improving_ray() as the threshold.
constexpr double c_phase_one_tolerance = 1e-7;
constexpr unsigned c_refinement_rounds = 3;
constexpr double c_refinement_tolerance = 1e-11;

} // namespace

// Replaces source_model, so a model loaded earlier is dropped. The settings are read here once and
// kept in members: a parameter changed later has no effect until the next init(), except 307,
// which load_from_storage() reads at each load.
bool dual_simplex::init() {
    log_keld(level_type::notice, "init", __LINE__, [] { return zt::ssb("Dual simplex algorithm is started", "").c_str(); });
    source_model = std::make_shared<zt::lp::lp_model>();
    if (!source_model) {
        log_keld(level_type::error, "init", __LINE__, [] { return zt::ssb("Input model cannot be created.", "").c_str(); });
        return false;
    }
    show_basis = get_bool(306, false);
    show_solving = get_bool(309, false);
    show_result_stat = get_bool(308, false);
    solving_frequency = get_int(316, 1000);
    const int limit = get_int(311, 1000000000);
    // The parameter's range starts at 1; a value outside it leaves the largest limit.
    iteration_limit = limit > 0 ? static_cast<uint64_t>(limit) : UINT64_MAX;
    log_keld(level_type::info, "init", __LINE__, [&] {
        return zt::ssb("Show solving = %s; show solving frequency = %d", bool_text(show_solving), solving_frequency)
            .c_str();
    });
    log_keld(level_type::info, "init", __LINE__,
             [&] { return zt::ssb("Dual simplex iteration limit = %d", limit).c_str(); });
    return true;
}

bool dual_simplex::load_from_storage(std::shared_ptr<zt::lp::lp_storage>& storage) {
    if (!source_model) {
        log_keld(level_type::error, "load_from_storage", __LINE__,
                 [] { return zt::ssb("Input model has not been created.", "").c_str(); });
        return false;
    }
    // An LP model holds rows: a model of columns and bounds alone has nothing for the simplex. It is
    // taken as it stands, and nothing of an earlier load stays.
    if (storage && storage->get_row_count() == 0 && storage->get_col_count() != 0) {
        source_model = std::make_shared<zt::lp::lp_model>();
        log_keld(level_type::info, "load_from_storage", __LINE__, [] {
            return zt::ssb("The model has no rows: its columns and bounds are taken, and the dual simplex has no "
                           "rows to load.", "")
                .c_str();
        });
        return true;
    }
    const bool show = get_bool(307, true);
    bool ok = source_model->init_from_storage(storage, true);
    // The model refuses cells it cannot hold (a repeated row and column, a position outside the
    // matrix) with an error line each: such a model is not the storage's, so the load fails.
    if (ok && storage) {
        // Zero cells are left out of the count, so the comparison relies on the matrix holding
        // none of them either. For example, cells of 3 and 4 at the same position plus a 0
        // elsewhere count as 2; the matrix keeps one, so the load fails with 1 of 2 refused.
        uint64_t cells = 0;
        for (const zt::lp::lp_storage::cell_t& c : storage->get_cells()) cells += zt::math::is_zero(c.value) ? 0 : 1;
        const uint64_t loaded = source_model->get_constraint_matrix().get_cell_count();
        if (loaded != cells) {
            ok = false;
            log_keld(level_type::error, "load_from_storage", __LINE__, [&] {
                return zt::ssb("Loading: %zd of the storage's %zd cells were refused (repeated or outside the matrix)",
                               static_cast<int64_t>(cells - loaded), static_cast<int64_t>(cells))
                    .c_str();
            });
        }
    }
    if (ok && show) source_model->show_data(false);
    return ok;
}

bool dual_simplex::solve() {
    if (!source_model) {
        log_keld(level_type::error, "solve", __LINE__,
                 [] { return zt::ssb("Input model has not been created (solve)", "").c_str(); });
        return false;
    }
    if (solving_frequency <= 0) return true;
    bool result = false;
    for (int32_t k = 0; k < solving_frequency; ++k) {
        // Each pass starts again from source_model, so the basis reached by the pass before is not
        // reused; the value returned is that of the last pass.
        working_model.assign_from(*source_model);
        result = run_dual_simplex(working_model);
    }
    return result;
}

// Solves the model in place and returns true only when phase two reaches an optimum, in which case
// source_model receives the solution. On false, source_model's solution is not written. An
// unconfirmed result returns without a further message because report_unconfirmed() has already
// logged it.
bool dual_simplex::run_dual_simplex(dual_model& model) {
    if (!source_model) {
        log_keld(level_type::error, "run_dual_simplex", __LINE__,
                 [] { return zt::ssb("Input model has not been created (run dual simplex)", "").c_str(); });
        return false;
    }
    iteration_count = 0;
    unconfirmed = false;
    split_ = time_split();
    model.generate_canonical();
    model.calc_dn();
    // Copied while the costs are still indexed by variable. Phase one and each reinversion rewrite
    // the model's objective vector in position order (nonbasic variables first, then basic), and
    // this copy puts the variable order back after phase two.
    const zt::math::vec_t<double> costs = model.get_objective_vector();
    if (!model.check_feasible()) {
        if (!run_phase_one(model)) {
            if (unconfirmed) return false;
            log_keld(level_type::warning, "run_dual_simplex", __LINE__, [&] {
                return zt::ssb("Problem is dual infeasible (iterations = %zd)", static_cast<int64_t>(iteration_count))
                    .c_str();
            });
            return false;
        }
    }
    if (run_phase_two(model, 2)) {
        // The per-iteration updates leave rounding in the basic values; refinement brings the
        // residual of the rows under the verification's tolerance where the basis allows it.
        model.refine_basic_values(c_refinement_rounds, c_refinement_tolerance);
        model.set_objective_vector(costs);
        zt::math::vec_t<double> x;
        post_processing(model, x);
        source_model->fill_solution(x);
        return true;
    }
    if (unconfirmed) return false;
    log_keld(level_type::warning, "run_dual_simplex", __LINE__,
             [&] { return zt::ssb("Problem is dual infeasible (%s)", unbound ? "unbound" : "ok").c_str(); });
    return false;
}

// Finds a starting basis for phase two by solving an auxiliary model, then hands that basis over
// to the model. The return value of the inner run_phase_two() is not used: the flags it leaves and
// the auxiliary objective value decide. The basis and costs are handed over even when the result
// is false; only a failed build_phase1_model() leaves the model's lists as they were.
bool dual_simplex::run_phase_one(dual_model& model) {
    dual_model aux;
    if (!model.build_phase1_model(aux)) return false;
    run_phase_two(aux, 1);
    // run_phase_two() adds to iteration_count and never resets it, so at this point the count is
    // phase one's share. It also means iteration_limit is tested against the running total of both
    // phases.
    phase_one_iterations = iteration_count;
    bool ok = true;
    if (unbound || unconfirmed) {
        ok = false;
    } else {
        // With the tolerance of 1e-7, z = -3e-8 passes as zero. z = -0.5 is a verdict of dual
        // infeasibility, but only if confirm_improving_ray() bears it out on recomputed values. z
        // = 0.2 ends in the error branch, and so does NaN, because the last test is written as a
        // negated comparison.
        const double z = aux.get_objective_value();
        if (z < -c_phase_one_tolerance && !aux.confirm_improving_ray(c_phase_one_tolerance)) {
            // The auxiliary model's values, recomputed, give no direction of descent.
            report_unconfirmed(1, "run_phase_one");
            ok = false;
        } else if (z < -c_phase_one_tolerance) {
            log_keld(level_type::info, "run_phase_one", __LINE__, [] { return zt::ssb("task dual infeasible", "").c_str(); });
            ok = false;
        } else if (!(std::fabs(z) < c_phase_one_tolerance)) {
            log_keld(level_type::error, "run_phase_one", __LINE__, [] { return zt::ssb("Error in run phase_one!", "").c_str(); });
            ok = false;
        }
    }
    const uint64_t n = model.get_cols();
    const uint64_t m = model.get_rows();
    model.basic_list = aux.basic_list;
    // Marks the basic variables so that the nonbasic list can be rebuilt as the complement, in
    // ascending order. Together the two lists must hold each of the n + m variables once, as later
    // steps address values and costs by position in them.
    std::vector<uint8_t> basic(n + m, 0);
    for (uint64_t k : model.basic_list)
        if (k < n + m) basic[k] = 1;
    model.nonbasic_list.clear();
    for (uint64_t k = 0; k < n + m; ++k)
        if (basic[k] == 0) model.nonbasic_list.push_back(k);
    // The copy is needed because the costs are permuted within the same vector. With n = 2, m = 2,
    // basic_list {3, 0} and costs (5, 7, 0, 0), nonbasic_list is {1, 2} and the result is (7, 0,
    // 0, 5). Reading from the vector being written would find 7 already in entry 0 and give
    // variable 0 the wrong cost. store_variable_costs() expects this position order.
    const zt::math::vec_t<double> c = model.get_objective_vector();
    zt::math::vec_t<double>& out = model.objective_vector();
    for (uint64_t i = 0; i < model.nonbasic_list.size() && i < out.get_item_count(); ++i)
        out.set(i, c.get(model.nonbasic_list[i]));
    for (uint64_t i = 0; i < m && n + i < out.get_item_count(); ++i) out.set(n + i, c.get(model.basic_list[i]));
    return ok;
}

// Runs dual simplex iterations until a verdict or the iteration limit; phase only labels the
// messages. True means an optimum. After false, unbound marks a confirmed infeasible row and
// unconfirmed a verdict the recomputed values did not support; with neither set, the loop ran out
// of usable pivots or iterations, or there was no basis history. unconfirmed is not cleared here
// but in run_dual_simplex(), so that the caller of either phase can still see it.
bool dual_simplex::run_phase_two(dual_model& model, unsigned phase) {
    if (!model.multi_basis) {
        log_keld(level_type::error, "run_phase_two", __LINE__,
                 [] { return zt::ssb("Multi-basis is not initialized.", "").c_str(); });
        return false;
    }
    model.init_data();
    unbound = false;
    running = true;
    optimum = false;
    const uint64_t n = model.get_cols();
    const uint64_t m = model.get_rows();
    const zt::math::sparse_matrix_t<double>& a = model.get_constraint_matrix();
    // The reference stays good across reinversions, because reinvert() clears and refills this
    // same object instead of putting a new one in its place.
    const zt::lp::multi_basis_t<double>& history = *model.multi_basis;
    using clock = std::chrono::steady_clock;
    // Adds the time since the given point to a total and returns the present moment, so that
    // chained calls measure adjoining stretches without a gap or an overlap.
    const auto since = [](clock::time_point from, double& total) {
        const clock::time_point now = clock::now();
        total += std::chrono::duration<double>(now - from).count();
        return now;
    };
    const auto reinvert = [&] {
        const clock::time_point t0 = clock::now();
        model.reinvert();
        since(t0, split_.reinversion);
    };
    // Verdicts rest on a fresh history: a run of basis changes since the last reinversion is
    // first replaced by one, and the iteration goes again on its values.
    const auto reinvert_before_verdict = [&] {
        // With no update since the last reinversion, another one would bring nothing new, and
        // false lets the verdict stand. This also keeps the loop from circling: reinvert() sets
        // the count to 0, so if the same verdict comes back at once, the second call returns
        // false.
        if (model.get_updates_since_reinversion() == 0) return false;
        reinvert();
        return true;
    };
    while (running) {
        clock::time_point t = clock::now();
        bool done = model.pricing();
        t = since(t, split_.pricing);
        if (done && reinvert_before_verdict()) {
            // An optimum is confirmed on basic values recomputed through the fresh history; when
            // the drift hid an infeasibility the iterations go on.
            t = clock::now();
            done = model.pricing();
            t = since(t, split_.pricing);
        }
        if (done) {
            running = false;
            optimum = true;
            unbound = false;
            return true;
        }
        if (model.leaving_row == dual_model::none) {
            // The retry is worthwhile because reinvert() ends with clear_rejections() and
            // recomputed basic values, so the rows refused earlier are priced afresh.
            if (reinvert_before_verdict()) continue;
            // Every infeasible basic variable had its pivots refused: no basis change is left.
            running = false;
            optimum = false;
            unbound = false;
            log_keld(level_type::warning, "run_phase_two", __LINE__, [&] {
                return zt::ssb("Phase %d stopped: no usable pivot for any infeasible basic variable (iterations = %zd)",
                               static_cast<int>(phase), static_cast<int64_t>(iteration_count))
                    .c_str();
            });
            return false;
        }
        // The unit vector of the leaving row, taken through btran, becomes that row of the basis
        // inverse in rho. Multiplying it with the constraint matrix gives alpha_row, the pivot row
        // from which the ratio test picks the entering variable. rho is overwritten in place, so
        // it has to be set up again in each iteration.
        model.rho.data.assign(m, 0.0);
        model.rho.data[model.leaving_row] = 1.0;
        history.btran(model.rho);
        t = since(t, split_.transforms);
        model.an_dot_vector(model.alpha_row, model.rho, 0, true);
        t = since(t, split_.pivot_row);
        // True means that no entering variable was found. The order of the checks below matters:
        // refused candidates are ruled out as the cause first, then drift in the history, and only
        // then is the row tested as a proof of infeasibility.
        if (model.ratio_test()) {
            if (model.has_rejected_entering()) {
                // The row's candidates were all refused: it is not unbounded, another row leaves.
                model.reject_leaving();
                continue;
            }
            if (reinvert_before_verdict()) continue;
            running = false;
            optimum = false;
            // The verdict rests on the row of the history: it is reported only when that row,
            // recomputed over the model, proves it.
            if (!model.confirm_infeasible_row(model.leaving_row)) {
                report_unconfirmed(phase, "run_phase_two");
                return false;
            }
            unbound = true;
            log_keld(level_type::warning, "run_phase_two", __LINE__,
                     [] { return zt::ssb("Phase 2 result - unbound", "").c_str(); });
            return false;
        }
        // Loads the entering variable's column into alpha_col. A structural variable takes its
        // matrix column, and a slack takes a unit vector: with n = 3 and m = 2, q = 4 puts a 1 in
        // row 1. An index of n + m or more leaves the column empty, and ftran is then skipped.
        const uint64_t q = model.entering_var;
        if (q < n) {
            model.alpha_col.data.assign(m, 0.0);
            for (const auto& cell : a.get_block(q)) model.alpha_col.data[cell.idx] = cell.value;
        } else if (q < n + m) {
            model.alpha_col.data.assign(m, 0.0);
            model.alpha_col.data[q - n] = 1.0;
        } else {
            model.alpha_col.data.clear();
        }
        // The clock is read again so that the ratio test and the column setup are not charged to
        // the transforms.
        t = clock::now();
        // Turns the column into its form in the current basis. This has to happen before
        // update_basis(), since the history must still stand for the basis that rho and alpha_row
        // were computed from.
        if (!model.alpha_col.is_empty()) history.ftran(model.alpha_col);
        since(t, split_.transforms);
        // A refused change would make the next iteration the same one: its candidate is dropped.
        if (!model.update_basis()) model.reject_entering();
        if (model.get_updates_since_reinversion() >= dual_model::reinversion_interval) reinvert();
        // solve() returns early for a frequency of 0 or less, so the divisor is positive on that
        // path. A frequency of 1000 logs iterations 0, 1000, 2000 and so on, counted through both
        // phases.
        if (show_solving && iteration_count % static_cast<uint64_t>(solving_frequency) == 0) {
            log_keld(level_type::info, "run_phase_two", __LINE__, [&] {
                return zt::ssb("ph{%d}_iter[%zd]: (p->q) %5zd --> %5zd; \t delta = %s; \t z = %s", static_cast<int>(phase),
                               static_cast<int64_t>(iteration_count), static_cast<int64_t>(model.leaving_var),
                               static_cast<int64_t>(model.entering_var), keld_number_text(model.delta),
                               keld_number_text(model.get_objective_value()))
                    .c_str();
            });
        }
        // Passes that end in one of the continue statements above do not get here, so rows given
        // up and reinversions made before a verdict do not use up the limit. A pass whose basis
        // change was refused does count.
        ++iteration_count;
        if (iteration_count >= iteration_limit) {
            running = false;
            optimum = false;
            log_keld(level_type::warning, "run_phase_two", __LINE__, [&] {
                return zt::ssb("Unable to find dual feasible basis for <%zd> iterations (limit = %zd).",
                               static_cast<int64_t>(iteration_count), static_cast<int64_t>(iteration_limit))
                    .c_str();
            });
            return false;
        }
    }
    return false;
}

// Ends the run without a verdict. unbound is cleared so that the state does not claim an
// infeasibility nobody proved, and unconfirmed makes run_dual_simplex() return false without its
// own dual infeasible message.
void dual_simplex::report_unconfirmed(unsigned phase, const char* operation) {
    running = false;
    optimum = false;
    unbound = false;
    unconfirmed = true;
    log_keld(level_type::warning, operation, __LINE__, [&] {
        return zt::ssb("Phase %d result is not confirmed: the basis lost numerical accuracy (iterations = %zd)",
                       static_cast<int>(phase), static_cast<int64_t>(iteration_count))
            .c_str();
    });
}

// Scatters the values from position order to variable order. With nonbasic_list {1, 2}, basic_list
// {3, 0} and position values (4, 0, 6, 9), x becomes (9, 4, 0, 6). The last loop, which undoes the
// canonical form, must follow, because to_loaded_value() goes by the variable's index and not its
// position.
bool dual_simplex::post_processing(const dual_model& model, zt::math::vec_t<double>& x) {
    const uint64_t n = model.get_cols();
    const uint64_t m = model.get_rows();
    x.assign(n + m, 0.0);
    const zt::math::vec_t<double>& bx = model.basis_x();
    for (uint64_t i = 0; i < n; ++i) x.set(model.nonbasic_list[i], bx.get(i));
    for (uint64_t i = 0; i < m; ++i) x.set(model.basic_list[i], bx.get(n + i));
    // Shift first, then the reflection: the loaded variable is -(y + shift) for a reflected one.
    for (uint64_t k = 0; k < n + m; ++k) x.set(k, model.to_loaded_value(k, x.get(k)));
    return true;
}

// Checks the solution held by source_model, not the values in working_model, so it is meaningful
// only after run_dual_simplex() has returned true and stored one.
bool dual_simplex::solution_verification() const {
    if (!source_model) {
        log_keld(level_type::error, "solution_verification", __LINE__,
                 [] { return zt::ssb("Input model has not been created (solution_verification)", "").c_str(); });
        return false;
    }
    const bool ok = source_model->solution_verification(true);
    if (!ok) {
        log_keld(level_type::warning, "solution_verification", __LINE__,
                 [] { return zt::ssb("Solution verification failed.", "").c_str(); });
    }
    return ok;
}

void dual_simplex::show_result() const {
    if (!source_model) return;
    // A copy of the loaded model with its stored solution, used to work out the objective
    // independently of the value the iterations kept in working_model.
    const dual_model shown(*source_model);
    if (!working_model.multi_basis) {
        log_keld(level_type::warning, "show_result", __LINE__,
                 [] { return zt::ssb("LP model does not have multi-basis.", "").c_str(); });
        return;
    }
    // The line is passed as an argument to "%s" and not as the format itself, so a percent sign in
    // the dumped text is printed as it is.
    const std::function<void(const char*)> sink = [](const char* line) {
        log_keld(level_type::info, "operator()", __LINE__, [line] { return zt::ssb("%s", line).c_str(); });
    };
    if (show_basis) {
        log_keld(level_type::info, "show_result", __LINE__,
                 [] { return zt::ssb("Final multiplicative basis by iterations:", "").c_str(); });
        working_model.multi_basis->data_to_log(sink, true);
        log_keld(level_type::info, "show_result", __LINE__,
                 [] { return zt::ssb("Final basis matrix - before {Phase-2}:", "").c_str(); });
        zt::math::mat_t<double> m;
        working_model.multi_basis->build_complete_basis_matrix(m);
        m.data_to_log(sink, " ", 3);
    }
    if (show_result_stat) {
        // For a maximization the sum of cost times value is negated before the offset is added: a
        // sum of -12 with an offset of 5 gives z = 17, and the same numbers in a minimization give
        // -7.
        const double s = shown.get_maximization() ? -1.0 : 1.0;
        const zt::math::vec_t<double>& c = shown.get_objective_vector();
        const zt::math::vec_t<double>& x = shown.get_solution().get_full_x();
        // Stops at the shorter vector, so costs without a stored value add nothing to the sum and
        // are not read out of range.
        const uint64_t count = std::min(c.get_item_count(), x.get_item_count());
        double sum = 0.0;
        for (uint64_t i = 0; i < count; ++i) {
            if (zt::math::is_zero(c.get(i)) || zt::math::is_zero(x.get(i))) continue;
            sum += c.get(i) * x.get(i);
        }
        const double z = s * sum + shown.get_objective_offset();
        const double model_z = s * working_model.get_objective_value();
        log_keld(level_type::info, "show_result", __LINE__, [&] {
            return zt::ssb("Objective value: (calculated) z = %s (%.12f);  model_z = %s (%.12f);  delta_z = %.12f;  "
                           "extremum = %s;  c0 = %s",
                           keld_number_text(z), z, keld_number_text(model_z), model_z, z - model_z,
                           working_model.get_maximization() ? "max" : "min",
                           keld_number_text(working_model.get_objective_offset()))
                .c_str();
        });
        log_keld(level_type::info, "show_result", __LINE__,
                 [&] { return zt::ssb("optimum = %s", bool_text(optimum)).c_str(); });
        log_keld(level_type::info, "show_result", __LINE__,
                 [&] { return zt::ssb("unbound = %s", bool_text(unbound)).c_str(); });
        log_keld(level_type::info, "show_result", __LINE__, [&] {
            return zt::ssb("Dual simplex iterations: <phase 1> = %zd;  <phase 2> = %zd;  total = %zd",
                           static_cast<int64_t>(phase_one_iterations),
                           static_cast<int64_t>(iteration_count - phase_one_iterations),
                           static_cast<int64_t>(iteration_count))
                .c_str();
        });
        uint64_t fixed_records, fixed_cells, heap_records, heap_cells;
        working_model.multi_basis->count_cells(fixed_records, fixed_cells, heap_records, heap_cells);
        log_keld(level_type::info, "show_result", __LINE__, [&] {
            return zt::ssb("Multi-basis iterations (in Dual simplex): fixed[%zd] = %zd (cells = %zd); flexible = %zd "
                           "(cells = %zd)",
                           static_cast<int64_t>(zt::lp::basis_iteration_t<double>::inline_capacity),
                           static_cast<int64_t>(fixed_records), static_cast<int64_t>(fixed_cells),
                           static_cast<int64_t>(heap_records), static_cast<int64_t>(heap_cells))
                .c_str();
        });
    }
}

} // namespace zt::keld
