/*
 * Declares the solver's options as one constant table of text rows and turns them into parameter
 * descriptions for a parameter manager. init_map walks the table once, builds a map keyed by
 * option id and hands it over in a single merge. Nothing is parsed on the way: defaults and bounds
 * stay strings, and the type tag of the row travels with them. The solver does not read this table
 * during the search; it takes its values from its own parameter snapshot.
 */
#include "engines/rure/rure_param.h"

#include <map>

#include "core/param_manager.h"

namespace rure {

namespace {

// One option in plain literals. The struct is an aggregate without constructors, so each table
// line has to give its seven values in exactly this order; swapping two neighbouring strings, such
// as the minimum and the maximum, would still compile. The pointers own nothing and refer to
// string literals that last as long as the program. The description is no key: "effort in per
// mille" stands on several rows, so an option is told apart by its id or name.
struct row {
    // Becomes the map key in init_map, so it has to be unique within the table. The rows run from
    // 2001 to 2114 without a gap, which gives 2114 - 2001 + 1 = 114 options; a new one at the end
    // would take 2115.
    zt::store::param id;
    // Full dotted name with the prefix "rure." on each row. Names ending in _use belong to boolean
    // rows, but the reverse does not hold: rure.algorithm_enable and the three witness rows are
    // boolean without that ending.
    const char* name;
    // Written in the notation of the row's type: "true" or "false" for a boolean, decimal digits
    // for an integer. Numeric defaults lie within the bounds of their own row, as with
    // rure.defrag_lim, where 75 stands between 50 and 100. Nothing here checks this, so a change
    // to a default or a bound has to keep it by hand.
    const char* default_value;
    // The lower bound decides whether zero is a legal setting, and zero can change behaviour.
    // rure.reluctant_limit goes down to 0, which reluctant_t::enable turns into limited = false,
    // so waits are not capped. rure.reluctant_interval starts at 2 instead, because a period of 0
    // is the disabled state in which reluctant_t::tick does nothing.
    const char* min_value;
    // Integer rows go no higher than 2123456789, which still fits a signed 32-bit integer (at most
    // 2147483647), the type that rure_solver::pint returns. A larger bound would need a reader of
    // a wider type. The two string options leave both bounds empty.
    const char* max_value;
    // Says how the three value strings before it are to be read, and should agree with the reader
    // the solver uses: restart_use is boolean and read with pbool, restart_margin is an integer
    // and read with pint. A range of 0 to 1 does not make a row boolean, since rure.minimize_ticks
    // is an integer. rure.search_time_limit is the one double.
    zt::store::value_type type;
    const char* description;
};

// Some rows work together, so changing one can shift the effect of another. With the default
// reluctant interval 1024 and limit 1048576, a sequence factor of 1024 gives a wait of exactly
// 1048576, which is still accepted because only a larger wait is cut; a factor of 2048 would
// exceed it and restart the sequence at a wait of 1024. Likewise rure.restart_margin, bounded by 0
// and 25, scales the slow glue average by 1.00 to 1.25. The ascending order of ids is for the
// reader, as init_map does not depend on it.
const row c_rows[] = {
    {2001, "rure.algorithm_enable", "false", "false", "true", zt::store::value_type::vt_bool, "Enable/disable Rure algorithm"},
    {2002, "rure.instance", "1", "1", "32", zt::store::value_type::vt_int, "SAT solver instance amount"},
    {2003, "rure.one_plus_one_use", "false", "false", "true", zt::store::value_type::vt_bool, "using one_plus_one method"},
    {2004, "rure.and_gates_use", "true", "false", "true", zt::store::value_type::vt_bool, "extract and eliminate and gates"},
    {2005, "rure.backbone", "1", "0", "2", zt::store::value_type::vt_int, "binary clause backbone (2=eager)"},
    {2006, "rure.backbone_effort", "20", "0", "100000", zt::store::value_type::vt_int, "effort in per mille"},
    {2007, "rure.backbone_max_rounds", "1000", "1", "2123456789", zt::store::value_type::vt_int, "maximum backbone rounds"},
    {2008, "rure.backbone_rounds", "100", "1", "2123456789", zt::store::value_type::vt_int, "backbone rounds limit"},
    {2009, "rure.bump_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable variable bumping"},
    {2010, "rure.bump_reasons_use", "true", "false", "true", zt::store::value_type::vt_bool, "bump reason side literals too"},
    {2011, "rure.bump_reasons_limit", "10", "1", "2123456789", zt::store::value_type::vt_int, "relative reason literals limit"},
    {2012, "rure.bump_reasons_rate", "10", "1", "2123456789", zt::store::value_type::vt_int, "decision rate limit"},
    {2013, "rure.check_level", "0", "0", "2", zt::store::value_type::vt_int, "check level (1) and derived clauses (2)"},
    {2014, "rure.check_vectors_use", "false", "false", "true", zt::store::value_type::vt_bool, "checking vectors (watch_block) content"},
    {2015, "rure.chrono_use", "true", "false", "true", zt::store::value_type::vt_bool, "allow chronological backtracking"},
    {2016, "rure.chrono_levels", "100", "0", "2123456789", zt::store::value_type::vt_int, "maximum jumped over levels"},
    {2017, "rure.compact_gc_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable compacting garbage collection"},
    {2018, "rure.compact_lim", "10", "0", "100", zt::store::value_type::vt_int, "compact inactive limit (in percent)"},
    {2019, "rure.configuration", "none", "", "", zt::store::value_type::vt_string, "target solver configuration mode (default, basic, plain, sat, unsat)"},
    {2020, "rure.debug_mode_use", "false", "false", "true", zt::store::value_type::vt_bool, "force enable debug mode"},
    {2021, "rure.decay", "50", "1", "200", zt::store::value_type::vt_int, "per mille scores decay"},
    {2022, "rure.definition_cores", "2", "1", "100", zt::store::value_type::vt_int, "how many cores"},
    {2023, "rure.definitions_use", "true", "false", "true", zt::store::value_type::vt_bool, "extract general definitions"},
    {2024, "rure.definition_ticks", "1000000", "0", "2123456789", zt::store::value_type::vt_int, "subsolver ticks limits"},
    {2025, "rure.defrag_lim", "75", "50", "100", zt::store::value_type::vt_int, "usable defragmentation limit in percent"},
    {2026, "rure.defrag_size", "262144", "10", "2123456789", zt::store::value_type::vt_int, "size defragmentation limit"},
    {2027, "rure.eliminate_use", "true", "false", "true", zt::store::value_type::vt_bool, "bounded variable elimination (BVE)"},
    {2028, "rure.eliminate_bound", "16", "0", "8192", zt::store::value_type::vt_int, "maximum elimination bound"},
    {2029, "rure.eliminate_clause_limit", "100", "1", "2123456789", zt::store::value_type::vt_int, "elimination clause size limit"},
    {2030, "rure.eliminate_effort", "100", "0", "2000", zt::store::value_type::vt_int, "effort in per mille"},
    {2031, "rure.eliminate_init_interval", "500", "0", "2123456789", zt::store::value_type::vt_int, "initial elimination interval"},
    {2032, "rure.eliminate_interval", "500", "10", "2123456789", zt::store::value_type::vt_int, "base elimination interval"},
    {2033, "rure.eliminate_occur_limit", "2000", "0", "2123456789", zt::store::value_type::vt_int, "elimination occurrence limit"},
    {2034, "rure.eliminate_rounds", "2", "1", "10000", zt::store::value_type::vt_int, "elimination rounds limit"},
    {2035, "rure.ema_fast", "33", "10", "1000000", zt::store::value_type::vt_int, "fast exponential moving average window"},
    {2036, "rure.ema_slow", "100000", "100", "1000000", zt::store::value_type::vt_int, "slow exponential moving average window"},
    {2037, "rure.embedded_use", "true", "false", "true", zt::store::value_type::vt_bool, "parse and apply embedded options"},
    {2038, "rure.equivalence_gates_use", "true", "false", "true", zt::store::value_type::vt_bool, "extract and eliminate equivalence gates"},
    {2039, "rure.extract_use", "true", "false", "true", zt::store::value_type::vt_bool, "extract gates in variable elimination"},
    {2040, "rure.force_phase_use", "false", "false", "true", zt::store::value_type::vt_bool, "force initial phase"},
    {2041, "rure.forward_bve_use", "true", "false", "true", zt::store::value_type::vt_bool, "forward subsumption in BVE"},
    {2042, "rure.forward_effort", "100", "0", "1000000", zt::store::value_type::vt_int, "effort in per mille"},
    {2043, "rure.glob_search_tick_counter", "100000", "0", "10000000", zt::store::value_type::vt_int, "global search tick counter"},
    {2044, "rure.if_then_else_gates_use", "true", "false", "true", zt::store::value_type::vt_bool, "extract and eliminate if-then-else gates"},
    {2045, "rure.incremental_solv_use", "false", "false", "true", zt::store::value_type::vt_bool, "enable incremental solving"},
    {2046, "rure.input_lits_counter", "1000000", "0", "100000000", zt::store::value_type::vt_int, "counters of input lits in output (0 = hide)"},
    {2047, "rure.log_level", "1", "0", "5", zt::store::value_type::vt_int, "logging level (1=on,2=more,3=check,4/5=mem)"},
    {2048, "rure.metrics_use", "false", "false", "true", zt::store::value_type::vt_bool, "Usign metrics for statistics"},
    {2049, "rure.min_effort", "10", "0", "2123456789", zt::store::value_type::vt_int, "minimum absolute effort in millions"},
    {2050, "rure.minimize_use", "true", "false", "true", zt::store::value_type::vt_bool, "learned clause minimization"},
    {2051, "rure.minimize_depth", "1000", "1", "1000000", zt::store::value_type::vt_int, "minimization depth"},
    {2052, "rure.minimize_ticks", "1", "0", "1", zt::store::value_type::vt_int, "count ticks in minimize and shrink"},
    {2053, "rure.mode_init", "1000", "10", "100000000", zt::store::value_type::vt_int, "initial focused conflicts limit"},
    {2054, "rure.on_fly_strengthen_use", "true", "false", "true", zt::store::value_type::vt_bool, "on-the-fly strengthening"},
    {2055, "rure.phase_use", "true", "false", "true", zt::store::value_type::vt_bool, "initial decision phase"},
    {2056, "rure.phase_saving_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable phase saving"},
    {2057, "rure.probing_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable probing"},
    {2058, "rure.probe_init_interval", "100", "0", "2123456789", zt::store::value_type::vt_int, "initial probing interval"},
    {2059, "rure.probe_interval", "100", "2", "2123456789", zt::store::value_type::vt_int, "probing interval"},
    {2060, "rure.profile_level", "0", "0", "4", zt::store::value_type::vt_int, "profile level"},
    {2061, "rure.promote_use", "true", "false", "true", zt::store::value_type::vt_bool, "promote clauses"},
    {2062, "rure.proof_use", "false", "false", "true", zt::store::value_type::vt_bool, "enable proof (write to file)"},
    {2063, "rure.quiet_mode_use", "false", "false", "true", zt::store::value_type::vt_bool, "disable all messages"},
    {2064, "rure.reduce_use", "true", "false", "true", zt::store::value_type::vt_bool, "learned clause reduction"},
    {2065, "rure.reduce_fraction", "75", "10", "100", zt::store::value_type::vt_int, "reduce fraction in percent"},
    {2066, "rure.reduce_init_interval", "1000", "2", "100000", zt::store::value_type::vt_int, "initial reduce interval"},
    {2067, "rure.reduce_interval", "1000", "2", "100000", zt::store::value_type::vt_int, "base reduce interval"},
    {2068, "rure.reluctant_use", "true", "false", "true", zt::store::value_type::vt_bool, "stable reluctant doubling restarting"},
    {2069, "rure.reluctant_interval", "1024", "2", "32768", zt::store::value_type::vt_int, "reluctant interval"},
    {2070, "rure.reluctant_limit", "1048576", "0", "1073741824", zt::store::value_type::vt_int, "reluctant limit (0=unlimited)"},
    {2071, "rure.rephase_use", "true", "false", "true", zt::store::value_type::vt_bool, "reinitialization of decision phases"},
    {2072, "rure.rephase_init_interval", "1000", "10", "100000", zt::store::value_type::vt_int, "initial rephase interval"},
    {2073, "rure.rephase_interval", "1000", "10", "100000", zt::store::value_type::vt_int, "base rephase interval"},
    {2074, "rure.restart_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable restarts"},
    {2075, "rure.restart_interval", "1", "1", "10000", zt::store::value_type::vt_int, "base restart interval"},
    {2076, "rure.restart_margin", "10", "0", "25", zt::store::value_type::vt_int, "fast/slow margin in percent"},
    {2077, "rure.search_time_limit", "86400", "1.0", "1000000.0", zt::store::value_type::vt_double, "limit time for interrupting Solver algorithm (in seconds)"},
    {2078, "rure.seed", "0", "0", "2123456789", zt::store::value_type::vt_int, "random seed"},
    {2079, "rure.shrink", "3", "0", "3", zt::store::value_type::vt_int, "learned clauses (1=bin, 2=lrg, 3=rec)"},
    {2080, "rure.simplify_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable probing and elimination"},
    {2081, "rure.stable_mode", "1", "0", "2", zt::store::value_type::vt_int, "enable stable search mode"},
    {2082, "rure.statistics_use", "false", "false", "true", zt::store::value_type::vt_bool, "print complete statistics"},
    {2083, "rure.statistics_show_type", "", "", "", zt::store::value_type::vt_string, "Sets types of statistics to be displayed"},
    {2084, "rure.substitute_use", "true", "false", "true", zt::store::value_type::vt_bool, "equivalent literal substitution"},
    {2085, "rure.substitute_effort", "10", "1", "1000", zt::store::value_type::vt_int, "effort in per mille"},
    {2086, "rure.substitute_rounds", "2", "1", "100", zt::store::value_type::vt_int, "maximum substitution rounds"},
    {2087, "rure.subsume_clause_limit", "1000", "1", "2123456789", zt::store::value_type::vt_int, "subsumption clause size limit"},
    {2088, "rure.subsume_occur_limit", "1000", "0", "2123456789", zt::store::value_type::vt_int, "subsumption occurrence limit"},
    {2089, "rure.sweep_use", "true", "false", "true", zt::store::value_type::vt_bool, "enable SAT sweeping"},
    {2090, "rure.sweep_clauses", "1024", "0", "2123456789", zt::store::value_type::vt_int, "environment clauses"},
    {2091, "rure.sweep_depth", "1", "0", "2123456789", zt::store::value_type::vt_int, "environment depth"},
    {2092, "rure.sweep_effort", "10", "0", "10000", zt::store::value_type::vt_int, "effort in per mille"},
    {2093, "rure.sweep_flip_rounds", "1", "0", "2123456789", zt::store::value_type::vt_int, "flipping rounds"},
    {2094, "rure.sweep_max_clauses", "4096", "2", "2123456789", zt::store::value_type::vt_int, "maximum environment clauses"},
    {2095, "rure.sweep_max_depth", "2", "1", "2123456789", zt::store::value_type::vt_int, "maximum environment depth"},
    {2096, "rure.sweep_max_vars", "128", "2", "2123456789", zt::store::value_type::vt_int, "maximum environment variables"},
    {2097, "rure.sweep_vars", "128", "0", "2123456789", zt::store::value_type::vt_int, "environment variables"},
    {2098, "rure.target_mode", "1", "0", "2", zt::store::value_type::vt_int, "target phases (1=stable, 2=focused)"},
    {2099, "rure.tier1", "2", "1", "100", zt::store::value_type::vt_int, "learned clause tier one glue limit"},
    {2100, "rure.tier2", "6", "1", "1000", zt::store::value_type::vt_int, "learned clause tier two glue limit"},
    {2101, "rure.tumble_use", "true", "false", "true", zt::store::value_type::vt_bool, "tumbled external indices order"},
    {2102, "rure.univ_cnf_parser_use", "true", "false", "true", zt::store::value_type::vt_bool, "Use universal CNF parser"},
    {2103, "rure.verbose_level", "0", "0", "3", zt::store::value_type::vt_int, "verbosity level"},
    {2104, "rure.vivify_use", "true", "false", "true", zt::store::value_type::vt_bool, "vivify clauses"},
    {2105, "rure.vivify_effort", "100", "0", "1000", zt::store::value_type::vt_int, "effort in per mille"},
    {2106, "rure.vivify_irred", "1", "1", "100", zt::store::value_type::vt_int, "relative irredundant effort"},
    {2107, "rure.vivify_tier1", "3", "1", "100", zt::store::value_type::vt_int, "relative tier1 effort"},
    {2108, "rure.vivify_tier2", "6", "1", "100", zt::store::value_type::vt_int, "relative tier2 effort"},
    {2109, "rure.walk_effort", "50", "0", "1000000", zt::store::value_type::vt_int, "effort in per mille"},
    {2110, "rure.walk_initially_use", "false", "false", "true", zt::store::value_type::vt_bool, "initial local search"},
    {2111, "rure.warm_up_use", "true", "false", "true", zt::store::value_type::vt_bool, "initialize phases by unit propagation"},
    {2112, "rure.witness_output", "false", "false", "true", zt::store::value_type::vt_bool, "witness (answer) output"},
    {2113, "rure.witness_in_file", "false", "false", "true", zt::store::value_type::vt_bool, "witness (answer) is written to file (*.w)"},
    {2114, "rure.witness_binary_format", "false", "false", "true", zt::store::value_type::vt_bool, "witness (answer) in binary format [01]"},
};

// Divides the size of the whole array by that of one element, 114 at present, and compares it with
// the declared row count. Adding or removing a row without adjusting that constant therefore stops
// the build. Only the number is checked: a repeated id, a wrong bound or a misplaced string
// passes. The form without a message needs C++17.
static_assert(sizeof(c_rows) / sizeof(c_rows[0]) == rure_param::row_count);

} // namespace

// Works from the constant rows and a local map and keeps no state of its own, so each call builds
// the same descriptions again. The manager is the only thing it changes.
void rure_param::init_map(zt::store::i_param_manager& manager) {
    // Being an ordered map, it lists the options by ascending id whatever the order of the rows.
    // It ends with this function, while the literals its entries are built from stay valid for the
    // whole run.
    std::map<zt::store::param, zt::store::param_desc> table;
    // The length is part of the array's type, so the loop covers an added row without a count to
    // update here.
    for (const row& r : c_rows) {
        // Row 2069, for example, yields key 2069 with "rure.reluctant_interval", "1024", "2",
        // "32768", the integer type, "reluctant interval" and false. The arguments follow the
        // field order after the id, and the first four are all strings, so the compiler would not
        // notice two of them exchanged. The closing false is the same for each option. emplace
        // does not overwrite: of two rows with one id the first would stay and the second vanish
        // without an error, although the row count would still match.
        table.emplace(r.id, zt::store::param_desc(r.name, r.default_value, r.min_value, r.max_value, r.type,
                                                  r.description, false));
    }
    // Has to come after the loop, so that the manager receives the complete set in one call and
    // not a partly filled table on each pass.
    manager.merge_map(table);
}

} // namespace rure
