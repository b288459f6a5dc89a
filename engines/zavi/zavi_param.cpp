/*
 * Describes the engine's parameters in a local map and hands that map to the parameter manager in
 * a single merge. Each row goes through add, the boolean ones by way of add_bool, and ties an id
 * from zavi_param::id to its public name, default, bounds, type and help text. Nothing reaches the
 * manager before the last line of init_map, so the order of the rows has no effect as long as each
 * id occurs once.
 */
#include "engines/zavi/zavi_param.h"

#include <map>

#include "core/param_manager.h"

namespace omsat {

namespace {
using zt::store::param_desc;
using zt::store::value_type;

// Takes the default before the bounds; all three are strings whatever the type, so swapped
// arguments still compile. The assignment through m[id] replaces an earlier row with the same id,
// so a reused id would silently drop the first parameter.
void add(std::map<zt::store::param, param_desc>& m, zt::store::param id, const char* name, const char* def,
         const char* min, const char* max, value_type type, const char* description) {
    m[id] = param_desc(name, def, min, max, type, description, false);
}

// Fixes the bounds to false and true, so a switch needs only its default.
void add_bool(std::map<zt::store::param, param_desc>& m, zt::store::param id, const char* name, const char* def,
              const char* description) {
    add(m, id, name, def, "false", "true", value_type::vt_bool, description);
}
} // namespace

// Every name starts with the zavi. prefix and every id comes from the enum, which keeps the rows
// apart from other engines' parameters in the shared manager. A new parameter needs both an enum
// value and a row here; without the row the manager is not told of the id.
void zavi_param::init_map(zt::store::i_param_manager& manager) {
    std::map<zt::store::param, param_desc> m;
    add_bool(m, algorithm_enable, "zavi.algorithm_enable", "false", "Enable/disable Zavi algorithm");
    add_bool(m, quiet_mode, "zavi.quiet_mode", "false", "Disable all messages");
    add_bool(m, profile_status, "zavi.profile_status", "false", "Enable/disable global profiling");
    add_bool(m, linear_search_bmo, "zavi.linear_search_bmo", "true", "BMO search");
    add_bool(m, core_g_reinit_solver, "zavi.core_g_reinit_solver", "true",
             "Reinitialise the SAT solver between core guided and linear phase");
    add_bool(m, core_g_var_resolution, "zavi.core_g_var_resolution", "true", "Do varying resolution");
    add_bool(m, core_g_var_resolution_cg, "zavi.core_g_var_resolution_cg", "false",
             "Do varying resolution during core-guided search");
    add_bool(m, core_g_relax_stratific, "zavi.core_g_relax_stratific", "false",
             "Relax cores before lowering the stratification bound");
    add_bool(m, core_g_inc_var_resolut, "zavi.core_g_inc_var_resolut", "false",
             "Do varying resolution incrementally, without reinitialising the SAT solver");
    add_bool(m, prefatory_use, "zavi.prefatory_use", "false", "Using prefatory values of variables (warm variables)");
    add_bool(m, preprocess_use, "zavi.preprocess_use", "false", "Preprocess the instance prior to search");
    add_bool(m, preprocess_reconstruct, "zavi.preprocess_reconstruct", "false",
             "Reconstruct solutions before computing their costs (only applicable when preprocessing)");
    // Starts on although preprocess_use starts off: it concerns solutions found after
    // preprocessing.
    add_bool(m, preprocess_minimize, "zavi.preprocess_minimize", "true", "Minimize solutions locally after preprocessing");
    add_bool(m, print_soft, "zavi.print_soft", "false", "Controls if the unsatified soft clauses are printed at the end");
    add_bool(m, reset_timer_init_search, "zavi.reset_timer_init_search", "false",
             "Restart global timer after initial search phase has completed");
    add_bool(m, univ_wcnf_parser_use, "zavi.univ_wcnf_parser_use", "true", "Use universal WCNF parser");
    add_bool(m, use_c_solver, "zavi.use_c_solver", "true", "Using VAZA SAT solver");
    add_bool(m, wbo_symmetry, "zavi.wbo_symmetry", "true", "Symmetry breaking");
    // The witness destinations have a switch each, all off by default, so several can be asked for
    // at once. The format switch among them starts on.
    add_bool(m, witness_output, "zavi.witness_output", "false",
             "Witness (answer) output. Print the found solution (printmodel)");
    add_bool(m, witness_in_file, "zavi.witness_in_file", "false", "Witness (answer) is written to file (logs/*.wd)");
    add_bool(m, witness_in_result_file, "zavi.witness_in_result_file", "false",
             "Witness (answer) is written to result file: <zavi_result.w>");
    add_bool(m, witness_binary_format, "zavi.witness_binary_format", "true", "Witness (answer) in binary format [01]");
    add_bool(m, witness_hard_in_file, "zavi.witness_hard_in_file", "false",
             "Witness (answer) after hard part unsat check is written to file (logs/*.wd)");
    add(m, verbose_level, "zavi.verbose_level", "1", "0", "2", value_type::vt_int,
        "Verbose level for log messages(0=minimal, 1=more, 2=yet more)");
    // The bounds cover the numbers listed in the text. A new algorithm needs its number in the
    // text and a higher upper bound here, besides the code that creates it.
    add(m, zavi_algorithm_type, "zavi.zavi_algorithm_type", "1", "0", "7", value_type::vt_int,
        "Search algorithm (0=wbo, 1=CBLIN, 2=linear-su, 3=msu3, 4=part-msu3, 5=oll, 6=oll_iter, 7=best)");
    add(m, partition_strategy, "zavi.partition_strategy", "2", "0", "2", value_type::vt_int,
        "Partition strategy (0=sequential, 1=sequential-sorted, 2=binary) (only for unsat-based partition algorithms)");
    add(m, graph_type, "zavi.graph_type", "2", "0", "2", value_type::vt_int,
        "Graph type (0=vig, 1=cvig, 2=res) (only for unsat-based partition algorithms)");
    add(m, cardinality_encoding, "zavi.cardinality_encoding", "1", "0", "2", value_type::vt_int,
        "Cardinality encoding (0=cardinality networks, 1=totalizer, 2=modulo totalizer)");
    add(m, amo_encoding, "zavi.amo_encoding", "0", "0", "1", value_type::vt_int, "AMO encoding (0=Ladder, 1=)");
    add(m, pb_encoding, "zavi.pb_encoding", "1", "0", "2", value_type::vt_int, "PB encoding (0=SWC, 1=GTE, 2=Adder)");
    add(m, wbo_formula_type, "zavi.wbo_formula_type", "0", "0", "1", value_type::vt_int,
        "Type of formula (0=WCNF, 1=OPB)");
    add(m, wbo_weight_strategy, "zavi.wbo_weight_strategy", "2", "0", "2", value_type::vt_int,
        "Weight strategy (0=none, 1=weight-based, 2=diversity-based)");
    // The upper bound of 2000000000 stays below 2147483647, the largest signed 32-bit value.
    add(m, wbo_symmetry_limit, "zavi.wbo_symmetry_limit", "500000", "0", "2000000000", value_type::vt_int,
        "Limit on the number of symmetry breaking clauses");
    add(m, core_g_linear_strategy, "zavi.core_g_linear_strategy", "2", "0", "3", value_type::vt_int,
        "Run sat-unsat search in conjunction with core-guided search (core-boosted search): (0=not at all, 1=first "
        "cores then sat-unsat search 2=only sat-unsat)");
    // The numbers do not follow the effort: 0, the default, minimises only the best solution after
    // each resolution, 2 the first two in each, and 1 all of them.
    add(m, preprocess_min_strategy, "zavi.preprocess_min_strategy", "0", "0", "2", value_type::vt_int,
        "Strategy for solution minimization: 1=agressive (all solutions), 2=only the two first in each resolution: "
        "(0=only the best after each resolution)");
    add(m, weight_scale_level, "zavi.weight_scale_level", "6", "1", "10", value_type::vt_int,
        "Base power multiplier (level) for fractional weights of clauses in WCNF");
    // The lower bound is -1 rather than 0 because -1 stands for no limit; the default gives the
    // core guided phase 2 seconds.
    add(m, core_g_phase_limit, "zavi.core_g_phase_limit", "2.0", "-1", "2000000000", value_type::vt_double,
        "Time limit for core guided phase (sec): (-1=unlimited)");
    // 18005 seconds are 5 hours and 5 seconds, and the upper bound of 864000 is 10 days. The lower
    // bound of 1 second leaves no room for a -1 as in the phase limit above.
    add(m, global_time_limit, "zavi.global_time_limit", "18005.0", "1.0", "864000.0", value_type::vt_double,
        "Global time limit (sec).");
    add(m, preprocess_build_time, "zavi.preprocess_build_time", "34.0", "0.1", "6000.0", value_type::vt_double,
        "Build time (time limit) for preprocessing (sec)");
    add(m, iter_exp_time_factor, "zavi.iter_exp_time_factor", "0.0", "0.0", "25.0", value_type::vt_double,
        "Iteration exponent time limit factor (0.0 .. 25.0)");
    add(m, preprocess_techniques, "zavi.preprocess_techniques", "[u]#[uvsrgVGc]", "", "", value_type::vt_string,
        "Preprocess techniques used (see documentation)");
    add(m, print_unsat_soft_file, "zavi.print_unsat_soft_file", "", "", "", value_type::vt_string,
        "Print unsatisfied soft claueses in the solution found (optimal assignment)");
    manager.merge_map(m);
}

} // namespace omsat
