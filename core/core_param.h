#pragma once
// The application-wide core parameters (ids 1..25): logging, syslog server, input files, clause-storage
// options and the witness interpreter. Header-only ids, so any module can read them before the
// application object exists.
#include "core/param_desc.h"

namespace zt::store {
class i_param_manager;
}

namespace zt {

class core_param {
public:
    // Fixed ids; other parts read the core parameters by these numbers (14 is unused).
    enum id : store::param {
        log_file_enable = 1,
        log_vs_enable = 2,
        log_console_enable = 3,
        log_stdout_dumped = 4,
        log_debug_info = 5,
        log_func_name = 6,
        log_thread_id = 7,
        log_time = 8,
        log_os_ext_folder = 9,
        log_console_output_level = 10,
        log_file_output_level = 11,
        log_syslog_output_level = 12,
        log_file_folder = 13,
        syslog_server = 15,
        show_parameters = 16,
        show_parameters_help = 17,
        input_cnf_file = 18,
        input_lp_file = 19,
        input_pcs_file = 20,
        input_solut_file = 21,
        cnf_storage_clean_clauses = 22,
        show_var_mapping = 23,
        py_module_mode = 24,
        witness_interpreter_use = 25,
    };

    // Registers the whole table with one merge_map call; ids already present are kept by the manager.
    static void init_map(store::i_param_manager& manager);
};

} // namespace zt
