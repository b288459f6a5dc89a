/*
 * Describes the solver's settings as text (name, default, smallest and largest value, type, help)
 * and registers them under the dade_param ids. init_map gathers the entries in a local map through
 * add and passes them to the manager in a single merge at the end. The table holds descriptions,
 * not current values: dade_algorithm.cpp, for one, asks the manager for a setting by its id.
 * Ranges stand alone per entry, so a rule that links two settings appears just in the help texts.
 */
#include "engines/dade/dade_param.h"

#include "core/param_manager.h"

#include <map>

namespace dade {

namespace {
using zt::store::param_desc;
using zt::store::value_type;

// The value texts come as default, minimum, maximum, in that order; swapping two would still
// compile, as all are const char*. A second add with the same id replaces the first entry.
void add(std::map<zt::store::param, param_desc>& m, zt::store::param id, const char* name, const char* def,
         const char* min, const char* max, value_type type, const char* description) {
    m[id] = param_desc(name, def, min, max, type, description, false);
}
} // namespace

// Called from the dade_algorithm constructor when a parameter manager exists. An entry must be
// added before the merge on the last line to reach the manager.
void dade_param::init_map(zt::store::i_param_manager& manager) {
    std::map<zt::store::param, param_desc> m;
    // Off by default: dade_algorithm::is_enable returns this value, and false as well when there
    // is no manager.
    add(m, algorithm_enable, "dade.algorithm_enable", "false", "false", "true", value_type::vt_bool,
        "Enable/disable Dade algorithm");
    add(m, quiet_mode, "dade.quiet_mode", "false", "false", "true", value_type::vt_bool,
        "Disable all messages");
    add(m, profile_status, "dade.profile_status", "false", "false", "true", value_type::vt_bool,
        "Enable/disable global profiling");
    add(m, verbose_level, "dade.verbose_level", "0", "0", "2", value_type::vt_int,
        "Verbose level for log messages");
    add(m, adapt, "dade.adapt", "true", "false", "true", value_type::vt_bool,
        "Adapt dynamically stategies after conflicts_threshold (1000.000) conflicts");
    // Turning this on is not enough for the Chanseok reduction: by the help of glu_reduction, that
    // setting, true by default, must be false too.
    add(m, chanseok_use, "dade.chanseok_use", "false", "false", "true", value_type::vt_bool,
        "Use Chanseok Oh strategy for LBD (keep all LBD<=co and remove half of firstreduceDB other learnt clauses [reduce]");
    add(m, fix_rand_phase_restart, "dade.fix_rand_phase_restart", "false", "false", "true", value_type::vt_bool,
        "Fixes the first 7 levels at random phase");
    add(m, force_unsat, "dade.force_unsat", "true", "false", "true", value_type::vt_bool,
        "Force the phase for UNSAT");
    add(m, glu_reduction, "dade.glu_reduction", "true", "false", "true", value_type::vt_bool,
        "Strategy to fire clause database reduction (must be false to fire Chanseok strategy)");
    add(m, lcm, "dade.lcm", "true", "false", "true", value_type::vt_bool,
        "Use inprocessing vivify");
    add(m, lcm_update_lbd, "dade.lcm_update_lbd", "false", "false", "true", value_type::vt_bool,
        "Updates LBD when doing LCM");
    // The Luby sequence runs 1, 1, 2, 1, 1, 2, 4 and so on; luby_restart_factor below is the
    // factor that goes with it.
    add(m, luby_restart, "dade.luby_restart", "false", "false", "true", value_type::vt_bool,
        "Use the Luby restart sequence");
    add(m, no_reused_clauses, "dade.no_reused_clauses", "false", "false", "true", value_type::vt_bool,
        "Dont export directly reused clauses [parallel,unstable]");
    add(m, peer_sharing, "dade.peer_sharing", "false", "false", "true", value_type::vt_bool,
        "Peer strategy for sharing clauses (exploratory feature) [parallel,unstable]");
    add(m, remove_older, "dade.remove_older", "false", "false", "true", value_type::vt_bool,
        "When the FIFO for exchanging clauses between threads is full, remove older clauses [parallel]");
    add(m, rnd_init_act, "dade.rnd_init_act", "false", "false", "true", value_type::vt_bool,
        "Randomize the initial activity");
    add(m, show_statistics, "dade.show_statistics", "true", "false", "true", value_type::vt_bool,
        "Show solutions statistics");
    // Read by parse_input: true takes the common parser's parse_cnf_data, false the DIMACS reader
    // reached through the solver, or called directly when there is no solver.
    add(m, univ_cnf_parser_use, "dade.univ_cnf_parser_use", "true", "false", "true", value_type::vt_bool,
        "Use universal CNF parser");
    add(m, use_asymm, "dade.use_asymm", "false", "false", "true", value_type::vt_bool,
        "Shrink clauses by asymmetric branching. [Simp]");
    add(m, use_elim, "dade.use_elim", "false", "false", "true", value_type::vt_bool,
        "Perform variable elimination. [Simp]");
    add(m, use_rchecks, "dade.use_rchecks", "true", "false", "true", value_type::vt_bool,
        "Check if a clause is already implied. (costly) [Simp]");
    add(m, witness_output, "dade.witness_output", "false", "false", "true", value_type::vt_bool,
        "Witness (answer) output");
    add(m, witness_in_file, "dade.witness_in_file", "false", "false", "true", value_type::vt_bool,
        "Witness (answer) is written to file (*.w)");
    add(m, witness_binary_format, "dade.witness_binary_format", "false", "false", "true", value_type::vt_bool,
        "Witness (answer) in binary format [01]");
    add(m, ccmin_mode, "dade.ccmin_mode", "2", "0", "2", value_type::vt_int,
        "Controls conflict clause minimization (0=none, 1=basic, 2=deep)");
    // The limit is inclusive: at the default 5 a learnt clause with LBD 5 is permanent and one
    // with LBD 6 is not.
    add(m, chanseok_limit, "dade.chanseok_limit", "5", "2", "2000000000", value_type::vt_int,
        "Chanseok Oh: all learnt clauses with LBD<=co are permanent [reduce]");
    // The range starts at -1 because that is the value for no limit; subsump_lim follows the same
    // rule.
    add(m, clause_lim, "dade.clause_lim", "20", "-1", "2000000000", value_type::vt_int,
        "Variables are not eliminated if it produces a resolvent with a length above this limit. -1 means no limit [Simp]");
    add(m, fifo_size_core, "dade.fifo_size_core", "100000", "10", "2000000000", value_type::vt_int,
        "Size of the FIFO structure for exchanging clauses between threads, by threads [parallel]");
    // The unit depends on the strategy: a number of conflicts normally, a number of learnt clauses
    // when chanseok_use is on.
    add(m, first_reduce_db, "dade.first_reduce_db", "2000", "0", "2000000000", value_type::vt_int,
        "The number of conflicts before the first reduce DB ,or the size of leernts if chanseok is used) [reduce]");
    add(m, grow_clauses, "dade.grow_clauses", "0", "0", "2000000000", value_type::vt_int,
        "Allow a variable elimination step to grow by a number of clauses. [Simp]");
    add(m, inc_reduce_db, "dade.inc_reduce_db", "300", "0", "2000000000", value_type::vt_int,
        "Increment for reduce DB [reduce]");
    add(m, lbd_frozen_clause, "dade.lbd_frozen_clause", "30", "0", "2000000000", value_type::vt_int,
        "Protect clauses if their LBD decrease and is lower than (for one turn) [reduce]");
    add(m, lbd_minim_clause, "dade.lbd_minim_clause", "6", "3", "2000000000", value_type::vt_int,
        "The min LBD required to minimize clause");
    add(m, luby_restart_factor, "dade.luby_restart_factor", "100", "1", "2000000000", value_type::vt_int,
        "Luby restart factor [reduce]");
    // Counted in units of 2^20 bytes: add_clauses_to_solver shifts the value left by 20, so 20000
    // allows 20971520000 bytes for its estimate of the loaded formula. 0 skips that check.
    add(m, max_memory, "dade.max_memory", "20000", "0", "2000000000", value_type::vt_int,
        "Maximum memory to use (in Mb, 0 for no software limit) [parallel]");
    // Matters when the thread count is left automatic; solver_multithreads below has 0, automatic,
    // as its default and the same ceiling of 48.
    add(m, max_solvers, "dade.max_solvers", "4", "0", "48", value_type::vt_int,
        "Maximum number of core threads to ask for (when nbthreads=0) [parallel]");
    add(m, phase_saving, "dade.phase_saving", "2", "0", "2", value_type::vt_int,
        "Controls the level of phase saving (0=none, 1=limited, 2=full)");
    add(m, rand_phase_restart, "dade.rand_phase_restart", "0", "0", "3", value_type::vt_int,
        "The amount of randomization for the phase at each restart (0=none, 1=first branch, 2=first branch (no bad clauses), 3=first branch (only initial clauses)");
    // The largest value, 2000000000, stays below 2147483647 and so fits a signed 32-bit integer,
    // as do the other integer limits in this table.
    add(m, rand_seed, "dade.rand_seed", "91648253", "0", "2000000000", value_type::vt_int,
        "Used by the random variable selection");
    add(m, restart_inc, "dade.restart_inc", "2", "1", "2000000000", value_type::vt_int,
        "Restart interval increase factor");
    add(m, size_lbd_queue, "dade.size_lbd_queue", "50", "10", "2000000000", value_type::vt_int,
        "The size of moving average for LBD [restart]");
    add(m, size_minim_clause, "dade.size_minim_clause", "30", "3", "2000000000", value_type::vt_int,
        "The min size required to minimize clause");
    add(m, size_trail_queue, "dade.size_trail_queue", "5000", "10", "2000000000", value_type::vt_int,
        "The size of moving average for trail [restart]");
    add(m, solver_multithreads, "dade.solver_multithreads", "0", "0", "48", value_type::vt_int,
        "Number of core threads for syrup (0 for automatic) [parallel]");
    add(m, spec_inc_reduce_db, "dade.spec_inc_reduce_db", "1000", "0", "2000000000", value_type::vt_int,
        "Special increment for reduce DB [reduce]");
    add(m, stats_interval, "dade.stats_interval", "5", "0", "10000", value_type::vt_int,
        "Seconds (real time) between two stats reports [parallel]");
    add(m, subsump_lim, "dade.subsump_lim", "1000", "-1", "2000000000", value_type::vt_int,
        "Do not check if subsumption against a clause larger than this. -1 means no limit. [Simp]");
    add(m, clause_decay, "dade.clause_decay", "0.999", "0.0", "1.0", value_type::vt_double,
        "The clause activity decay factor");
    // A fraction, not a percentage: 0.2 is a fifth. simp_garbage_frac is its counterpart during
    // simplification, with a more tolerant default of 0.5.
    add(m, garbage_frac, "dade.garbage_frac", "0.2", "0.0", "2000000000.0", value_type::vt_double,
        "The fraction of wasted memory allowed before a garbage collection is triggered");
    // k_restart forces restarts and r_restart blocks them; their ranges meet only at 1.0.
    add(m, k_restart, "dade.k_restart", "0.8", "0.0", "1.0", value_type::vt_double,
        "The constant used to force restart");
    // var_decay below is the starting point at 0.8, under this 0.95. Nothing in the table keeps
    // the two in order, so a change to either default has to look at both.
    add(m, max_var_decay, "dade.max_var_decay", "0.95", "0.0", "1.0", value_type::vt_double,
        "The variable activity decay factor");
    add(m, r_restart, "dade.r_restart", "1.4", "1.0", "5.0", value_type::vt_double,
        "The constant used to block restart");
    add(m, rand_var_freq, "dade.rand_var_freq", "0.0", "0.0", "1.0", value_type::vt_double,
        "The frequency with which the decision heuristic tries to choose a random variable");
    // In seconds: the default is one hour and the largest value ten days. The minimum is 1.0, so
    // there is no zero value here to switch the limit off.
    add(m, search_time_limit, "dade.search_time_limit", "3600.0", "1.0", "864000.0", value_type::vt_double,
        "Time limit for single search (sec) [reduce]");
    add(m, simp_garbage_frac, "dade.simp_garbage_frac", "0.5", "0.0", "2000000000.0", value_type::vt_double,
        "The fraction of wasted memory allowed before a garbage collection is triggered during simplification. [Simp]");
    add(m, var_decay, "dade.var_decay", "0.8", "0.0", "1.0", value_type::vt_double,
        "The variable activity decay factor (starting point)");
    manager.merge_map(m);
}

} // namespace dade
