// vevo.LinearSolver: the HiGHS solver class, methods in their registered order. Members that map
// one to one are forwarded to the solver's HiGHS object; the others go through the conversion
// wrappers. Every method enters the solver's gate first (one call at a time, one_call.h), then
// reaches HiGHS through linear_solver::call.
#include <pybind11/stl.h>

#include <cstring>

#include "core/file_open.h"
#include "core/run_stop.h"
#include "engines/lp/vevo_wrapper.h"
#include "python/interpreter_end.h"
#include "python/one_call.h"
#include "python/stop_on_interrupt.h"
#include "python/vevo_solver.h"

namespace zt::pyb::vevo {

namespace {

using zt::call_gate;

using S = linear_solver;
using H = Highs;

// Binds a wrapper whose first parameter is the HiGHS object as a method of linear_solver.
template <class R, class... A>
auto on_solver(R (*f)(Highs&, A...)) {
    return [f](S& s, A... a) -> R { return s.call([&](Highs& h) -> R { return f(h, std::forward<A>(a)...); }); };
}

// A member function of Highs as a method of linear_solver: through_solver<&Highs::getNumCol>::call.
template <auto Method>
struct through_solver;
template <class R, class... A, R (Highs::*Method)(A...)>
struct through_solver<Method> {
    static R call(S& s, A... a) {
        return s.call([&](Highs& h) -> R { return (h.*Method)(std::forward<A>(a)...); });
    }
};
template <class R, class... A, R (Highs::*Method)(A...) const>
struct through_solver<Method> {
    static R call(S& s, A... a) {
        return s.call([&](Highs& h) -> R { return (h.*Method)(std::forward<A>(a)...); });
    }
};

template <auto Method>
constexpr auto member = &through_solver<Method>::call;

// For its life: the interpreter lock released and the call counted as a use of the root's services
// (HiGHS logs through the manager's log), the solver's use while it is the call going on (not one
// made from inside it), so that its callback can pause it. The use ends before the lock is taken
// back: the manager's deletion may be waiting for it.
class root_use_without_gil {
public:
    explicit root_use_without_gil(S& s) : solver_(s), use_(service_need::root), published_(s.solve_use == nullptr) {
        if (published_) solver_.solve_use = &use_;
        nogil_.emplace();
    }
    ~root_use_without_gil() {
        use_.end();
        nogil_.reset();
        if (published_) solver_.solve_use = nullptr;
    }
    root_use_without_gil(const root_use_without_gil&) = delete;
    root_use_without_gil& operator=(const root_use_without_gil&) = delete;

private:
    S& solver_;
    service_use use_;
    bool published_;
    std::optional<gil_released> nogil_;
};

// A call that reads or writes a file goes on without the interpreter lock: a pipe's other end (a
// FIFO's writer or reader) may be another thread of this process, and a pipe may wait.
template <class F>
auto without_gil(S& s, F&& work) {
    return s.call([&](Highs& h) {
        const root_use_without_gil use(s);
        return work(h);
    });
}

// A read or write of a file the program names, which may be a pipe or FIFO whose other end takes
// its time: it goes on without the lock, and Ctrl-C (or a signal handler's exception) ends its waits
// and its transfer (only a request made during the call counts), then raises KeyboardInterrupt once
// the call has returned. `given_up` tells whether the transfer ended so. A write (`reach`) is ended
// so by a manager's stop() too, and returns its failure.
template <class F>
auto stoppable_file_call(S& s, reached_by reach, bool& given_up, F&& work) {
    return stoppable_outside_a_run(reach, [&](std::shared_ptr<const zt::run_stop_state> stop) {
        return without_gil(s, [&](Highs& h) {
            const zt::fs::stoppable_call call(std::move(stop));
            auto done = work(h);
            given_up = call.ended();
            return done;
        });
    });
}

template <class F>
auto stoppable_file_call(S& s, reached_by reach, F&& work) {
    bool given_up = false;
    return stoppable_file_call(s, reach, given_up, std::forward<F>(work));
}

// A write of a file the program names: Ctrl-C and a manager's stop() end its waits.
template <class F>
auto stoppable_write(S& s, F&& work) {
    return stoppable_file_call(s, reached_by::interrupt_and_stop, std::forward<F>(work));
}

template <auto Method>
struct file_call;
template <class R, class... A, R (Highs::*Method)(A...)>
struct file_call<Method> {
    static R call(S& s, A... a) {
        return stoppable_write(s, [&](Highs& h) -> R { return (h.*Method)(std::forward<A>(a)...); });
    }
};
template <class R, class... A, R (Highs::*Method)(A...) const>
struct file_call<Method> {
    static R call(S& s, A... a) {
        return stoppable_write(s, [&](Highs& h) -> R { return (h.*Method)(std::forward<A>(a)...); });
    }
};
template <class R, class... A>
auto file_call_of(R (*f)(Highs&, A...)) {
    return [f](S& s, A... a) -> R {
        return stoppable_write(s, [&](Highs& h) -> R { return f(h, std::forward<A>(a)...); });
    };
}

template <auto Method>
constexpr auto file_member = &file_call<Method>::call;

// Copies of records HiGHS returns by reference, made in place on the heap: the move constructors
// of HighsOptions and HighsInfo take over option records that point into the moved-from object.
template <class T, const T& (Highs::*Get)() const>
std::unique_ptr<T> copy_of(S& s) {
    return s.call([](Highs& h) { return std::make_unique<T>((h.*Get)()); });
}

// Local penalties: None, or any sequence of numbers with one entry per column or row.
std::optional<std::vector<double>> penalties(const py::object& arg, const char* name, HighsInt expected) {
    if (arg.is_none()) return std::nullopt;
    std::vector<double> v;
    try {
        v = arg.cast<std::vector<double>>();
    } catch (const py::cast_error&) {
        throw std::runtime_error(std::string("feasibilityRelaxation: argument <") + name +
                                 "> is neither None nor a sequence of numbers");
    }
    if (static_cast<int64_t>(v.size()) != expected) size_error("feasibilityRelaxation", name, expected, v.size());
    return v;
}

const double* data_or_null(const std::optional<std::vector<double>>& v) { return v ? v->data() : nullptr; }

HighsStatus feasibility_relaxation(S& s, double global_lower, double global_upper, double global_rhs,
                                   const py::object& local_lower, const py::object& local_upper,
                                   const py::object& local_rhs) {
    const HighsInt cols = s.call([](Highs& h) { return h.getNumCol(); });
    const HighsInt rows = s.call([](Highs& h) { return h.getNumRow(); });
    const auto lower = penalties(local_lower, "local_lower_penalty", cols);
    const auto upper = penalties(local_upper, "local_upper_penalty", cols);
    const auto rhs = penalties(local_rhs, "local_rhs_penalty", rows);
    const HighsStatus status = s.calling_back_call("feasibilityRelaxation", [&](Highs& h) {
        return h.feasibilityRelaxation(global_lower, global_upper, global_rhs, data_or_null(lower),
                                       data_or_null(upper), data_or_null(rhs));
    });
    s.raise_callback_error();
    return status;
}

// After a refused pass or read of a model (or Hessian) no part of the refused data stays in the
// solver: HiGHS keeps what it took in before it found the fault, or the model read before.
HighsStatus kept_or_cleared(S& s, Highs& h, HighsStatus status) {
    s.model_refused = status == HighsStatus::kError;
    if (s.model_refused) h.clearModel();
    return status;
}

template <class... A>
auto on_pass(HighsStatus (*f)(Highs&, A...)) {
    return [f](S& s, A... a) {
        return s.call([&](Highs& h) { return kept_or_cleared(s, h, f(h, std::forward<A>(a)...)); });
    };
}

// A call that gives the solver a new model (or none) ends the refused state.
template <HighsStatus (Highs::*Call)()>
HighsStatus renewing(S& s) {
    s.model_refused = false;
    return s.call([](Highs& h) { return (h.*Call)(); });
}

// With the user's callback, the interrupt types it did not start are started for the solve;
// without one, the stop callback is installed for the solve. Both are undone afterwards.
class interrupt_checks {
public:
    interrupt_checks(S& s, Highs& h) : h_(h), own_(!s.callback) {
        if (own_) {
            linhg::install_stop_interrupt(h);
            return;
        }
        for (const int type : linhg::c_interrupt_callbacks) {
            if ((s.user_started & (1u << type)) != 0) continue;
            if (h.startCallback(type) == HighsStatus::kOk) added_.push_back(type);
        }
    }
    ~interrupt_checks() {
        if (own_) {
            h_.setCallback(HighsCallbackFunctionType(), nullptr);
            return;
        }
        for (const int type : added_) h_.stopCallback(type);
    }
    interrupt_checks(const interrupt_checks&) = delete;
    interrupt_checks& operator=(const interrupt_checks&) = delete;

private:
    Highs& h_;
    bool own_;
    std::vector<int> added_;
};

// The user's start and stop of a callback type, remembered for the interrupt checks above.
template <HighsStatus (Highs::*Call)(int), bool Started>
HighsStatus track_callback(S& s, int type) {
    const HighsStatus status = s.call([type](Highs& h) { return (h.*Call)(type); });
    if (status == HighsStatus::kOk && type >= 0 && type < 32) {
        if (Started) s.user_started |= 1u << type;
        else s.user_started &= ~(1u << type);
    }
    return status;
}

constexpr char c_run[] = "run";
constexpr char c_presolve[] = "presolve";

// run and presolve release the interpreter lock; an error the callback raised is raised after.
// HiGHS logs through the manager's log service meanwhile: the run counts as a use of the root's
// services, so a manager deleted in another thread waits for it (its stop does not).
template <HighsStatus (Highs::*Call)(), const char* Name>
HighsStatus solve_without_gil(S& s) {
    if (s.model_refused) {
        s.call([](Highs& h) {
            highsLogUser(h.getOptions().log_options, HighsLogType::kError,
                         "The last model passed or read was refused; pass or read a model before solving\n");
        });
        return HighsStatus::kError;
    }
    // The solve is a run of its own: only requests made during it (Ctrl-C) stop it.
    const zt::run_stop_scope run_stop;
    stop_on_interrupt interrupt;
    const HighsStatus status = s.calling_back_call(Name, [&s](Highs& h) {
        // The interrupt checks that let a stop request (Ctrl-C) end the solve, for this solve alone.
        const interrupt_checks checks(s, h);
        const root_use_without_gil use(s);
        return (h.*Call)();
    });
    interrupt.end();
    s.raise_callback_error();
    return status;
}

// A read of a file the program names (stoppable_file_call): one given up at Ctrl-C leaves the
// solver as it was.
HighsStatus read_model(S& s, const std::string& file) {
    bool given_up = false;
    const HighsStatus status = stoppable_file_call(s, reached_by::interrupt, given_up,
                                                   [&file](Highs& h) { return linhg::read_model_file(h, file); });
    // A read given up at Ctrl-C took nothing in: the model read before stays.
    if (given_up && status == HighsStatus::kError) return status;
    return s.call([&](Highs& h) { return kept_or_cleared(s, h, status); });
}

// readBasis, readSolution, readOptions: a pipe's text is read once, stoppably, and handed to HiGHS's
// reader from memory (linhg::read_by_name); one given up at Ctrl-C reaches no reader.
template <class F>
HighsStatus read_side_file(S& s, const std::string& file, F&& read) {
    return stoppable_file_call(s, reached_by::interrupt,
                               [&](Highs& h) { return linhg::read_by_name(h, file, read); });
}

template <class V>
HighsStatus set_option(S& s, const std::string& name, V value) {
    return s.call([&](Highs& h) { return h.setOptionValue(name, value); });
}

// HiGHS's task scheduler serves every solve of the process: a callback that ended it would pull the
// threads from under the solve that calls it.
void reset_global_scheduler(bool blocking) {
    if (call_gate::serving_any()) {
        const char* line = "<resetGlobalScheduler> is refused: called from inside a call of a LinearSolver, it would "
                           "end the threads that call works on.";
        logs::print_log(logs::level_type::error, logs::module_type::vevo, 0, "resetGlobalScheduler", __LINE__,
                        [line] { return line; });
        throw std::runtime_error(line);
    }
    H::resetGlobalScheduler(blocking);
}

// The rules of a LinearSolver's calls: a refused call returns kError (other results raise), and in
// a forked child the calls that give it a model, or clear it, first give it a fresh HiGHS object.
struct solver_calls : one_call_rules {
    using object = S;
    static constexpr const char* class_text = "LinearSolver";
    static constexpr logs::module_type module = logs::module_type::vevo;
    static constexpr const char* renewal = "clearSolver(), clearModel(), clear(), readModel() or passModel()";
    static call_gate& gate(S& s) { return s.gate; }
    template <class R>
    static R refused(const std::string& line) {
        if constexpr (std::is_same_v<R, HighsStatus>) return HighsStatus::kError;
        else return one_call_rules::refused<R>(line);
    }
    static void renew_after_fork(S& s, const char* name) {
        // clear() resets the options too; clearSolver() keeps the model.
        s.renew_after_fork(std::strcmp(name, "clear") != 0, std::strcmp(name, "clearSolver") == 0);
    }
    // A simplex solve holds the model inside its own solver object while it goes on.
    static bool model_held(S& s) {
        return s.call([](Highs& h) { return h.getLp().is_moved_; });
    }
    static void ending(S& s) { s.install_deferred_callback(); }
};

} // namespace

void bind_vevo_linear_solver(py::module_& m) {
    one_call_class<solver_calls, S> c(m, "LinearSolver", py::module_local());
    c.constructor(py::init<>())
        .query("version", [](const S&) { return get_vevo_version(); })
        .def_as(call_kind::renew, "clear", &renewing<&H::clear>)
        .def_as(call_kind::renew, "clearModel", &renewing<&H::clearModel>)
        .def_as(call_kind::renew, "clearSolver", member<&H::clearSolver>)
        // The arguments are named as the size and value checks name them, so a refused
        // conversion names the argument too.
        .def_as(call_kind::renew, "passModel", on_pass(&vevo_passModel), py::arg("model"))
        .def_as(call_kind::renew, "passModel", on_pass(&vevo_passModelPointers), py::arg("num_col"),
                py::arg("num_row"), py::arg("num_nz"), py::arg("q_num_nz"), py::arg("a_format"), py::arg("q_format"),
                py::arg("sense"), py::arg("offset"), py::arg("col_cost"), py::arg("col_lower"), py::arg("col_upper"),
                py::arg("row_lower"), py::arg("row_upper"), py::arg("a_start"), py::arg("a_index"),
                py::arg("a_value"), py::arg("q_start"), py::arg("q_index"), py::arg("q_value"),
                py::arg("integrality"))
        .def_as(call_kind::renew, "passModel", on_pass(&vevo_passLp), py::arg("lp"))
        .def_as(call_kind::renew, "passModel", on_pass(&vevo_passLpPointers), py::arg("num_col"),
                py::arg("num_row"), py::arg("num_nz"), py::arg("a_format"), py::arg("sense"), py::arg("offset"),
                py::arg("col_cost"), py::arg("col_lower"), py::arg("col_upper"), py::arg("row_lower"),
                py::arg("row_upper"), py::arg("a_start"), py::arg("a_index"), py::arg("a_value"),
                py::arg("integrality"))
        .def("passHessian", on_pass(&vevo_passHessian), py::arg("hessian"))
        .def("passHessian", on_pass(&vevo_passHessianPointers), py::arg("dim"), py::arg("num_nz"),
             py::arg("format"), py::arg("start"), py::arg("index"), py::arg("value"))
        .def("addLinearObjective", on_solver(&vevo_addLinearObjective))
        .def("clearLinearObjectives", member<&H::clearLinearObjectives>)
        .def("passColName", member<&H::passColName>)
        .def("passRowName", member<&H::passRowName>)
        .def_as(call_kind::renew, "readModel", &read_model)
        .def("readBasis",
             [](S& s, const std::string& file) {
                 return read_side_file(s, file, [](Highs& g, const std::string& f) { return g.readBasis(f); });
             })
        .def_as(call_kind::model_query, "writeBasis", file_member<&H::writeBasis>)
        .def("postsolve", on_solver(&vevo_postsolve))
        .def("postsolve2", on_solver(&vevo_mipPostsolve))
        .def("run", &solve_without_gil<&H::run, c_run>)
        .def_static("resetGlobalScheduler", &reset_global_scheduler)
        .def("feasibilityRelaxation", &feasibility_relaxation, py::arg("global_lower_penalty"),
             py::arg("global_upper_penalty"), py::arg("global_rhs_penalty"),
             py::arg("local_lower_penalty") = py::none(), py::arg("local_upper_penalty") = py::none(),
             py::arg("local_rhs_penalty") = py::none())
        .def("getIis", member<&H::getIis>)
        .query("getGap", [](S& s) { return s.call([](Highs& h) { return h.getInfo().mip_gap; }); })
        .def("presolve", &solve_without_gil<&H::presolve, c_presolve>)
        .def_as(call_kind::model_query, "writeSolution", file_call_of(&vevo_writeSolution))
        .def("readSolution",
             [](S& s, const std::string& file, int32_t style) {
                 return read_side_file(
                     s, file, [style](Highs& g, const std::string& f) { return g.readSolution(f, style); });
             })
        // Only True, False and numpy's bools take the bool form: any other number would convert to a
        // bool too. An int beyond 32 bits and a numpy float go on to the double form.
        .def("setOptionValue", &set_option<bool>, py::arg("option"), py::arg("value").noconvert())
        .def("setOptionValue", [](S& s, const std::string& name, int32_t v) { return set_option<HighsInt>(s, name, v); },
             py::arg("option"), py::arg("value"))
        .def("setOptionValue", &set_option<double>, py::arg("option"), py::arg("value"))
        .def("setOptionValue", &set_option<const std::string&>, py::arg("option"), py::arg("value"))
        .def("readOptions",
             [](S& s, const std::string& file) {
                 return read_side_file(s, file, [](Highs& g, const std::string& f) { return g.readOptions(f); });
             })
        .def("passOptions", member<&H::passOptions>)
        .query("getOptions", &copy_of<HighsOptions, &H::getOptions>)
        .query("getOptionValue", on_solver(&vevo_getOptionValue))
        .query("getOptionType", on_solver(&vevo_getOptionType))
        .def("resetOptions", member<&H::resetOptions>)
        .query("writeOptions", file_call_of(&vevo_writeOptions))
        .query("getInfo", &copy_of<HighsInfo, &H::getInfo>)
        .query("getInfoValue", on_solver(&vevo_getInfoValue))
        .query("getInfoType", on_solver(&vevo_getInfoType))
        .query("writeInfo", file_member<&H::writeInfo>)
        .query("getInfinity", member<&H::getInfinity>)
        .query("getRunTime", member<&H::getRunTime>)
        .def_as(call_kind::model_query, "getPresolvedLp", &copy_of<HighsLp, &H::getPresolvedLp>)
        .def_as(call_kind::model_query, "getLp", &copy_of<HighsLp, &H::getLp>)
        .def_as(call_kind::model_query, "getModel", &copy_of<HighsModel, &H::getModel>)
        .query("getSolution", &copy_of<HighsSolution, &H::getSolution>)
        .query("getSavedMipSolutions", [](S& s) { return s.call([](Highs& h) { return h.getSavedMipSolutions(); }); })
        .query("getBasis", &copy_of<HighsBasis, &H::getBasis>)
        .query("getModelStatus", [](S& s) { return s.call([](Highs& h) { return vevo_getModelStatus(h); }); })
        .query("getModelPresolveStatus",
             [](S& s) { return s.call([](Highs& h) { return h.getModelPresolveStatus(); }); })
        .def_as(call_kind::model_query, "getRanging", on_solver(&vevo_getRanging))
        .query("getObjectiveValue", member<&H::getObjectiveValue>)
        .def_as(call_kind::model_query, "getDualObjectiveValue",
             [](S& s) {
                 double value = 0.0;
                 const HighsStatus status = s.call([&value](Highs& h) { return h.getDualObjectiveValue(value); });
                 return py::make_tuple(status, value);
             })
        .def_as(call_kind::model_query, "getBasicVariables", on_solver(&vevo_getBasicVariables))
        .def_as(call_kind::model_query, "getBasisInverseRow", on_solver(&vevo_getBasisInverseRow))
        .def_as(call_kind::model_query, "getBasisInverseRowSparse", on_solver(&vevo_getBasisInverseRowSparse))
        .def_as(call_kind::model_query, "getBasisInverseCol", on_solver(&vevo_getBasisInverseCol))
        .def_as(call_kind::model_query, "getBasisInverseColSparse", on_solver(&vevo_getBasisInverseColSparse))
        .def_as(call_kind::model_query, "getBasisSolve", on_solver(&vevo_getBasisSolve))
        .def_as(call_kind::model_query, "getBasisSolveSparse", on_solver(&vevo_getBasisSolveSparse))
        .def_as(call_kind::model_query, "getBasisTransposeSolve", on_solver(&vevo_getBasisTransposeSolve))
        .def_as(call_kind::model_query, "getBasisTransposeSolveSparse", on_solver(&vevo_getBasisTransposeSolveSparse))
        .def_as(call_kind::model_query, "getReducedRow", on_solver(&vevo_getReducedRow))
        .def_as(call_kind::model_query, "getReducedRowSparse", on_solver(&vevo_getReducedRowSparse))
        .def_as(call_kind::model_query, "getReducedColumn", on_solver(&vevo_getReducedColumn))
        .def_as(call_kind::model_query, "getReducedColumnSparse", on_solver(&vevo_getReducedColumnSparse))
        .def_as(call_kind::model_query, "getDualRayExist", on_solver(&vevo_getDualRayExist))
        .def("getDualRay", on_solver(&vevo_getDualRay))
        .def_as(call_kind::model_query, "getDualUnboundednessDirectionExist", on_solver(&vevo_getDualUnboundednessDirectionExist))
        .def("getDualUnboundednessDirection", on_solver(&vevo_getDualUnboundednessDirection))
        .def_as(call_kind::model_query, "getPrimalRayExist", on_solver(&vevo_getPrimalRayExist))
        .def("getPrimalRay", on_solver(&vevo_getPrimalRay))
        .query("getNumCol", member<&H::getNumCol>)
        .query("getNumRow", member<&H::getNumRow>)
        .def_as(call_kind::model_query, "getNumNz", member<&H::getNumNz>)
        .query("getHessianNumNz", member<&H::getHessianNumNz>)
        .def_as(call_kind::model_query, "getObjectiveSense", on_solver(&vevo_getObjectiveSense))
        .def_as(call_kind::model_query, "getObjectiveOffset", on_solver(&vevo_getObjectiveOffset))
        .def_as(call_kind::model_query, "getCol", on_solver(&vevo_getCol))
        .def_as(call_kind::model_query, "getColEntries", on_solver(&vevo_getColEntries))
        .def_as(call_kind::model_query, "getColIntegrality", on_solver(&vevo_getColIntegrality))
        .def_as(call_kind::model_query, "getRow", on_solver(&vevo_getRow))
        .def_as(call_kind::model_query, "getRowEntries", on_solver(&vevo_getRowEntries))
        .def_as(call_kind::model_query, "getCols", on_solver(&vevo_getCols))
        .def_as(call_kind::model_query, "getColsEntries", on_solver(&vevo_getColsEntries))
        .def_as(call_kind::model_query, "getRows", on_solver(&vevo_getRows))
        .def_as(call_kind::model_query, "getRowsEntries", on_solver(&vevo_getRowsEntries))
        .def_as(call_kind::model_query, "getColName", on_solver(&vevo_getColName))
        .def_as(call_kind::model_query, "getColByName", on_solver(&vevo_getColByName))
        .def_as(call_kind::model_query, "getRowName", on_solver(&vevo_getRowName))
        .def_as(call_kind::model_query, "getRowByName", on_solver(&vevo_getRowByName))
        .def_as(call_kind::model_query, "writeModel", file_member<&H::writeModel>)
        .def_as(call_kind::model_query, "writePresolvedModel", file_member<&H::writePresolvedModel>)
        .def("crossover", on_solver(&vevo_crossover))
        .def("changeObjectiveSense", member<&H::changeObjectiveSense>)
        .def("changeObjectiveOffset", on_solver(&vevo_changeObjectiveOffset))
        .def("changeColIntegrality", member<&H::changeColIntegrality>)
        .def("changeColCost", on_solver(&vevo_changeColCost))
        .def("changeColBounds", member<&H::changeColBounds>)
        .def("changeRowBounds", member<&H::changeRowBounds>)
        .def("changeCoeff", on_solver(&vevo_changeCoeff))
        .def("addRows", on_solver(&vevo_addRows))
        .def("addRow", on_solver(&vevo_addRow))
        .def("addCol", on_solver(&vevo_addCol))
        .def("addCols", on_solver(&vevo_addCols))
        .def("addVar", on_solver(&vevo_addVar))
        .def("addVars", on_solver(&vevo_addVars))
        .def("ensureColwise", member<&H::ensureColwise>)
        .def("ensureRowwise", member<&H::ensureRowwise>)
        .def("changeColsCost", on_solver(&vevo_changeColsCost))
        .def("changeColsBounds", on_solver(&vevo_changeColsBounds))
        .def("changeColsIntegrality", on_solver(&vevo_changeColsIntegrality))
        .def("deleteCols", on_solver(&vevo_deleteCols))
        .def("deleteVars", on_solver(&vevo_deleteCols))
        .def("deleteRows", on_solver(&vevo_deleteRows))
        .def("setSolution", on_solver(&vevo_setSolution))
        .def("setSolution", on_solver(&vevo_setSparseSolution))
        .def("setSolution2", on_solver(&vevo_setSolution2))
        .def("setBasis", on_solver(&vevo_setBasis))
        .def("setBasis", on_solver(&vevo_setLogicalBasis))
        .query("modelStatusToString", member<&H::modelStatusToString>)
        .query("solutionStatusToString", member<&H::solutionStatusToString>)
        .query("basisStatusToString", member<&H::basisStatusToString>)
        .query("basisValidityToString", member<&H::basisValidityToString>)
        .def_as(call_kind::deferred, "setCallback", &vevo_setCallback)
        .def("startCallback", [](S& s, HighsCallbackType type) {
            return track_callback<static_cast<HighsStatus (H::*)(int)>(&H::startCallback), true>(s, type);
        })
        .def("stopCallback", [](S& s, HighsCallbackType type) {
            return track_callback<static_cast<HighsStatus (H::*)(int)>(&H::stopCallback), false>(s, type);
        })
        .def("startCallbackInt", &track_callback<static_cast<HighsStatus (H::*)(int)>(&H::startCallback), true>)
        .def("stopCallbackInt", &track_callback<static_cast<HighsStatus (H::*)(int)>(&H::stopCallback), false>);
}

} // namespace zt::pyb::vevo
