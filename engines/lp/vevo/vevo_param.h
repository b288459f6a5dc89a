#pragma once
// The vevo. parameter table (ids 5001-5138), registered in one merge by the VEVO engine handle.
// Ids 5001-5008 and the file names 5133/5135 are the engine's own; every row from 5009 on is the
// HiGHS option named by its key.
#include "core/param_manager.h"

namespace linhg {

class vevo_param {
public:
    enum : zt::store::param {
        algorithm_enable = 5001,
        use_zt_reader = 5002,
        pmip_use = 5003,
        first_option = 5009,
        write_solution_file = 5133,
        write_model_file = 5135,
        last_option = 5138,
    };
    static void init_map(zt::store::i_param_manager& manager);
};

} // namespace linhg
