#pragma once
// The manager: an application that also owns the engine registry (one handle per engine type, run
// in type order), the witness interpreter and the named formula encoders. Behind the Python manager
// and the exported C functions. Driven from one thread at a time, but for run(), which refuses a
// second run while one goes on; the Python methods go through calls(), one call at a time.
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "app/algorithm_base.h"
#include "app/application.h"
#include "app/result_status.h"
#include "core/call_gate.h"
#include "core/log_manager.h"
#include "core/run_stop.h"

namespace zt::wit {
class witness_data;
class witness_interpreter;
}
namespace zt::lp {
class lp_solution;
}
namespace zt::enc {
class formula_encoder;
}

namespace zt {

using algorithm_registry = std::map<algorithm_type, std::shared_ptr<algorithm_base>>;

// Builds one handle of class T (which creates its engine and registers the engine's parameters) and
// stores it under `type`, replacing any handle there. True.
template <typename T> bool create_one_algorithm(algorithm_type type, algorithm_registry& registry) {
    registry[type] = std::make_shared<T>();
    return true;
}

// Log module tag of an engine type ("vaza" ... "scip"; " " above 6).
const char* algorithm_type_tag(algorithm_type type);

class base_factory : public application {
public:
    base_factory();
    // Gives up the deliveries of its runs' files still going to their readers (their lines logged),
    // then stop(); then encoders, interpreter, registry and the application part are released.
    ~base_factory() override;

    // One-time set-up: services, core parameters, engines, encoder parameters, the map. True at
    // once when already initialised. Waits for the encodings going on in other threads
    // (enc::encoding_services_lock).
    bool init(const string_map& values);
    bool init_arg(int argc, char** argv);

    bool start() override;
    // start(); -5 when it fails, else run_all_solvers(). A run called while another run of this
    // manager goes on (from another thread) is refused at once: -5, with an error line; so is a run
    // in a child forked while a run went on in the parent, until stop() and init().
    int run();
    // One pass over all engines in type order; the best status of this pass (0 when none).
    // Exceptions from an engine end the pass: logged, control thread joined, 101.
    int run_all_solvers();
    // Destroys every engine and drops the encoders, stops the application, and gives the freed
    // memory back to the system (not after set_exit_after_stop). The answers of the last run (the
    // engines' witness records and LP solutions, the witness interpreter) stay readable until the
    // next init. In a child forked while a run went on in the parent, the engines of that run are
    // abandoned (algorithm_base::abandon): their threads are the parent's.
    void stop() override;
    // stop() without giving the memory back: for a caller that gives it back itself (without a lock
    // it holds).
    void stop_keeping_memory();
    // Asks this manager's run (going on, or about to start) to stop as at its time limits; the
    // request ends with the run it stopped, or with stop(). Safe from any thread.
    void request_stop() noexcept { run_stop_->request(); }
    // The stop state of this manager's runs, which request_stop() sets; a call outside a run that
    // stop() should end (init's reading of a configuration pipe) waits with it.
    const run_stop_handle& stop_state() const noexcept { return run_stop_; }
    // The process ends after the next stop(): the engines are abandoned (algorithm_base::abandon)
    // instead of destroyed, so the process ends right after its last lines.
    void set_exit_after_stop() { exit_after_stop_ = true; }

    virtual bool create_algorithms();

    // Answers of one engine; empty when the type is not registered or the engine has none.
    std::shared_ptr<wit::witness_data> get_witness_data(algorithm_type type) const;
    std::shared_ptr<lp::lp_solution> get_lp_solution(algorithm_type type) const;
    const algorithm_registry& get_algorithms() const { return algorithms_; }

    // Applies the winner's answer to the witness interpreter; false (with a log line) when any
    // check fails, else the interpreter's result.
    bool apply_sat_witness_data(result_status status, algorithm_type type);
    bool apply_lp_solution_data(result_status status, algorithm_type type);

    void set_witness_interpreter(const std::shared_ptr<wit::witness_interpreter>& interpreter);
    std::shared_ptr<wit::witness_interpreter> get_witness_interpreter() const { return interpreter_; }

    std::shared_ptr<enc::formula_encoder> create_formula_encoder(const std::string& name);
    std::shared_ptr<enc::formula_encoder> get_formula_encoder(const std::string& name) const;

    // Log lines for Python code; dropped while no service root exists.
    static void log(const std::string& text);
    static void logl(const std::string& text, logs::level_type level);
    static void log_py_encoder(const std::string& text, logs::level_type level);

    bool set_params(const string_map& values);
    bool set_params_from_json(const std::string& text);
    bool save_config_file(const std::string& path, bool with_descriptions);
    bool send_common_message(const std::string& text);

    // The gate of the manager's Python methods: one call at a time (see python/one_call.h).
    call_gate& calls() const noexcept { return calls_; }

protected:
    algorithm_registry algorithms_;

private:
    std::shared_ptr<wit::witness_interpreter> interpreter_;
    // The interpreter was handed in before the last stop: the next init drops it.
    bool interpreter_from_before_stop_ = false;
    std::map<std::string, std::shared_ptr<enc::formula_encoder>> encoders_;
    bool exit_after_stop_ = false;
    // The process in which a run of this manager goes on (0: none). A child forked during a run
    // inherits its parent's id: that run's engines are left to the parent (see stop()).
    std::atomic<int> run_process_{0};
    // A run of this manager was going on in the parent when this process was forked.
    bool run_of_parent_process() const;
    // The stop state of this manager's runs: only its own requests and the process-wide ones made
    // during a run stop it.
    run_stop_handle run_stop_ = std::make_shared<run_stop_state>();
    mutable call_gate calls_;
};

} // namespace zt
