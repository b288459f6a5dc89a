/*
 * Gives each setting of the MaxSAT engine a fixed number that code passes to the parameter
 * readers, and declares the call that registers them. A number alone does nothing: init_map has to
 * merge its descriptor into the manager before the setting can be read.
 */
#pragma once
// The zavi. parameters (ids 4001..4042) and their registration with the parameter manager.
#include "core/param_desc.h"

namespace zt::store {
// Used only by reference here, so a declaration is enough.
class i_param_manager;
}

namespace omsat {

class zavi_param {
public:
    // Unscoped and based on zt::store::param, so zavi_param::quiet_mode passes as a parameter id
    // without a cast. The values are written out, so inserting a line does not shift the others.
    enum id : zt::store::param {
        algorithm_enable = 4001,
        quiet_mode = 4002,
        profile_status = 4003,
        linear_search_bmo = 4004,
        core_g_reinit_solver = 4005,
        core_g_var_resolution = 4006,
        core_g_var_resolution_cg = 4007,
        core_g_relax_stratific = 4008,
        core_g_inc_var_resolut = 4009,
        prefatory_use = 4010,
        preprocess_use = 4011,
        preprocess_reconstruct = 4012,
        preprocess_minimize = 4013,
        print_soft = 4014,
        reset_timer_init_search = 4015,
        univ_wcnf_parser_use = 4016,
        use_c_solver = 4017,
        wbo_symmetry = 4018,
        witness_output = 4019,
        witness_in_file = 4020,
        witness_in_result_file = 4021,
        witness_binary_format = 4022,
        witness_hard_in_file = 4023,
        verbose_level = 4024,
        zavi_algorithm_type = 4025,
        partition_strategy = 4026,
        graph_type = 4027,
        cardinality_encoding = 4028,
        amo_encoding = 4029,
        pb_encoding = 4030,
        wbo_formula_type = 4031,
        wbo_weight_strategy = 4032,
        wbo_symmetry_limit = 4033,
        core_g_linear_strategy = 4034,
        preprocess_min_strategy = 4035,
        weight_scale_level = 4036,
        core_g_phase_limit = 4037,
        global_time_limit = 4038,
        preprocess_build_time = 4039,
        iter_exp_time_factor = 4040,
        preprocess_techniques = 4041,
        print_unsat_soft_file = 4042,
    };

    // Builds the 42 descriptors and merges them into the manager in one call.
    static void init_map(zt::store::i_param_manager& manager);
};

// Parameters of other engines that the MaxSAT searches read.
inline constexpr zt::store::param c_dade_search_time_limit = 3054;
// This id and the one above lie outside the 4001 to 4042 block and init_map does not register
// them; param_double_if_registered covers the case that their engine has not done so.
inline constexpr zt::store::param c_vaza_search_time_limit = 1186;

} // namespace omsat
