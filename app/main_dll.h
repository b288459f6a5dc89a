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
// Prints the application name and build date; needs a manager for the name.
TVX_EXPORT void show_version();
}
