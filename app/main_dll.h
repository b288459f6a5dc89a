#pragma once
// C entry points that let a host program drive one process-wide manager without Python: create,
// name, initialise from argc/argv, run the enabled engines, stop, destroy. Meant for one host thread.
#define TVX_EXPORT __attribute__((visibility("default")))

extern "C" {
// Creates a new manager; one made before is released after the new one exists. 0, or -1 when the
// manager could not be built (the earlier one, if any, is kept).
TVX_EXPORT int factory_create();
// Stops and releases the manager; nothing without one.
TVX_EXPORT void factory_destroy();
TVX_EXPORT void set_app_name(const char* name);
// CNF input file for the engines; takes precedence over a "cnf" key given to factory_init.
TVX_EXPORT void set_cnf_file_name(const char* name);
// 0 when the manager initialised from the arguments, -1 otherwise (also without a manager).
TVX_EXPORT int factory_init(int argc, char** argv);
// The run's best result status; -5 without a manager or when the run could not start.
TVX_EXPORT int run();
TVX_EXPORT void factory_stop();
// The host process ends after the next factory_stop: the engines' memory is left to the process end
// rather than freed, so that the process ends right after its last lines.
TVX_EXPORT void factory_exit_after_stop();
// Prints the application name and build date; needs a manager for the name.
TVX_EXPORT void show_version();
// For the end of the host process, once the files still going to their readers have ended: the
// status it exits with. A run whose answer was complete (10, 20, 21, 30) ends as stopped (103) when
// one of its files that a request reached on its way to a reader was not written whole (given up,
// or closed by its reader), and the exit code line says so again; any other status stays.
TVX_EXPORT int settle_exit_code(int status);
// Asks the running engines to stop as at their time limits; the run then ends with 103 unless an
// engine's answer was already complete. Async-signal-safe: meant for signal handlers.
TVX_EXPORT void request_stop();
// Logs (and flushes) that signal `signal_number` asked the run to stop; not for signal handlers.
TVX_EXPORT void log_stop_signal(int signal_number);
}
