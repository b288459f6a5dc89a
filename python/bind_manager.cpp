// The manager class (the application frame), infin, no_index and the log functions.
//
// One manager per process: every part of the system reaches its services through the process-wide
// root, so a second manager while one is alive is refused (it would take over the first one's
// parameters and logs). Texts from Python always travel as the argument of "%s", never as a format.
#include "app/base_factory.h"
#include "core/file_delivery.h"
#include "core/file_open.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "encoder/encoding_runs.h"
#include "encoder/formula_encoder.h"
#include "model/cnf_storage.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "model/witness_data.h"
#include "model/witness_interpreter.h"
#include "python/bind_main.h"
#include "python/interpreter_end.h"
#include "python/one_call.h"
#include "python/registration.h"
#include "python/stop_on_interrupt.h"

#include <pybind11/stl.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace zt::pyb {
namespace {

using zt::base_factory;
using zt::call_gate;

// Deleting a manager tears all its services down (the root with its log included): the calls that
// use them finish first (the encodings going on are asked to stop), and none begins meanwhile. The
// engines' memory goes back to the system without the GIL.
// The live manager (one per process), for the end of the process.
std::atomic<base_factory*> s_live_manager{nullptr};

// A manager still alive when the process ends was never deleted: something held it to the end (a
// daemon thread's frame, a frozen cycle, in a forked child what the parent's other threads held).
// Its log gets what its deletion would have written: the closing lines, and the file flushed.
void finish_manager_left_alive() {
    if (base_factory* f = s_live_manager.load()) f->finish_log_at_process_end();
}

struct manager_deleter {
    void operator()(base_factory* f) const {
        s_live_manager.store(nullptr);
        // The deliveries still going from earlier runs (a request reached them: a run no request
        // reached returned with its files whole) are given up first, with the line that names the
        // deletion, or the program's end when the interpreter ends: not the request that follows.
        const fs::owner_end why = interpreter_ending() ? fs::owner_end::program_end : fs::owner_end::deletion;
        {
            gil_released nogil;
            fs::give_up_deliveries(f->stop_state().get(), why);
        }
        service_teardown teardown(service_need::root);
        // The deletion is a request too: a run going on ends, its deliveries are given up (by the
        // manager's own teardown, with their line), and the deletion waits for no reader.
        f->request_stop();
        enc::request_encodings_stop();
        teardown.wait_for_users();
        {
            gil_released nogil;
            fs::give_up_deliveries(f->stop_state().get(), why);
        }
        f->stop_keeping_memory();
        release_free_memory_without_gil();
        delete f;
    }
};

// init() writes the parameters and the log that encodings read: it waits for the encodings going on
// (base_factory::init holds them out while it writes). It works without the GIL, as a use of the
// services that stop() and the deletion wait for: its configuration file may be a pipe or FIFO
// whose writer takes a while, or is a thread of this program. Ctrl-C and stop() end its waits on
// such a file (the run is then refused, see parse_config_file), and Ctrl-C raises KeyboardInterrupt
// once init has returned.
bool init_manager(base_factory& f, const base_factory::string_map& values) {
    // Only a request from now on ends the waits; one that stopped an earlier run is over.
    const run_stop_handle& stop = f.stop_state();
    stop->restart();
    service_use use(service_need::run);
    stop_on_interrupt interrupt(stop_on_interrupt::after_stop::raises);
    bool done = false;
    {
        gil_released nogil;
        // Ends the use before the GIL is taken back: a stop or deletion may be waiting for it.
        struct end_first {
            service_use& use;
            ~end_first() { use.end(); }
        } ending{use};
        if (!f.is_initialised()) {
            const std::unique_lock<std::shared_mutex> encodings(enc::encoding_services_lock());
        }
        const fs::stoppable_call call(stop);
        done = f.init(values);
    }
    interrupt.end();
    return done;
}

// The stop's teardown: once the uses of the run's services have ended (a stop going on, the uses
// that began before it), the engines go and their memory goes back without the GIL.
void tear_down_after_stop(base_factory& f, service_teardown& teardown) {
    teardown.wait_for_users();
    f.stop_keeping_memory();
    release_free_memory_without_gil();
}

// A run needs an initialised manager: before init, and after stop until the next init, the run is
// refused (the engines' working state is gone after stop). The engines run without the interpreter
// lock (calls into Python take it again), as a use of the services: stop() or the manager's deletion
// in another thread asks the engines to stop and waits for the run. Ctrl-C stops the engines too.
int run_manager(base_factory& f) {
    // Taken first: a run that meets a stop going on begins after it, and is then refused.
    service_use use(service_need::run);
    if (!f.is_initialised()) {
        logs::print_log(logs::level_type::error, logs::module_type::fctr, 0, "run", __LINE__,
                        [] { return "Manager is not initialized: call init before run."; });
        return -5;
    }
    stop_on_interrupt interrupt;
    int result = 0;
    {
        gil_released nogil;
        result = f.run();
        // A run no request reached has its files whole in their pipes by now; the console lines it
        // wrote behind them come before whatever the program writes next too.
        fs::wait_for_lines(*f.stop_state());
        // Ends the use before the lock is taken back: a stop holding it may be waiting.
        use.end();
    }
    interrupt.end();
    return result;
}

// stop(): the run of this manager, going on or about to begin, ends as at its time limits before
// the teardown, and so do the encodings going on. The request is made whether or not the run
// counts as running yet, and a run that begins while the stop goes on waits for it (and is
// refused): no stop is lost between the two. The engines' memory goes back without the GIL. A run
// waits for the search, not for a reader: its files still going to their readers are delivered
// beside the program (core/file_delivery.h), so the run returns within about a second and so does
// the stop. The stop is a request to those deliveries too: one that went on from an earlier
// request is given up, its line logged, and in the log file, before stop() returns.
void stop_manager(base_factory& f) {
    // A write outside any run going on (a model, a storage or the configuration into a pipe that
    // takes nothing) ends too, with its failure: the stop ends what the program waits on.
    stop_writes_outside_runs();
    service_teardown teardown(service_need::run);
    f.request_stop();
    enc::request_encodings_stop();
    tear_down_after_stop(f, teardown);
    gil_released nogil;
    fs::settle_deliveries();
    logs::flush_log_file();
}

// The rules of a manager's calls: a refused call returns False or -5 (other results raise); a second
// run keeps its own line. In a forked child the manager a parent's call left is used again after
// stop() and init().
struct manager_calls : one_call_rules {
    using object = base_factory;
    static constexpr const char* class_text = "manager";
    static constexpr logs::module_type module = logs::module_type::fctr;
    static constexpr const char* renewal = "stop() and init()";
    static call_gate& gate(base_factory& f) { return f.calls(); }
    template <class R>
    static R refused(const std::string& line) {
        if constexpr (std::is_same_v<R, int>) return -5;
        else return one_call_rules::refused<R>(line);
    }
    static bool runs(const char* going_on, const char* name) {
        return std::strcmp(going_on, "run") == 0 && std::strcmp(name, "run") == 0;
    }
    static std::string busy_line(const char* class_text, const char* going_on, const char* name) {
        if (runs(going_on, name)) return "A run of this manager is going on: a second run is refused.";
        return one_call_rules::busy_line(class_text, going_on, name);
    }
    static std::string forked_line(const char* class_text, const char* going_on, const char* name,
                                   const char* renewal) {
        if (runs(going_on, name))
            return "A run of this manager was going on when this process was forked: call stop and init before run.";
        return one_call_rules::forked_line(class_text, going_on, name, renewal);
    }
};

} // namespace

