// The solver object, the Python user callback, user solutions and bases.
#include "python/vevo_solver.h"

#include <algorithm>

#include "core/memory_release.h"
#include "core/run_stop.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "parallel/HighsParallel.h"
#include "python/bind_main.h"
#include "python/interpreter_end.h"

namespace zt::pyb::vevo {

namespace {

// Pauses the solve's use of the manager's services while the callable runs: a callable that
// deletes the manager would otherwise wait for the solve that is calling it. Made before the GIL is
// taken, so a thread kept from the GIL while the interpreter ends holds no use. The use stays
// counted as the solving thread's, whichever thread HiGHS calls back on.
class services_paused {
public:
    explicit services_paused(service_use* use) : use_(use) {
        if (use_ != nullptr) use_->end();
    }
    ~services_paused() {
        if (use_ != nullptr) use_->resume();
    }
    services_paused(const services_paused&) = delete;
    services_paused& operator=(const services_paused&) = delete;

private:
    service_use* use_;
};

// For the callable's life (with the GIL): the thread works for the solver's call going on, so its
// calls on that solver are made from inside it, and a setCallback waits for that call's end.
class calling_back {
public:
    explicit calling_back(linear_solver& solver) : solver_(solver), serving_(solver.gate) { ++solver_.callback_depth; }
    ~calling_back() { --solver_.callback_depth; }
    calling_back(const calling_back&) = delete;
    calling_back& operator=(const calling_back&) = delete;

private:
    linear_solver& solver_;
    zt::call_gate::serving serving_;
};

// The function object HiGHS stores as its user callback. It owns a share of the callback state,
// so the callable and the user data live as long as HiGHS keeps any copy of it.
struct callback_forwarder {
    std::shared_ptr<callback_state> state;

