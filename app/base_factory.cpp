// The manager's life cycle: construction, init, the run over all engines with the choice of the
// best result, and stop.
#include "app/base_factory.h"

#include <unistd.h>

#include <exception>

#include "app/core_param.h"
#include "app/model_bridge.h"
#include "core/file_delivery.h"
#include "core/file_open.h"
#include "core/input_cache.h"
#include "core/memory_release.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/thread_manager.h"

namespace zt {

using logs::level_type;
using logs::module_type;

namespace {

constexpr const char* c_python_app_name = "talvex";

void log_to(global_root* root, level_type level, module_type module, const char* function, int line,
            const std::function<const char*()>& text) {
    if (root != nullptr) root->log_manager()->print_log(level, module, 0, function, line, text);
}

} // namespace

const char* algorithm_type_tag(algorithm_type type) {
    static constexpr module_type tags[] = {module_type::vaza, module_type::dade, module_type::rure,
                                           module_type::zavi, module_type::keld, module_type::vevo,
                                           module_type::scip};
    const auto index = static_cast<uint8_t>(type);
    return index < 7 ? logs::module_tag(tags[index]) : " ";
}

base_factory::base_factory() {
    set_app_name(c_python_app_name);
    note_process_size();
}

base_factory::~base_factory() {
    // The deliveries of this manager's runs still going to their readers need its log for their
    // lines: they are given up while it stands.
    fs::give_up_deliveries(run_stop_.get());
    base_factory::stop();
    encoders_.clear();
    interpreter_.reset();
    algorithms_.clear();
}

bool base_factory::init(const string_map& values) {
    if (initialised_.load()) return true;
    // The encodings going on (of this manager's encoders or of an earlier manager's) read what this
    // writes: it waits for them, and none begins meanwhile.
    const std::unique_lock<std::shared_mutex> encodings = frame_detail::hold_out_encodings();
    if (interpreter_from_before_stop_) interpreter_.reset();
    interpreter_from_before_stop_ = false;
    if (!main_init()) {
        log_to(root(), level_type::error, module_type::fctr, "init", __LINE__, [] { return "Unable to main init!"; });
        return false;
    }
    if (root() != nullptr && get_app_name() == c_python_app_name)
        root()->param_manager()->set_bool(core_param::py_module_mode, true);
    if (!create_algorithms()) {
        log_to(root(), level_type::error, module_type::fctr, "init", __LINE__,
               [] { return "Unable to create algorithms!"; });
        return false;
    }
    if (algorithms_.empty()) {
        log_to(root(), level_type::error, module_type::fctr, "init", __LINE__,
               [] { return "No algorithm has been created!"; });
        return false;
    }
    frame_detail::register_encoder_params(*root()->param_manager());
    parameters_accepted_.store(init_parameters(values));
    initialised_.store(true);
    return true;
}

bool base_factory::init_arg(int argc, char** argv) {
    string_map values;
    str_util::parse_cmd_args(argc, argv, values);
    return init(values);
}

bool base_factory::start() {
    return application::start();
}

bool base_factory::run_of_parent_process() const {
    const int process = run_process_.load();
    return process != 0 && process != static_cast<int>(getpid());
}

int base_factory::run() {
    int running = 0;
    if (!run_process_.compare_exchange_strong(running, static_cast<int>(getpid()))) {
        if (running == static_cast<int>(getpid())) {
            log_to(root(), level_type::error, module_type::fctr, "run", __LINE__,
                   [] { return "A run of this manager is going on: a second run is refused."; });
        } else {
            log_to(root(), level_type::error, module_type::fctr, "run", __LINE__, [] {
                return "A run of this manager was going on when this process was forked: call stop and init "
                       "before run.";
            });
        }
        return -5;
    }
    struct run_end {
        std::atomic<int>& process;
        ~run_end() { process.store(0); }
    } ending{run_process_};
    if (!start()) return -5;
    return run_all_solvers();
}

int base_factory::run_all_solvers() {
    // The engines and the threads they start work for this run: they read its stop request.
    const run_stop_scope run_stop(run_stop_);
    // Only the engines of this pass may answer: an earlier pass's status or answer is dropped.
    for (auto& [type, handle] : algorithms_) handle->reset_result();
    // A configuration file opened but not read whole (its pipe's read given up) leaves settings
    // unknown: nothing is solved with the rest of them.
    if (root() != nullptr && root()->param_manager()->config_read_failed()) {
        const std::string name = root()->param_manager()->get_config_file_name();
        log_to(root(), level_type::error, module_type::fctr, "run_all_solvers", __LINE__, [&] {
            return ssb("The configuration file <%s> was not read whole: the run is refused.", name).c_str();
        });
        run_stop_->clear();
        return static_cast<int>(result_status::error);
    }
    // Nor do the interpreter's values of an earlier pass stand for this one (only its answer is applied).
    if (interpreter_ != nullptr && root() != nullptr &&
        root()->param_manager()->get_bool(core_param::witness_interpreter_use))
        frame_detail::interpreter_forget_applied(*interpreter_);

    size_t enabled = 0;
    for (const auto& [type, handle] : algorithms_) enabled += handle->is_enabled() ? 1 : 0;
    const bool any_enabled = enabled > 0;
    // An input that gives its text once (a pipe, a FIFO) is read once for all the engines of the
    // pass; one engine reads its input once, so nothing needs keeping for it.
    const fs::run_input_scope inputs(run_stop.state(), enabled > 1);
    if (!any_enabled) {
        log_to(root(), level_type::warning, module_type::fctr, "run_all_solvers", __LINE__,
               [] { return "No engine is enabled: nothing to solve."; });
    }

    control_thread_run();
    std::string failed_engine;
    std::string failure;
    bool failed = false;
    for (auto& [type, handle] : algorithms_) {
        const bool sat_engine = type <= algorithm_type::zavi && handle->is_enabled();
        // After a stop request no further engine starts: each enabled one ends as stopped, and a
        // SAT engine's record says so.
        if (run_stop_requested()) {
            if (!handle->is_enabled()) continue;
            // It knows its inputs, for the files of its end.
            attach_inputs(*handle);
            handle->end_unstarted();
            if (sat_engine) handle->settle_witness_record();
            continue;
        }
        try {
            run_algorithm_solvers(*handle);
            if (sat_engine) handle->settle_witness_record(type == algorithm_type::zavi);
        } catch (const std::exception& e) {
            failed = true;
            failure = e.what();
        } catch (...) {
            failed = true;
            failure = "unknown exception";
        }
        if (failed) {
            failed_engine = handle->get_algorithm_name();
            break;
        }
    }
    stop_running();
    if (root() != nullptr) root()->thread_manager()->waiting_thread_end(get_control_thread_name(), true);
    // This manager's request (made before or during this pass) ends with the pass: the next one runs.
    const bool stopped = run_stop.stop_requested();
    run_stop_->clear();
    if (failed) {
        log_to(root(), level_type::error, module_type::fctr, "run_all_solvers", __LINE__, [&] {
            return ssb("%s algorithm failed with an exception: %s", failed_engine, failure).c_str();
        });
        return static_cast<int>(result_status::error);
    }

    uint8_t best_status = 0;
    algorithm_type best_type = algorithm_type::vaza;
    for (const auto& [type, handle] : algorithms_) {
        const auto status = static_cast<uint8_t>(handle->get_result_status());
        if (status != 0 && (best_status == 0 || status < best_status)) {
            best_status = status;
            best_type = type;
        }
    }
    // Stopped before any enabled engine answered (or started): the pass itself was stopped.
    if (stopped && best_status == 0 && any_enabled) best_status = static_cast<uint8_t>(result_status::abort);
    if (root() != nullptr && root()->param_manager()->get_bool(core_param::witness_interpreter_use)) {
        if (static_cast<uint8_t>(best_type) <= static_cast<uint8_t>(algorithm_type::zavi))
            apply_sat_witness_data(static_cast<result_status>(best_status), best_type);
        else
            apply_lp_solution_data(static_cast<result_status>(best_status), best_type);
    }
    return best_status;
}

void base_factory::stop() {
    stop_keeping_memory();
    // The engines' memory goes back to the system, unless the process ends anyway.
    if (!exit_after_stop_) release_free_memory();
}

void base_factory::stop_keeping_memory() {
    const bool parent_run = run_of_parent_process();
    if (parent_run) forget_parent_run_after_fork();
    for (auto& [type, handle] : algorithms_) {
        const std::string name = handle->get_algorithm_name();
        try {
            if (exit_after_stop_ || parent_run) handle->abandon();
            else handle->destroy();
        } catch (const std::exception& e) {
            const std::string what = e.what();
            log_to(root(), level_type::error, module_type::fctr, "stop", __LINE__, [&] {
                return ssb("%s algorithm failed with an exception: %s", name, what).c_str();
            });
        }
    }
    // The interpreter keeps the last run's values for readers until the next init drops it.
    interpreter_from_before_stop_ = interpreter_ != nullptr;
    encoders_.clear();
    application::stop();
    // A request that came as the run ended has nothing left to stop.
    run_stop_->clear();
    if (parent_run) run_process_.store(0);
}

} // namespace zt
