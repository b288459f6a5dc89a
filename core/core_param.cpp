/*
 * Builds the table of core parameters, one row per id with name, value text, type and description,
 * and hands it to the parameter manager in a single call. Two lambdas supply the arguments that
 * switch rows and text rows have in common, so a row states just what differs.
 */
#include "core/core_param.h"

#include "core/param_manager.h"

namespace zt {

// Keeps no state: the table is built afresh on each call, so a second call offers the same ids
// again and the manager's merge rule decides the outcome.
void core_param::init_map(store::i_param_manager& manager) {
    using store::param_desc;
    using store::value_type;
    // Switch values are text too: the log_time row becomes value "true", then the pair "false" and
    // "true", then vt_bool. All four leading arguments are strings, so a swapped order would still
    // compile.
    const auto flag = [](const char* name, const char* value, const char* description) {
        return param_desc(name, value, "false", "true", value_type::vt_bool, description, false);
    };
    // Text rows leave the pair empty, so the level names listed in some descriptions are help text
    // and nothing here checks a value against them.
    const auto text = [](const char* name, const char* value, const char* description) {
        return param_desc(name, value, "", "", value_type::vt_string, description, false);
    };
    // Each row writes its id twice, as the enum key and as the name string. Nothing ties the two,
    // so rename them together. The map holds one row per id: a duplicated id loses a row without
    // any error.
    const std::map<store::param, param_desc> table = {
        {log_file_enable, flag("log_file_enable", "true", "Enable/disable logging to file")},
        {log_vs_enable, flag("log_vs_enable", "false", "Enable/disable logging to MS Visual Studio debug output")},
        {log_console_enable, flag("log_console_enable", "true", "Enable/disable logging to console (terminal)")},
        {log_stdout_dumped, flag("log_stdout_dumped", "false", "Enable/disable stdout dump to log file")},
        {log_debug_info, flag("log_debug_info", "false", "Enable/disable log debug mode")},
        {log_func_name, flag("log_func_name", "false", "Enable/disable showing function name in log file")},
        {log_thread_id, flag("log_thread_id", "false", "Enable/disable showing thread ID in log file")},
        {log_time, flag("log_time", "true", "Enable/disable showing log time in log file")},
        {log_os_ext_folder, flag("log_os_ext_folder", "false", "Use extra OS folder")},
        {log_console_output_level,
         text("log_console_output_level", "info", "Log level for console output (trace, debug, info, notice, warning..)")},
        {log_file_output_level,
         text("log_file_output_level", "info", "Log level for file output (trace, debug, info, notice, warning..)")},
        {log_syslog_output_level,
         text("log_syslog_output_level", "info", "Log level for syslog (trace, debug, info, notice, warning..)")},
        {log_file_folder, text("log_file_folder", "logs", "Relative path to log folder")},
        {syslog_server, text("syslog_server", "", "IP address or hostname of linux syslog server")},
        {show_parameters, flag("show_parameters", "false", "Show all parameters")},
        {show_parameters_help, flag("show_parameters_help", "false", "Show help (description) for all parameters")},
        {input_cnf_file, text("input_cnf_file", "", "Input CNF (or WCNF) file for all (max)SAT algorithms")},
        {input_lp_file,
         text("input_lp_file", "", "Input LP (lp, mps, ztlp) file for all LP algorithms (Linear programming)")},
        {input_pcs_file, text("input_pcs_file", "", "Input PCS file for parameters in <1+1> algorithm")},
        {input_solut_file, text("input_solut_file", "", "Input solution file of CNF file for verification")},
        {cnf_storage_clean_clauses,
         flag("cnf_storage_clean_clauses", "false", "Clauses into CNF storage will be cleared")},
        {show_var_mapping,
         flag("show_var_mapping", "false", "Show variables mapping (index - name) when saving CNF file")},
        {py_module_mode, flag("py_module_mode", "false", "Python module mode (*.PYD, *.SO): <import talvex>")},
        {witness_interpreter_use,
         flag("witness_interpreter_use", "false", "Enable/disable using witness interpreter")},
    };
    manager.merge_map(table);
}

} // namespace zt