    void operator()(int type, const std::string& message, const HighsCallbackOutput* out, HighsCallbackInput* in,
                    void*) const {
        // In a child forked from inside the callable, the parent's solve ends at its next interrupt
        // point (HiGHS reads the answer of interrupt types only).
        if (state->owner != nullptr && state->owner->forked_in_callback) {
            if (in != nullptr) in->user_interrupt = true;
            return;
        }
        // A stop request wins over the callable; an interrupt type the user did not start is the
        // solve's own, for the stop request alone.
        if (linhg::is_interrupt_callback(type)) {
            const bool stop = zt::run_stop_requested();
            const bool own_type = state->owner != nullptr && (state->owner->user_started & (1u << type)) == 0;
            // HiGHS keeps the input between calls: the answer is set on every call of these types.
            if ((stop || own_type) && in != nullptr) in->user_interrupt = stop;
            if (stop || own_type) return;
        }
        const services_paused paused(state->owner->solve_use);
        const gil_taken gil;
        // A Python error must not unwind through HiGHS: it is kept for the caller of the solve,
        // and the solve is asked to stop. The callable is not called again during that solve.
        if (state->error) {
            if (in != nullptr) in->user_interrupt = true;
            return;
        }
        const uint16_t generation = zt::call_gate::generation();
        try {
            const calling_back inside(*state->owner);
            // The records are the solver's own; they keep its Python object alive.
            py::object owner = py::cast(state->owner, py::return_value_policy::reference);
            py::object out_obj = py::cast(out, py::return_value_policy::reference_internal, owner);
            py::object in_obj = py::cast(in, py::return_value_policy::reference_internal, owner);
            call_python(state->callable, type, python_text(message), out_obj, in_obj, state->user_data);
        } catch (py::error_already_set& e) {
            // Ctrl-C met the callable on its way: the stop it asked for is under way, no error.
            if (e.matches(PyExc_KeyboardInterrupt) && zt::run_stop_requested()) {
                if (in != nullptr) in->user_interrupt = true;
                return;
            }
            state->error.emplace(std::move(e));
        } catch (const std::exception& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
            state->error.emplace();
        }
        if (zt::call_gate::generation() != generation) state->owner->forked_in_callback = true;
        if ((state->error || state->owner->forked_in_callback) && in != nullptr) in->user_interrupt = true;
    }
};

std::shared_ptr<callback_state> make_state() {
    // The last share may go on a HiGHS worker thread: the references are dropped under the lock.
    return std::shared_ptr<callback_state>(new callback_state(), [](callback_state* s) {
        const gil_taken gil;
        delete s;
    });
}

} // namespace

linear_solver::linear_solver() : highs_(std::make_unique<Highs>()) {
    linhg::route_highs_log();
    zt::note_process_size();
}

linear_solver::~linear_solver() {
    highs_.reset();
    zt::pyb::release_free_memory_without_gil();
}

Highs& linear_solver::highs() {
    if (!highs_) highs_ = std::make_unique<Highs>();
    return *highs_;
}

void linear_solver::renew() noexcept {
    model_refused = false;
    user_started = 0;
    highs_.reset();
    callback.reset();
    {
        // Idle workers need no lock; a worker waiting for it in the callable would never be joined.
        gil_released nogil;
        Highs::resetGlobalScheduler(true);
    }
    try {
        highs_ = std::make_unique<Highs>();
    } catch (const std::bad_alloc&) {
        // The next call makes it, or raises MemoryError again.
    }
}

void linear_solver::clear_callback_error() {
    if (callback) callback->error.reset();
}

void linear_solver::raise_callback_error() {
    if (!callback || !callback->error) return;
    py::error_already_set e = std::move(*callback->error);
    callback->error.reset();
    throw e;
}

void linear_solver::report_fork_in_callback(const char* name) {
    linhg::log_vevo(zt::logs::level_type::error, name, __LINE__, [name] {
        return zt::ssb("A call <%s> of this LinearSolver was going on when this process was forked from inside its "
                       "callback: in this process the call ends with kError.",
                       name)
            .c_str();
    });
}

void linear_solver::renew_after_fork(bool keep_options, bool keep_model) {
    std::unique_ptr<Highs> fresh = std::make_unique<Highs>();
    Highs& old = highs();
    if (keep_options) fresh->passOptions(old.getOptions());
    if (keep_model && !old.getLp().is_moved_) {
        fresh->passModel(old.getModel());
    } else if (keep_model) {
        linhg::log_vevo(zt::logs::level_type::warning, "clearSolver", __LINE__, [] {
            return "The model of this LinearSolver was inside the solve of the parent process when this process "
                   "was forked: it is gone, pass or read it again.";
        });
    }
    if (callback) fresh->setCallback(HighsCallbackFunctionType(callback_forwarder{callback}), nullptr);
    for (int type = 0; type < 32; ++type)
        if ((user_started & (1u << type)) != 0) fresh->startCallback(type);
    model_refused = false;
    // The parent's call may be half-way through the old object: it is left as it is.
    static_cast<void>(highs_.release());
    highs_ = std::move(fresh);
}

void linear_solver::install_deferred_callback() {
    if (!deferred_callback) return;
    const std::pair<py::object, py::object> next = std::move(*deferred_callback);
    deferred_callback.reset();
    vevo_setCallback(*this, next.first, next.second);
}

HighsStatus vevo_setCallback(linear_solver& h, const py::object& callable, const py::object& user_data) {
    // Refused before it is kept: HiGHS would call it only during a solve, far from this call.
    if (!callable.is_none() && PyCallable_Check(callable.ptr()) == 0) {
        throw py::type_error(std::string("LinearSolver.setCallback: argument <arg0>: a callable or None is expected, ") +
                             Py_TYPE(callable.ptr())->tp_name + " " + std::string(py::repr(callable)) + " given");
    }
    // From inside the callable the solve goes on with the callback it has: the new one follows it.
    if (h.callback_depth > 0) {
        h.deferred_callback.emplace(callable, user_data);
        return HighsStatus::kOk;
    }
    h.user_started = 0;  // HiGHS forgets the started types with the callback
    if (callable.is_none()) {
        const HighsStatus status =
            h.call([](Highs& s) { return s.setCallback(HighsCallbackFunctionType(), nullptr); });
        h.callback.reset();
        return status;
    }
    auto state = make_state();
    state->callable = callable;
    state->user_data = user_data;
    state->owner = &h;
    const HighsStatus status = h.call(
        [&state](Highs& s) { return s.setCallback(HighsCallbackFunctionType(callback_forwarder{state}), nullptr); });
    h.callback = std::move(state);
    return status;
}

HighsStatus hg_setcbSolution(HighsCallbackInput& in, const f64_array& values) {
    if (in.highs == nullptr) throw py::value_error("setSolution: the callback input belongs to no solver");
    // HiGHS compares the count with the model's columns, but writes into the input's own vector.
    if (static_cast<size_t>(values.size()) > in.user_solution.size() &&
        values.size() <= static_cast<py::ssize_t>(in.highs->getNumCol())) {
        check_size("setSolution", "values", values, static_cast<int64_t>(in.user_solution.size()));
    }
    return in.setSolution(static_cast<HighsInt>(values.size()), values.data());
}

HighsStatus hg_setcbSparseSolution(HighsCallbackInput& in, const i32_array& index, const f64_array& values) {
    if (index.size() != values.size()) return HighsStatus::kError;
    if (in.highs == nullptr) throw py::value_error("setSolution: the callback input belongs to no solver");
    const int64_t cols = std::min<int64_t>(in.highs->getNumCol(), static_cast<int64_t>(in.user_solution.size()));
    check_indices("setSolution", "indices", index, cols);
    return in.setSolution(static_cast<HighsInt>(index.size()), index.data(), values.data());
}

HighsStatus vevo_setSolution(Highs& h, const HighsSolution& solution) { return h.setSolution(solution); }

HighsStatus vevo_setSparseSolution(Highs& h, int32_t count, const i32_array& index, const f64_array& values) {
    check_count("setSolution", "count", count);
    check_size("setSolution", "indices", index, count);
    check_size("setSolution", "values", values, count);
    check_indices("setSolution", "indices", index, h.getNumCol());
    return h.setSolution(count, index.data(), values.data());
}

HighsStatus vevo_setSolution2(Highs& h, const f64_array& col_values) {
    const HighsInt cols = h.getNumCol();
    check_size("setSolution2", "col_values", col_values, cols);
    HighsSolution solution;
    solution.value_valid = false;
    solution.dual_valid = false;
    if (cols >= 1) solution.col_value.assign(col_values.data(), col_values.data() + cols);
    return h.setSolution(solution);
}

HighsStatus vevo_setBasis(Highs& h, const HighsBasis& basis) {
    // For a model without rows HiGHS copies an alien basis column by column into its own basis
    // without comparing sizes: the argument is checked, and the solver's basis sized first.
    if (basis.alien && h.getNumRow() == 0) {
        const size_t cols = static_cast<size_t>(std::max<HighsInt>(h.getNumCol(), 0));
        if (basis.col_status.size() != cols) size_error("setBasis", "basis.col_status", cols, basis.col_status.size());
        if (h.getBasis().col_status.size() != cols) h.setBasis();
        if (h.getBasis().col_status.size() != cols) return HighsStatus::kError;
    }
    return h.setBasis(basis, "");
}

HighsStatus vevo_crossover(Highs& h, const HighsSolution& solution) {
    // HiGHS starts crossover from the solution's column values without comparing their count.
    const size_t cols = static_cast<size_t>(std::max<HighsInt>(h.getNumCol(), 0));
    if (solution.col_value.size() != cols) size_error("crossover", "solution.col_value", cols, solution.col_value.size());
    // IPX crossover polls the task scheduler, which only run and presolve start.
    highs::parallel::initialize_scheduler(h.getOptions().threads);
    return h.crossover(solution);
}

HighsStatus vevo_setLogicalBasis(Highs& h) { return h.setBasis(); }

} // namespace zt::pyb::vevo
