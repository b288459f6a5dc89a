/*
 * Drives one manager, held in s_factory, through plain C functions. A host normally creates it,
 * sets names, initialises, runs, and then stops or destroys it; the calls that need the manager do
 * nothing or return a failure code when there is none. Exceptions thrown while creating,
 * initialising, running, stopping or destroying are caught, logged and turned into a code where
 * the function returns one. The status from run can then go through settle_exit_code, which may
 * change it once the output files have ended.
 */
#include "app/main_dll.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/base_factory.h"
#include "core/file_delivery.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"

namespace {

std::shared_ptr<zt::base_factory> s_factory;

// A manager still alive at process exit is released then. Registered once, after the first
// manager exists, so the handler runs before the statics the manager's teardown still uses.
void release_at_exit() {
    // Resetting an empty pointer does nothing, so this also works after factory_destroy.
    s_factory.reset();
}

void register_release_at_exit() {
    // The initialiser of a local static runs on the first call only, so repeated factory_create
    // calls add no second handler.
    static const bool registered = std::atexit(release_at_exit) == 0;
    (void)registered;
}

// No exception may cross the C boundary: it is logged and the call reports failure.
void log_failure(const char* function, const char* what) {
    zt::logs::print_log(zt::logs::level_type::error, zt::logs::module_type::appt, 0, function, __LINE__,
                        [&] { return zt::ssb("%s failed: %s", function, what).c_str(); });
}

} // namespace

extern "C" {

int factory_create() {
    try {
        // This extra reference keeps the old manager alive across the assignment, so its teardown
        // waits until previous.reset(). If make_shared throws, the assignment has not happened and
        // s_factory still holds the old manager.
        std::shared_ptr<zt::base_factory> previous = s_factory;
        s_factory = std::make_shared<zt::base_factory>();
        register_release_at_exit();
        previous.reset();
    } catch (const std::exception& e) {
        log_failure("factory_create", e.what());
        return -1;
    }
    return 0;
}

void factory_destroy() {
    if (!s_factory) return;
    try {
        // Before the closing lines: the lines of the deliveries it gives up come first.
        zt::fs::give_up_deliveries(s_factory->stop_state().get());
        s_factory->stop();
        s_factory.reset();
    } catch (const std::exception& e) {
        log_failure("factory_destroy", e.what());
        // The throw may have come before the reset in the try block, so the manager is released
        // here as well.
        s_factory.reset();
    }
}

void set_app_name(const char* name) {
    // A null name is dropped silently, as is a call made before factory_create.
    if (s_factory && name != nullptr) s_factory->set_app_name(name);
}

void set_cnf_file_name(const char* name) {
    if (s_factory && name != nullptr) s_factory->set_cnf_file(name);
}

int factory_init(int argc, char** argv) {
    if (!s_factory) return -1;
    try {
        return s_factory->init_arg(argc, argv) ? 0 : -1;
    } catch (const std::exception& e) {
        log_failure("factory_init", e.what());
        return -1;
    }
}

int run() {
    if (!s_factory) return -5;
    int result = -5;
    try {
        // The engines run only if start succeeds; otherwise the result stays at -5. An exception
        // gives the error status instead, so the host can tell a run that broke from one that
        // never began.
        result = s_factory->start() ? s_factory->run_all_solvers() : -5;
    } catch (const std::exception& e) {
        log_failure("run", e.what());
        result = static_cast<int>(zt::result_status::error);
    }
    zt::logs::print_log(zt::logs::level_type::notice, zt::logs::module_type::appt, 0, "run", __LINE__,
                        [&] { return zt::ssb("Application exit code = %d", result).c_str(); });
    // The log file has the run's result lines now, whatever the process waits for next (a reader of
    // a file still going to it) and however it then ends.
    zt::logs::flush_log_file();
    return result;
}

int settle_exit_code(int status) {
    const auto s = static_cast<zt::result_status>(status);
    const bool complete = s == zt::result_status::sat || s == zt::result_status::unsat ||
                          s == zt::result_status::unsat_core || s == zt::result_status::optimum;
    // The status is tested first, so cut files matter only for a complete answer. For example, 10
    // with one cut file becomes 103, 10 with none stays 10, and an error status is returned
    // unchanged whatever the count.
    if (!complete || zt::fs::files_cut_after_hand_over() == 0) return status;
    const int stopped = static_cast<int>(zt::result_status::abort);
    zt::logs::print_log(zt::logs::level_type::notice, zt::logs::module_type::appt, 0, "settle_exit_code", __LINE__, [&] {
        return zt::ssb("Application exit code = %d: a file of the answer was not written whole after the stop "
                       "request",
                       stopped)
            .c_str();
    });
    zt::logs::flush_log_file();
    return stopped;
}

// Unlike factory_destroy, this keeps the manager in s_factory, so later calls still find it. A
// failure shows only in the log, as there is no return value.
void factory_stop() {
    if (!s_factory) return;
    try {
        s_factory->stop();
    } catch (const std::exception& e) {
        log_failure("factory_stop", e.what());
    }
}

void factory_exit_after_stop() {
    if (s_factory) s_factory->set_exit_after_stop();
}

void show_version() {
    zt::user_and_system_info().show_version();
}

void request_stop() {
    // Only forwards the request, without logging or touching s_factory, since it has to be usable
    // inside a signal handler.
    zt::request_run_stop();
}

void log_stop_signal(int signal_number) {
    // Any other signal is called "signal", and the number in the line tells which it was.
    const char* name = signal_number == SIGINT    ? "SIGINT"
                       : signal_number == SIGTERM ? "SIGTERM"
                       : signal_number == SIGHUP  ? "SIGHUP"
                                                  : "signal";
    zt::logs::print_log(zt::logs::level_type::warning, zt::logs::module_type::appt, 0, "log_stop_signal", __LINE__,
                        [&] {
                            return zt::ssb("%s (%d) received: the engines stop as at their time limits; a second "
                                           "signal one second or more later gives up the files still going to "
                                           "their readers, or ends the process at once.",
                                           name, signal_number)
                                .c_str();
                        });
    // Flushed at once because a second signal may end the process. The root is checked too, as a
    // manager can exist without one.
    if (s_factory && s_factory->root() != nullptr) s_factory->root()->log_manager()->flush_log_file();
}

} // extern "C"
