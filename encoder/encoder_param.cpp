/*
 * Builds the table of the encoder's settings and merges it into the parameter manager it is given.
 * Two small helpers produce the common shapes, an on/off flag and a thread count, and the metrics
 * level is described by hand because it is free text. Values and limits are written as strings,
 * with the value type beside them saying how they are to be read. Nothing is kept here between
 * calls: the table is local, and the manager receives it in one step at the end.
 */
#include "encoder/encoder_param.h"

#include <map>

namespace zt::enc::encoder_param {

// A new setting needs its key in store::param and one row in the table; the merge at the end then
// picks it up.
void init_map(store::i_param_manager& manager) {
    using store::param_desc;
    using vt = store::value_type;
    // For a flag the two limits are the words false and true, and the second argument is its
    // starting value.
    const auto flag = [](const char* name, const char* value, const char* description) {
        return param_desc(name, value, "false", "true", vt::vt_bool, description);
    };
    // A thread count starts at 1 and is described with the range 1 to 64.
    const auto threads = [](const char* name, const char* description) {
        return param_desc(name, "1", "1", "64", vt::vt_int, description);
    };
    // The map holds one row per key, so a key listed twice would lose one of its rows. The metrics
    // level has empty limits, and its accepted words stand in the description alone, so a new
    // level must be added to that text too.
    const std::map<store::param, param_desc> table = {
        {encoder_enable, flag("encd.encoder_enable", "true", "Enable/disable ZT encoder")},
        {result_to_file, flag("encd.result_to_file", "false", "Saving W/CNF result to file (in <logs> folder)")},
        {var_indexes_to_file,
         flag("encd.var_indexes_to_file", "false", "Saving indexes of variables to file (in <logs> folder)")},
        {constraint_ids_to_file,
         flag("encd.constraint_ids_to_file", "false", "Saving constraint identifiers to file (in <logs> folder)")},
        {hard_constr_to_file,
         flag("encd.hard_constr_to_file", "false", "Saving hard constraints to file (in <logs> folder)")},
        {soft_constr_to_file,
         flag("encd.soft_constr_to_file", "false", "Saving soft constraints to file (in <logs> folder)")},
        {enable_simplification,
         flag("encd.enable_simplification", "false", "Enable/disable formula simplification")},
        {enable_tseytin,
         flag("encd.enable_tseytin", "true", "Enable/disable Tseytin transformation for formula")},
        {debug_mode_use, flag("encd.debug_mode_use", "false", "Force use of debug mode")},
        {show_expression, flag("encd.show_expression", "false", "Show in log all input expression and foralls")},
        {clear_compiles_after_generat,
         flag("encd.clear_compiles_after_generat", "true", "Clear compiles data after CNF generation")},
        {multithreading_auto, flag("encd.multithreading_auto", "true", "Multithreading in automatic mode")},
        {create_aux_var_names, flag("encd.create_aux_var_names", "false",
                                    "Creation auxiliary variable names (bx, pb) in CNF comments")},
        {metrics_to_log, flag("encd.metrics_to_log", "false", "Output all metrics to common log")},
        {metrics_to_file,
         flag("encd.metrics_to_file", "false", "Saving all metrics to metrics file (in <logs> folder)")},
        {metrics_log_level,
         param_desc("encd.metrics_log_level", "none", "", "", vt::vt_string,
                    "Logging level for ZT encoder metrics (none, generation_info, generation_detail, "
                    "generation_deep, debug, deep_debug)")},
        {generate_ast_threads, threads("encd.generate_ast_threads", "Number of threads generating AST")},
        {checking_ast_threads, threads("encd.checking_ast_threads", "Number of threads checking AST")},
        {generate_forall_threads, threads("encd.generate_forall_threads", "Number of threads generating foralls")},
        {generate_template_threads,
         threads("encd.generate_template_threads", "Number of threads generating templates")},
        {generate_constraint_threads,
         threads("encd.generate_constraint_threads", "Number of threads generating constraints")},
    };
    // The table goes over as a whole, once each row has been built.
    manager.merge_map(table);
}

} // namespace zt::enc::encoder_param