void bind_manager(py::module_& m) {
    at_normal_end(&finish_manager_left_alive);
    one_call_class<manager_calls, base_factory, std::unique_ptr<base_factory, manager_deleter>>(m, "manager")
        .constructor(py::init([] {
            if (global_root::s_instance != nullptr) throw std::runtime_error("talvex: a manager already exists");
            std::unique_ptr<base_factory, manager_deleter> made(new base_factory());
            s_live_manager.store(made.get());
            return made;
        }))
        .def("init", &init_manager)
        .def("set_params", &base_factory::set_params)
        .def("set_params_from_json", &base_factory::set_params_from_json)
        .def("save_config_file",
             [](base_factory& f, const std::string& path, bool with_descriptions) {
                 return stoppable_write_without_gil([&] { return f.save_config_file(path, with_descriptions); });
             })
        .def("set_cnf_file", [](base_factory& f, const std::string& name) { f.set_cnf_file(name); })
        .def("set_lp_file", [](base_factory& f, const std::string& name) { f.set_lp_file(name); })
        .query("get_input_cnf_storage", [](const base_factory& f) { return f.get_input_cnf_storage(); })
        .def("set_input_cnf_storage",
             [](base_factory& f, const std::shared_ptr<sat::cnf_storage>& s) { f.set_input_cnf_storage(s); })
        .query("get_input_lp_storage", [](const base_factory& f) { return f.get_input_lp_storage(); })
        .def("set_input_lp_storage",
             [](base_factory& f, const std::shared_ptr<lp::lp_storage>& s) { f.set_input_lp_storage(s); })
        .query("get_lp_solution", &base_factory::get_lp_solution)
        .def("run", &run_manager)
        .query("get_witness_data", &base_factory::get_witness_data)
        .query("get_witness_interpreter", &base_factory::get_witness_interpreter)
        .def("set_witness_interpreter", &base_factory::set_witness_interpreter)
        .query("get_formula_encoder", &base_factory::get_formula_encoder)
        .def("create_formula_encoder", &base_factory::create_formula_encoder)
        .def_as(call_kind::stop, "stop", &stop_manager);

    m.attr("infin") = std::numeric_limits<double>::infinity();
    m.attr("no_index") = py::int_(std::numeric_limits<uint64_t>::max());

    m.def("log", [](const std::string& text) {
        require_root();
        base_factory::log(text);
    });
    m.def("logl", [](const std::string& text, log_level level) {
        require_root();
        base_factory::logl(text, to_native(level));
    });
    m.def("log_encoder", [](const std::string& text, log_level level) {
        require_root();
        base_factory::log_py_encoder(text, to_native(level));
    });
}

} // namespace zt::pyb
