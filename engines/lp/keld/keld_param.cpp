/*
 * Builds the descriptors of the engine's settings in one local map, keyed by numeric id, and
 * merges it into the parameter manager in a single call. Code elsewhere reads a setting by its id,
 * so an id must keep its meaning when the table changes.
 */
#include "engines/lp/keld/keld_param.h"

#include <map>
#include <string>

#include "core/param_desc.h"

namespace zt::keld {

void keld_param::init_map(zt::store::i_param_manager& manager) {
    using zt::store::param_desc;
    using zt::store::value_type;
    // The bounds of a flag are the texts false and true. The description is a std::string here
    // because the one of 301 is joined with the engine title at run time.
    const auto flag = [](const char* name, const char* def, const std::string& description) {
        return param_desc(name, def, "false", "true", value_type::vt_bool, description, false);
    };
    // Default and bounds are given as text, also for numbers: 312 has default 8 within 2 to 256.
    const auto integer = [](const char* name, const char* def, const char* lo, const char* hi, const char* d) {
        return param_desc(name, def, lo, hi, value_type::vt_int, d, false);
    };
    const auto real = [](const char* name, const char* def, const char* lo, const char* hi, const char* d) {
        return param_desc(name, def, lo, hi, value_type::vt_double, d, false);
    };
    // Ids must be unique: a map keeps one entry per key, so a repeated id would lose a descriptor
    // without any error.
    const std::map<zt::store::param, param_desc> table = {
        {301, flag("keld.algorithm_enable", "false", std::string("Enable/disable ") + c_keld_full_name)},
        {302, flag("keld.linear_parser_verbose_mode", "false",
                   "Enable/disable verbose logging mode for all Linear parsers")},
        {303, flag("keld.mpsc_out_mps_file_saving", "false", "Enable saving MPS output file from MPSC file")},
        {304, flag("keld.pmip_use", "false", "Enable/disable using Parallel MIP (PMIP) controller")},
        {305, flag("keld.saving_statistics", "false", "Enable/disable statistics saving")},
        {306, flag("keld.show_basis", "false", "Show basis in simplex method")},
        {307, flag("keld.show_input_data", "true", "Show input data in simplex method")},
        {308, flag("keld.show_result_stat", "false", "Show resulting statistics and solution of simplex method")},
        {309, flag("keld.show_solving", "false", "Show solving in simplex method")},
        {310, flag("keld.solution_verify", "false", "Verify (check) solution after solving")},
        {311, integer("keld.iteration_limit", "1000000000", "1", "1000000000", "Simplex iterations limit")},
        {312, integer("keld.pmip_threads", "8", "2", "256", "Thread count for Parallel MIP in KELD")},
        {313, integer("keld.pmip_node_limit", "100000000", "2", "100000000", "Parallel MIP node limit in KELD")},
        {314, integer("keld.pmip_iteration_limit", "100000000", "2", "100000000", "LP iteration limit in KELD")},
        {315, integer("keld.pmip_total_iter_limit", "1000000000", "2", "1000000000",
                      "Total LP iteration limit in KELD")},
        {316, integer("keld.show_solving_frequency", "1000", "1", "1000000",
                      "Frequency of displaying solution iterations (1 = every iteration)")},
        {317, integer("keld.simplex_mode", "0", "0", "10", "Simplex algorithm mode: 0 = prime; 1 = big-M ")},
        {318, integer("keld.verbose_level", "0", "0", "3", "Verbose level for log messages")},
        {319, real("keld.pmip_abs_gap", "0.0", "0.0", "1.0", "Absolute gap for Parallel MIP system")},
        {320, real("keld.pmip_rel_gap", "0.0", "0.0", "1.0", "Relative gap for Parallel MIP system")},
        {321, real("keld.pmip_time_limit", "86400.0", "0.1", "1e+10",
                   "Time limit in seconds for Parallel MIP system work in KELD")},
    };
    // The table is local and ends with this call.
    manager.merge_map(table);
}

} // namespace zt::keld
